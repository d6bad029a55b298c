/*
 * Connects three menu commands to the dialogs they open and carries the dialogs' results back to
 * the main frame. The constructor registers the handlers and the destructor takes them away. Each
 * Show method builds a fresh set of services, whose callbacks lead back here to bracket a modal
 * run, open a topic or spread changed settings.
 */
#include "shell/ui/ShellDialogCommands.h"

#include "content/ContentSet.h"
#include "pictures/ui/Artwork.h"
#include "platform/QvrMessages.h"
#include "platform/posix/PosixFileSystem.h"
#include "shell/CommandHandlers.h"
#include "shell/CommandIds.h"
#include "shell/QvrApp.h"
#include "shell/ui/MainFrame.h"
#include "textengine/ui/TextPane.h"

#include <QMdiArea>
#include <utility>

namespace qvr {

CShellDialogCommands::CShellDialogCommands(CMainFrame& frame, const Parts& parts,
                                           std::string settingsPath)
    : frame_(frame), parts_(parts), settingsPath_(std::move(settingsPath)) {
    parts_.commands.Set(cmd::kPreferences, [this] { ShowPreferences(); });
    parts_.commands.Set(cmd::kFont, [this] { ShowFontChooser(); });
    parts_.commands.Set(cmd::kWelcomeMessage, [this] { ShowWelcome(); });
}

// The handlers hold this object's address, so they must leave the command table before it goes;
// the table itself lives on.
CShellDialogCommands::~CShellDialogCommands() {
    for (const CommandId id : {cmd::kPreferences, cmd::kFont, cmd::kWelcomeMessage}) {
        parts_.commands.Remove(id);
    }
}

// The callbacks capture this, so the returned services must not be used after this object has
// gone.
DialogServices CShellDialogCommands::Services() {
    DialogServices services;
    services.app = &parts_.app;
    services.frame = &frame_;
    services.boxes = &parts_.boxes;
    services.settingsPath = settingsPath_;
    services.chooser = chooser_;
    services.help = &parts_.help;
    services.beforeModal = [this] { parts_.desktop.BeforeModal(); };
    services.afterModal = [this] { parts_.desktop.AfterModal(); };
    services.settingsChanged = [this] { SettingsChanged(); };
    // Without a request object nothing opens. Otherwise release() gives up ownership as the
    // pointer travels in the message's LParam, so this function no longer frees it.
    services.openTopic = [this](const TipTopic& topic) {
        auto request = MakeProgramObject<CTopicRequest>(parts_.app.System());
        if (!request) {
            return;
        }
        request->topicKey = static_cast<std::int32_t>(topic.key);
        request->title = topic.title;
        (void)frame_.HandleMessage(WM_QVR_OPENTOPIC, kSectionInfo,
                                   reinterpret_cast<LParam>(request.release()));
    };
    return services;
}

// The frame hears of the change first; only then do the text panes lay out again and the widgets
// at every depth below the frame get a repaint request.
void CShellDialogCommands::SettingsChanged() {
    CMainFrame* frame = &frame_;
    (void)frame->HandleMessage(WM_QVR_SETTINGSCHANGED, 0, 0);
    // The text windows that are not yet registered windows lay out again themselves.
    for (CTextPane* pane : frame->findChildren<CTextPane*>()) {
        pane->Relayout();
    }
    frame->update();
    for (QWidget* widget : frame->findChildren<QWidget*>()) {
        widget->update(); // the background picture appears or goes at once
    }
}

const TipsTable* CShellDialogCommands::Tips() {
    if (!tipsRead_) {
        // Set before the read, so a file that gives no table is not tried again: later calls
        // return null at once.
        tipsRead_ = true;
        const PosixFileSystem files;
        TipsReadResult read = ReadTipsFile(files, parts_.content.ProgramDataPath(kTipsFileName));
        tips_ = std::move(read.table);
    }
    return tips_ ? &*tips_ : nullptr;
}

void CShellDialogCommands::ShowWelcome() {
    const QPixmap picture = pictures::Artwork::Shared().Pixmap(
        pictures::ArtKind::Bitmap, pictures::art::kWelcomePicture, frame_.devicePixelRatioF());
    CContentSet& content = parts_.content;
    RunWelcomeDialog(
        Services(), Tips(), [&content](std::uint32_t key) { return content.Title(key); }, picture);
}

void CShellDialogCommands::ShowPreferences() {
    RunPreferencesDialog(Services(), DisplayFontForSamples(parts_.font, frame_.logicalDpiY()));
}

void CShellDialogCommands::ShowFontChooser() {
    RunFontCommand(Services(), &parts_.font);
}

} // namespace qvr
