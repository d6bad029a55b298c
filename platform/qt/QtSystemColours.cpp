/*
 * Answers each system colour request from a role of the application's palette. The palette is
 * fetched anew on every call and nothing is cached, so a changed palette shows in the next answer.
 */
#include "platform/qt/QtSystemColours.h"

#include "platform/qt/QtConversions.h"

#include <QGuiApplication>
#include <QPalette>

namespace qvr::qt {

Colour QtSystemColours::Get(SystemColour which) const {
    const QPalette palette = QGuiApplication::palette();
    switch (which) {
    case SystemColour::Window:
        return FromQColor(palette.color(QPalette::Base));
    case SystemColour::WindowText:
        return FromQColor(palette.color(QPalette::Text));
    case SystemColour::Highlight:
        return FromQColor(palette.color(QPalette::Highlight));
    case SystemColour::HighlightText:
        return FromQColor(palette.color(QPalette::HighlightedText));
    case SystemColour::GrayText:
        // The one colour read from the Disabled group: it is the text role again, as a disabled
        // control shows it.
        return FromQColor(palette.color(QPalette::Disabled, QPalette::Text));
    case SystemColour::ButtonFace:
        return FromQColor(palette.color(QPalette::Button));
    case SystemColour::ButtonShadow:
        return FromQColor(palette.color(QPalette::Dark));
    case SystemColour::ButtonHighlight:
        return FromQColor(palette.color(QPalette::Light));
    case SystemColour::ButtonText:
        return FromQColor(palette.color(QPalette::ButtonText));
    case SystemColour::WindowFrame:
        return FromQColor(palette.color(QPalette::Shadow));
    }
    // A value outside the cases above gives black.
    return RGB(0, 0, 0);
}

} // namespace qvr::qt
