#pragma once
// The find bar along the bottom of a topic window: the text to find ("Find in topic"), a
// whole-word check box, Next and Previous, the count of matches and a close button. It only
// turns its events into calls on CTopicFindSession, which does the finding and the marking.
// Enter goes to the next match, Shift+Enter to the previous one, Escape closes the bar.

#include "search/TopicFindSession.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace qvr {

class CTopicFindBar final : public QWidget {
    Q_OBJECT
public:
    explicit CTopicFindBar(QWidget* parent = nullptr);
    ~CTopicFindBar() override;

    // Shows the bar over view (which outlives the bar's session) with the focus in its edit.
    void Open(CTopicTextView& view);
    // Gives the view its own search back and hides the bar.
    void Close();
    bool IsOpen() const { return session_ != nullptr; }

    QLineEdit* Edit() const { return edit_; }
    QCheckBox* WholeWord() const { return wholeWord_; }
    QLabel* Count() const { return count_; }
    QToolButton* NextButton() const { return next_; }
    QToolButton* PreviousButton() const { return previous_; }
    QToolButton* CloseButton() const { return close_; }

signals:
    // The bar was closed by its button or Escape; the window lays itself out again.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* MakeButton(const QString& text, const QString& accessibleName,
                            const char* objectName);
    void Find();
    void Step(bool forward);
    void ShowCount();

    QLineEdit* edit_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QLabel* count_ = nullptr;
    QToolButton* close_ = nullptr;
    std::unique_ptr<CTopicFindSession> session_;
};

} // namespace qvr
