/*
 * Runs the welcome, Preferences and font dialogs modally over the frame, using only what
 * DialogServices supplies. A scope object tells the active window before and after each run. The
 * first two dialogs are handed a callback that reports a failed write, while the font command
 * applies the accepted choice itself, then broadcasts it and reports.
 */
#include "shell/ui/ShellDialogs.h"

#include "platform/MessageBoxes.h"
#include "platform/qt/QtSurface.h"
#include "shell/FontChoice.h"
#include "shell/QvrApp.h"
#include "shell/ui/FontDlg.h"
#include "shell/ui/WelcomeDlg.h"
#include "textengine/DisplayFont.h"

#include <QScreen>

namespace qvr {
namespace {

constexpr const char* kProgramTitle = "Quillory";

// Tells the active window around a modal dialog, also when the dialog ends by an exception.
class ModalScope {
public:
    // Keeps a reference, so services must outlive the scope.
    explicit ModalScope(const DialogServices& services) : services_(services) {
        if (services_.beforeModal) {
            services_.beforeModal();
        }
    }
    ~ModalScope() {
        if (services_.afterModal) {
            services_.afterModal();
        }
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    const DialogServices& services_;
};

// The returned function refers to services and does not copy it. A caller may pass a temporary,
// which lives until the Run call returns; that is enough for a modal dialog, but not for one left
// open.
std::function<void()> WriteFailedReporter(const DialogServices& services) {
    return [&services] {
        if (services.boxes) {
            services.boxes->Show(SettingsNotSavedMessage(services.settingsPath), kProgramTitle,
                                 MessageIcon::Warning, MessageButtons::Ok, true);
        }
    };
}

} // namespace

std::string SettingsNotSavedMessage(const std::string& settingsPath) {
    return "The settings could not be saved in " + settingsPath +
           ".\rCheck that the folder exists, that you may write there and that the disk is not "
           "full.";
}

void RunWelcomeDialog(const DialogServices& services, const TipsTable* tips,
                      CWelcomeLogic::TitleLookup titles, const QPixmap& picture) {
    CWelcomeLogic logic(*services.app, tips, std::move(titles));
    CWelcomeDlg dialog(logic, picture, services.openTopic, WriteFailedReporter(services),
                       services.frame);
    // Set before exec() shows the dialog, because Qt ignores a change of modality on a visible
    // window until it is shown again.
    dialog.setWindowModality(Qt::WindowModal);
    // Declared after the dialog and so destroyed first: afterModal runs while the dialog object
    // still exists.
    ModalScope scope(services);
    dialog.exec();
}

void RunPreferencesDialog(const DialogServices& services, const QFont& displayFont) {
    CPreferencesDlg dialog(*services.app, displayFont, services.chooser, services.settingsChanged,
                           WriteFailedReporter(services), services.frame);
    dialog.setWindowModality(Qt::WindowModal);
    ModalScope scope(services);
    dialog.exec();
}

void RunFontCommand(const DialogServices& services, CDisplayFont* font) {
    if (!font) {
        return;
    }
    // Declared before the dialog here, so afterModal comes last on every path, after the
    // broadcast, the warning and the dialog's destruction.
    ModalScope scope(services);
    const LogicalFont current = font->Description();
    CFontDlg dialog(ChoiceFromDescription(current, services.app->FontColour()), services.chooser,
                    services.help, services.frame);
    dialog.setWindowModality(Qt::WindowModal);
    // Cancelling leaves font and settings untouched, and nothing is broadcast.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const FontChoice choice = dialog.Choice();
    const FontChangeOutcome outcome = ApplyFontChange(
        *services.app, *font, DescriptionFromChoice(current, choice), choice.colour);
    // The broadcast does not depend on the outcome: the windows are told even if a write failed,
    // and before the warning appears.
    if (services.settingsChanged) {
        services.settingsChanged();
    }
    // One warning covers both writes, so a failure of font and colour together is reported once.
    if (!outcome.fontWritten || !outcome.colourWritten) {
        WriteFailedReporter(services)();
    }
}

QFont DisplayFontForSamples(CDisplayFont& font, int pixelsPerInch) {
    return qt::QFontFromLogical(CDisplayFont::VariantRecord(font.Description(), 0, pixelsPerInch));
}

} // namespace qvr
