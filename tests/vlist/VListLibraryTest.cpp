// The control library as the program uses it: loaded by its file name, "QXVList" made through the
// registry over a topic list of a synthetic chapter tree, and paged with the keys, offscreen.

#include "content/ChapterTree.h"
#include "content/RecordFile.h"
#include "content/RecordFileSet.h"
#include "navigation/RecordSources.h"
#include "navigation/TopicListModel.h"
#include "navigation/TopicListWnd.h"
#include "navigation/TreeListWnd.h"
#include "platform/ControlRegistry.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixSystemInfo.h"
#include "platform/qt/ControlLibraryLoader.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/QtSystemColours.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace qvr::test {
namespace {

// The application object lives from before the first test to after the last, and goes before
// the process's exit handlers run.
class QtEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[24] = "qvr_vlist_library_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Registration has to come before the tests are run, which a static initialiser ensures.
// GoogleTest takes ownership of the object, so it is not deleted here.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

void App() {
    ASSERT_NE(qApp, nullptr);
}

class Titles final : public TitleSource {
public:
    std::string Title(std::uint32_t key) const override {
        // Keys count from 1 and three belong to a topic, so keys 1 to 3 give topic 0 and key 4
        // gives topic 1. Key 0 would wrap round and must not be asked for. Topic 27 gets the
        // letter B, since 27 % 26 = 1.
        const std::uint32_t topic = (key - 1) / 3;
        const char letter = static_cast<char>('A' + topic % 26);
        return std::string(1, letter) + " topic " + std::to_string(topic);
    }
};

// A chapter tree of `topics` topics, each three entries of which the first is listable.
std::shared_ptr<VectorEntrySource> SyntheticTree(std::uint32_t topics) {
    // The entry at index 0 keeps index and key equal: topic t starts at entry 3 * t + 1. 5000
    // topics give 15001 entries.
    std::vector<std::uint32_t> entries{0};
    for (std::uint32_t t = 0; t < topics; ++t) {
        entries.push_back(chapter::Make(3 * t + 1, 3, 0, true));
        entries.push_back(chapter::Make(3 * t + 2, 0, 1, false));
        entries.push_back(chapter::Make(3 * t + 3, 0, 1, false));
    }
    return std::make_shared<VectorEntrySource>(std::move(entries));
}

class OwnerWidget final : public QWidget, public ListWindowHost, public ControlIcons {
public:
    void* NativeWidget() override { return static_cast<QWidget*>(this); }
    void ResizeClient(Size size) override { resize(size.width, size.height); }
    LResult SendToParent(MessageId message, WParam size, LParam lParam) override {
        if (message == vlmsg::kGetText && !name.empty() && size > name.size()) {
            std::memcpy(reinterpret_cast<char*>(lParam), name.c_str(), name.size() + 1);
            return static_cast<LResult>(name.size());
        }
        sent.emplace_back(message, lParam);
        return 0;
    }
    void PostCommandToMainFrame(int command) override { commands.push_back(command); }
    int FontHeight() const override { return fontMetrics().height(); }
    void DrawIcon(void* painter, int x, int y, int) override {
        static_cast<QPainter*>(painter)->fillRect(x, y, 16, 16, Qt::darkGreen);
    }

