#pragma once
// The welcome window (dialog 274): the tip of the day over a picture, Next, Goto Topic, the
// show-at-start box and Close. What it shows and writes is CWelcomeLogic's.

#include "shell/WelcomeTips.h"

#include "platform/qt/QtDialog.h"

#include <QPixmap>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace qvr {

class CWelcomeDlg final : public CQvrDialog {
    Q_OBJECT
public:
    // Opens the tip's topic (the frame's open-topic operation).
    using OpenTopic = std::function<void(const TipTopic&)>;
    // Says once that the settings could not be saved.
    using WriteFailed = std::function<void()>;

    // logic outlives the dialog. picture may be null: the window then shows none.
    CWelcomeDlg(CWelcomeLogic& logic, QPixmap picture, OpenTopic openTopic, WriteFailed writeFailed,
                QWidget* parent);

    QLabel* TipLabel() const { return tip_; }
    // Where the picture is drawn: above the tip, the caution and the check box.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The welcome window is centred on the screen, not on the main window.
    void PlaceOnShow() override;

private:
    void ShowTip();
    void CloseAndSave();
    void GotoTopic();

    CWelcomeLogic& logic_;
    QPixmap picture_;
    OpenTopic openTopic_;
    WriteFailed writeFailed_;
    QLabel* tip_ = nullptr;
    QCheckBox* showAtStart_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* goto_ = nullptr;
};

} // namespace qvr
