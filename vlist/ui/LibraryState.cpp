/*
 * Supplies the process-wide 3D look together with the two things it is set up from, the system
 * colours and the screen's depth and size. The colours are translated from the Qt palette on
 * request, and both shared objects are built on first use.
 */
#include "vlist/ui/LibraryState.h"

#include "platform/qt/QtConversions.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace qvr::qt {

namespace {
class Palette final : public SystemColours {
public:
    // The palette is fetched on each call, so a changed application palette shows in the next
    // answer. Gray text is the only colour taken from the disabled group.
    Colour Get(SystemColour which) const override {
        const QPalette p = QGuiApplication::palette();
        switch (which) {
        case SystemColour::Window:
            return FromQColor(p.color(QPalette::Base));
        case SystemColour::WindowText:
            return FromQColor(p.color(QPalette::Text));
        case SystemColour::Highlight:
            return FromQColor(p.color(QPalette::Highlight));
        case SystemColour::HighlightText:
            return FromQColor(p.color(QPalette::HighlightedText));
        case SystemColour::GrayText:
            return FromQColor(p.color(QPalette::Disabled, QPalette::Text));
        case SystemColour::ButtonFace:
            return FromQColor(p.color(QPalette::Button));
        case SystemColour::ButtonShadow:
            return FromQColor(p.color(QPalette::Dark));
        case SystemColour::ButtonHighlight:
            return FromQColor(p.color(QPalette::Light));
        case SystemColour::ButtonText:
            return FromQColor(p.color(QPalette::ButtonText));
        case SystemColour::WindowFrame:
            return FromQColor(p.color(QPalette::Shadow));
        }
        return 0;
    }
};
} // namespace

// One object for all controls: each VListWidget reports its creation and its destruction to it.
ThreeDLook& SharedLook() {
    static ThreeDLook look;
    return look;
}

const SystemColours& PaletteColours() {
    static const Palette palette;
    return palette;
}

// Without a primary screen the answer is a plain 24-bit display of 1024 x 768, so callers need no
// check of their own.
DisplayCaps ScreenCaps() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return DisplayCaps{24, 1, 1024, 768};
    }
    return DisplayCaps{screen->depth(), 1, screen->size().width(), screen->size().height()};
}

} // namespace qvr::qt
