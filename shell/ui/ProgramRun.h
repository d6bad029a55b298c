#pragma once
// The program's start and exit sequences on Qt.

#include "content/ContentSet.h"
#include "navigation/ui/NavigationServices.h"
#include "navigation/ui/NavigationWindows.h"
#include "personal/PersonalData.h"
#include "platform/ControlRegistry.h"
#include "platform/Profile.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixRandomAccessFile.h"
#include "platform/posix/PosixSystemInfo.h"
#include "platform/qt/ControlLibraryLoader.h"
#include "platform/qt/QtSystemColours.h"
#include "shell/QvrApp.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ProgramTextEnvironment.h"

#include <memory>
#include <string>
#include <vector>

namespace qvr {

class MessageBoxes;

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
    // The exit sequence, also after a failed start.
    void Exit();

    CQvrApp& App() { return app_; }
    CContentSet& Content() { return content_; }
    CPersonalData& Personal() { return personal_; }
    CMainFrame* Frame() { return frame_.get(); }
    ControlRegistry& Controls() { return controls_; }
    TextEnvironment& Texts() { return texts_; }
    // The topic lists, topic windows and personal lists; null before the main window exists.
    CNavigationWindows* Navigation() { return navigation_; }
    ProfileFile& Settings() { return settings_; }

    // The records the program opens at start until the topic list windows arrive: the
    // Foreword and the book's first topic.
    static constexpr std::int32_t kForewordRecord = 7;
    static constexpr std::int32_t kFirstTopicRecord = 10;

private:
    bool LoadControlLibrary();
    void OpenPersonalData();
    void OpenFirstTopics();
    void MakeNavigation();

    // The show command a program gets when started normally.
    static constexpr int kStartShowCommand = 1;

    MessageBoxes& boxes_; // not owned
    PosixFileSystem files_;
    PosixSystemInfo system_;
    qt::QtSystemColours colours_;
    ProfileFile settings_;
    CQvrApp app_;
    CContentSet content_;
    PosixRandomAccessFiles storeFiles_;
    CPersonalData personal_;
    ProgramTextEnvironment texts_;
    ControlRegistry controls_;         // the classes the control library registered
    qt::ControlLibraryLoader library_; // unloaded only after the frame and its windows
    NavigationServices navigationServices_;
    std::unique_ptr<CMainFrame> frame_;        // its windows use everything above
    CNavigationWindows* navigation_ = nullptr; // a child of the frame's MDI area
};

// Runs the program on an existing QApplication: start, message loop, exit. The result is the
// process exit status.
int RunProgram(const ProgramPaths& paths);

} // namespace qvr
