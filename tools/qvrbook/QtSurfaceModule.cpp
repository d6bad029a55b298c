// The Qt measuring surface of qvrbook show as a module of its own, loaded only when show needs
// it, so that every other command starts without loading Qt.

#include "platform/qt/QtSurface.h"

#include <QGuiApplication>

// A new surface owned by the caller: the program's own surface, offscreen at 96 pixels per
// inch, so the figures are those of its windows on a common screen. The application is made
// when show first asks.
extern "C" __attribute__((visibility("default"))) qvr::Surface* qvrbook_make_display_surface() {
    static int argc = 1;
    static char name[] = "qvrbook";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication application(argc, argv);
    }
    return qvr::qt::QtSurface::Measuring(96).release();
}
