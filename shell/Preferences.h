#pragma once
// The Preferences dialog's logic: the copy of the six options it edits, the colour choice with
// the text colour that follows it, what OK stores, and where the two samples are drawn.

#include "platform/Types.h"

#include <array>
#include <string_view>

namespace qvr {

class CQvrApp;

struct PreferencesState {
    bool saveDesktop = false;
    bool pictures = false;
    Colour highlight = 0;
    Colour search = 0;
    Colour highlightText = 0;
    Colour searchText = 0;
    Colour font = 0; // read only: the Font command changes it
    bool rememberRecent = false;
    bool desktopColours = false;
};

enum class MarkingColour { Highlight, Search };

class CPreferencesLogic {
public:
    // Copies the options from app.
    explicit CPreferencesLogic(const CQvrApp& app);

    const PreferencesState& State() const { return state_; }
    Colour Marking(MarkingColour which) const;
    Colour MarkingText(MarkingColour which) const;

    // The chooser confirmed colour c: the marking takes it and its text colour follows.
    void ChooseColour(MarkingColour which, Colour c);
    void SetSaveDesktop(bool on) { state_.saveDesktop = on; }
    void SetPictures(bool on) { state_.pictures = on; }
    void SetRememberRecent(bool on) { state_.rememberRecent = on; }
    void SetDesktopColours(bool on) { state_.desktopColours = on; }

    // OK: writes the six options through app's setters, even those left untouched, and the
    // recent-topics and desktop-colours options when they changed (a file that never had them
    // does not gain them). True when every write succeeded; a failed one keeps its old value
    // in memory.
    bool Store(CQvrApp& app) const;

private:
    PreferencesState state_;
};

// The three parts of a sample, drawn one after the other: the outer two in the font colour on
// the window colour, the middle one in the marking's colours.
inline constexpr std::array<std::string_view, 3> kSampleParts = {"Some ", "sample", " text."};

// The left end and the top of a sample's first part: the three parts together are centred in
// box, horizontally by their widths and vertically by textHeight.
Point SampleOrigin(const Rect& box, const std::array<int, 3>& partWidths, int textHeight);

} // namespace qvr
