/*
 * Turns typing, the whole-word box, the buttons and the keys into calls on a find session that
 * lives from Open to Close. Find hands the session the query and Step moves through its matches;
 * both end by copying the session's count text to the label. While session_ is null Find and Step
 * return at once, so a change to the widgets of a closed bar searches nothing. The edit and the
 * check box keep their state between sessions, so the next Open starts from the query left there.
 */
#include "navigation/ui/TopicFindBar.h"

#include "platform/qt/CodePageText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace qvr {

CTopicFindBar::CTopicFindBar(QWidget* parent) : QWidget(parent) {
    setObjectName("topicFindBar");
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    auto* label = new QLabel(tr("F&ind:"), this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName("findInTopic");
    edit_->setAccessibleName(tr("Find in topic"));
    edit_->setMinimumWidth(160);
    label->setBuddy(edit_);
    wholeWord_ = new QCheckBox(tr("Whole &word"), this);
    wholeWord_->setObjectName("findWholeWord");
    wholeWord_->setAccessibleName(tr("Whole word"));
    previous_ = MakeButton(tr("&Previous"), tr("Previous match"), "findPrevious");
    next_ = MakeButton(tr("&Next"), tr("Next match"), "findNextMatch");
    count_ = new QLabel(this);
    count_->setObjectName("findCount");
    count_->setAccessibleName(tr("Matches"));
    count_->setMinimumWidth(count_->fontMetrics().horizontalAdvance("500+ matches") + 8);
    close_ = MakeButton(tr("Close"), tr("Close find bar"), "findClose");
    layout->addWidget(label);
    layout->addWidget(edit_, 1);
    layout->addWidget(wholeWord_);
    layout->addWidget(previous_);
    layout->addWidget(next_);
    layout->addWidget(count_);
    layout->addWidget(close_);
    connect(edit_, &QLineEdit::textChanged, this, [this] { Find(); });
    connect(wholeWord_, &QCheckBox::toggled, this, [this] { Find(); });
    connect(next_, &QToolButton::clicked, this, [this] { Step(true); });
    connect(previous_, &QToolButton::clicked, this, [this] { Step(false); });
    // Close runs before the signal, so a slot that lays the window out already finds the bar
    // hidden.
    connect(close_, &QToolButton::clicked, this, [this] {
        Close();
        emit closed();
    });
    // The filter sees the edit's keys before the edit does, which lets Enter and Escape act on the
    // bar.
    edit_->installEventFilter(this);
    hide();
}

CTopicFindBar::~CTopicFindBar() = default;

QToolButton* CTopicFindBar::MakeButton(const QString& text, const QString& accessibleName,
                                       const char* objectName) {
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

void CTopicFindBar::Open(CTopicTextView& view) {
    // A bar already open keeps its session and ignores view; only the focus and the selection are
    // renewed. A new session needs Find called here, because text left in the edit sends no
    // textChanged.
    if (!session_) {
        session_ = std::make_unique<CTopicFindSession>(view);
        Find();
    }
    show();
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
}

void CTopicFindBar::Close() {
    // The session refers to the view, so it must end while the view still exists. A second Close
    // finds nothing to reset.
    session_.reset();
    hide();
}

void CTopicFindBar::Find() {
    if (!session_) {
        return;
    }
    session_->SetQuery(AnsiFromQString(edit_->text()),
                       wholeWord_->isChecked() ? WordRule::WholeWord : WordRule::Anywhere);
    ShowCount();
}

void CTopicFindBar::Step(bool forward) {
    if (!session_) {
        return;
    }
    if (forward) {
        session_->Next();
    } else {
        session_->Previous();
    }
    ShowCount();
}

void CTopicFindBar::ShowCount() {
    const QString count = session_ ? QString::fromStdString(session_->CountText()) : QString();
    count_->setText(count);
    // A screen reader finds the label by its name and reads the count as its description.
    count_->setAccessibleDescription(count);
}

bool CTopicFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift turns the argument to false, which steps back; returning true keeps the key
            // from the edit and its parents.
            Step(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Close();
            emit closed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qvr
