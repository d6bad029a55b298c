// The main frame as the user meets it: every menu item and button against the command table as
// written out here, every accelerator as a real key event, the prompts, the bars and their
// settings, and a picture of the whole window for review.

#include "shell/ui/MainFrame.h"

#include "platform/HelpService.h"
#include "shell/QvrApp.h"
#include "shell/StringTable.h"
#include "shell/ui/MDIChildWndEx.h"
#include "shell/ui/ToolBarEx.h"
#include "tests/gui/TestChildWindow.h"
#include "tests/support/DesktopWorld.h"
#include "tests/support/FakeSystemColours.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

#include <set>

namespace qvr {
namespace {

// Runs the main frame in a shown window and compares what a user sees and presses with values
// written out here. Tests start from FrameFixture, which stores the settings text, reads the
// options and then builds the frame. A command from a key, menu or button travels along a chain of
// targets headed by the active child. RecordingChild puts a target there that takes everything, so
// the key test can see each command without its effect. For that reason tests that want the
// frame's own action, such as tiling, call its OnCommand directly while recorders are open.
constexpr const char* kIni = "/cfg/QUILLORY.INI";

// Handles every command and records it: the first target of the chain.
struct RecordingTarget final : CommandTarget {
    std::vector<CommandId> ran;
    // Returning true ends the journey here, so Exit, Print and the rest are noted but not carried
    // out while a recorder is active.
    bool OnCommand(CommandId id) override {
        ran.push_back(id);
        return true;
    }
    // Claims the update and leaves the state as it was handed in. The key test needs the actions
    // enabled, since a disabled QAction ignores its shortcut.
    bool OnUpdateCommand(CommandId, CommandState&) override { return true; }
};

// A topic window with an empty widget as its content; that widget is where the key events are
// sent.
class RecordingChild final : public CMDIChildWndEx {
public:
    RecordingChild(CDesktop& desktop, QMdiArea& area)
        : CMDIChildWndEx(desktop, area, kDocTopic, ChildThresholds{}) {
        content = new QWidget;
        // A plain QWidget has no focus policy, so without this Tab and clicks would pass it by.
        content->setFocusPolicy(Qt::StrongFocus);
        setWidget(content);
        SetInitialTitle("recorder");
    }
    bool CreatedCorrectly() const override { return true; }
    // The pointer leads into this window, so it is good only while the window lives.
    void CommandTargets(std::vector<CommandTarget*>& out) override { out.push_back(&recorder); }
    RecordingTarget recorder;
    QWidget* content = nullptr;
};

// The frame is declared last and so destroyed first, while the handlers and the help passed to it
// still exist.
struct FrameFixture : test::DesktopWorld {
    explicit FrameFixture(std::string_view ini = "") : DesktopWorld(kIni) {
        // The settings must be stored and read before the frame is built: the bars' visibility is
        // checked straight after construction.
        files.Put(kIni, ini);
        app.ReadOptions();
        frame = std::make_unique<CMainFrame>(app, desktop, handlers, help);
        frame->resize(900, 640);
        frame->show();
        frame->activateWindow();
        (void)QTest::qWaitForWindowActive(frame.get());
    }
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. Null
    // means the desktop did not open the window, and the pointer must not be used then.
    RecordingChild* OpenRecorder() {
        auto child = std::make_unique<RecordingChild>(desktop, *frame->MdiArea());
        RecordingChild* raw = child.get();
        return desktop.OpenWindow(std::move(child), 0) ? raw : nullptr;
    }
    CCommandHandlers handlers;
    NoHelp help;
    std::unique_ptr<CMainFrame> frame;
};

// One row of the command table. The menu, the text, the prompt and the bubble are compared
// character for character.
struct Expected {
    CommandId id;
    const char* menu; // "" for keys only
    const char* text;
    // In the order the action lists its shortcuts, because the two lists are compared as a whole.
    std::vector<const char*> keys;
    // Place of the button counted from 1 at the left; 0 means the command has no button.
    int toolbar;
    const char* prompt;
    const char* bubble; // "" without a button
};

// Written out from the command table of the main frame's design, not read from the code.
const std::vector<Expected>& ExpectedRows() {
    // The double space in "Print current  topic" belongs to the expected prompt. Rows with an
    // empty menu name are commands that must not appear in a menu; their text is not compared.
    // Adding a menu item to the frame means adding a row here, or the count at the end of the
    // table test fails.
    static const std::vector<Expected> rows = {
        {6001,
         "&File",
         "&Open Topic List",
         {"Ctrl+O"},
         1,
         "Open a new list of all the topics in the book",
         "Open Topic List"},
        {5007, "&File", "&Close", {"Ctrl+F4"}, 0, "Close the current window", ""},
        {6003, "&File", "&Print", {"Ctrl+P"}, 2, "Print current  topic", "Print"},
        {6040, "&File", "Print Pre&view", {}, 0, "Show the pages as they will print", ""},
        {6041,
         "&File",
         "Print&...",
         {"Ctrl+Shift+P"},
         0,
         "Choose the pages, copies and notes to print",
         ""},
        {6042, "&File", "Save &as PDF...", {}, 0, "Save the topic as a PDF file", ""},
        {57606, "&File", "P&rint Setup", {}, 0, "Change the printer and printing options", ""},
        {33625, "&File", "Clear Recent &Topics", {}, 0, "Clear the list of recent topics", ""},
        {6008, "&File", "E&xit", {"Alt+F4"}, 0, "Quit Quillory", ""},
        {6010,
         "&Edit",
         "&Copy",
         {"Ctrl+C", "Ctrl+Ins"},
         0,
         "Copy the selected text to the Clipboard",
         ""},
        {33601,
         "&Edit",
         "&Find in Topic...",
         {"Ctrl+F"},
         0,
         "Find a word or phrase in the current topic",
         ""},
        {32776,
         "&Edit",
         "&Bookmark",
         {"Ctrl+B"},
         6,
         "Attach or remove a bookmark to the current topic",
         "Bookmark"},
        {32778, "&Edit", "&Note", {"Ctrl+T"}, 5, "Attach a note to the current  topic", "Add Note"},
        {32769,
         "&Edit",
         "&Highlighter",
         {"Ctrl+H"},
         7,
         "Highlight selected text for future reference",
         "Highlight text"},
        {32770,
         "&Edit",
         "&Remove Highlight",
         {"Ctrl+R"},
         8,
         "Remove highlight from selected text",
         "Remove highlight"},
        {6013,
         "&View",
         "&Font...",
         {},
         4,
         "Change the font used to display topics on screen",
         "Font"},
        {33622,
         "&View",
         "Zoom &In",
         {"Ctrl++", "Ctrl+=", "Ctrl+Num++"},
         0,
         "Make the text larger",
         ""},
        {33623, "&View", "Zoom &Out", {"Ctrl+-", "Ctrl+Num+-"}, 0, "Make the text smaller", ""},
        {33624,
         "&View",
         "&Actual Size",
         {"Ctrl+0"},
         0,
         "Show the text at the size chosen in the font dialog",
         ""},
        {59392, "&View", "&Toolbar", {}, 0, "Show or hide the toolbar", ""},
        {59393, "&View", "&Status Bar", {}, 0, "Show or hide the status bar", ""},
        {5006,
         "&View",
         "P&references...",
         {},
         0,
         "Change the default settings of program options",
         ""},
        {32777,
         "&View",
         "List of &Bookmarks",
         {},
         0,
         "Access topic information from a list of topics with bookmarks",
         ""},
        {32783,
         "&View",
         "List of &Notes",
         {},
         0,
         "Access topic information from a list of topics with notes",
         ""},
        {32781, "&View", "Topic &History", {}, 0, "Access previously viewed topics", ""},
        {148,
         "&Topics",
         "Topic &Information",
         {"Ctrl+I"},
         0,
         "Display complete information on the selected topic",
         ""},
        {32810,
         "&Topics",
         "Hello, &Doctor?",
         {"Ctrl+D"},
         0,
         "Alert to conditions that may require a doctor's attention",
         ""},
        {32811,
         "&Topics",
         "&Extra! Extra!",
         {"Ctrl+E"},
         0,
         "Additional information related to the current topic",
         ""},
        {6012, "&Topics", "&Search", {"F3"}, 3, "Search all topics for a word or phrase", "Search"},
        {33620, "&Topics", "&Back", {"Alt+Left"}, 0, "Go back to the topic you read before", ""},
        {33621, "&Topics", "&Forward", {"Alt+Right"}, 0, "Go forward again", ""},
        {57650, "&Window", "&Cascade", {}, 0, "Arrange windows so they overlap", ""},
        {57651,
         "&Window",
         "Tile &Horizontal",
         {},
         0,
         "Arrange windows as non-overlapping tiles",
         ""},
        {57652, "&Window", "Tile &Vertical", {}, 0, "Arrange windows as non-overlapping tiles", ""},
        {57649,
         "&Window",
         "Arrange &Icons",
         {},
         0,
         "Arrange icons along the bottom of the window",
         ""},
        {6023, "&Window", "Close &All", {}, 0, "Close all open windows", ""},
        {6024, "&Help", "&Contents\tF1", {}, 0, "Program operation help for Quillory", ""},
        {6025, "&Help", "&Search for help on...", {}, 0, "Search Help for a specific topic", ""},
        {6030, "&Help", "&How to use Help", {}, 0, "How to use Help", ""},
        {6026,
         "&Help",
         "&Product Support",
         {},
         0,
         "How to contact us for Technical Support and Customer Service",
         ""},
        {32814,
         "&Help",
         "&Welcome message",
         {},
         0,
         "Display current tip; access complete information",
         ""},
        {32813,
         "&Help",
         "Pu&blication Credits",
         {},
         0,
         "Consultants and contributing writers to Tansyfield",
         ""},
        {32815,
         "&Help",
         "&Medical and Technical Advisors",
         {},
         0,
         "Medical and technical advisors to Tansyfield",
         ""},
        {32812, "&Help", "&Foreword", {}, 0, "Introduction to Tansyfield", ""},
        {6028,
         "&Help",
         "&About Quillory",
         {},
         0,
         "Show the program's name, version and notices, and its credits",
         ""},
        {40010, "", "", {"Ctrl+F6", "Ctrl+Tab"}, 0, "", ""},
        {57669, "", "", {"F1"}, 0, "", ""},
        {57668,
         "",
         "",
         {"Shift+F1"},
         9,
         "Display help for clicked on buttons, menus and windows",
         "Help"},
        {57680, "", "", {"F6"}, 0, "Switch to the next window pane", ""},
        {57681, "", "", {"Shift+F6"}, 0, "Switch back to the previous window pane", ""},
        {6009, "", "", {"Ctrl+X"}, 0, "", ""},
        {6011, "", "", {"Ctrl+V"}, 0, "", ""},
        {40001, "", "", {"Ctrl+Z"}, 0, "", ""},
        {40003, "", "", {"Alt+I"}, 0, "", ""},
        {7005, "", "", {"F5"}, 0, "", ""},
    };
    return rows;
}

// An action without the property gives 0, a number no row of the table uses.
CommandId CommandOf(const QAction* action) {
    return static_cast<CommandId>(action->property("qvrCommand").toInt());
}

TEST(MainFrame, MenusButtonsAndKeysAreTheTableAndEveryKeyReachesItsCommand) {
    FrameFixture f;
    // The menu bar: each menu's items in order.
    std::map<CommandId, std::pair<QString, QAction*>> inMenus;
    // Collected by command number. An item that is not in the table, or one without a number, adds
    // an entry that no row accounts for and shows up in the final count.
    for (QAction* top : f.frame->menuBar()->actions()) {
        for (QAction* item : top->menu()->actions()) {
            if (!item->isSeparator()) {
                inMenus[CommandOf(item)] = {top->text(), item};
            }
        }
    }
    std::vector<QToolButton*> buttons;
    for (QToolButton* b : f.frame->ToolBar()->findChildren<QToolButton*>()) {
        // Tool buttons that carry no command, such as ones a bar makes for itself, are not part of
        // the table.
        if (b->property("qvrCommand").isValid()) {
            buttons.push_back(b);
        }
    }
    // findChildren promises no order on screen, so the buttons are sorted by their left edge;
    // buttons[0] is then place 1 of the table.
    std::sort(buttons.begin(), buttons.end(),
              [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
    // Stops the test here, because the rows index this vector up to place 9 without checking
    // again.
    ASSERT_EQ(buttons.size(), 9u);

    // Opened before the rows are walked, so that its recorder heads the chain when the keys are
    // pressed.
    RecordingChild* child = f.OpenRecorder();
    ASSERT_NE(child, nullptr);
    std::size_t menuItems = 0;
    for (const Expected& row : ExpectedRows()) {
        SCOPED_TRACE(row.id);
        QAction* action = f.frame->Action(row.id);
        ASSERT_NE(action, nullptr);
        if (*row.menu) {
            ++menuItems;
            ASSERT_TRUE(inMenus.count(row.id));
            EXPECT_EQ(inMenus[row.id].first, QString::fromLatin1(row.menu));
            EXPECT_EQ(action->text(), QString::fromLatin1(row.text));
        } else {
            EXPECT_FALSE(inMenus.count(row.id));
        }
        QList<QKeySequence> keys;
        for (const char* key : row.keys) {
            // fromString reads the portable form by default, so the names do not depend on the
            // user's language.
            keys.push_back(QKeySequence::fromString(QString::fromLatin1(key)));
        }
        EXPECT_EQ(action->shortcuts(), keys);
        // One string holds both parts: PromptPart gives the status bar text and BubblePart the
        // button's short name.
        const std::string_view entry = LoadString(row.id);
        if (*row.menu) {
            // The pointer resting on the item shows its prompt in the status bar.
            QMenu* menu = nullptr;
            for (QAction* top : f.frame->menuBar()->actions()) {
                // Keeps the earlier match when the title differs, so menu stays null only if no
                // title fits.
                menu = top->text() == QString::fromLatin1(row.menu) ? top->menu() : menu;
            }
            ASSERT_NE(menu, nullptr);
            if (!action->isVisible()) {
                // Clear Recent Topics shows only while the reader keeps recent topics.
                EXPECT_EQ(row.id, cmd::kClearRecentTopics);
                EXPECT_EQ(PromptPart(entry), row.prompt);
                // Skips the button and key checks too; the row for this command has neither.
                continue;
            }
            // The menu has to be really on screen: the item's rectangle and the hover that follows
            // both depend on it.
            menu->popup(f.frame->mapToGlobal(QPoint(10, 10)));
            EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
            QTest::mouseMove(menu, menu->actionGeometry(action).center());
            EXPECT_EQ(f.frame->MessagePane()->text().toStdString(), row.prompt);
            menu->hide();
        } else {
            EXPECT_EQ(PromptPart(entry), row.prompt);
        }
        if (row.toolbar != 0) {
            QToolButton* button = buttons[row.toolbar - 1];
            EXPECT_EQ(CommandOf(button->defaultAction()), row.id);
            EXPECT_EQ(button->size(), QSize(37, 30));
            EXPECT_EQ(button->iconSize(), QSize(31, 24));
            // The help event is sent by hand, so the check need not wait for Qt's own tooltip
            // delay.
            QHelpEvent tip(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(button, &tip);
            EXPECT_FALSE(QToolTip::isVisible()) << "only the bubble names a button";
            // An invented text that would appear in the status bar if the button let the event
            // through.
            QStatusTipEvent status(QStringLiteral("not from the table"));
            QApplication::sendEvent(button, &status);
            EXPECT_NE(f.frame->statusBar()->currentMessage(), status.tip());
            EXPECT_EQ(button->accessibleName(), QString::fromLatin1(row.bubble));
            EXPECT_EQ(BubblePart(entry), row.bubble);
        }
        // Each key as a real key event, to the recorder at the head of the chain.
        for (const QKeySequence& key : keys) {
            // Focus and record are reset for each key. A key that did nothing leaves the list
            // empty, and one that fired twice leaves two entries; both fail.
            child->content->setFocus();
            child->recorder.ran.clear();
            // Each key in the table is a single chord, so the first element is the whole sequence.
            QTest::keyClick(child->content, key[0].key(), key[0].keyboardModifiers());
            EXPECT_EQ(child->recorder.ran, std::vector<CommandId>{row.id})
                << key.toString().toStdString();
        }
    }
    // Each menu row was found in the map above, so equal sizes mean the menus hold nothing else.
    EXPECT_EQ(inMenus.size(), menuItems) << "no menu item beyond the table";
    // F1 is not bound to Contents, only shown beside it.
    EXPECT_TRUE(f.frame->Action(6024)->shortcuts().isEmpty());
    // The toolbar's gaps stand where the table has separators.
    const int gaps[] = {1, 2, 4, 6, 8};
    for (int after : gaps) {
        // For after = 1 this measures from the right edge of the first button, 37 pixels from its
        // left, to the left edge of the second. More than 2 pixels counts as a gap.
        EXPECT_GT(buttons[after]->x() - (buttons[after - 1]->x() + 37), 2) << after;
    }
    // Menu hover shows the prompt alone.
    QMenu* file = f.frame->menuBar()->actions()[0]->menu();
    file->popup(f.frame->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    // The signal is emitted directly, so this part does not depend on pointer movement.
    emit file->hovered(f.frame->Action(6001));
    EXPECT_EQ(f.frame->MessagePane()->text(),
              QStringLiteral("Open a new list of all the topics in the book"));
    file->hide();
    // Hiding the menu must bring the idle text back, or the last prompt would stay on the bar.
    EXPECT_EQ(f.frame->MessagePane()->text(), QStringLiteral("For Help, press F1"));
    f.desktop.CloseAll();
}

TEST(MainFrame, CommandsNoOneHandlesAreGreyAndTheFrameEnablesItsOwn) {
    FrameFixture f;
    // Asked for explicitly, so the test need not wait for the frame to refresh by itself.
    f.frame->UpdateCommandStates();
    EXPECT_FALSE(f.frame->Action(cmd::kPrint)->isEnabled()) << "no handler";
    EXPECT_FALSE(f.frame->Action(cmd::kClose)->isEnabled()) << "no child active";
    EXPECT_FALSE(f.frame->Action(cmd::kListOfBookmarks)->isEnabled()) << "no list";
    EXPECT_TRUE(f.frame->Action(cmd::kHelpContents)->isEnabled());
    bool entries = false;
    // The first function tells whether the list has entries, the second would open it. Since
    // entries is captured by reference, changing it later changes the answer without setting the
    // command again.
    f.frame->SetListCommand(cmd::kListOfBookmarks, {[&] { return entries; }, [] {}});
    EXPECT_FALSE(f.frame->Action(cmd::kListOfBookmarks)->isEnabled());
    entries = true;
    // The flag alone does not change the action; its state is asked for again here.
    f.frame->UpdateCommandStates();
    EXPECT_TRUE(f.frame->Action(cmd::kListOfBookmarks)->isEnabled());
    int searches = 0;
    f.handlers.Set(cmd::kSearch, [&] { ++searches; });
    f.frame->UpdateCommandStates();
    // A disabled action would ignore F3, so the count of searches would say nothing about the
    // handler.
    ASSERT_TRUE(f.frame->Action(cmd::kSearch)->isEnabled());
    QTest::keyClick(f.frame.get(), Qt::Key_F3);
    EXPECT_EQ(searches, 1);
}

TEST(MainFrame, BarsFollowTheirSettingsAndToggleThroughTheMenu) {
    // With ToolBar=2 the toolbar starts hidden, while the status bar, which has no entry, is
    // shown. The second fixture has no settings at all and shows its toolbar.
    FrameFixture hidden("[OPTIONS]\nToolBar=2\n");
    EXPECT_FALSE(hidden.frame->ToolBar()->isVisible());
    EXPECT_TRUE(hidden.frame->statusBar()->isVisible());

    FrameFixture f;
    EXPECT_TRUE(f.frame->ToolBar()->isVisible());
    // Triggering the menu's action both changes the bar and writes the setting at once: 0 when
    // hidden, 1 when shown again.
    f.frame->Action(cmd::kStatusBar)->trigger();
    EXPECT_FALSE(f.frame->statusBar()->isVisible());
    EXPECT_EQ(f.settings.ReadInt("OPTIONS", "StatusBar", -1), 0);
    f.frame->Action(cmd::kStatusBar)->trigger();
    EXPECT_TRUE(f.frame->statusBar()->isVisible());
    EXPECT_EQ(f.settings.ReadInt("OPTIONS", "StatusBar", -1), 1);
    EXPECT_TRUE(f.frame->Action(cmd::kStatusBar)->isChecked());
    // The lock panes stay empty where the platform does not tell.
    f.frame->SetLockReader({});
    EXPECT_TRUE(f.frame->LockPane(0)->text().isEmpty());
    // Fills in caps, num and scroll, which belong to panes 0, 1 and 2, and returns true for a
    // known state. The panes are read straight after, so setting a reader has to refresh them.
    f.frame->SetLockReader([](bool& caps, bool& num, bool& scroll) {
        caps = true;
        num = false;
        scroll = true;
        return true;
    });
    EXPECT_EQ(f.frame->LockPane(0)->text(), QStringLiteral("CAP"));
    EXPECT_EQ(f.frame->LockPane(1)->text(), QString());
    EXPECT_EQ(f.frame->LockPane(2)->text(), QStringLiteral("SCRL"));
}

TEST(MainFrame, CloseAllEmptiesTheAreaAndAQueuedRequestIsFreedAtExit) {
    // Held by pointer so that the fixture can be destroyed inside the test, with a request still
    // queued.
    auto f = std::make_unique<FrameFixture>();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(f->OpenRecorder(), nullptr);
    }
    // This window is added through the frame and not through the desktop, so Close All must also
    // go through the area and not just the registry.
    f->frame->AddTextWindow(new QWidget, QStringLiteral("outside the registry"));
    f->frame->OnCommand(cmd::kCloseAll);
    QApplication::processEvents();
    EXPECT_TRUE(f->frame->MdiArea()->subWindowList().isEmpty());
    auto request = std::make_unique<CTopicRequest>();
    request->title = "queued";
    f->frame->PostOpenTopic(std::move(request), 0);
    // No events are processed after posting, so the request is still waiting when the frame goes.
    EXPECT_EQ(f->frame->PendingRequests(), 1u);
    f.reset(); // the sanitizer build would report the request if it leaked
}

TEST(MainFrame, PictureOfTheMainWindowForReview) {
    FrameFixture f;
    f.OpenRecorder();
    // Puts a prompt in the status bar so that the picture shows one.
    f.frame->ShowPrompt(cmd::kSearch);
    const QImage picture = f.frame->grab().toImage();
    EXPECT_FALSE(picture.isNull());
    // The build directory is a string literal joined to the file name when compiling. Beyond being
    // drawn and saved, the picture is not compared with anything.
    EXPECT_TRUE(picture.save(QStringLiteral(QVR_BUILD_DIR "/main-window.png")));
    f.desktop.CloseAll();
}

// Looks a button up by the command stored on it; null when the bar has none, which the caller has
// to check.
QToolButton* ButtonOf(CMainFrame& frame, CommandId id) {
    for (QToolButton* b : frame.ToolBar()->findChildren<QToolButton*>()) {
        if (b->property("qvrCommand").toInt() == id) {
            return b;
        }
    }
    return nullptr;
}

TEST(Bubble, RestingOnAButtonShowsItAfterTheDelayTheNextAfterThePauseAKeyEndsIt) {
    FrameFixture f;
    // There is one bubble for the program, so what one step leaves shown carries over to the next.
    // The steps below therefore depend on their order.
    CBubble& bubble = CBubble::Instance();
    QToolButton* search = ButtonOf(*f.frame, cmd::kSearch);
    QToolButton* font = ButtonOf(*f.frame, cmd::kFont);
    ASSERT_TRUE(search && font);
    QTest::mouseMove(search, search->rect().center());
    // Stops half a delay short. Together with the wait further down this makes the pause, the full
    // delay and 200 ms to spare.
    QTest::qWait(kBubblePauseMs + kBubbleDelayMs / 2);
    EXPECT_FALSE(bubble.isVisible()) << "not before about a second";
    EXPECT_EQ(f.frame->MessagePane()->text(), QStringLiteral("For Help, press F1"))
        << "nor the prompt";
    QTest::qWait(kBubbleDelayMs / 2 + 200);
    ASSERT_TRUE(bubble.isVisible());
    EXPECT_EQ(bubble.Text(), QStringLiteral("Search"));
    EXPECT_EQ(f.frame->MessagePane()->text(),
              QStringLiteral("Search all topics for a word or phrase"))
        << "the prompt at the same moment";
    // The middle of the bubble, two pixels below its top, where the background colour is expected
    // and not the text.
    EXPECT_EQ(bubble.grab().toImage().pixelColor(bubble.width() / 2, 2), QColor(255, 255, 112));

    QTest::mouseMove(font, font->rect().center());
    // Only 150 ms beyond the pause, so a bubble that waited the full delay again would not be up
    // yet.
    QTest::qWait(kBubblePauseMs + 150);
    ASSERT_TRUE(bubble.isVisible()) << "shown mode: the pause only";
    EXPECT_EQ(bubble.Text(), QStringLiteral("Font"));

    // Shift alone is enough: the key need not mean anything to the frame to end the bubble and its
    // shown mode.
    QTest::keyClick(f.frame.get(), Qt::Key_Shift);
    EXPECT_FALSE(bubble.isVisible());
    EXPECT_FALSE(bubble.Logic().ShownMode());
    EXPECT_EQ(f.frame->MessagePane()->text(), QStringLiteral("For Help, press F1"));
    // Back onto a button after the key: the full delay again.
    QTest::mouseMove(search, search->rect().center());
    // Long enough for the short wait of shown mode but not for the full delay, so a bubble here
    // would mean the key had not ended that mode.
    QTest::qWait(kBubblePauseMs + 300);
    EXPECT_FALSE(bubble.isVisible());
    // A press on the bar ends the tracking too.
    QTest::mousePress(search, Qt::LeftButton);
    QTest::qWait(kBubblePauseMs + kBubbleDelayMs + 200);
    EXPECT_FALSE(bubble.isVisible());
    QTest::mouseRelease(search, Qt::LeftButton);
}

TEST(MainFrame, TheCaptionNamesAMaximisedWindowANewOneToo) {
    FrameFixture f;
    RecordingChild* first = f.OpenRecorder();
    ASSERT_NE(first, nullptr);
    first->setWindowTitle(QStringLiteral("first"));
    // The caption takes in the child's title only in this state, so the window is maximised before
    // the frame's title is read.
    first->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(f.frame->windowTitle(), QStringLiteral("Quillory - [first]"));
    // A window opened while the active one is maximised opens maximised, and the caption
    // follows it.
    auto second = std::make_unique<RecordingChild>(f.desktop, *f.frame->MdiArea());
    // Set before the window is opened, so that the caption can show it as soon as the window is
    // active.
    second->SetInitialTitle("second");
    RecordingChild* raw = second.get();
    ASSERT_TRUE(f.desktop.OpenWindow(std::move(second), 0));
    QApplication::processEvents();
    ASSERT_TRUE(raw->isMaximized());
    EXPECT_EQ(f.frame->windowTitle(), QStringLiteral("Quillory - [second]"));
    f.desktop.CloseAll();
}

TEST(MainFrame, TheWindowMenuListsTheWindowsWithTheActiveOneChecked) {
    FrameFixture f;
    RecordingChild* first = f.OpenRecorder();
    RecordingChild* second = f.OpenRecorder();
    ASSERT_TRUE(first && second);
    second->setWindowTitle(QStringLiteral("second"));
    // The entries are made when the menu is about to open; emitting the signal builds them without
    // showing the menu.
    emit f.frame->WindowMenu()->aboutToShow();
    std::vector<std::pair<QString, bool>> entries;
    for (QAction* a : f.frame->WindowMenu()->actions()) {
        // Separators are left out, so only the lines that stand for windows are counted.
        if (a->property("qvrWindowEntry").toBool() && !a->isSeparator()) {
            entries.emplace_back(a->text(), a->isChecked());
            EXPECT_EQ(a->isCheckable(), a->isChecked()) << "no empty box beside another window";
        }
    }
    // Each title has its place in front as the mnemonic. The second window was opened last, so it
    // is the active and checked one.
    EXPECT_EQ(entries,
              (std::vector<std::pair<QString, bool>>{{"&1 recorder", false}, {"&2 second", true}}));
    f.frame->WindowMenu()->actions().back()->trigger(); // the entry of "second"
    emit f.frame->WindowMenu()->aboutToShow();          // a second opening lists them once
    int count = 0;
    for (QAction* a : f.frame->WindowMenu()->actions()) {
        count += a->property("qvrWindowEntry").toBool() && !a->isSeparator() ? 1 : 0;
    }
    // Entries left over from the first opening would make this 4.
    EXPECT_EQ(count, 2);
    f.desktop.CloseAll();
}

TEST(MainFrame, F6AndShiftF6MoveBetweenThePanesOfTheActiveWindow) {
    FrameFixture f;
    auto child =
        std::make_unique<test::TestChildWindow>(f.desktop, *f.frame->MdiArea(), kDocTopic, "panes");
    auto* first = new QWidget(child->content);
    auto* second = new QWidget(child->content);
    for (QWidget* pane : {first, second}) {
        pane->setFocusPolicy(Qt::StrongFocus);
        pane->resize(50, 50);
    }
    second->move(60, 0);
    // A control of two focusable widgets (a list frame and its rows) is one pane.
    auto* control = new QWidget(child->content);
    auto* rows = new QWidget(control);
    for (QWidget* part : {control, rows}) {
        part->setFocusPolicy(Qt::StrongFocus);
        part->resize(40, 40);
    }
    control->move(120, 0);
    // The content holds the panes and must not count as one. That leaves three: first, second and
    // control.
    child->content->setFocusPolicy(Qt::NoFocus);
    test::TestChildWindow* window = child.get();
    ASSERT_TRUE(f.desktop.OpenWindow(std::move(child), 0));
    // The F6 action has to be enabled before the key is sent, since a disabled one would ignore
    // it.
    f.frame->UpdateCommandStates();
    first->setFocus();
    QTest::keyClick(first, Qt::Key_F6);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_F6);
    EXPECT_TRUE(control->hasFocus());
    rows->setFocus(); // as the list hands its focus to its rows
    // From inside the control the next pane is the first, not the control's own frame; otherwise
    // F6 would stay within the same pane.
    QTest::keyClick(rows, Qt::Key_F6);
    EXPECT_TRUE(first->hasFocus()) << "out of the control and round again";
    QTest::keyClick(first, Qt::Key_F6, Qt::ShiftModifier);
    // Going backwards from the first pane wraps to the last, and the focus goes to the control
    // itself, not to its rows.
    EXPECT_TRUE(control->hasFocus());
    window->close();
}

TEST(MainFrame, AltMinusOpensTheActiveWindowsOwnMenu) {
    FrameFixture f;
    auto child =
        std::make_unique<test::TestChildWindow>(f.desktop, *f.frame->MdiArea(), kDocTopic, "menu");
    test::TestChildWindow* window = child.get();
    ASSERT_TRUE(f.desktop.OpenWindow(std::move(child), 0));
    window->content->setFocus();
    // Queued before the key is pressed, because a menu may run its own event loop and hold up the
    // lines that follow. The timer then fires while the menu is open.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no menu";
        QStringList items;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                // The mnemonic marks are removed, so the check does not depend on which letters
                // are underlined.
                items << action->text().remove(QLatin1Char('&'));
            }
        }
        for (const char* item : {"Restore", "Move", "Size", "Minimize", "Maximize", "Close"}) {
            EXPECT_TRUE(items.contains(QString::fromLatin1(item))) << item;
        }
        // Closes the popup so that the key press can return and the window can be closed.
        menu->close();
    });
    QTest::keyClick(window->content, Qt::Key_Minus, Qt::AltModifier);
    // If the menu opened without a loop of its own, the timer has not fired yet and gets its turn
    // here.
    QApplication::processEvents();
    window->close();
}