    std::vector<std::pair<MessageId, LParam>> sent;
    std::vector<int> commands;
    std::string name; // answers the control's question for its name
};

// Loads the control library for one test. Members are destroyed in reverse order, so the loader
// goes while the registry it was given still exists. Tests declare this object first so that their
// controls are gone before it.
struct LoadedLibrary {
    LoadedLibrary() {
        App();
        load = loader.Load(QVR_TEST_APP_DIR, registry);
    }
    ControlRegistry registry;
    qt::ControlLibraryLoader loader;
    qt::ControlLibraryLoad load;
};

// A topic list window over a synthetic tree of `topics` topics in owner, shown and started;
// none when it cannot be made.
std::unique_ptr<CTopicListWnd> ShownTopicList(LoadedLibrary& lib, OwnerWidget& owner,
                                              const Titles& titles, std::uint32_t topics) {
    owner.resize(320, 401);
    qt::QtSystemColours colours;
    auto wnd = std::make_unique<CTopicListWnd>(owner, SystemTreeListColours(colours));
    auto model = std::make_unique<CTopicListModel>(&titles);
    if (!model->AttachSource(SyntheticTree(topics))) {
        return nullptr;
    }
    const std::int32_t count = model->RowCount();
    wnd->AttachModel(std::move(model));
    if (!wnd->Create(lib.registry, 0, Size{320, 401}, &owner)) {
        return nullptr;
    }
    owner.show();
    wnd->Start(count);
    return wnd;
}

// Takes the first direct child widget that is not a scroll bar, or null when there is none. The
// tests send keys and clicks to it, as it holds the rows.
QWidget* InnerList(QWidget* control) {
    for (QObject* child : control->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && qobject_cast<QScrollBar*>(widget) == nullptr) {
            return widget;
        }
    }
    return nullptr;
}

TEST(VListLibrary, MissingLibraryNamesItsFullPath) {
    App();
    ControlRegistry registry;
    qt::ControlLibraryLoader loader;
    const auto load = loader.Load("/nonexistent/data/", registry);
    EXPECT_FALSE(load.loaded);
    EXPECT_EQ(load.message,
              "Unable to start program.  Couldn't find '/nonexistent/data/libqxdrvlst.so'");
    EXPECT_FALSE(registry.HasClass(kVirtualListClassName));
}

TEST(VListLibrary, RegistersItsClassAndUnregistersOnUnload) {
    LoadedLibrary lib;
    ASSERT_TRUE(lib.load.loaded) << lib.load.detail;
    EXPECT_TRUE(lib.registry.HasClass(kVirtualListClassName));
    lib.loader.Unload();
    EXPECT_FALSE(lib.registry.HasClass(kVirtualListClassName));
}

