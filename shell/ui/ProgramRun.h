#pragma once
// The program's start and exit sequences on Qt.

#include "content/ContentSet.h"
#include "personal/PersonalData.h"
#include "platform/ControlRegistry.h"
#include "platform/HelpService.h"
#include "platform/Profile.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixRandomAccessFile.h"
#include "platform/posix/PosixSystemInfo.h"
#include "platform/qt/ControlLibraryLoader.h"
#include "platform/qt/QtSystemColours.h"
#include "printing/ui/PrintService.h"
#include "shell/CommandHandlers.h"
#include "shell/Desktop.h"
#include "shell/QvrApp.h"
#include "shell/ui/BookChangeWatch.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/MainFrameServices.h"
#include "shell/ui/ProgramTextEnvironment.h"
#include "shell/ui/ShellDialogCommands.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qvr {

class MessageBoxes;
namespace pictures {
class Artwork;
}

struct ProgramPaths {
    std::string programFolder; // the executable's folder, ending with '/'
    std::string settingsFile;
    // Where the program writes when the settings name no user data folder: the program folder,
    // or the user's data folder when an installed copy cannot write its own.
    std::string userDataDefault;
};

// Works out the program folder and the settings file from the arguments and the environment.
ProgramPaths FindProgramPaths(const std::string& executableFolder,
                              const std::vector<std::string>& arguments);

// The state the program holds from start to exit, in the order it is made. Needs a
// QApplication.
class ProgramRun {
public:
    // boxes outlives this object.
    ProgramRun(const ProgramPaths& paths, MessageBoxes& boxes);
    ~ProgramRun();

    // The start sequence; false when a step failed (its message has been shown).
    bool Start();
    // The deferred start-up (ID_APP_STARTUP), posted by Start to run once the event loop
    // does: the splash for at least its minimum time, the welcome window, the desktop. Runs
    // once; a test may call it directly.
    void DeferredStartup();
    // The exit sequence, also after a failed start.
    void Exit();

    // The clock the splash's minimum time is measured with (milliseconds, never backwards);
    // the machine's monotonic clock unless set. A benchmark sets one that jumps.
    void SetStartupClock(std::function<std::uint64_t()> clock) { clock_ = std::move(clock); }
    // The welcome window of the deferred start-up; shown modally when the welcome flag is set.
    void SetWelcomeWindow(std::function<void()> show) { welcome_ = std::move(show); }
    // The pictures the start checks (the two topic pictures); the program's own unless set.
    // art outlives this object.
    void SetArtwork(pictures::Artwork* art) { art_ = art; }
    // The help book; NoHelp until one is set. help outlives this object.
    void SetHelp(HelpService* help);
    // Shown time of the splash in the last start-up, and whether the restore ran after it.
    std::uint64_t SplashShownMs() const { return splashShownMs_; }

    static constexpr std::uint64_t kSplashMinimumMs = 1500;
    static constexpr int kSplashWidth = 465;
    static constexpr int kSplashHeight = 312;

    // What adds the program's windows (makers, list commands) once the main frame exists; run
    // by Start before the desktop is restored.
    using WindowModule = std::function<void(ProgramRun&)>;
    void SetWindowModule(WindowModule module) { windowModule_ = std::move(module); }

    CDesktop& Desktop() { return desktop_; }
    ProfileFile& Settings() { return settings_; }
    FileSystem& Files() { return files_; }
    const SystemInfo& System() const { return system_; }
    MessageBoxes& Boxes() { return boxes_; }
    ProgramTextEnvironment& ProgramTexts() { return texts_; }
    CCommandHandlers& AppCommands() { return appCommands_; }

    CQvrApp& App() { return app_; }
    CContentSet& Content() { return content_; }
    CPersonalData& Personal() { return personal_; }
    CMainFrame* Frame() { return frame_.get(); }
    // The frame's services to the windows' modules; null while there is no frame.
    FrameServices* Services() { return frameServices_.get(); }
    // What the windows tell after their reads of the book; notices nothing before Start.
    BookChangeCheck& BookCheck() {
        return bookWatch_ ? static_cast<BookChangeCheck&>(*bookWatch_) : noBookCheck_;
    }
    ControlRegistry& Controls() { return controls_; }
    ViewEnvironment& Texts() { return texts_; }
    CDisplayFont& UserFont() { return texts_.UserFont(); }
    qt::CPrintService& Printing() { return printing_; }

    // The records the program opens at start until the topic list windows arrive: the
    // Foreword and the book's first topic.
    static constexpr std::int32_t kForewordRecord = 7;
    static constexpr std::int32_t kFirstTopicRecord = 10;

private:
    bool LoadControlLibrary();
    void OpenPersonalData();
    void OpenFirstTopics();
    void CreateAppCommands();
    void ShowSplash();
    bool TopicPicturesLoad();
    // The session manager's commit at a logout: the closing of the close box.
    void CloseForLogout();
    void RestoreDesktop();
    void OpenRecord(std::int32_t record);
    void ShowAbout();

    // The show command a program gets when started normally.
    static constexpr int kStartShowCommand = 1;

    MessageBoxes& boxes_;       // not owned
    std::string programFolder_; // the executable's, where the control library is loaded from
    PosixFileSystem files_;
    PosixSystemInfo system_;
    qt::QtSystemColours colours_;
    ProfileFile settings_;
    CQvrApp app_;
    CContentSet content_;
    PosixRandomAccessFiles storeFiles_;
    CPersonalData personal_;
    ProgramTextEnvironment texts_;
    ControlRegistry controls_; // the classes the control library registered
    NoHelp noHelp_;
    HelpService* help_ = &noHelp_; // not owned
    CDesktop desktop_;
    CCommandHandlers appCommands_;
    qt::CPrintService printing_;
    std::function<std::uint64_t()> clock_;
    std::function<void()> welcome_;
    WindowModule windowModule_;
    pictures::Artwork* art_ = nullptr; // not owned; null: the program's own pictures
    bool startupDone_ = false;
    bool untrustedLinkSaid_ = false; // the settings file's link was refused and the user told
    std::uint64_t splashShownMs_ = 0;
    qt::ControlLibraryLoader library_; // unloaded only after the frame and its windows
    // Made with the frame; the windows of the frame use it until they have gone.
    std::unique_ptr<MainFrameServices> frameServices_;
    std::unique_ptr<CMainFrame> frame_; // its windows use everything above
    NoBookChangeCheck noBookCheck_;
    std::unique_ptr<CBookChangeWatch> bookWatch_; // closes frame_, so it goes first
};

// The start-up of the View and Help dialogs once run's frame exists: their commands and the
// welcome window of the deferred start-up. Null without a frame.
std::unique_ptr<CShellDialogCommands> InstallShellDialogs(ProgramRun& run, HelpService& help,
                                                          MessageBoxes& boxes,
                                                          std::string settingsPath);

// Runs the program on an existing QApplication: start, message loop, exit. The result is the
// process exit status.
int RunProgram(const ProgramPaths& paths, ProgramRun::WindowModule windows = {});

} // namespace qvr