TEST(MainFrame, MenuMnemonicsReachTheItemsByKeyboard) {
    FrameFixture f;
    QMenu* view = nullptr;
    for (QAction* top : f.frame->menuBar()->actions()) {
        if (top->text() == QStringLiteral("&View")) {
            view = top->menu();
        }
    }
    ASSERT_NE(view, nullptr);
    // Two steps as a user takes them: Alt+V on the frame opens the View menu, then a plain T goes
    // to the menu itself.
    QTest::keyClick(f.frame.get(), Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 2000));
    QTest::keyClick(view, Qt::Key_T); // "&Toolbar"
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.frame->ToolBar()->isVisible(); }, 2000));
    // The keyboard path must also write the setting, not just hide the bar.
    EXPECT_EQ(f.settings.ReadInt("OPTIONS", "ToolBar", -1), 0);
}

TEST(MainFrame, TilesAreStripsWhereThereIsRoomAndIconsLineTheBottom) {
    FrameFixture f;
    f.frame->resize(1100, 900); // room for three strips either way
    QApplication::processEvents();
    std::vector<RecordingChild*> windows;
    for (int i = 0; i < 3; ++i) {
        windows.push_back(f.OpenRecorder());
        ASSERT_NE(windows.back(), nullptr);
    }
    const QRect area = f.frame->MdiArea()->viewport()->rect();
    // The smallest tile the tests expect is 320 by 240, so three strips need 960 by 720. With less
    // room the layout may be a grid and the strip checks would not apply.
    ASSERT_GE(area.width(), 3 * 320);
    ASSERT_GE(area.height(), 3 * 240);
    f.frame->OnCommand(cmd::kTileVertical); // the recorders would take a routed one
    // Each left edge must be one past the previous right edge, and the last sum must be the full
    // width. With a width of 1000, for example, strips of 333, 333 and 334 pass, but three of 333
    // leave a pixel over and fail.
    int left = 0;
    for (QMdiSubWindow* w : f.frame->MdiArea()->subWindowList()) {
        EXPECT_EQ(w->geometry().top(), 0);
        EXPECT_EQ(w->geometry().height(), area.height());
        EXPECT_EQ(w->geometry().left(), left);
        left = w->geometry().right() + 1;
    }
    EXPECT_EQ(left, area.width()) << "side by side, the whole width";
    f.frame->OnCommand(cmd::kTileHorizontal);
    int top = 0;
    for (QMdiSubWindow* w : f.frame->MdiArea()->subWindowList()) {
        EXPECT_EQ(w->geometry().width(), area.width());
        EXPECT_EQ(w->geometry().top(), top);
        top = w->geometry().bottom() + 1;
    }
    EXPECT_EQ(top, area.height()) << "one above the other, the whole height";
    // Two of the three become icons; the third stays open and is the one tiled at the end.
    windows[0]->showMinimized();
    windows[1]->showMinimized();
    f.frame->OnCommand(cmd::kArrangeIcons);
    EXPECT_EQ(windows[0]->geometry().bottom(), area.bottom());
    EXPECT_EQ(windows[1]->geometry().bottom(), area.bottom());
    EXPECT_EQ(windows[0]->geometry().left(), 0);
    // The icons stand side by side from the left corner with no gap, in the order the windows were
    // opened.
    EXPECT_EQ(windows[1]->geometry().left(), windows[0]->geometry().right() + 1);
    // Tile leaves the icons where they are and gives the one open window the rest.
    f.frame->OnCommand(cmd::kTileHorizontal);
    // The open window starts at the top left and ends where the row of icons begins, so its height
    // is the area's less one icon's.
    EXPECT_EQ(windows[2]->geometry(),
              QRect(0, 0, area.width(), area.height() - windows[0]->height()));
    f.desktop.CloseAll();
}

