#pragma once
// Puts the welcome window, Preferences and the font chooser into the program: View >
// Preferences (5006), View > Font (6013, toolbar button 4), Help > Welcome message (32814) and
// the welcome window of the start, each run over the main window with the active window told
// before and after, and the settings broadcast that lets every window repaint.

#include "content/TipsFile.h"
#include "shell/ui/ShellDialogs.h"

#include <optional>
#include <string>

namespace qvr {

class ProgramRun;

class CShellDialogCommands {
public:
    // Everything passed in outlives this object; run's frame may not exist yet.
    CShellDialogCommands(ProgramRun& run, HelpService& help, MessageBoxes& boxes,
                         std::string settingsPath);

    // The colour chooser the dialogs use (tests answer it themselves).
    void SetColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }

    void ShowWelcome();
    void ShowPreferences();
    void ShowFontChooser();

private:
    DialogServices Services();
    // Every window repaints (and lays its text out again) with the new settings.
    void SettingsChanged();
    const TipsTable* Tips();

    ProgramRun& run_;
    HelpService& help_;
    MessageBoxes& boxes_;
    std::string settingsPath_;
    ColourChooser chooser_ = ChooseColourWithQt;
    bool tipsRead_ = false;
    std::optional<TipsTable> tips_;
};

} // namespace qvr
