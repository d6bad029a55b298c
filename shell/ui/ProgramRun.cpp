#include "shell/ui/ProgramRun.h"

#include "personal/RecordKinds.h"
#include "pictures/ui/Artwork.h"
#include "pictures/ui/SplashWindow.h"
#include "platform/MessageBoxes.h"
#include "platform/ObjectFactory.h"
#include "platform/TextLines.h"
#include "platform/posix/BookFaultGuard.h"
#include "platform/posix/LinkWalk.h"
#include "platform/posix/PosixFolders.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtMessageBoxes.h"
#include "shell/ScreenPlacement.h"
#include "shell/SettingsLocation.h"
#include "shell/StringTable.h"
#include "shell/ui/AboutDialog.h"
#include "shell/ui/HelpBook.h"
#include "shell/ui/LockKeys.h"
#include "shell/ui/ProgramStyle.h"
#include "shell/ui/ShellDialogCommands.h"
#include "shell/ui/TermSignal.h"
#include "textengine/TextColour.h"
#include "textengine/ui/TextPane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QScreen>
#include <QSessionManager>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace qvr {
namespace {

using strings::kDataFilesMissing;
using strings::kLowMemoryCaption;
using strings::kLowMemoryStart;
using strings::kProgramTitle;

std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

} // namespace

ProgramRun::ProgramRun(const ProgramPaths& paths, MessageBoxes& boxes)
    : boxes_(boxes), programFolder_(paths.programFolder), settings_(files_, paths.settingsFile),
      app_(settings_, colours_, system_),
      content_(files_, system_, paths.programFolder, &settings_),
      personal_(storeFiles_, settings_, content_, system_),
      texts_(app_, settings_, boxes_, system_, personal_.Annotations()),
      desktop_(app_, settings_, system_, boxes_), printing_(settings_, boxes_, system_, nullptr),
      clock_([this] { return system_.MonotonicMilliseconds(); }) {
    CreateAppCommands();
    // A refused write later in the run (a link planted after the start) cannot show a box: it
    // may come during the closing. It is told where nothing waits for an answer.
    files_.OnUntrustedLink([this](const std::string& path) {
        if (path == settings_.Path() && !untrustedLinkSaid_) {
            untrustedLinkSaid_ = true;
            std::cerr << "quillory: " << strings::kUntrustedSettingsLink << "\n" << path << "\n";
        }
    });
    if (!paths.userDataDefault.empty()) {
        content_.SetDefaultUserDataFolder(paths.userDataDefault);
    }
}

ProgramRun::~ProgramRun() {
    // The views that go with the frame tell the main window nothing more.
    texts_.SetMainWindow(nullptr);
}

namespace {

// The selected row of every list, and selected text of the controls, read at 4.5:1 or more:
// the style's own highlight is often fainter against its highlighted text.
void MakeSelectionReadable() {
    QPalette palette = QApplication::palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const Colour shade =
            ReadableSelection(qt::FromQColor(palette.color(group, QPalette::Highlight)),
                              qt::FromQColor(palette.color(group, QPalette::HighlightedText)));
        palette.setColor(group, QPalette::Highlight, qt::ToQColor(shade));
    }
    QApplication::setPalette(palette);
}

} // namespace

bool ProgramRun::Start() {
    ProgramStyle::Install(); // before the palette, which a new style would reset
    MakeSelectionReadable();
    // The program then runs on the values it read, as with a read-only settings file.
    if (WalkToWritableName(settings_.Path()).outcome == LinkWalkOutcome::UntrustedLink) {
        untrustedLinkSaid_ = true;
        boxes_.Show(std::string(strings::kUntrustedSettingsLink) + "\r" + settings_.Path(),
                    kProgramTitle, MessageIcon::Warning, MessageButtons::Ok, false);
    }
    // The book is mapped, not copied: the guard turns a file cut short under the program into
    // zero bytes and a message (CBookChangeWatch) instead of the end of the process.
    if (InstallBookFaultHandler()) {
        content_.SetImageMode(ImageMode::Map);
    }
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
    CQvrDialog::SetHelpService(help_);
    frame_ = MakeProgramObject<CMainFrame>(system_, app_, desktop_, appCommands_, *help_);
    if (!frame_) {
        boxes_.Show(kLowMemoryStart, kLowMemoryCaption, MessageIcon::Error, MessageButtons::Ok,
                    false);
        return false;
    }
    frame_->SetLockReader(ReadLockKeys);
    bookWatch_ = std::make_unique<CBookChangeWatch>(content_, boxes_, *frame_);
    printing_.SetMainWindow(frame_.get());
    frameServices_ =
        std::make_unique<MainFrameServices>(*frame_, app_, boxes_, printing_, texts_.UserFont());
    texts_.SetMainWindow(frameServices_.get());
#if QT_CONFIG(sessionmanager)
    // A logout saves what the close box saves; the session manager then ends the program.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, frame_.get(),
                     [this](QSessionManager&) { CloseForLogout(); });