TEST(VListLibrary, PagesThroughATopicListWithTheKeys) {
    LoadedLibrary lib;
    ASSERT_TRUE(lib.load.loaded) << lib.load.detail;
    OwnerWidget owner;
    Titles titles;
    auto wnd = ShownTopicList(lib, owner, titles, 5000);
    ASSERT_TRUE(wnd);
    const std::int32_t count = wnd->ItemCount();
    ASSERT_EQ(count, 5000);

    ControlWindow& control = *wnd->Control();
    auto* widget = static_cast<QWidget*>(control.NativeWidget());
    QWidget* inner = InnerList(widget);
    ASSERT_NE(inner, nullptr);
    auto* bar = widget->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    const auto rows = static_cast<std::int32_t>(control.Send(VLB_GETROWS, 0, 0));
    ASSERT_GT(rows, 5);
    EXPECT_EQ(control.Send(VLB_GETTOTAL, 0, 0), count);

    auto held = [&](std::int32_t index) {
        Rect box;
        VListRequest q;
        q.index = index;
        q.text = reinterpret_cast<char*>(&box);
        return control.Send(VLB_GETITEMBOX, 0, RequestParam(&q)) == 0;
    };
    auto selection = [&] {
        return static_cast<std::int32_t>(control.Send(VLB_GETSELECTION, 0, 0));
    };

    ASSERT_TRUE(wnd->Select(0));
    QTest::keyClick(inner, Qt::Key_PageDown);
    EXPECT_EQ(selection(), rows - 1);
    for (int page = 1; page <= 20; ++page) {
        QTest::keyClick(inner, Qt::Key_PageDown);
        const std::int32_t expected = rows - 1 + page * (rows - 1);
        ASSERT_EQ(selection(), expected) << page;
        const auto top = static_cast<std::int32_t>(control.Send(VLB_GETTOP, 0, 0));
        EXPECT_TRUE(held(top + rows - 1));
        EXPECT_FALSE(held(top + rows)); // never more rows than fit
        EXPECT_FALSE(held(top - 1));
    }
    ASSERT_FALSE(owner.sent.empty());
    EXPECT_EQ(owner.sent.back().first, WM_QVR_ROWCHANGED);
    EXPECT_EQ(owner.sent.back().second, selection());

    QTest::keyClick(inner, Qt::Key_End);
    EXPECT_EQ(selection(), count - 1);
    EXPECT_EQ(bar->value(), 100);
    QTest::keyClick(inner, Qt::Key_Up);
    EXPECT_EQ(selection(), count - 2);
    QTest::keyClick(inner, Qt::Key_Home);
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(inner, Qt::Key_Down);
    EXPECT_EQ(selection(), 1);

    // The bar's page action moves the view away from the selection; a key sent to the frame still
    // moves the selection, bringing it back.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(control.Send(VLB_GETTOP, 0, 0), rows);
    EXPECT_FALSE(held(1));
    EXPECT_EQ(selection(), 1);
    QTest::keyClick(widget, Qt::Key_Down);
    EXPECT_EQ(selection(), 2);
    EXPECT_TRUE(held(2));
    // A key neither the rows nor the frame use goes on to the window once (F3 reaches the main
    // window's Search this way), instead of between frame and rows until the stack runs out.
    struct KeyCounter final : QObject {
        int f3 = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress &&
                static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
                ++f3;
            }
            return false;
        }
    } counter;
    widget->parentWidget()->installEventFilter(&counter);
    QTest::keyClick(widget, Qt::Key_F3);
    widget->parentWidget()->removeEventFilter(&counter);
    EXPECT_EQ(counter.f3, 1);

    QTest::keyClick(inner, Qt::Key_Return);
    EXPECT_EQ(owner.commands, std::vector<int>{148});
    QTest::keyClick(inner, Qt::Key_Tab);
    EXPECT_EQ(owner.sent.back().first, WM_QVR_FOCUSFIND);

    // The scroll bar's thumb released in the middle.
    bar->setSliderDown(true);
    bar->setSliderPosition(50);
    bar->setSliderDown(false);
    EXPECT_EQ(control.Send(VLB_GETTOP, 0, 0), 50 * (count - rows + 1) / 100);

    // Rows are drawn by the owner: the topic list's light grey behind unselected rows.
    const QImage image = widget->grab().toImage();
    const int rowHeight = static_cast<int>(control.Send(VLB_GETROWHEIGHT, 0, 0));
    EXPECT_EQ(image.pixelColor(4, rowHeight * 3 + rowHeight / 2 + 1), QColor(192, 192, 192));

    // The sunken frame is drawn on the owner's surface; its inner ring lies on the control's edge,
    // which the control leaves unpainted: window frame colour left, button face right (the
    // display has far more than 8 colours). The outer ring falls outside this owner.
    const QImage around = owner.grab().toImage();
    const QRect box = widget->geometry();
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(around.pixel(box.left(), box.center().y()), palette.color(QPalette::Shadow).rgb());
    EXPECT_EQ(around.pixel(box.right(), box.center().y()), palette.color(QPalette::Button).rgb());
    EXPECT_EQ(around.pixel(box.center().x(), box.bottom()), palette.color(QPalette::Button).rgb());
    wnd.reset(); // the control goes before its owner's widget
}

