#pragma once
// Puts the welcome window, Preferences and the font chooser into the program: View >
// Preferences (cmd::kPreferences), View > Font (cmd::kFont, toolbar button 4), Help > Welcome
// message (cmd::kWelcomeMessage) and the welcome window of the start, each run over the main window
// with the active window told before and after, and the settings broadcast that lets every window
// repaint.

#include "content/TipsFile.h"
#include "shell/ui/ShellDialogs.h"

#include <memory>
#include <optional>
#include <string>

namespace qvr {

class CCommandHandlers;
class CContentSet;
class CDesktop;
class CDisplayFont;
class CMainFrame;

class CShellDialogCommands {
public:
    // What the dialogs use of the program; every part outlives the commands.
    struct Parts {
        CQvrApp& app;
        CDesktop& desktop;
        CContentSet& content;
        CDisplayFont& font;
        CCommandHandlers& commands; // the application's: the three commands are set there
        HelpService& help;
        MessageBoxes& boxes;
    };
    // frame outlives this object.
    CShellDialogCommands(CMainFrame& frame, const Parts& parts, std::string settingsPath);
    ~CShellDialogCommands();
    CShellDialogCommands(const CShellDialogCommands&) = delete;
    CShellDialogCommands& operator=(const CShellDialogCommands&) = delete;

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

    CMainFrame& frame_;
    Parts parts_;
    std::string settingsPath_;
    ColourChooser chooser_ = ChooseColourWithQt;
    bool tipsRead_ = false;
    std::optional<TipsTable> tips_;
};

} // namespace qvr
