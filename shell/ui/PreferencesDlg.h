#pragma once
// The Preferences dialog (dialog 139): the highlight and search colours with their samples,
// save desktop, picture backgrounds. What OK stores is CPreferencesLogic's.

#include "shell/Preferences.h"

#include "platform/qt/QtDialog.h"

#include <QFont>
#include <functional>
#include <optional>

class QCheckBox;

namespace qvr {

class CQvrApp;

// Asks the user for a colour, starting from current; nothing when the user cancelled.
using ColourChooser = std::function<std::optional<Colour>(Colour current, QWidget* parent)>;
// The system's colour chooser (Qt's colour dialog).
std::optional<Colour> ChooseColourWithQt(Colour current, QWidget* parent);

// One sample: "Some sample text." with the middle word in a marking's colours, centred.
class CColourSample final : public QWidget {
    Q_OBJECT
public:
    CColourSample(const CPreferencesLogic& logic, MarkingColour which, QFont font);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CPreferencesLogic& logic_;
    MarkingColour which_;
    QFont font_;
};

class CPreferencesDlg final : public CQvrDialog {
    Q_OBJECT
public:
    // After a successful or partly failed OK: repaint every window with the new settings.
    using Applied = std::function<void()>;
    using WriteFailed = std::function<void()>;

    // app outlives the dialog; displayFont draws the samples.
    CPreferencesDlg(CQvrApp& app, QFont displayFont, ColourChooser chooser, Applied applied,
                    WriteFailed writeFailed, QWidget* parent);

    const CPreferencesLogic& Logic() const { return logic_; }

private:
    void Choose(MarkingColour which);
    void Store();

    CQvrApp& app_;
    CPreferencesLogic logic_;
    ColourChooser chooser_;
    Applied applied_;
    WriteFailed writeFailed_;
    QCheckBox* saveDesktop_ = nullptr;
    QCheckBox* pictures_ = nullptr;
    QCheckBox* rememberRecent_ = nullptr;
    QCheckBox* desktopColours_ = nullptr;
    CColourSample* highlightSample_ = nullptr;
    CColourSample* searchSample_ = nullptr;
};

} // namespace qvr
