#include "vlist/ui/VListAccessible.h"

#include "platform/VListMessages.h"
#include "vlist/ui/InnerListWidget.h"
#include "vlist/ui/VListWidget.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <array>
#include <deque>
#include <string>
#include <unordered_map>

namespace qvr::qt {
namespace {

class VListAccessible;

// One row of the list as the reader sees it. It holds only its position; its text and state are
// asked of the control each time, so a cell never shows a row the list has left behind.
class RowAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    RowAccessible(VListAccessible& list, std::int32_t position)
        : list_(list), position_(position) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return position_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

    std::int32_t Position() const { return position_; }

private:
    VListAccessible& list_; // owns this cell
    std::int32_t position_;
};

class VListAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit VListAccessible(VListWidget* list) : QAccessibleWidget(list, QAccessible::List) {}
    ~VListAccessible() override { DropCells(); }

    // A list whose owner's rows stand at levels is a tree to the reader; a flat list (every row
    // at the top level, or an owner that knows nothing of levels) stays a list.
    bool IsTree() const { return Control().ReaderHasLevels(); }

    VListWidget& List() const { return *static_cast<VListWidget*>(widget()); }
    VListControl& Control() const { return List().Control(); }
    bool HasFocus() const {
        const QWidget* focus = QApplication::focusWidget();
        return focus == widget() || focus == &List().Inner();
    }

