#include "shell/QvrApp.h"

#include "shell/SettingsCatalogue.h"
#include "shell/ZoomLevel.h"
#include "textengine/TextColour.h"

#include <algorithm>
#include <limits>

namespace qvr {
namespace {

using namespace settings;

// Show commands after which the saved rectangle is applied; the others (minimised, maximised
// and the like) let the window system place the window.
bool ShowCommandKeepsRectangle(ShowCommand show) {
    return show == kShowHide || show == kShowNormal || show == kShowNoActivate ||
           show == kShowShow || show == kShowNotActive;
}

bool FitsScreenCoordinates(std::int32_t value) {
    return value >= std::numeric_limits<std::int16_t>::min() &&
           value <= std::numeric_limits<std::int16_t>::max();
}

// Saved edges that give a window no size, or lie beyond any screen, would place the frame where
// the user cannot reach it; such a rectangle is left to the window system.
bool IsUsableRectangle(const Rect& r) {
    return FitsScreenCoordinates(r.left) && FitsScreenCoordinates(r.top) &&
           FitsScreenCoordinates(r.right) && FitsScreenCoordinates(r.bottom) && !r.IsEmpty();
}

std::string_view FlagText(bool on) {
    return on ? "1" : "0";
}

} // namespace

bool ResourcesAllowStart(const SystemInfo& system) {
    return system.FreeGdiResources() >= kStartResourcePercent &&
           system.FreeUserResources() >= kStartResourcePercent &&
           system.FreeMemory() >= kStartMemory;
}

DesktopRestore DecideDesktopRestore(std::int32_t count, bool saveDesktop) {
    if (count < 0 || (count == 0 && !saveDesktop)) {
        return {DesktopRestore::Action::OpenTopicList, 0};
    }
    return {DesktopRestore::Action::ReopenSaved, std::min(count, kMaxRestoredWindows)};
}

CQvrApp::CQvrApp(ProfileFile& settings, const SystemColours& colours, const SystemInfo& system)
    : settings_(settings), system_(system), highlight_(options::kHighlightDefault),
      search_(options::kSearchDefault), highlightText_(options::kHighlightTextDefault),
      searchText_(options::kSearchTextDefault), fontColour_(colours.Get(SystemColour::WindowText)) {
}

void CQvrApp::ReadOptions() {
    picture_ =
        settings_.ReadInt(options::kSection, options::kPicture, options::kPictureDefault) != 0;
    welcome_ =
        settings_.ReadInt(options::kSection, options::kWelcome, options::kWelcomeDefault) != 0;
    tipCounter_ = static_cast<std::int16_t>(
        settings_.ReadInt(options::kSection, options::kTipCounter, options::kTipCounterDefault));
    saveDesktop_ = settings_.ReadInt(options::kSection, options::kSave, options::kSaveDefault) != 0;
    recent_ = settings_.ReadInt(options::kSection, options::kRecent, options::kRecentDefault) != 0;
    sysColours_ = settings_.ReadInt(options::kSection, options::kSysColours,
                                    options::kSysColoursDefault) != 0;
    zoom_ = ZoomFromSetting(settings_.ReadFullText(options::kSection, options::kZoom));

    ReadColour(options::kHighlight, highlight_);
    ReadColour(options::kSearch, search_);
    ReadColour(options::kHighlightText, highlightText_);
    ReadColour(options::kSearchText, searchText_);
    ReadColour(options::kFontColour, fontColour_);
    // The search text colour follows the highlight text colour's marker, whatever its own key
    // says: the two were chosen together. The marker means "the font colour, kept readable on
    // the marking": taken as it is, a font colour equal to the highlight colour would make
    // every highlighted word vanish after a restart.
    if (highlightText_ == options::kUseFontColour) {
        highlightText_ = TextColourFor(fontColour_, highlight_);
        searchText_ = TextColourFor(fontColour_, search_);
    }
    // The marker is never painted, so a search text colour left holding it on its own (a file
    // with fhilite but no fsearch) also means the font colour.
    if (searchText_ == options::kUseFontColour) {
        searchText_ = TextColourFor(fontColour_, search_);
    }
}

void CQvrApp::ReadColour(std::string_view key, Colour& field) const {
    const std::string text = settings_.ReadText(options::kSection, key);
    if (!text.empty()) {
        field = static_cast<Colour>(ProfileFile::ParseLeadingInt(text));
    }
}

bool CQvrApp::WriteFlag(std::string_view key, bool on, bool& field) {
    if (!settings_.WriteText(options::kSection, key, FlagText(on))) {
        return false;
    }
    field = on;
    return true;
}

Colour CQvrApp::WriteColour(std::string_view key, Colour c, Colour& field) {
    return WriteColourChecked(key, c, field) ? c : 0;
}

bool CQvrApp::WriteColourChecked(std::string_view key, Colour c, Colour& field) {
    if (!settings_.WriteInt(options::kSection, key, static_cast<std::int32_t>(c))) {
        return false;
    }
    field = c;
    return true;
}

bool CQvrApp::StoreColour(ColourKey key, Colour c) {
    switch (key) {
    case ColourKey::Highlight:
        return WriteColourChecked(options::kHighlight, c, highlight_);
    case ColourKey::Search:
        return WriteColourChecked(options::kSearch, c, search_);
    case ColourKey::HighlightText:
        return WriteColourChecked(options::kHighlightText, c, highlightText_);
    case ColourKey::SearchText:
        return WriteColourChecked(options::kSearchText, c, searchText_);
    case ColourKey::Font:
        return WriteColourChecked(options::kFontColour, c, fontColour_);
    }
    return false;
}

void CQvrApp::SetTextColoursInMemory(Colour highlightText, Colour searchText) {
    highlightText_ = highlightText;
    searchText_ = searchText;
}

bool CQvrApp::SetWelcomeFlag(bool on) {
    return WriteFlag(options::kWelcome, on, welcome_);
}
bool CQvrApp::SetSaveDesktopFlag(bool on) {
    return WriteFlag(options::kSave, on, saveDesktop_);
}
bool CQvrApp::SetPictureFlag(bool on) {
    return WriteFlag(options::kPicture, on, picture_);
}

bool CQvrApp::SetRecentFlag(bool on) {
    return WriteFlag(options::kRecent, on, recent_);
}
bool CQvrApp::SetSysColoursFlag(bool on) {
    return WriteFlag(options::kSysColours, on, sysColours_);
}

bool CQvrApp::SetZoomPercent(int percent) {
    const int zoom = std::clamp(percent, kZoomMin, kZoomMax);
    if (!settings_.WriteInt(options::kSection, options::kZoom, zoom)) {
        return false;
    }
    zoom_ = zoom;
    return true;
}

bool CQvrApp::SetTipCounter(std::int16_t counter) {
    if (!settings_.WriteInt(options::kSection, options::kTipCounter, counter)) {
        return false;
    }
    tipCounter_ = counter;
    return true;
}

Colour CQvrApp::SetHighlightColour(Colour c) {
    return WriteColour(options::kHighlight, c, highlight_);
}
Colour CQvrApp::SetSearchColour(Colour c) {
    return WriteColour(options::kSearch, c, search_);
}
Colour CQvrApp::SetHighlightTextColour(Colour c) {
    return WriteColour(options::kHighlightText, c, highlightText_);
}
Colour CQvrApp::SetSearchTextColour(Colour c) {
    return WriteColour(options::kSearchText, c, searchText_);
}
Colour CQvrApp::SetFontColour(Colour c) {
    return WriteColour(options::kFontColour, c, fontColour_);
}

void CQvrApp::SetLastSearch(std::string_view query, bool wholeWord) {
    lastSearch_.query = std::string(query);
    lastSearch_.wholeWord = wholeWord;
}

MainWindowPlacement CQvrApp::ReadMainWindowPlacement(ShowCommand startShowCommand) const {
    MainWindowPlacement placement;
    const std::int32_t top =
        settings_.ReadInt(mainwin::kSection, mainwin::kTop, mainwin::kEdgeDefault);
    if (top == mainwin::kEdgeDefault) {
        return placement;
    }
    placement.maximised = false;
    placement.rect.top = top;
    placement.rect.bottom =
        settings_.ReadInt(mainwin::kSection, mainwin::kBottom, mainwin::kEdgeDefault);
    placement.rect.left =
        settings_.ReadInt(mainwin::kSection, mainwin::kLeft, mainwin::kEdgeDefault);
    placement.rect.right =
        settings_.ReadInt(mainwin::kSection, mainwin::kRight, mainwin::kEdgeDefault);
    placement.showCommand = settings_.ReadInt(mainwin::kSection, mainwin::kShow, startShowCommand);
    // A minimised owner would hide the splash and the modal welcome window: a window saved
    // minimised starts normal at its saved rectangle.
    if (placement.showCommand == kShowMinimised ||
        placement.showCommand == kShowMinimisedNoActive ||
        placement.showCommand == kShowMinimisedNotActive) {
        placement.showCommand = kShowNormal;
    }
    placement.move =
        ShowCommandKeepsRectangle(placement.showCommand) && IsUsableRectangle(placement.rect);
    return placement;
}

bool CQvrApp::SaveMainWindowPlacement(Rect windowRect, WindowState state) {
    return settings_.WriteInt(mainwin::kSection, mainwin::kTop, windowRect.top) &&
           settings_.WriteInt(mainwin::kSection, mainwin::kBottom, windowRect.bottom) &&
           settings_.WriteInt(mainwin::kSection, mainwin::kLeft, windowRect.left) &&
           settings_.WriteInt(mainwin::kSection, mainwin::kRight, windowRect.right) &&
           settings_.WriteInt(mainwin::kSection, mainwin::kShow, SavedShowCommand(state));
}

bool CQvrApp::BeginClosing() {
    if (closingDone_) {
        return false;
    }
    closingDone_ = true;
    // Every closing window appends itself after this, so the count starts from nothing even
    // when the windows are not to be saved. A failed write cannot stop the closing.
    (void)settings_.WriteInt(desktop::kSection, desktop::kCount, 0);
    saveFlagAtClose_ = saveDesktop_;
    return saveFlagAtClose_;
}

DesktopRestore CQvrApp::DecideDesktopRestore() const {
    const std::int32_t count =
        settings_.ReadInt(desktop::kSection, desktop::kCount, desktop::kCountDefault);
    return qvr::DecideDesktopRestore(count, saveDesktop_);
}

} // namespace qvr
