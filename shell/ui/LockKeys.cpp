/*
 * Reads the lock indicators by name from the X server, and answers false where there is no X11
 * display to ask.
 */
#include "shell/ui/LockKeys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace qvr {
namespace {

bool NamedIndicator(Display* display, const char* name, bool& on) {
    // True means look up only: a name the server does not know gives None and is not created.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None) {
        return false;
    }
    Bool state = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &state, nullptr, nullptr)) {
        return false;
    }
    on = state != False;
    return true;
}

} // namespace

bool ReadLockKeys(bool& caps, bool& num, bool& scroll) {
    caps = num = scroll = false;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return false;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) {
        return false;
    }
    // Caps Lock alone decides the answer; a missing Num or Scroll indicator just leaves its state
    // false.
    const bool told = NamedIndicator(display, "Caps Lock", caps);
    (void)NamedIndicator(display, "Num Lock", num);
    (void)NamedIndicator(display, "Scroll Lock", scroll);
    return told;
}

} // namespace qvr