// An owner of 1,000 text items, "Item<TAB>i", answering by index.
class TextOwner final : public ControlOwner {
public:
    // Answers requests through the structure in lParam: status 0 with index, value and text on
    // success, status 1 when there is no such item. The return value is 1 either way, so the
    // caller has to look at status.
    LResult OwnerMessage(MessageId message, WParam, LParam lParam) override {
        if (message == vlmsg::kCommand) {
            notices.push_back(static_cast<int>(lParam));
            return 0;
        }
        if (message < VLQ_FINDMATCH || message > VLQ_ATPERCENT || lParam == 0) {
            return 1;
        }
        VListRequest& r = *RequestFromParam(lParam);
        std::int32_t index = r.index;
        switch (message) {
        case VLQ_COUNT:
            r.index = 1000;
            r.status = 0;
            return 1;
        case VLQ_FIRST:
            index = 0;
            break;
        case VLQ_LAST:
            index = 999;
            break;
        // Next and previous step from the index in the request. From item 999 this gives 1000,
        // which the range check below refuses, as it does -1 from item 0.
        case VLQ_NEXT:
            ++index;
            break;
        case VLQ_PREV:
            --index;
            break;
        case VLQ_AT:
            break;
        default:
            r.status = 1;
            return 1;
        }
        if (index < 0 || index >= 1000) {
            r.status = 1;
            return 1;
        }
        // The text is kept in a member because the request gets a pointer into it; a local string
        // would be gone on return. The next answered item overwrites it.
        text = "Item\t" + std::to_string(index);
        r.index = index;
        r.value = index;
        r.text = text.data();
        r.status = 0;
        return 1;
    }
    std::string text;
    std::vector<int> notices;
};

// The sample book compiled beside the program: its chapter tree and titles through the content
// store, shown in a topic list and paged from the first row to the last.
TEST(VListLibrary, PagesThroughTheSampleBook) {
    LoadedLibrary lib;
    ASSERT_TRUE(lib.load.loaded) << lib.load.detail;
    PosixFileSystem files;
    PosixSystemInfo system;
    const std::string folder = QVR_TEST_APP_DIR;
    auto tree = CRecordFileSet::Create(files, system);
    ASSERT_TRUE(tree &&
                tree->AddFile(folder + std::string(kChapterTreeFileName), kChapterTreeEntrySize));
    CRecordFile titleFile(files, system);
    ASSERT_TRUE(titleFile.OpenPaired(folder + "CHTITLE.MED", folder + "CHTITLE.MDX"));
    RecordFileTitles titles(&titleFile);

    OwnerWidget owner;
    qt::QtSystemColours colours;
    auto wnd = std::make_unique<CTopicListWnd>(owner, SystemTreeListColours(colours));
    auto model = std::make_unique<CTopicListModel>(&titles);
    // The model gets plain pointers to the tree and the titles, so both are declared before the
    // window and outlive it.
    ASSERT_TRUE(model->AttachSource(tree.get()));
    const std::int32_t count = model->RowCount();
    ASSERT_GT(count, 10);
    std::string first;
    model->TextOfRow(0, first);
    EXPECT_FALSE(first.empty());
    // This pointer is kept because the model moves into the window next; it serves the search at
    // the end, while the window still exists.
    CTopicListModel* shown = model.get();
    wnd->AttachModel(std::move(model));
    ASSERT_TRUE(wnd->Create(lib.registry, 0, Size{320, 161}, &owner));
    owner.show();
    wnd->Start(count);
    ControlWindow& control = *wnd->Control();
    QWidget* inner = InnerList(static_cast<QWidget*>(control.NativeWidget()));
    ASSERT_NE(inner, nullptr);
    const auto rows = static_cast<std::int32_t>(control.Send(VLB_GETROWS, 0, 0));
    ASSERT_GT(rows, 1);
    ASSERT_LT(rows, count);

    ASSERT_TRUE(wnd->Select(0));
    std::int32_t last = -1;
    int presses = 0;
    // The loop ends when a press no longer moves the selection; the bound of count presses stops
    // it if paging does not settle.
    while (wnd->Selection() != last && presses < count) {
        last = wnd->Selection();
        QTest::keyClick(inner, Qt::Key_PageDown);
        ++presses;
    }
    EXPECT_EQ(wnd->Selection(), count - 1);
    // One press reaches the bottom row, one at the end changes nothing, and between them come
    // (count - rows) / (rows - 1) presses, rounded up. With 30 items and 10 rows the selection
    // goes 9, 18, 27, 29, 29: 2 + 28 / 9 = 5.
    EXPECT_EQ(presses, 2 + (count - rows + rows - 2) / (rows - 1));
    // Typing the first letter of the first title from the end finds it again.
    QTest::keyClick(inner, Qt::Key_Home);
    EXPECT_EQ(wnd->Selection(), 0);
    VListRequest find;
    find.match = first.c_str();
    EXPECT_EQ(control.Send(VLB_SELECTMATCH, 0, RequestParam(&find)), [&] {
        std::string typed = first;
        return shown->FindRow(typed);
    }());
    wnd.reset();
}

