/*
 * Holds the preferences as a working copy while they are edited. The constructor copies the
 * settings out of the application, ChooseColour changes only the copy, and Store writes it back,
 * so dropping the object without calling Store changes nothing. SampleOrigin is separate and only
 * places the sample text.
 */
#include "shell/Preferences.h"

#include "shell/QvrApp.h"
#include "textengine/TextColour.h"

namespace qvr {

CPreferencesLogic::CPreferencesLogic(const CQvrApp& app) {
    state_.saveDesktop = app.SaveDesktopFlag();
    state_.pictures = app.PictureFlag();
    state_.highlight = app.HighlightColour();
    state_.search = app.SearchColour();
    state_.highlightText = app.HighlightTextColour();
    state_.searchText = app.SearchTextColour();
    state_.font = app.FontColour();
    state_.rememberRecent = app.RecentFlag();
    state_.desktopColours = app.SysColoursFlag();
}

Colour CPreferencesLogic::Marking(MarkingColour which) const {
    return which == MarkingColour::Highlight ? state_.highlight : state_.search;
}

Colour CPreferencesLogic::MarkingText(MarkingColour which) const {
    return which == MarkingColour::Highlight ? state_.highlightText : state_.searchText;
}

void CPreferencesLogic::ChooseColour(MarkingColour which, Colour c) {
    Colour& marking = which == MarkingColour::Highlight ? state_.highlight : state_.search;
    Colour& text = which == MarkingColour::Highlight ? state_.highlightText : state_.searchText;
    marking = c;
    // The text colour is worked out from the font colour copied at construction, so a later change
    // of font colour is not seen here.
    text = TextColourFor(state_.font, c);
}

bool CPreferencesLogic::Store(CQvrApp& app) const {
    using Key = CQvrApp::ColourKey;
    // Every write is tried, so one that fails does not keep the others from the file.
    bool written = app.SetSaveDesktopFlag(state_.saveDesktop);
    // The call stands before "&& written" on purpose: the other way round, an earlier failure
    // would short-circuit and skip this write.
    written = app.SetPictureFlag(state_.pictures) && written;
    written = app.StoreColour(Key::Highlight, state_.highlight) && written;
    written = app.StoreColour(Key::Search, state_.search) && written;
    written = app.StoreColour(Key::HighlightText, state_.highlightText) && written;
    written = app.StoreColour(Key::SearchText, state_.searchText) && written;
    // This flag and the next are written only when they differ from what the application holds
    // now.
    if (state_.rememberRecent != app.RecentFlag()) {
        written = app.SetRecentFlag(state_.rememberRecent) && written;
    }
    if (state_.desktopColours != app.SysColoursFlag()) {
        written = app.SetSysColoursFlag(state_.desktopColours) && written;
    }
    return written;
}

// Centres three parts drawn side by side as one line. In a box 200 wide and 50 high at 0,0, widths
// 30, 40 and 50 with text height 16 start at 40,17. Parts wider than the box start left of it.
Point SampleOrigin(const Rect& box, const std::array<int, 3>& partWidths, int textHeight) {
    const int total = partWidths[0] + partWidths[1] + partWidths[2];
    const int centreX = box.left + box.Width() / 2;
    const int centreY = box.top + box.Height() / 2;
    return Point{centreX - total / 2, centreY - textHeight / 2};
}

} // namespace qvr