    // --- QAccessibleInterface ---
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) {
            return QAccessibleWidget::text(t);
        }
        std::array<char, 256> name{};
        const LResult length =
            List().SendToOwner(vlmsg::kGetText, name.size(), reinterpret_cast<LParam>(name.data()));
        return length > 0
                   ? QString::fromLatin1(
                         name.data(), static_cast<int>(std::min<LResult>(length, name.size() - 1)))
                   : QString();
    }
    QAccessible::Role role() const override {
        return IsTree() ? QAccessible::Tree : QAccessible::List;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = HasFocus();
        s.multiSelectable = false;
        return s;
    }
    int childCount() const override { return rowCount(); }
    QAccessibleInterface* child(int index) const override {
        return const_cast<VListAccessible*>(this)->Cell(PositionAt(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [position, id] : cells_) {
            if (QAccessible::accessibleInterface(id) == child) {
                return IndexOf(position);
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = List().Inner().mapFromGlobal(QPoint(x, y));
        const int height = std::max(1, Control().RowHeight());
        if (!List().Inner().rect().contains(at)) {
            return nullptr;
        }
        const std::int32_t position = Control().PositionOfRow(at.y() / height);
        return position < 0 ? nullptr : const_cast<VListAccessible*>(this)->Cell(position);
    }
    QAccessibleInterface* focusChild() const override {
        const std::int32_t selection = Control().Selection();
        return HasFocus() && selection >= 0 ? const_cast<VListAccessible*>(this)->Cell(selection)
                                            : nullptr;
    }

    // --- QAccessibleTableInterface ---
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return column == 0 ? child(row) : nullptr;
    }
    int columnCount() const override { return 1; }
    // Index mode: the owner's whole list. Value mode has no count: the rows in view.
    int rowCount() const override {
        if (Control().ByValue()) {
            return List().Inner().RowCount();
        }
        return std::max<std::int32_t>(0, Control().Total());
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedCellCount() const override { return Control().Selection() >= 0 ? 1 : 0; }
    int selectedColumnCount() const override { return selectedCellCount(); }
    int selectedRowCount() const override { return selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QAccessibleInterface* cell = SelectedCell();
        return cell ? QList<QAccessibleInterface*>{cell} : QList<QAccessibleInterface*>{};
    }
    QList<int> selectedColumns() const override {
        return selectedCellCount() ? QList<int>{0} : QList<int>{};
    }
    QList<int> selectedRows() const override {
        const int index = IndexOf(Control().Selection());
        return index >= 0 ? QList<int>{index} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override {
        return Control().Selection() >= 0 && IndexOf(Control().Selection()) == row;
    }
    bool selectRow(int row) override { return Control().ReaderSelect(PositionAt(row)); }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { DropCells(); }

    // The cell of an item, made when first asked for; the cache holds the last kMaxCells.
    QAccessibleInterface* Cell(std::int32_t position) {
        if (position < 0 || (!Control().ByValue() && position >= Control().Total())) {
            return nullptr;
        }
        if (const auto found = cells_.find(position); found != cells_.end()) {
            return QAccessible::accessibleInterface(found->second);
        }
        if (order_.size() >= kMaxCells) {
            const std::int32_t oldest = order_.front();
            order_.pop_front();
            if (const auto gone = cells_.find(oldest); gone != cells_.end()) {
                QAccessible::deleteAccessibleInterface(gone->second);
                cells_.erase(gone);
            }
        }
        auto* cell = new RowAccessible(*this, position);
        cells_.emplace(position, QAccessible::registerAccessibleInterface(cell));
        order_.push_back(position);
        return cell;
    }

    // The reader's view of the list changed: see AnnounceListChanges.
    void Announce(ListChange change) {
        const std::int32_t total = Control().Total();
        if (total != announcedTotal_ || change == ListChange::NewItems) {
            announcedTotal_ = total;
            QAccessibleTableModelChangeEvent reset(this,
                                                   QAccessibleTableModelChangeEvent::ModelReset);
            QAccessible::updateAccessibility(&reset);
        }
        const bool focus = HasFocus();
        const std::int32_t selection = Control().Selection();
        if (focus && !announcedFocus_) {
            // Qt names the frame as focused only after the focus has gone on to the rows: the
            // row is named once that is done, so that it is what the reader hears last.
            QMetaObject::invokeMethod(
                widget(),
                [list = QPointer<QWidget>(widget())] {
                    if (list) {
                        AnnounceFocusedRow(*static_cast<VListWidget*>(list.data()));
                    }
                },
                Qt::QueuedConnection);
        } else if (focus && selection != announcedSelection_) {
            NameFocusedRow();
        }
        announcedSelection_ = selection;
        announcedFocus_ = focus;
    }

    // A focus event naming the current row, or the list when no row is current.
    void NameFocusedRow() {
        if (!HasFocus()) {
            return;
        }
        if (QAccessibleInterface* cell = Cell(Control().Selection())) {
            QAccessibleEvent moved(cell, QAccessible::Focus);
            QAccessible::updateAccessibility(&moved);
            QAccessibleEvent selected(cell, QAccessible::Selection);
            QAccessible::updateAccessibility(&selected);
        }
    }
    static void AnnounceFocusedRow(VListWidget& list);

    // A position's index among the reader's rows: the position itself in index mode, its row
    // in view in value mode; -1 when it has none.
    int IndexOf(std::int32_t position) const {
        if (position < 0) {
            return -1;
        }
        return Control().ByValue() ? Control().RowOf(position) : static_cast<int>(position);
    }
    std::int32_t PositionAt(int index) const {
        if (index < 0) {
            return -1;
        }
        return Control().ByValue() ? Control().PositionOfRow(index) : index;
    }

private:
    static constexpr std::size_t kMaxCells = 64;

    QAccessibleInterface* SelectedCell() const {
        return const_cast<VListAccessible*>(this)->Cell(Control().Selection());
    }
    void DropCells() {
        for (const auto& [position, id] : cells_) {
            QAccessible::deleteAccessibleInterface(id);
        }
        cells_.clear();
        order_.clear();
    }

    std::unordered_map<std::int32_t, QAccessible::Id> cells_;
    std::deque<std::int32_t> order_; // positions of cells_, oldest first
    std::int32_t announcedTotal_ = kTotalNotStarted;
    std::int32_t announcedSelection_ = -1;
    bool announcedFocus_ = false;
};

void VListAccessible::AnnounceFocusedRow(VListWidget& list) {
    if (auto* reader =
            dynamic_cast<VListAccessible*>(QAccessible::queryAccessibleInterface(&list))) {
        reader->NameFocusedRow();
    }
}

bool RowAccessible::isValid() const {
    return list_.isValid();
}

QAccessibleInterface* RowAccessible::parent() const {
    return &list_;
}

QAccessibleInterface* RowAccessible::table() const {
    return &list_;
}

QAccessible::Role RowAccessible::role() const {
    return list_.IsTree() ? QAccessible::TreeItem : QAccessible::ListItem;
}

QString RowAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Description) {
        // The bridge has no field for a tree item's level, so the row says it in words, counted
        // from 1 as readers count levels.
        const int level = list_.Control().ReaderLevel(position_);
        return level >= 0 ? QStringLiteral("Level %1").arg(level + 1) : QString();
    }
    if (t != QAccessible::Name) {
        return {};
    }
    std::string text;
    if (!list_.Control().ReaderText(position_, text)) {
        return {};
    }
    // Tab stops and the tree's indent are layout, not words.
    return QString::fromLatin1(text.data(), static_cast<int>(text.size())).simplified();
}

bool RowAccessible::isSelected() const {
    return list_.Control().Selection() == position_;
}

QRect RowAccessible::rect() const {
    const int row = list_.Control().RowOf(position_);
    if (row < 0) {
        return {};
    }
    const InnerListWidget& inner = list_.List().Inner();
    const int height = list_.Control().RowHeight();
    const QRect box(0, row * height, inner.width(), height);
    return QRect(inner.mapToGlobal(box.topLeft()), box.size());
}

QAccessible::State RowAccessible::state() const {
    QAccessible::State s;
    s.selectable = true;
    s.focusable = true;
    s.selected = isSelected();
    s.focused = s.selected && list_.HasFocus();
    if (list_.Control().RowOf(position_) < 0) {
        s.invisible = true;
        s.offscreen = true;
    }
    // A tree shows every row: a row followed by a deeper one is an open branch. (In value mode
    // the next item's value is not known without paging to it.)
    const int level = list_.Control().ReaderLevel(position_);
    if (level >= 0 && !list_.Control().ByValue() &&
        list_.Control().ReaderLevel(position_ + 1) > level) {
        s.expandable = true;
        s.expanded = true;
    }
    return s;
}

// The inner list and the scroll bar are parts of the frame's one interface: their own would
// only be unnamed fillers, and a focus event on them would name nothing.
class PartAccessible final : public QAccessibleWidget {
public:
    explicit PartAccessible(QWidget* part) : QAccessibleWidget(part, QAccessible::Client) {}
    bool isValid() const override { return false; }
};

QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("qvr::qt::VListWidget")) {
        return new VListAccessible(static_cast<VListWidget*>(object));
    }
    if (className == QLatin1String("qvr::qt::InnerListWidget")) {
        return new PartAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

void InstallAccessibleFactory() {
    QAccessible::installFactory(MakeAccessible);
}

void RemoveAccessibleFactory() {
    QAccessible::removeFactory(MakeAccessible);
}

void AnnounceListChanges(VListWidget& list, ListChange change) {
    // Qt passes events on only while a reader is active; until then nothing need be made.
    if (!QAccessible::isActive()) {
        return;
    }
    if (auto* reader =
            dynamic_cast<VListAccessible*>(QAccessible::queryAccessibleInterface(&list))) {
        reader->Announce(change);
    }
}

} // namespace qvr::qt