TEST(VListLibrary, TextRowsAndAClick) {
    LoadedLibrary lib;
    ASSERT_TRUE(lib.load.loaded) << lib.load.detail;
    QWidget parent;
    parent.resize(300, 300);
    TextOwner owner;
    ControlCreateParams params;
    params.parentWidget = &parent;
    params.rect = Rect{0, 0, 300, 300};
    params.style = WS_CHILD | WS_VISIBLE | VLBS_NOTIFY | VLBS_USETABSTOPS;
    params.id = 9;
    params.owner = &owner;
    // Created after the parent and the owner, the control is destroyed before them, and while the
    // library is still loaded.
    auto control = lib.registry.Create(kVirtualListClassName, params);
    ASSERT_TRUE(control);
    parent.show();
    control->Send(VLB_START, 0, 0);
    const auto rows = control->Send(VLB_GETROWS, 0, 0);
    ASSERT_GT(rows, 3);
    char buffer[32];
    VListRequest q;
    q.index = 2;
    q.text = buffer;
    EXPECT_EQ(control->Send(VLB_GETITEMTEXT, 0, RequestParam(&q)), 6);
    EXPECT_STREQ(buffer, "Item\t2");
    // Without the integral-height style the control is a whole number of rows tall.
    const auto rowHeight = control->Send(VLB_GETROWHEIGHT, 0, 0);
    EXPECT_EQ(control->Geometry().Height() % rowHeight, 0);

    auto* widget = static_cast<QWidget*>(control->NativeWidget());
    QWidget* inner = InnerList(widget);
    ASSERT_NE(inner, nullptr);
    QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(20, static_cast<int>(rowHeight) * 3 + 2));
    EXPECT_EQ(control->Send(VLB_GETSELECTION, 0, 0), 3);
    EXPECT_EQ(owner.notices, std::vector<int>{1});
    EXPECT_FALSE(widget->grab().isNull());
}

