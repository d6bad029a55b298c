#pragma once
// The desktop: the services every child window shares (settings, machine figures, the open
// window registry, the desktop counter, the frame's facts) and the walks over the windows:
// opening one, restoring the saved set at start, Close All and the broadcasts.

#include "platform/MessageBoxes.h"
#include "platform/Profile.h"
#include "platform/SystemInfo.h"
#include "shell/ChildWindow.h"
#include "shell/TopicRequest.h"
#include "shell/WindowRegistry.h"

#include <functional>
#include <map>
#include <memory>

namespace qvr {

class CQvrApp;

// What the children need to know about the main frame.
class FrameFacts {
public:
    virtual ~FrameFacts() = default;
    // The active MDI child is maximised: a new window is made maximised too.
    virtual bool ActiveChildMaximised() const = 0;
    // The program is the active application.
    virtual bool ProgramActive() const = 0;
    // The main window exists (the failure messages need it as their owner).
    virtual bool HasMainWindow() const = 0;
};

// What the reader's path through the book hears of the desktop: each topic a request showed
// (a window opened for it or an open one brought forward), and each settings broadcast.
class ReadingObserver {
public:
    virtual ~ReadingObserver() = default;
    virtual void TopicShown(const CTopicRequest& request, int section) = 0;
    virtual void SettingsChanged() = 0;
};

// What a maker is asked for: a window of docType for desktop entry (0: a new window), and for
// a topic window opened by request, the request and its section.
struct WindowMakeArgs {
    DocType docType = 0;
    int entry = 0;
    const CTopicRequest* request = nullptr; // not owned; null when restoring
    int section = kSectionInfo;
};

// The doctype -> maker table. The windows' own code fills it; a doctype without a maker is
// skipped when the desktop is restored.
class CWindowMakers {
public:
    using Maker = std::function<std::unique_ptr<ChildWindowCore>(const WindowMakeArgs&)>;
    void Set(DocType docType, Maker maker) { makers_[docType] = std::move(maker); }
    void Remove(DocType docType) { makers_.erase(docType); }
    bool Has(DocType docType) const { return makers_.count(docType) != 0; }
    // The window, or null when no maker is set or it made nothing.
    std::unique_ptr<ChildWindowCore> Make(const WindowMakeArgs& args) const;

private:
    std::map<DocType, Maker> makers_;
};

// The desktop kind of a topic window showing section.
constexpr DocType TopicDocType(int section) {
    return section == kSectionHello   ? kDocTopicHello
           : section == kSectionExtra ? kDocTopicExtra
                                      : kDocTopic;
}

class CDesktop {
public:
    // All outlive this object.
    CDesktop(CQvrApp& app, ProfileFile& settings, const SystemInfo& system, MessageBoxes& boxes);

    void SetFrameFacts(const FrameFacts* facts) { facts_ = facts; }
    // observer (null: none) outlives its use here.
    void SetReadingObserver(ReadingObserver* observer) { reading_ = observer; }

    COpenWindowRegistry& Registry() { return registry_; }
    CWindowMakers& Makers() { return makers_; }
    ProfileFile& Settings() { return settings_; }
    const SystemInfo& System() const { return system_; }
    CQvrApp& App() { return app_; }
    const FrameFacts* Facts() const { return facts_; }

    // The desktop counter: the number the next saved window gets; 1 at start.
    int NextEntry() const { return nextEntry_; }
    // Records entry NextEntry() as saved: writes count and moves the counter on. False when the
    // count could not be written (the number stays free for the next window).
    bool EntrySaved();

    // Which of the two window messages a failed open shows.
    enum class OpenFailure { LowMemory, LowMemoryOrFile };
    // Creates window for entry n and checks it; shows the failure message once when it cannot
    // be opened. True when the window is open.
    bool OpenWindow(std::unique_ptr<ChildWindowCore> window, int n,
                    OpenFailure failure = OpenFailure::LowMemory);
    // The deferred start-up's restore: a fresh topic list window, or the saved entries from
    // count down to 1. A saved desktop of which nothing could be reopened opens a fresh list.
    void RestoreAtStart();
    // A new window of docType (the File menu's topic list); false when it failed or this build
    // has no maker for the kind (then nothing is shown). A topic list reads the book's files,
    // so its failure says they may be missing or damaged.
    bool OpenNew(DocType docType);
    // Opens a topic: reuses a window with the request's title, else makes one. Shows the
    // low-memory window message when no window could be made. The reading observer hears of
    // the topic once it shows.
    void OpenTopic(std::unique_ptr<CTopicRequest> request, int section);

    // Closes every window once, newest first, skipping windows that answer close kind 2.
    void CloseAll();
    void BroadcastBookmarksChanged();
    void BroadcastNotesChanged();
    void BroadcastSettingsChanged();
    // Before and after a modal dialog of the application, to the active child unless minimised.
    void BeforeModal();
    void AfterModal();
    ChildWindowCore* ActiveChild() const;

    void ShowLowMemoryWindow();
    void ShowLowMemoryOrFileWindow();

private:
    CQvrApp& app_;
    ProfileFile& settings_;
    const SystemInfo& system_;
    MessageBoxes& boxes_;
    const FrameFacts* facts_ = nullptr;  // not owned; null until the frame exists
    ReadingObserver* reading_ = nullptr; // not owned
    COpenWindowRegistry registry_;
    CWindowMakers makers_;
    int nextEntry_ = 1;
};

} // namespace qvr
