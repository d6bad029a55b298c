#pragma once
// The application object's program-wide state that comes from the settings file: option flags,
// the tip counter, the display colours, the main window's placement, the closing guard and the
// last search. Each setter writes through to the settings file and keeps a value only when its
// write succeeded, so memory never claims what the file does not hold.

#include "platform/ObjectFactory.h"
#include "platform/Profile.h"
#include "platform/SystemColours.h"
#include "platform/SystemInfo.h"
#include "platform/Types.h"
#include "shell/ShowCommand.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace qvr {

// Where the frame goes at start, for the window system to apply.
struct MainWindowPlacement {
    bool maximised = true; // no placement saved: show maximised and ignore the rest
    bool move = false;     // move to rect before showing; otherwise the window system places it
    Rect rect;             // outer edges in screen coordinates
    ShowCommand showCommand = kShowMaximised;
};

// What the deferred start-up opens.
struct DesktopRestore {
    enum class Action { OpenTopicList, ReopenSaved };
    Action action = Action::OpenTopicList;
    std::int32_t count = 0; // ReopenSaved: entries count down to 1; 0 opens nothing
};

// The last search that found something.
struct LastSearch {
    std::string query;
    bool wholeWord = false;
};

// Start-up refuses below these figures.
inline constexpr int kStartResourcePercent = 5;
inline constexpr std::uint64_t kStartMemory = 800000;

// More windows than anyone keeps open; a damaged count cannot make the start loop for long.
inline constexpr std::int32_t kMaxRestoredWindows = 100;

// True when the free USER and GDI resources are both at least 5 % and at least 800,000 bytes
// of memory are free.
bool ResourcesAllowStart(const SystemInfo& system);

// The desktop rule: no count, or 0 with the save-desktop option off, opens a fresh topic list;
// otherwise the saved entries are reopened from count down to 1.
DesktopRestore DecideDesktopRestore(std::int32_t count, bool saveDesktop);

class CQvrApp {
public:
    // All three outlive this object. colours gives the font colour's default.
    CQvrApp(ProfileFile& settings, const SystemColours& colours, const SystemInfo& system);

    // The option flags, the tip counter and the colours from the settings file.
    void ReadOptions();

    bool PictureFlag() const { return picture_; }
    bool WelcomeFlag() const { return welcome_; }
    std::int16_t TipCounter() const { return tipCounter_; }
    bool SaveDesktopFlag() const { return saveDesktop_; }
    bool RecentFlag() const { return recent_; }
    bool SysColoursFlag() const { return sysColours_; }
    // The text's zoom in percent, 50 to 300.
    int ZoomPercent() const { return zoom_; }
    Colour HighlightColour() const { return highlight_; }
    Colour SearchColour() const { return search_; }
    Colour HighlightTextColour() const { return highlightText_; }
    Colour SearchTextColour() const { return searchText_; }
    Colour FontColour() const { return fontColour_; }

    // Each writes "1" or "0"; true when the write succeeded and the value was kept.
    bool SetWelcomeFlag(bool on);
    bool SetSaveDesktopFlag(bool on);
    bool SetPictureFlag(bool on);
    bool SetTipCounter(std::int16_t counter);
    bool SetRecentFlag(bool on);
    bool SetSysColoursFlag(bool on);
    // Writes the zoom, clamped to 50..300; true when it was written and kept.
    bool SetZoomPercent(int percent);

    // Each writes the colour as a signed decimal; the colour when it was kept, 0 when the
    // write failed.
    Colour SetHighlightColour(Colour c);
    Colour SetSearchColour(Colour c);
    Colour SetHighlightTextColour(Colour c);
    Colour SetSearchTextColour(Colour c);
    Colour SetFontColour(Colour c);

    // The colours a setter above writes, for callers that must know whether the write
    // succeeded (a colour of 0 cannot tell them).
    enum class ColourKey { Highlight, Search, HighlightText, SearchText, Font };
    // Writes c under the key's name; true when the write succeeded and c was kept.
    bool StoreColour(ColourKey key, Colour c);

    // The two text colours that follow a new font colour; memory only, until the next store.
    void SetTextColoursInMemory(Colour highlightText, Colour searchText);

    const LastSearch& GetLastSearch() const { return lastSearch_; }
    void SetLastSearch(std::string_view query, bool wholeWord);

    // The saved placement, or maximised when none was saved. startShowCommand is the show
    // command the program was started with.
    MainWindowPlacement ReadMainWindowPlacement(ShowCommand startShowCommand) const;
    // Writes the window's edges and its show command; false at the first write that failed.
    bool SaveMainWindowPlacement(Rect windowRect, WindowState state);

    // The first closing step, done once: resets the saved desktop to no windows and takes the
    // save-desktop flag for the closing windows. True when the caller must now close every
    // window so that each saves itself; false when closing had already begun.
    bool BeginClosing();
    bool ClosingDone() const { return closingDone_; }
    bool SaveFlagAtClose() const { return saveFlagAtClose_; }

    // The saved desktop's count with the save-desktop flag.
    DesktopRestore DecideDesktopRestore() const;

    // A program object, or nothing when memory is below the floor or construction failed.
    template <class T, class... Args> std::unique_ptr<T> MakeObject(Args&&... args) const noexcept {
        return MakeProgramObject<T>(system_, std::forward<Args>(args)...);
    }

    ProfileFile& Settings() { return settings_; }
    const SystemInfo& System() const { return system_; }

private:
    bool WriteFlag(std::string_view key, bool on, bool& field);
    Colour WriteColour(std::string_view key, Colour c, Colour& field);
    bool WriteColourChecked(std::string_view key, Colour c, Colour& field);
    void ReadColour(std::string_view key, Colour& field) const;

    ProfileFile& settings_;    // not owned
    const SystemInfo& system_; // not owned

    bool picture_ = false;
    bool welcome_ = true;
    std::int16_t tipCounter_ = 0;
    bool saveDesktop_ = false;
    bool recent_ = false;
    bool sysColours_ = false;
    int zoom_ = 100;
    Colour highlight_;
    Colour search_;
    Colour highlightText_;
    Colour searchText_;
    Colour fontColour_;
    bool closingDone_ = false;
    bool saveFlagAtClose_ = false; // what the closing windows consult, fixed when closing began
    LastSearch lastSearch_;
};

} // namespace qvr