TEST(VListLibrary, AReaderSeesTheWholeListAndEveryMove) {
    LoadedLibrary lib;
    ASSERT_TRUE(lib.load.loaded) << lib.load.detail;
    OwnerWidget owner;
    owner.name = "Topic List";
    Titles titles;
    auto wnd = ShownTopicList(lib, owner, titles, 20000);
    ASSERT_TRUE(wnd);
    QApplication::setActiveWindow(&owner);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    auto* widget = static_cast<QWidget*>(wnd->Control()->NativeWidget());
    const auto rows = static_cast<int>(wnd->Control()->Send(VLB_GETROWS, 0, 0));

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Topic List"));
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 20000) << "the whole list, not the rows on screen";
    EXPECT_EQ(list->childCount(), 20000);
    // Rows far out of view are read through the owner; the control still holds only its page.
    for (const int row : {0, 1, 12345, 19999}) {
        QAccessibleInterface* cell = table->cellAt(row, 0);
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->text(QAccessible::Name),
                  qt::ToQString(titles.Title(static_cast<std::uint32_t>(3 * row + 1))))
            << row;
        EXPECT_EQ(cell->state().offscreen, row >= rows) << row;
        EXPECT_EQ(list->indexOfChild(cell), row);
    }
    EXPECT_EQ(table->cellAt(20000, 0), nullptr);
    EXPECT_LE(InnerList(widget)->findChildren<QWidget*>().size(), 2) << "no widget per row";

    // Into the list, then Down, End and Home: the reader's current row follows. (The events
    // a reader hears are checked on the accessibility bus, where Qt passes them on.)
    wnd->Select(0);
    InnerList(widget)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(InnerList(widget), Qt::Key_Down);
    QTest::keyClick(InnerList(widget), Qt::Key_End);
    EXPECT_TRUE(table->isRowSelected(19999));
    QTest::keyClick(InnerList(widget), Qt::Key_Home);
    const auto title = [&](int row) {
        return qt::ToQString(titles.Title(static_cast<std::uint32_t>(3 * row + 1)));
    };
    EXPECT_TRUE(table->isRowSelected(0));
    EXPECT_EQ(table->selectedRows(), QList<int>{0});
    ASSERT_NE(list->focusChild(), nullptr);
    EXPECT_EQ(list->focusChild()->text(QAccessible::Name), title(0));
    EXPECT_TRUE(list->focusChild()->state().focused);

    // Selecting from the reader moves the list and tells its owner, as a click does.
    EXPECT_TRUE(table->selectRow(500));
    EXPECT_EQ(wnd->Selection(), 500);
}

// Six rows at levels 0, 1, 2, 1, 0, 0.
class LevelledModel final : public CListModel {
public:
    int LevelOfRow(std::int32_t row) const override { return kLevels.at(row); }
    bool ShowsLevels() const override { return true; }
    void TextOfRow(std::int32_t row, std::string& out) const override {
        out = "Row " + std::to_string(row);
    }
    std::int32_t ItemData(std::int32_t row) const override { return row; }
    std::int32_t RowCount() const override { return static_cast<std::int32_t>(kLevels.size()); }

private:
    static constexpr std::array<int, 6> kLevels{0, 1, 2, 1, 0, 0};
};

// A reader hears a list whose owner's rows stand at levels as a tree, each row with its level
// and whether a deeper row follows it; a list whose rows all stand at the top, and one whose
// owner knows nothing of levels, stay lists.
TEST(VListLibrary, RowsAtLevelsAreATreeToTheReader) {
    LoadedLibrary lib;
    ASSERT_TRUE(lib.load.loaded) << lib.load.detail;
    OwnerWidget treeOwner;
    treeOwner.resize(320, 401);
    qt::QtSystemColours colours;
    CTreeListWnd tree(treeOwner, SystemTreeListColours(colours));
    tree.AttachModel(std::make_unique<LevelledModel>());
    ASSERT_TRUE(tree.Create(lib.registry, 0, Size{320, 401}, &treeOwner));
    treeOwner.show();
    tree.Start(6);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(
        static_cast<QWidget*>(tree.Control()->NativeWidget()));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Tree);
    struct Row {
        int row;
        const char* description;
        bool branch; // a deeper row follows
    };
    for (const Row& want :
         {Row{0, "Level 1", true}, Row{1, "Level 2", true}, Row{2, "Level 3", false},
          Row{3, "Level 2", false}, Row{4, "Level 1", false}, Row{5, "Level 1", false}}) {
        QAccessibleInterface* cell = reader->tableInterface()->cellAt(want.row, 0);
        ASSERT_NE(cell, nullptr) << want.row;
        EXPECT_EQ(cell->role(), QAccessible::TreeItem) << want.row;
        EXPECT_EQ(cell->text(QAccessible::Name), QString("Row %1").arg(want.row));
        EXPECT_EQ(cell->text(QAccessible::Description), QString(want.description)) << want.row;
        EXPECT_EQ(cell->state().expandable, want.branch) << want.row;
        EXPECT_EQ(cell->state().expanded, want.branch) << want.row;
    }

    // Flat: the topic list (its model puts every row at the top) and an owner that leaves the
    // question unanswered.
    OwnerWidget topicOwner;
    Titles titles;
    auto topics = ShownTopicList(lib, topicOwner, titles, 50);
    ASSERT_TRUE(topics);
    QWidget plainParent;
    TextOwner plainOwner;
    ControlCreateParams params;
    params.parentWidget = &plainParent;
    params.rect = Rect{0, 0, 300, 300};
    params.style = WS_CHILD | WS_VISIBLE | VLBS_NOTIFY | VLBS_HASSTRINGS;
    params.owner = &plainOwner;
    auto plain = lib.registry.Create(kVirtualListClassName, params);
    ASSERT_TRUE(plain);
    plainParent.show();
    plain->Send(VLB_START, 0, 0);
    for (ControlWindow* flat : {topics->Control(), plain.get()}) {
        QAccessibleInterface* list =
            QAccessible::queryAccessibleInterface(static_cast<QWidget*>(flat->NativeWidget()));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->role(), QAccessible::List);
        QAccessibleInterface* cell = list->tableInterface()->cellAt(0, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->text(QAccessible::Name).isEmpty());
        EXPECT_EQ(cell->role(), QAccessible::ListItem);
        EXPECT_EQ(cell->text(QAccessible::Description), QString());
        EXPECT_FALSE(cell->state().expandable);
    }
}

