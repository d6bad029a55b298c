#pragma once
// CQvrDialog: the base of every dialog of the program. It gives the program's dialog look (grey
// RGB(192,192,192) with black text), places controls in dialog units taken from the dialog
// font's metrics (so a larger system font grows the dialog instead of clipping it), centres
// itself on the main window when shown, and opens its help context on F1.

#include <QDialog>
#include <QRect>
#include <cstdint>

class QLabel;

namespace qvr {

class HelpService;

class CQvrDialog : public QDialog {
    Q_OBJECT
public:
    // helpContext 0: F1 does nothing in this dialog.
    explicit CQvrDialog(QWidget* parent = nullptr, std::uint32_t helpContext = 0);

    // The help book F1 opens, for every dialog; null (the default) opens nothing. It outlives
    // every dialog.
    static void SetHelpService(HelpService* help);

    std::uint32_t HelpContext() const { return helpContext_; }

    // A rectangle in dialog units: a quarter of the font's average character width across, an
    // eighth of its height down.
    QRect Units(int x, int y, int width, int height) const;
    QSize UnitsSize(int width, int height) const { return Units(0, 0, width, height).size(); }

    // The dialog look on any widget (the grey background and black text).
    static void ApplyDialogLook(QWidget& widget);

    // For a dialog of one size: fixed at the size its contents ask for, with a close box only,
    // so the window manager offers neither maximise nor resizing.
    void FixSize();

protected:
    // Opens the dialog's help context, as F1 does (a "&Help" button).
    void ShowHelp() const;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Where the dialog goes when shown: centred on the main window. Dialogs centred elsewhere
    // (on the screen) override it.
    virtual void PlaceOnShow();

private:
    std::uint32_t helpContext_;
};

// Centres widget on the screen its parent (or the primary screen) is on.
void CentreOnScreen(QWidget& widget);

// A list takes no name from the label whose buddy it is, as an edit field or a spin box does,
// so a screen reader would meet it unnamed: this names label's buddy with the label's text,
// less its mnemonic's '&'.
void NameBuddyAfterLabel(const QLabel& label);

} // namespace qvr
