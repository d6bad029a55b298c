#include "shell/ui/ProgramRun.h"

#include "navigation/ui/NavigationCommands.h"
#include "platform/MessageBoxes.h"
#include "platform/ObjectFactory.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtMessageBoxes.h"
#include "shell/SettingsLocation.h"
#include "textengine/ui/TextPane.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace qvr {
namespace {

constexpr const char* kProgramTitle = "Quillory";
constexpr const char* kDataFilesMissing = "Couldn't load the data files.";
constexpr const char* kLowMemoryStart =
    "Unable to start program.\rNot enough memory and/or free resources.";
constexpr const char* kLowMemoryCaption = "Low Memory";

std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

} // namespace

ProgramRun::ProgramRun(const ProgramPaths& paths, MessageBoxes& boxes)
    : boxes_(boxes), settings_(files_, paths.settingsFile), app_(settings_, colours_, system_),
      content_(files_, system_, paths.programFolder, &settings_),
      personal_(storeFiles_, settings_, content_, system_),
      texts_(app_, settings_, boxes_, system_, personal_.Annotations()),
      navigationServices_(content_, personal_, settings_, files_, system_, controls_, boxes_,
                          texts_) {
    if (!paths.userDataDefault.empty()) {
        content_.SetDefaultUserDataFolder(paths.userDataDefault);
    }
}

ProgramRun::~ProgramRun() = default;

bool ProgramRun::Start() {
    if (!content_.Open()) {
        boxes_.Show(kDataFilesMissing, kProgramTitle, MessageIcon::None, MessageButtons::Ok, false);
        return false;
    }
    if (!ResourcesAllowStart(system_)) {
        boxes_.Show(kLowMemoryStart, kLowMemoryCaption, MessageIcon::Error, MessageButtons::Ok,
                    false);
        return false;
    }
    app_.ReadOptions();
    frame_ = MakeProgramObject<CMainFrame>(system_, app_);
    if (!frame_) {
        boxes_.Show(kLowMemoryStart, kLowMemoryCaption, MessageIcon::Error, MessageButtons::Ok,
                    false);
        return false;
    }
    frame_->ShowPlaced(app_.ReadMainWindowPlacement(kStartShowCommand));
    if (!LoadControlLibrary()) {
        return false;
    }
    OpenPersonalData();
    MakeNavigation();
    OpenFirstTopics();
    return true;
}

void ProgramRun::OpenFirstTopics() {
    for (const std::int32_t record : {kForewordRecord, kFirstTopicRecord}) {
        const std::optional<std::string_view> text =
            content_.TopicText(static_cast<std::uint32_t>(record));
        if (!text) {
            continue; // a book without the record opens one window fewer
        }
        auto pane = MakeProgramObject<CFullTopicPane>(system_, texts_);
        if (!pane) {
            return;
        }
        CFullTopicPane* shown = pane.release(); // the child window owns it from here
        frame_->AddTextWindow(shown,
                              qt::ToQString(content_.Title(static_cast<std::uint32_t>(record))));
        shown->LoadTopic(record, *text);
    }
    frame_->MdiArea()->tileSubWindows();
}

bool ProgramRun::LoadControlLibrary() {
    const qt::ControlLibraryLoad load = library_.Load(content_.ProgramDataPath(""), controls_);
    if (!load.loaded) {
        boxes_.Show(load.message, kProgramTitle, MessageIcon::Error, MessageButtons::Ok, true);
        return false;
    }
    return true;
}

void ProgramRun::OpenPersonalData() {
    // The program runs on whatever happens here; the user hears once when the notes file is
    // there but cannot be used.
    const PersonalDataOpen outcome = personal_.OpenStore();
    const std::string message = personal_.MessageFor(outcome);
    if (!message.empty()) {
        boxes_.Show(message, kProgramTitle, MessageIcon::Information, MessageButtons::Ok, true);
    }
    personal_.BuildLists();
    texts_.SetNoteList(personal_.Notes());
}

void ProgramRun::MakeNavigation() {
    navigationServices_.picturesOn = [this] { return app_.PictureFlag(); };
    navigationServices_.mainClientSize = [this]() -> std::optional<Size> {
        if (!frame_) {
            return std::nullopt;
        }
        const QSize size = frame_->MdiArea()->viewport()->size();
        return Size{size.width(), size.height()};
    };
    navigation_ = new CNavigationWindows(navigationServices_, *frame_->MdiArea(), frame_.get());
    InstallNavigationCommands(*frame_, *navigation_);
    texts_.SetMainWindowSink([this](MessageId message, WParam, LParam) {
        if (message == kMsgNotesChanged && navigation_) {
            navigation_->NotesChanged();
        }
    });
}

void ProgramRun::Exit() {
    if (app_.BeginClosing() && frame_) {
        frame_->MdiArea()->closeAllSubWindows();
    }
    if (frame_) {
        frame_->SavePlacement();
    }
    navigation_ = nullptr;
    texts_.SetMainWindowSink({});
    frame_.reset();
    // Every toggle has stored the list already; this catches anything changed without one.
    if (CBookmarkList* bookmarks = personal_.Bookmarks()) {
        bookmarks->Save();
    }
    library_.Unload();
}

ProgramPaths FindProgramPaths(const std::string& executableFolder,
                              const std::vector<std::string>& arguments) {
    ProgramPaths paths;
    paths.programFolder = executableFolder;
    if (paths.programFolder.empty() || paths.programFolder.back() != '/') {
        paths.programFolder += '/';
    }
    const UserFolders folders{Variable("QUILLORY_INI"), Variable("XDG_CONFIG_HOME"),
                              Variable("XDG_DATA_HOME"), Variable("HOME")};
    paths.settingsFile = SettingsFilePath(IniArgument(arguments), folders);
    const bool writable = ::access(paths.programFolder.c_str(), W_OK) == 0;
    const std::string marker = paths.programFolder + std::string(kInstalledMarkerName);
    const bool installed = ::access(marker.c_str(), F_OK) == 0;
    paths.userDataDefault =
        DefaultUserDataFolder(paths.programFolder, writable, installed, folders);
    return paths;
}

int RunProgram(const ProgramPaths& paths) {
    // The settings file's folder may not exist on a first run.
    std::error_code ignored;
    const auto folder = std::filesystem::path(paths.settingsFile).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ignored);
    }
    if (!paths.userDataDefault.empty()) {
        std::filesystem::create_directories(paths.userDataDefault, ignored);
    }
    qt::QtMessageBoxes boxes;
    int status = 1;
    {
        ProgramRun run(paths, boxes);
        if (run.Start()) {
            boxes.SetOwner(run.Frame());
            status = QApplication::exec();
        }
        boxes.SetOwner(nullptr);
        run.Exit();
    }
    return status;
}

} // namespace qvr
