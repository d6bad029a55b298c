/*
 * Builds three modal list dialogs on one shared form and turns the way each ended into a target to
 * open. A constructor wires the buttons and fills the list from its logic object. Goto or a
 * double-click first hands the list's current row to the logic, because the logic is not told of
 * row changes as they happen, then asks it for an index; getting one closes the dialog. chosen_
 * carries that index past the closing, so Finish belongs after the dialog has ended, while the
 * object still exists.
 */
#include "personal/ui/ListDialogForms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvr {
namespace {

// Close and Ok share 1. Qt's own reject() results in 0, not 2, so the bookmark and history Finish
// methods put in the cancel code themselves.
constexpr int kCodeClose = 1;
constexpr int kCodeCancel = 2;
constexpr int kCodeOk = 1;
constexpr std::uint32_t kBookmarksHelp = 0x22338;
constexpr std::uint32_t kNotesHelp = 0x2009B;
constexpr std::uint32_t kHistoryHelp = 0x2008E;

} // namespace

CListDialogForm::CListDialogForm(const QString& caption, const QString& label,
                                 std::uint32_t helpContext, QWidget* parent)
    : CQvrDialog(parent, helpContext) {
    setWindowTitle(caption);
    setModal(true);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    label_ = new QLabel(label, this);
    list_ = new QListWidget(this);
    list_->setObjectName("list");
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMinimumSize(260, 180);
    label_->setBuddy(list_);
    NameBuddyAfterLabel(*label_);
    left->addWidget(label_);
    left->addWidget(list_);
    layout->addLayout(left, 1);
    // Kept as a member so that a derived form can add its own button to the column.
    buttons_ = new QVBoxLayout;
    auto* buttons = buttons_;
    goto_ = new QPushButton(tr("&Goto"), this);
    goto_->setObjectName("goto");
    close_ = new QPushButton(tr("&Close"), this);
    close_->setObjectName("close");
    buttons->addWidget(goto_);
    buttons->addWidget(close_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    goto_->setDefault(true);
}

void CListDialogForm::CentreOnFrame(const QRect& frame) {
    adjustSize();
    // The right and bottom edges are left + width and top + height because QRect::right() is one
    // less: a frame at 100, 800 wide, ends at 900 here, not 899.
    const Point at = CentreOn(
        Rect{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()},
        Size{width(), height()});
    move(at.x, at.y);
}

void CListDialogForm::PlaceOnShow() {
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        CentreOnFrame(owner->frameGeometry());
    }
}

void CListDialogForm::Show(const std::vector<ListLine>& lines,
                           std::optional<std::size_t> selection) {
    list_->clear();
    for (const ListLine& line : lines) {
        // Passing list_ appends the item and gives the list ownership, so row i shows lines[i].
        // SelectedLine relies on this when it returns the row as a line index.
        auto* item = new QListWidgetItem(QString::fromLatin1(line.text.c_str()), list_);
        item->setData(Qt::UserRole, line.itemData);
    }
    if (selection) {
        list_->setCurrentRow(static_cast<int>(*selection));
    }
}

std::optional<std::size_t> CListDialogForm::SelectedLine() const {
    const int row = list_->currentRow();
    return row < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(row));
}

void CListDialogForm::EndWithGoto(std::optional<std::uint32_t> chosen, int code) {
    if (!chosen) {
        return; // no selection: the dialog stays open
    }
    // Must be stored before done(), which ends the dialog and lets the caller go on to Finish.
    chosen_ = chosen;
    done(code);
}

CBookmarkDlg::CBookmarkDlg(CBookmarkList& list, QWidget* parent)
    : CListDialogForm(tr("List of Bookmarks"), tr("&Topics with bookmarks:"), kBookmarksHelp,
                      parent),
      logic_(list) {
    delete_ = new QPushButton(tr("&Delete"), this);
    delete_->setObjectName("delete");
    // Index 2 is behind Goto (0) and Close (1) and ahead of the stretch that holds the buttons at
    // the top.
    buttons_->insertWidget(2, delete_);
    auto chooseGoto = [this] {
        logic_.Select(SelectedLine());
        EndWithGoto(logic_.Goto(), CBookmarkDialog::kGoto);
    };
    connect(goto_, &QPushButton::clicked, this, chooseGoto);
    connect(list_, &QListWidget::itemDoubleClicked, this, chooseGoto);
    connect(close_, &QPushButton::clicked, this, [this] { done(kCodeClose); });
    connect(delete_, &QPushButton::clicked, this, [this] {
        logic_.Select(SelectedLine());
        logic_.Delete();
        Refill();
    });
    Refill();
}

// Rebuilds the list from the logic instead of removing one row, so lines, selection and buttons
// agree after a deletion. When Goto is unavailable, Close takes over as default and gets the
// focus, so that Enter does not depend on a disabled button.
void CBookmarkDlg::Refill() {
    Show(logic_.Lines(), logic_.Selection());
    const bool any = logic_.GotoEnabled();
    goto_->setEnabled(any);
    delete_->setEnabled(logic_.DeleteEnabled());
    goto_->setDefault(any);
    close_->setDefault(!any);
    if (!any) {
        close_->setFocus(Qt::OtherFocusReason);
    }
}

std::optional<GotoTarget> CBookmarkDlg::Finish(bool& bookmarksChanged) {
    // Escape gives result 0 with nothing chosen and is passed on as 2; the Close button gives 1
    // and passes unchanged. Testing chosen_ keeps a Goto from being taken for a cancel.
    const int code = result() == QDialog::Rejected && !chosen_ ? kCodeCancel : result();
    return logic_.Finish(code, chosen_, bookmarksChanged);
}

CNoteListDlg::CNoteListDlg(const CNoteTopicList& list, QWidget* parent)
    : CListDialogForm(tr("List of Notes"), tr("&Topics with notes:"), kNotesHelp, parent),
      logic_(list) {
    auto chooseGoto = [this] {
        logic_.Select(SelectedLine());
        EndWithGoto(logic_.Goto(), kCodeOk);
    };
    connect(goto_, &QPushButton::clicked, this, chooseGoto);
    connect(list_, &QListWidget::itemDoubleClicked, this, chooseGoto);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    Show(logic_.Lines(), logic_.Selection());
}

std::optional<GotoTarget> CNoteListDlg::Finish() const {
    // Only chosen_ decides here, not the dialog's result code; reject() leaves it empty.
    return logic_.Finish(chosen_.has_value(), chosen_);
}

CHistoryDlg::CHistoryDlg(const CTopicHistory& history, QWidget* parent)
    : CListDialogForm(tr("Topic History"), tr("&Topics Viewed:"), kHistoryHelp, parent),
      logic_(history) {
    auto chooseGoto = [this] {
        logic_.Select(SelectedLine());
        EndWithGoto(logic_.Goto(), CHistoryDialog::kGoto);
    };
    connect(goto_, &QPushButton::clicked, this, chooseGoto);
    connect(list_, &QListWidget::itemDoubleClicked, this, chooseGoto);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    Show(logic_.Lines(), logic_.Selection());
}

std::optional<GotoTarget> CHistoryDlg::Finish() const {
    return logic_.Finish(chosen_ ? CHistoryDialog::kGoto : kCodeCancel, chosen_);
}

} // namespace qvr
