// The reader's journey with the keyboard alone, through the main window's own menus and keys:
// open a list, find a topic, open it, move through its parts, open its "Hello, Doctor?"
// section, bookmark it, highlight a passage, attach a note, close it, and come back through
// the List of Bookmarks. Every step is checked on the widgets and in the files on disk. The
// pictures of the windows are left in the build folder.

#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/NavigationWindows.h"
#include "navigation/ui/PreviewVw.h"
#include "navigation/ui/TreeView.h"
#include "personal/ui/ListDialogForms.h"
#include "tests/gui/HeardByReader.h"
#include "tests/gui/NavigationBook.h"
#include "tests/gui/WhenModal.h"
#include "textengine/AnnotationRecords.h"
#include "textengine/ui/NoteDialog.h"
#include "textengine/ui/TextPane.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace qvr::test {
namespace {

void Settle() {
    for (int i = 0; i < 4; ++i) {
        QApplication::processEvents();
    }
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) {
        target = QApplication::activeWindow();
    }
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
    Settle();
}

std::string PictureFolder() {
    return QVR_BUILD_DIR "/";
}

class NavigationJourneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        run = book.Start(boxes);
        ASSERT_NE(run, nullptr);
        run->Frame()->resize(1100, 760);
        Settle();
    }
    void TearDown() override {
        if (run) {
            run->Exit();
        }
    }
    QMdiArea& Area() const { return *run->Frame()->MdiArea(); }
    template <class Frame> Frame* Active() const {
        return qobject_cast<Frame*>(Area().activeSubWindow());
    }
    std::string Setting(std::string_view section, std::string_view key) const {
        PosixFileSystem files;
        return ProfileFile(files, book.folder.File("QUILLORY.INI")).ReadText(section, key, "-");
    }
    bool UserDatHolds(char kind, int record, int sub) const {
        return book.folder.Read("USER.DAT").find(PersonalKey(kind, record, sub)) !=
               std::string::npos;
    }

    NavigationBook book;
    RecordingMessageBoxes boxes;
    std::unique_ptr<ProgramRun> run;
};

TEST_F(NavigationJourneyTest, KeyboardOnly) {
    // Ctrl+O: a new list, the focus in its Find box.
    Press(Qt::Key_O, Qt::ControlModifier);
    auto* list = Active<CTopicListFrame>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), list->Panes()->FindBox());

    // A prefix and Enter find the topic.
    QTest::keyClicks(QApplication::focusWidget(), "ac");
    Press(Qt::Key_Return);
    ASSERT_EQ(list->Panes()->ListPane()->CurrentRow(), 4);
    list->grab().save(QString::fromStdString(PictureFolder() + "navigation-topic-list.png"));

    // Ctrl+I opens it; the text has the focus.
    Press(Qt::Key_I, Qt::ControlModifier);
    auto* acne = Active<CFullTopicFrame>();
    ASSERT_NE(acne, nullptr);
    ASSERT_EQ(acne->windowTitle(), QStringLiteral("Acne"));
    ASSERT_EQ(QApplication::focusWidget(), acne->View()->TextPane()->ViewWindow());

    // Tab in the text goes to the next part, Shift+Tab back; F6 goes on to the "Quick Find:"
    // list, whose arrows move the text to a part, Enter goes into the text there, and Tab in
    // the list comes back to the text.
    const CTopicTextView& text = acne->View()->TextPane()->TopicView();
    QWidget* textWindow = acne->View()->TextPane()->ViewWindow();
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), textWindow);
    EXPECT_EQ(text.Caret().line, text.SectionLine(1));
    Press(Qt::Key_Tab);
    EXPECT_EQ(text.Caret().line, text.SectionLine(2));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(text.Caret().line, text.SectionLine(1));
    EXPECT_EQ(QApplication::focusWidget(), textWindow);
    // F6 passes the Hello and Extra buttons on the way.
    Press(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), acne->View()->HelloButton());
    Press(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), acne->View()->ExtraButton());
    Press(Qt::Key_F6);
    ASSERT_EQ(QApplication::focusWidget(), acne->View()->QuickFind());
    Press(Qt::Key_Up);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(acne->View()->QuickFind()->currentRow(), 2);
    EXPECT_EQ(text.Caret().line, text.SectionLine(2));
    Press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), textWindow);
    Press(Qt::Key_F6, Qt::ShiftModifier); // backwards, the list is next to the text
    ASSERT_EQ(QApplication::focusWidget(), acne->View()->QuickFind());
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), textWindow);
    acne->grab().save(QString::fromStdString(PictureFolder() + "navigation-topic-window.png"));

    // Ctrl+D: the "Hello, Doctor?" window.
    Press(Qt::Key_D, Qt::ControlModifier);
    auto* hello = Active<CFullTopicFrame>();
    ASSERT_NE(hello, nullptr);
    ASSERT_EQ(hello->windowTitle(), QStringLiteral("Acne - Hello, Doctor?"));
    hello->View()->TextPane()->ViewWindow()->setFocus();
    Settle();

    // Ctrl+B: bookmarked, in the settings file at once.
    Press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(Setting("Bookmarks", "number"), "1");
    EXPECT_EQ(Setting("Bookmarks", "book1"), std::to_string(0x3000E) + ",Acne - Hello, Doctor?");

    // Shift+arrows select, Ctrl+H highlights: in USER.DAT at once.
    ASSERT_EQ(QApplication::focusWidget(), hello->View()->TextPane()->ViewWindow());
    for (int i = 0; i < 6; ++i) {
        Press(Qt::Key_Right, Qt::ShiftModifier);
    }
    ASSERT_TRUE(hello->View()->TextPane()->View().HasSelection());
    Press(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(hello->View()->TextPane()->TopicView().CollectRanges(2).size(), 1u);
    EXPECT_TRUE(UserDatHolds('D', 14, 2)) << "the highlight table of record 14";

    // Ctrl+T with a note.
    WhenModal<CNoteDlg>([](CNoteDlg& note) {
        QTest::keyClicks(note.Edit(), "Ask about the cream");
        QTest::mouseClick(note.OkButton(), Qt::LeftButton);
    });
    Press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(UserDatHolds('D', 14, 1)) << "the note anchor table";
    EXPECT_TRUE(UserDatHolds('N', 14, 1)) << "the note's text";
    ASSERT_EQ(run->Personal().Notes()->Count(), 1u) << "the list of topics with notes follows";
    hello->grab().save(QString::fromStdString(PictureFolder() + "navigation-hello-window.png"));

    // Close it (Ctrl+F4), then View -> List of Bookmarks -> Goto.
    Press(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_EQ(Area().subWindowList().size(), 2);
    bool sawDialog = false;
    WhenModal<CBookmarkDlg>([this, &sawDialog](CBookmarkDlg& dialog) {
        sawDialog = dialog.List()->count() == 1;
        dialog.grab().save(
            QString::fromStdString(PictureFolder() + "navigation-bookmark-dialog.png"));
        QTest::keyClick(&dialog, Qt::Key_Return); // Goto is the default button
    });
    QMenu* view = nullptr;
    for (QAction* action : run->Frame()->menuBar()->actions()) {
        if (action->text() == QStringLiteral("&View")) {
            view = action->menu();
        }
    }
    ASSERT_NE(view, nullptr);
    QTest::keyClick(run->Frame(), Qt::Key_V, Qt::AltModifier);
    Settle();
    ASSERT_TRUE(view->isVisible());
    QTest::keyClick(view, Qt::Key_B);
    Settle();
    EXPECT_TRUE(sawDialog);
    auto* back = Active<CFullTopicFrame>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->windowTitle(), QStringLiteral("Acne - Hello, Doctor?"));
    EXPECT_EQ(back->View()->Section(), TopicSection::Hello);
    EXPECT_EQ(back->View()->TextPane()->TopicView().NoteCount(), 1) << "the note is back";
}