#endif
    frame_->ShowPlaced(app_.ReadMainWindowPlacement(kStartShowCommand));
    if (!LoadControlLibrary()) {
        return false;
    }
    OpenPersonalData();
    if (!TopicPicturesLoad()) {
        boxes_.Show(strings::kNoBitmap, strings::kNoBitmapCaption, MessageIcon::Error,
                    MessageButtons::Ok, true);
        return false;
    }
    if (windowModule_) {
        windowModule_(*this);
    }
    // ID_APP_STARTUP: the rest runs once the event loop does.
    QMetaObject::invokeMethod(
        frame_.get(), [this] { (void)frame_->RouteCommand(cmd::ID_APP_STARTUP); },
        Qt::QueuedConnection);
    return true;
}

void ProgramRun::CloseForLogout() {
    // A print, a search or a modal dialog runs its loop below this call, over windows the
    // closing destroys; and during the start-up the desktop is not back yet. Then the job is
    // cancelled (its dialog rejected) and the closing runs once it has unwound, as for SIGTERM.
    if (printing_.Running() || QApplication::activeModalWidget() != nullptr ||
        !frame_->MayCloseNow()) {
        CloseFromOuterLoop(*frame_);
        return;
    }
    frame_->RunClosing();
}

bool ProgramRun::TopicPicturesLoad() {
    pictures::Artwork& art = art_ != nullptr ? *art_ : pictures::Artwork::Shared();
    for (const int number : {pictures::art::kHelloPicture, pictures::art::kExtraPicture}) {
        const pictures::ArtworkEntry* entry =
            pictures::FindArtwork(pictures::ArtKind::Bitmap, number);
        if (entry == nullptr || !art.Loads(*entry)) {
            return false;
        }
    }
    return true;
}

void ProgramRun::SetHelp(HelpService* help) {
    help_ = help != nullptr ? help : &noHelp_;
    CQvrDialog::SetHelpService(help_);
}

void ProgramRun::CreateAppCommands() {
    appCommands_.Set(cmd::ID_APP_STARTUP, [this] { DeferredStartup(); });
    appCommands_.Set(
        cmd::kOpenTopicList,
        [this] { (void)desktop_.OpenNew(kDocTopicList); }, // a failure has said so
        [this] {
            return CommandState{desktop_.Makers().Has(kDocTopicList), false};
        });
    const auto topicsOpen = [this] {
        return CommandState{desktop_.Makers().Has(kDocTopic), false};
    };
    appCommands_.Set(
        cmd::kPublicationCredits, [this] { OpenRecord(kPublicationCreditsRecord); }, topicsOpen);
    appCommands_.Set(
        cmd::kAdvisors, [this] { OpenRecord(kAdvisorsRecord); }, topicsOpen);
    appCommands_.Set(
        cmd::kForeword, [this] { OpenRecord(kForewordRecord); }, topicsOpen);
    appCommands_.Set(cmd::kAbout, [this] { ShowAbout(); });
    appCommands_.Set(cmd::kPrintSetup, [this] { printing_.PrintSetup(frame_.get()); });
    appCommands_.Set(cmd::kExit, [this] {
        help_->Close();
        QApplication::quit(); // the exit sequence after the loop does the closing
    });
}

void ProgramRun::OpenRecord(std::int32_t record) {
    auto request = MakeProgramObject<CTopicRequest>(system_);
    if (!request || !frame_) {
        return;
    }
    request->topicKey = record;
    // Record titles keep their trailing blanks in the titles file.
    request->title =
        std::string(WithoutTrailingSpaces(content_.Title(static_cast<std::uint32_t>(record))));
    (void)frame_->HandleMessage(WM_QVR_OPENTOPIC, kSectionInfo,
                                reinterpret_cast<LParam>(request.release()));
}

void ProgramRun::ShowAbout() {
    desktop_.BeforeModal();
    {
        CAboutDlg about(frame_.get(), QString::fromStdString(settings_.Path()),
                        QString::fromStdString(content_.UserDataPath(kUserDataFileName)));
        about.exec();
    }
    desktop_.AfterModal();
}

void ProgramRun::DeferredStartup() {
    if (startupDone_ || !frame_) {
        return;
    }
    startupDone_ = true;
    // The splash's wait and the welcome window run the event loop: a close box, a logout or
    // SIGTERM meanwhile closes the program once the desktop is back, so that nothing is lost.
    bool restoring = true;
    frame_->SetCloseGuard([&restoring] { return !restoring; });
    ShowSplash();
    // A program already asked to close does not greet the user first.
    ChildWindowCore* asked = nullptr; // a topic the welcome window's Goto Topic opened
    if (app_.WelcomeFlag() && welcome_ && !frame_->ClosePending()) {
        const std::vector<ChildWindowCore*> before = desktop_.Registry().Snapshot();
        welcome_();
        const std::vector<ChildWindowCore*> after = desktop_.Registry().Snapshot();
        if (!after.empty() && (before.empty() || after.front() != before.front())) {
            asked = after.front();
        }
    }
    RestoreDesktop();
    // The windows the start opens after it go beneath the topic the user just asked for.
    if (asked != nullptr && desktop_.Registry().Contains(asked)) {
        asked->Host().ActivateChild();
    }
    restoring = false;
    frame_->SetCloseGuard({});
    if (frame_->ClosePending()) {
        CloseFromOuterLoop(*frame_);
    }
}

