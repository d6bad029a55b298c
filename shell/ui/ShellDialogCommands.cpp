/*
 * Registers the handlers for three application commands and the start's welcome window, and runs
 * each dialog on the program's current state. Every command gathers a new DialogServices, whose
 * callbacks lead back here: to the desktop around a modal dialog, to the settings broadcast, and
 * to the frame for opening a topic. The handlers capture this object, so it must exist for as long
 * as run can still call them.
 */
#include "shell/ui/ShellDialogCommands.h"

#include "pictures/ui/Artwork.h"
#include "platform/QvrMessages.h"
#include "platform/posix/PosixFileSystem.h"
#include "shell/CommandIds.h"
#include "shell/ui/ProgramRun.h"
#include "textengine/ui/TextPane.h"

#include <QMdiArea>
#include <utility>

namespace qvr {

CShellDialogCommands::CShellDialogCommands(ProgramRun& run, HelpService& help, MessageBoxes& boxes,
                                           std::string settingsPath)
    : run_(run), help_(help), boxes_(boxes), settingsPath_(std::move(settingsPath)) {
    run_.AppCommands().Set(cmd::kPreferences, [this] { ShowPreferences(); });
    run_.AppCommands().Set(cmd::kFont, [this] { ShowFontChooser(); });
    run_.AppCommands().Set(cmd::kWelcomeMessage, [this] { ShowWelcome(); });
    run_.SetWelcomeWindow([this] { ShowWelcome(); });
}

// Built anew for each command, since the frame is null until the start has made it and the chooser
// may be replaced. The callbacks capture this object, so the result must not outlive it.
DialogServices CShellDialogCommands::Services() {
    DialogServices services;
    services.app = &run_.App();
    services.frame = run_.Frame();
    services.boxes = &boxes_;
    services.settingsPath = settingsPath_;
    services.chooser = chooser_;
    services.help = &help_;
    services.beforeModal = [this] { run_.Desktop().BeforeModal(); };
    services.afterModal = [this] { run_.Desktop().AfterModal(); };
    services.settingsChanged = [this] { SettingsChanged(); };
    services.openTopic = [this](const TipTopic& topic) {
        auto request = MakeProgramObject<CTopicRequest>(run_.App().System());
        // The request still owns itself here and is freed on return. Once release() has passed it
        // on as a message parameter, this function must not touch it again.
        if (!request || !run_.Frame()) {
            return;
        }
        request->topicKey = static_cast<std::int32_t>(topic.key);
        request->title = topic.title;
        (void)run_.Frame()->HandleMessage(WM_QVR_OPENTOPIC, kSectionInfo,
                                          reinterpret_cast<LParam>(request.release()));
    };
    return services;
}

void CShellDialogCommands::SettingsChanged() {
    CMainFrame* frame = run_.Frame();
    if (!frame) {
        return;
    }
    (void)frame->HandleMessage(WM_QVR_SETTINGSCHANGED, 0, 0);
    // The text windows that are not yet registered windows lay out again themselves.
    for (CTextPane* pane : frame->findChildren<CTextPane*>()) {
        pane->Relayout();
    }
    frame->update();
    // update() only schedules a paint, and Qt merges repeated requests, so covering every widget
    // costs few extra paints.
    for (QWidget* widget : frame->findChildren<QWidget*>()) {
        widget->update(); // the background picture appears or goes at once
    }
}

const TipsTable* CShellDialogCommands::Tips() {
    if (!tipsRead_) {
        // The flag is set before the read and remembers a failure too: without a table, later
        // calls return null and do not try the file again. A table that was read stays in tips_,
        // so the pointer handed out remains valid while this object lives.
        tipsRead_ = true;
        const PosixFileSystem files;
        TipsReadResult read = ReadTipsFile(files, run_.Content().ProgramDataPath(kTipsFileName));
        tips_ = std::move(read.table);
    }
    return tips_ ? &*tips_ : nullptr;
}

void CShellDialogCommands::ShowWelcome() {
    const QPixmap picture = pictures::Artwork::Shared().Pixmap(
        pictures::ArtKind::Bitmap, pictures::art::kWelcomePicture,
        run_.Frame() ? run_.Frame()->devicePixelRatioF() : 1.0);
    CContentSet& content = run_.Content();
    RunWelcomeDialog(
        Services(), Tips(), [&content](std::uint32_t key) { return content.Title(key); }, picture);
}

void CShellDialogCommands::ShowPreferences() {
    // Without a frame the samples are sized for 96 dots per inch.
    const int dpi = run_.Frame() ? run_.Frame()->logicalDpiY() : 96;
    RunPreferencesDialog(Services(), DisplayFontForSamples(run_.UserFont(), dpi));
}

void CShellDialogCommands::ShowFontChooser() {
    RunFontCommand(Services(), &run_.UserFont());
}

} // namespace qvr