TEST(MainFrame, FourWindowsInASmallAreaTileAsAGridOverTheWholeArea) {
    FrameFixture f;
    // Four strips would need 960 of height or 1280 of width, and this frame has neither, so a grid
    // is the only way to keep tiles of 320 by 240.
    f.frame->resize(760, 620);
    QApplication::processEvents();
    std::vector<RecordingChild*> windows;
    for (int i = 0; i < 4; ++i) {
        windows.push_back(f.OpenRecorder());
    }
    // One window far outside makes the scroll bars show; the tiles are sized without them.
    windows[3]->move(2000, 2000);
    QApplication::processEvents();
    // contentsRect does not shrink when scroll bars appear, as the viewport does, so it gives the
    // area the tiles should fill once the bars are gone.
    const QRect whole = f.frame->MdiArea()->contentsRect();
    f.frame->OnCommand(cmd::kTileHorizontal);
    QApplication::processEvents();
    // Sets keep distinct values only: two tops and two lefts for four windows mean two rows and
    // two columns.
    std::set<int> tops;
    std::set<int> lefts;
    for (RecordingChild* w : windows) {
        tops.insert(w->geometry().top());
        lefts.insert(w->geometry().left());
        EXPECT_GE(w->width(), 320);
        EXPECT_GE(w->height(), 240);
        EXPECT_LE(w->geometry().right(), whole.width() - 1);
        EXPECT_LE(w->geometry().bottom(), whole.height() - 1);
    }
    EXPECT_EQ(tops.size(), 2u);
    EXPECT_EQ(lefts.size(), 2u) << "2 x 2, not four overlapping strips";
    // The first two windows share a row, so their widths add up to the whole width with nothing
    // lost to scroll bars.
    EXPECT_EQ(windows[0]->width() + windows[1]->width(), whole.width());
    f.desktop.CloseAll();
}