void ProgramRun::ShowSplash() {
    pictures::CSplashWindow splash(frame_.get());
    splash.ShowAndPaint();
    const std::uint64_t shownAt = clock_();
    // Wait while painting: window-system and paint events are handled, user input is not.
    std::uint64_t now = shownAt;
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        now = clock_();
        if (now - shownAt < kSplashMinimumMs) {
            QThread::msleep(5);
        }
    } while (now - shownAt < kSplashMinimumMs);
    splashShownMs_ = now - shownAt;
}

void ProgramRun::RestoreDesktop() {
    // Until the topic list windows exist in this build, the fresh start opens the two text
    // windows; a saved desktop still reopens whatever kinds exist.
    if (desktop_.Makers().Has(kDocTopicList)) {
        desktop_.RestoreAtStart();
        return;
    }
    if (app_.DecideDesktopRestore().action == DesktopRestore::Action::ReopenSaved) {
        desktop_.RestoreAtStart();
    }
    if (desktop_.Registry().Empty()) {
        OpenFirstTopics();
    }
}

void ProgramRun::OpenFirstTopics() {
    for (const std::int32_t record : {kForewordRecord, kFirstTopicRecord}) {
        BookCheck().CheckFilesUnchanged();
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
        BookCheck().AfterBookRead();
    }
    frame_->MdiArea()->tileSubWindows();
}

bool ProgramRun::LoadControlLibrary() {
    // Code runs only from the program's own folder: the settings may move the book elsewhere,
    // but whoever can write them must not choose what the program loads.
    const qt::ControlLibraryLoad load = library_.Load(programFolder_, controls_);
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

void ProgramRun::Exit() {
    // One replace of the settings file for all of it, none when the closing has saved it all.
    const bool batched = settings_.BeginBatch();
    if (frame_) {
        frame_->RunClosing();
    } else {
        (void)app_.BeginClosing();
    }
    texts_.SetMainWindow(nullptr);
    frame_.reset();
    frameServices_.reset();
    // Every toggle has stored the list already; this catches anything changed without one.
    if (CBookmarkList* bookmarks = personal_.Bookmarks()) {
        bookmarks->Save();
    }
    if (batched) {
        (void)settings_.CommitBatch();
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

std::unique_ptr<CShellDialogCommands> InstallShellDialogs(ProgramRun& run, HelpService& help,
                                                          MessageBoxes& boxes,
                                                          std::string settingsPath) {
    if (run.Frame() == nullptr) {
        return nullptr;
    }
    auto dialogs = std::make_unique<CShellDialogCommands>(
        *run.Frame(),
        CShellDialogCommands::Parts{run.App(), run.Desktop(), run.Content(), run.UserFont(),
                                    run.AppCommands(), help, boxes},
        std::move(settingsPath));
    run.SetWelcomeWindow([shown = dialogs.get()] { shown->ShowWelcome(); });
    return dialogs;
}

int RunProgram(const ProgramPaths& paths, ProgramRun::WindowModule windows) {
    // The settings file's folder may not exist on a first run. Folders made for the user's
    // settings and notes are the user's alone, whatever the umask.
    const auto folder = std::filesystem::path(paths.settingsFile).parent_path();
    if (!folder.empty()) {
        (void)CreatePrivateFolders(folder.string());
    }
    if (!paths.userDataDefault.empty()) {
        (void)CreatePrivateFolders(paths.userDataDefault);
    }
    qt::QtMessageBoxes boxes;
    int status = 1;
    {
        // The help book outlives the run, whose windows and dialogs open its pages.
        CHelpBook help;
        help.InstallF1Key();
        ProgramRun run(paths, boxes);
        run.SetWindowModule(std::move(windows));
        run.SetHelp(&help);
        std::unique_ptr<CShellDialogCommands> dialogs;
        // A logout or a kill asks to close: the same closing as the close box, from the start
        // on (a start-up message box may be waiting for its answer then).
        bool endBeforeLoop = false;
        const TermSignalWatcher term([&run, &endBeforeLoop] {
            CMainFrame* frame = run.Frame();
            if (frame == nullptr) {
                // The start has no main window yet: its box goes, and the exit sequence runs.
                endBeforeLoop = true;
                (void)RejectModalDialogs();
            } else if (!frame->Closed()) {
                CloseFromOuterLoop(*frame);
            } else {
                QCoreApplication::exit(0); // the closing has run: only the ending is left
            }
        });
        if (run.Start()) {
            dialogs = InstallShellDialogs(run, help, boxes, paths.settingsFile);
            boxes.SetOwner(run.Frame());
            status = endBeforeLoop ? 0 : QApplication::exec();
        } else if (endBeforeLoop) {
            status = 0;
        }
        boxes.SetOwner(nullptr);
        run.Exit();
        help.Close();
    }
    return status;
}

} // namespace qvr
