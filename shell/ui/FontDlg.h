#pragma once
// The program's own font chooser for the Font command: face, style, size, underline,
// strike-out, a text colour (sixteen named colours or any other through the colour chooser),
// a sample, OK, Cancel and Help. What OK stores is FontChoice's.

#include "shell/FontChoice.h"
#include "shell/ui/PreferencesDlg.h"

#include "platform/qt/QtDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QSpinBox;

namespace qvr {

class HelpService;

// The families the chooser offers: those the font database knows whose names fit the font
// record in the book's single-byte code page, sorted.
QStringList OfferedFontFamilies();

class CFontDlg final : public CQvrDialog {
    Q_OBJECT
public:
    // help may be null (the Help button then does nothing).
    CFontDlg(const FontChoice& initial, ColourChooser chooser, HelpService* help, QWidget* parent);

    FontChoice Choice() const;

    QListWidget* Faces() const { return faces_; }
    QComboBox* Styles() const { return style_; }
    QSpinBox* Size() const { return size_; }
    QComboBox* Colours() const { return colour_; }
    QLabel* Sample() const { return sample_; }
    // Shown while the colour is hard to read on the page.
    QLabel* ContrastWarning() const { return warning_; }

private:
    void ColourPicked(int index);
    void UpdateSample();
    void SetColour(Colour c);

    ColourChooser chooser_;
    Colour colourValue_ = 0;
    QListWidget* faces_ = nullptr;
    QComboBox* style_ = nullptr;
    QSpinBox* size_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QCheckBox* strikeOut_ = nullptr;
    QComboBox* colour_ = nullptr;
    QLabel* sample_ = nullptr;
    QLabel* warning_ = nullptr;
};

} // namespace qvr
