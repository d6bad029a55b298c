#pragma once
// The commands that open the welcome window, Preferences and the font chooser: each runs its
// dialog modally over the main window with the active window told before and after, and
// passes what changed on to the rest of the program.

#include "shell/WelcomeTips.h"
#include "shell/ui/PreferencesDlg.h"

#include <QFont>
#include <QPixmap>
#include <functional>
#include <string>

namespace qvr {

class CDisplayFont;
class HelpService;
class CQvrApp;
class MessageBoxes;

// What the dialogs need from the program around them.
struct DialogServices {
    CQvrApp* app = nullptr;
    QWidget* frame = nullptr;      // the main window, the dialogs' parent
    MessageBoxes* boxes = nullptr; // for the one "could not be saved" message
    std::string settingsPath;      // named in that message
    ColourChooser chooser = ChooseColourWithQt;
    HelpService* help = nullptr;
    std::function<void()> beforeModal;     // the active window hears a dialog is coming
    std::function<void()> afterModal;      // and that it is gone
    std::function<void()> settingsChanged; // every window relays out and repaints
    std::function<void(const TipTopic&)> openTopic;
};

// The text of the message a failed settings write shows once.
std::string SettingsNotSavedMessage(const std::string& settingsPath);

// Help > Welcome message, and the start when the welcome option is on. tips is null when the
// tips file is missing or damaged.
void RunWelcomeDialog(const DialogServices& services, const TipsTable* tips,
                      CWelcomeLogic::TitleLookup titles, const QPixmap& picture);

// View > Preferences. displayFont draws the samples.
void RunPreferencesDialog(const DialogServices& services, const QFont& displayFont);

// View > Font: without a display font object nothing happens.
void RunFontCommand(const DialogServices& services, CDisplayFont* font);

// The screen font of the display font's base variant, for samples.
QFont DisplayFontForSamples(CDisplayFont& font, int pixelsPerInch);

} // namespace qvr
