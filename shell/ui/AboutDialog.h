#pragma once
// The About box (dialog 100) and the Credits box (dialog 283) it opens.

#include "platform/qt/QtDialog.h"

class QPushButton;
class QLabel;

namespace qvr {

class CCreditsDlg final : public CQvrDialog {
    Q_OBJECT
public:
    explicit CCreditsDlg(QWidget* parent = nullptr);
    QPushButton* OkButton() const { return ok_; }
    QLabel* Picture() const { return picture_; }

protected:
    void PlaceOnShow() override; // centred on the screen, not on the main window

private:
    QLabel* picture_ = nullptr;
    QPushButton* ok_ = nullptr;
};

class CAboutDlg final : public CQvrDialog {
    Q_OBJECT
public:
    // settingsFile and notesFile are where this copy keeps the user's settings and notes; the
    // box names them so a user can find (and back up) their own files.
    explicit CAboutDlg(QWidget* parent = nullptr, const QString& settingsFile = {},
                       const QString& notesFile = {});
    QPushButton* OkButton() const { return ok_; }
    QLabel* FilesLabel() const { return files_; }
    QPushButton* CreditsButton() const { return credits_; }
    // The credits box while it is open (for tests); null otherwise.
    CCreditsDlg* OpenCredits() const { return openCredits_; }

private:
    void ShowCredits();
    QPushButton* ok_ = nullptr;
    QPushButton* credits_ = nullptr;
    QLabel* files_ = nullptr;
    CCreditsDlg* openCredits_ = nullptr;
};

} // namespace qvr