TEST(VListLibrary, DialogEditorExports) {
    LoadedLibrary lib;
    ASSERT_TRUE(lib.load.loaded) << lib.load.detail;
    // RTLD_NOLOAD gives a handle just when the library is already in memory, so this checks the
    // copy the loader brought in. The handle counts as a reference and is released by dlclose
    // below.
    void* handle = dlopen(QVR_TEST_APP_DIR "libqxdrvlst.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto flags = reinterpret_cast<int (*)(std::uint32_t, char*, int)>(dlsym(handle, "VLISTFLAGS"));
    auto info = reinterpret_cast<void* (*)()>(dlsym(handle, "VLISTINFO"));
    auto style = reinterpret_cast<int (*)(void*, void*, void*, void*)>(dlsym(handle, "VLISTSTYLE"));
    ASSERT_TRUE(flags && info && style);
    char text[64];
    // The reply is the length without the terminator: 11 + 3 + 19 = 33.
    EXPECT_EQ(flags(0x0011, text, sizeof text), 33);
    EXPECT_STREQ(text, "VLBS_NOTIFY | VLBS_OWNERDRAWFIXED");
    void* block = info();
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(static_cast<const char*>(block) + 4, "QXVList");
    // The block belongs to the caller once returned, and is released with free.
    std::free(block);

    // The styles dialog: check "V&ert. Scroll Bar", which checks its partner, then OK.
    unsigned char styleBlock[14] = {};
    const std::uint32_t initial = VLBS_OWNERDRAWFIXED | VLBS_HASSTRINGS;
    // The style is a 32-bit value in the last 4 of the 14 bytes. It is copied with memcpy because
    // offset 10 is not a multiple of 4.
    std::memcpy(styleBlock + 10, &initial, 4);
    // The call to style blocks while the dialog is open, so the clicks are queued beforehand and
    // run in the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Virtual List Box Styles");
        for (auto* box : dialog->findChildren<QCheckBox*>()) {
            if (box->text() == "V&ert. Scroll Bar" || box->text() == "Owner-Draw &Fixed") {
                box->click();
            }
        }
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(style(nullptr, styleBlock, nullptr, nullptr), 1);
    std::uint32_t result = 0;
    std::memcpy(&result, styleBlock + 10, 4);
    // The click on Owner-Draw Fixed clears a box that was set at the start, and VLBS_HASSTRINGS
    // goes with it though its box was not clicked. What is left is the vertical bar and its
    // partner.
    EXPECT_EQ(result, WS_VSCROLL | WS_HSCROLL);
    dlclose(handle);
}

} // namespace
} // namespace qvr::test