TEST(MainFrame, CascadeStepsTheWindowsOldestFirstAndFillsTheAreaFromEachStep) {
    FrameFixture f;
    std::vector<RecordingChild*> windows;
    for (int i = 0; i < 3; ++i) {
        windows.push_back(f.OpenRecorder());
    }
    // The oldest window is made active on purpose, so that creation order and cascade order
    // differ.
    f.frame->MdiArea()->setActiveSubWindow(windows[0]);
    f.frame->OnCommand(cmd::kCascade);
    QApplication::processEvents();
    const QSize area = f.frame->MdiArea()->viewport()->size();
    // Oldest at the corner, the active one (the oldest here) moved to the last step, on top.
    const std::vector<RecordingChild*> order{windows[1], windows[2], windows[0]};
    int step = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const QRect g = order[i]->geometry();
        if (i == 1) {
            // The step's size is left to the frame. It is read from the second window, and the
            // third must then stand at twice that: a step of 30 gives 0, 30 and 60. For the first
            // window the factor is 0, so the unset step does not matter.
            step = g.left();
            EXPECT_GT(step, 10);
        }
        EXPECT_EQ(g.topLeft(), QPoint(static_cast<int>(i) * std::max(step, 0),
                                      static_cast<int>(i) * std::max(step, 0)));
        // Each window reaches the lower right corner of the area, so later ones are smaller by one
        // step each way.
        EXPECT_EQ(g.right() + 1, area.width());
        EXPECT_EQ(g.bottom() + 1, area.height());
    }
    EXPECT_EQ(f.frame->MdiArea()->activeSubWindow(), windows[0]);
    // Stacking order lists the windows from the bottom up, so the last one is on top.
    const QList<QMdiSubWindow*> stacked =
        f.frame->MdiArea()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_EQ(stacked.back(), windows[0]);
    f.desktop.CloseAll();
}

} // namespace
} // namespace qvr
