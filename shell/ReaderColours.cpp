#include "shell/ReaderColours.h"

#include "shell/QvrApp.h"
#include "textengine/TextColour.h"

namespace qvr {
namespace {

// A page darker than this counts as dark (mid grey has a luminance of about 0.22).
constexpr double kDarkPageLuminance = 0.2;
constexpr int kDarkPageDimming = 55;

// With the desktop's colours the text on a marking is the desktop's text colour, kept readable
// there; otherwise it is the reader's stored choice (the marker "use the font colour" is
// resolved when the options are read).
Colour MarkingText(const CQvrApp& app, Colour stored, Colour marking, Colour desktopText) {
    return app.SysColoursFlag() ? TextColourFor(desktopText, marking) : stored;
}

} // namespace

Colour ReadingColour(const CQvrApp& app, TextColourSetting which, Colour desktopText) {
    const Colour font = app.SysColoursFlag() ? desktopText : app.FontColour();
    switch (which) {
    case TextColourSetting::Highlight:
        return app.HighlightColour();
    case TextColourSetting::Search:
        return app.SearchColour();
    case TextColourSetting::HighlightText:
        return MarkingText(app, app.HighlightTextColour(), app.HighlightColour(), desktopText);
    case TextColourSetting::SearchText:
        return MarkingText(app, app.SearchTextColour(), app.SearchColour(), desktopText);
    case TextColourSetting::Font:
        return font;
    }
    return font;
}

int BackgroundPictureDimming(bool desktopColours, Colour page) {
    return desktopColours && RelativeLuminance(page) < kDarkPageLuminance ? kDarkPageDimming : 0;
}

} // namespace qvr