TEST_F(NavigationJourneyTest, BookmarkDialogDeletesAndMovesItsDefault) {
    CBookmarkList& bookmarks = *run->Personal().Bookmarks();
    ASSERT_TRUE(bookmarks.Toggle(0x3000D, "Acne"));
    bool emptied = false;
    WhenModal<CBookmarkDlg>([&emptied](CBookmarkDlg& dialog) {
        QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.List()->count(), 0);
        EXPECT_FALSE(dialog.GotoButton()->isEnabled());
        EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
        EXPECT_TRUE(dialog.CloseButton()->isDefault());
        EXPECT_FALSE(dialog.GotoButton()->isDefault());
        EXPECT_EQ(dialog.focusWidget(), dialog.CloseButton());
        emptied = true;
        QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
    });
    CNavigationWindows::Of(run->Frame())->ShowBookmarkList();
    Settle();
    EXPECT_TRUE(emptied);
    EXPECT_EQ(Setting("Bookmarks", "number"), "0");
    EXPECT_EQ(Setting("Bookmarks", "book1"), "-");
}

TEST_F(NavigationJourneyTest, TheQuickFindListNamesItsRowOnlyOnceItHasTheFocus) {
    auto request = std::make_unique<CTopicRequest>();
    request->topicKey = 0x30000 | static_cast<std::int32_t>(NavigationBook::KeyOf(1));
    request->title = "Acne";
    run->Frame()->PostOpenTopic(std::move(request), kSectionInfo);
    Settle();
    auto* acne = Active<CFullTopicFrame>();
    ASSERT_NE(acne, nullptr);
    QListWidget* quickFind = acne->View()->QuickFind();
    ASSERT_NE(quickFind, nullptr);
    acne->View()->TextPane()->ViewWindow()->setFocus();
    Settle();
    ASSERT_TRUE(HeardByReader::Available());
    HeardByReader reader;
    const auto heardOfList = [&] { return reader.Children(quickFind, QAccessible::Focus); };
    // Tab walks the text through its parts; the list follows without claiming the focus.
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    const int part = quickFind->currentRow();
    EXPECT_EQ(part, 2);
    EXPECT_EQ(heardOfList(), std::vector<int>{}) << "focus events while the text had the focus";
    // Shift+F6 from the text: the list, then its current row, which is the one selected.
    Press(Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), quickFind);
    EXPECT_EQ(heardOfList(), (std::vector<int>{-1, part}));
    ASSERT_EQ(quickFind->selectedItems().size(), 1);
    EXPECT_EQ(quickFind->row(quickFind->selectedItems().front()), part);
    // Inside the list each move is named.
    Press(Qt::Key_Up);
    EXPECT_EQ(heardOfList().back(), part - 1);
}

TEST_F(NavigationJourneyTest, PicturesOfTheWindows) {
    run->App().SetPictureFlag(true);
    auto request = std::make_unique<CTopicRequest>();
    request->topicKey = 0x30000 | static_cast<std::int32_t>(NavigationBook::KeyOf(0));
    request->title = "Abscess";
    run->Frame()->PostOpenTopic(std::move(request), kSectionHello);
    Settle();
    auto* hello = Active<CFullTopicFrame>();
    ASSERT_NE(hello, nullptr);
    ASSERT_NE(hello->View()->InfoButton(), nullptr);
    hello->resize(700, 520);
    Settle();
    hello->grab().save(QString::fromStdString(PictureFolder() + "navigation-hello-on-picture.png"));
}

} // namespace
} // namespace qvr::test
