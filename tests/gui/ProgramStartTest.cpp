// The start and the end as a user meets them: where the main window appears, the splash and
// what follows it, the saved desktop, and the ways of closing (close box, File Exit, SIGTERM,
// the session manager's commit at a logout) leaving the same settings.

#include "shell/ui/ProgramRun.h"

#include "pictures/ui/Artwork.h"
#include "platform/posix/PosixCalls.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/qt/QtDialog.h"
#include "shell/ui/HelpBook.h"
#include "shell/ui/TermSignal.h"
#include "tests/gui/ProgramFolder.h"
#include "tests/gui/TestChildWindow.h"
#include "tests/support/BookFileBuilder.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TempFolder.h"
#include "textengine/ViewWindow.h"
#include "textengine/ui/NoteDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSessionManager>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvr {
namespace {

// The constructor lays out the book and the control library, so a test adds only its settings. The
// usual path is PutIni, then StartRun, then a way of closing, then Exit, and last Setting or
// ClosingSections to read the file. Tests that need the splash, its clock or a failing start call
// Start themselves.
class ProgramStartTest : public ::testing::Test {
protected:
    ProgramStartTest() {
        test::ContentSetFiles book;
        for (int record = 1; record <= 12; ++record) {
            book.titles.AddText("Title " + std::to_string(record) + "   ");
            book.shortTexts.AddText("short");
            book.topicTexts.AddText("text");
        }
        book.WriteTo(folder);
        test::InstallControlLibrary(folder);
    }
    ProgramPaths Paths() const {
        return {folder.Path(), folder.File("QUILLORY.INI"), folder.Path()};
    }
    // Replaces the whole file, so nothing from an earlier turn of a loop remains. The assertion
    // returns from this method only: the calling test is marked as failed but runs on.
    void PutIni(const std::string& text) const {
        PosixFileSystem files;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        ASSERT_TRUE(files.ReplaceAtomically(folder.File("QUILLORY.INI"), {bytes, text.size()}));
    }
    std::string Setting(std::string_view section, std::string_view key) const {
        PosixFileSystem files;
        return ProfileFile(files, folder.File("QUILLORY.INI")).ReadText(section, key, "<none>");
    }
    // The sections the closing writes, as one text to compare.
    std::string ClosingSections() const {
        std::string text;
        for (const char* key : {"count", "doctype1", "top1", "left1", "bottom1", "right1", "state1",
                                "doctype2", "state2"}) {
            text += std::string(key) + "=" + Setting("DESKTOP", key) + "\n";
        }
        for (const char* key : {"top", "bottom", "left", "right", "show"}) {
            text += std::string(key) + "=" + Setting("MAINWIN", key) + "\n";
        }
        return text;
    }
    // Starts a run with the test window kinds and no real splash wait.
    void StartRun(ProgramRun& run) {
        // Each reading moves the clock on by 500, so the splash's time passes after a few readings
        // instead of in real time.
        run.SetStartupClock([this] { return now += 500; });
        ASSERT_TRUE(run.Start());
        // This must stand between the two calls: Start creates the desktop and the frame the
        // makers need, and DeferredStartup opens the windows through them.
        test::SetTestMakers(run.Desktop(), *run.Frame()->MdiArea(), made);
        run.DeferredStartup();
    }

    test::TempFolder folder;
    test::RecordingMessageBoxes boxes;
    // What the makers opened, in order. In "5:1" the 5 is the document type and the 1 is the
    // number of its saved entry, here doctype1; a window that was not restored has 0, as in "1:0".
    std::vector<std::string> made;
    // The pretended time, moved only by the clock lambdas; it keeps counting when one test makes
    // several runs.
    std::uint64_t now = 0;
};

TEST_F(ProgramStartTest, MainWindowPlacement) {
    struct Case {
        const char* label;
        std::string mainwin;
        bool maximised;
        QRect frame; // when not maximised
    };
    // An empty rectangle in a case that is not maximised means that no exact place is expected,
    // only a corner on the primary screen and the saved size. For the last case that size is 9400
    // - 9000 = 400 by 9300 - 9000 = 300.
    const Case cases[] = {
        {"no MAINWIN: maximised", "", true, {}},
        {"show 3 maximises without moving",
         "top=10\nbottom=310\nleft=20\nright=420\nshow=3\n",
         true,
         {}},
        {"show 1 moves to the saved edges", "top=10\nbottom=310\nleft=20\nright=420\nshow=1\n",
         false, QRect(20, 10, 400, 300)},
        {"a minimised window starts normal at its place",
         "top=10\nbottom=310\nleft=20\nright=420\nshow=2\n", false, QRect(20, 10, 400, 300)},
        {"beyond every screen comes back on the primary",
         "top=9000\nbottom=9300\nleft=9000\nright=9400\nshow=5\n",
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The empty case writes an empty file, because the Exit of the turn before has left a
        // MAINWIN section in it.
        PutIni(c.mainwin.empty() ? "" : "[MAINWIN]\n" + c.mainwin);
        ProgramRun run(Paths(), boxes);
        ASSERT_TRUE(run.Start());
        CMainFrame* frame = run.Frame();
        EXPECT_EQ(frame->isMaximized(), c.maximised);
        EXPECT_FALSE(frame->isMinimized());
        if (!c.maximised && !c.frame.isNull()) {
            EXPECT_EQ(frame->frameGeometry(), c.frame);
        }
        if (!c.maximised && c.frame.isNull()) {
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            EXPECT_TRUE(screen.contains(frame->frameGeometry().topLeft()));
            EXPECT_EQ(frame->frameGeometry().size(), QSize(400, 300));
        }
        run.Exit();
    }
}

TEST_F(ProgramStartTest, TheSplashStaysAtLeastItsTimeAndTheDesktopComesAfterIt) {
    ProgramRun run(Paths(), boxes); // the machine's clock
    ASSERT_TRUE(run.Start());
    // Counting begins only after Start has returned, so these times leave out whatever part of the
    // splash passed inside Start; SplashShownMs is checked separately for the full time.
    QElapsedTimer since;
    since.start();
    std::vector<qint64> madeAt;
    // Set after Start, when the desktop exists, and before the events run, so that the list window
    // notes the moment it is made.
    run.Desktop().Makers().Set(kDocTopicList, [&](const WindowMakeArgs& args) {
        madeAt.push_back(since.elapsed());
        return std::make_unique<test::TestChildWindow>(run.Desktop(), *run.Frame()->MdiArea(),
                                                       args.docType, "list");
    });
    // This can fire only if the splash wait keeps the event loop running, so it checks the wait
    // itself as well as what is on the screen.
    QTimer::singleShot(300, [&] {
        EXPECT_EQ(madeAt.size(), 0u) << "nothing opens while the splash is up";
        bool splashUp = false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            splashUp = splashUp || (w->isVisible() && (w->windowFlags() & Qt::SplashScreen));
        }
        EXPECT_TRUE(splashUp) << "and the splash is shown, painted by the loop";
    });
    QApplication::processEvents(); // ID_APP_STARTUP
    ASSERT_EQ(madeAt.size(), 1u);
    EXPECT_GE(madeAt[0], 1500);
    EXPECT_GE(run.SplashShownMs(), ProgramRun::kSplashMinimumMs);
    run.Exit();
}

TEST_F(ProgramStartTest, ThreeWindowsComeBackInReverseOrderAndMaximisedStaysMaximised) {
    PutIni("[OPTIONS]\nsave=1\n");
    {
        ProgramRun run(Paths(), boxes);
        StartRun(run);
        ASSERT_EQ(made, std::vector<std::string>{"1:0"}) << "a fresh start opens the list";
        // The message carries a bare pointer in its LParam, so release gives the request away and
        // nothing here deletes it.
        auto request = [](std::string title) {
            auto r = std::make_unique<CTopicRequest>();
            r->title = std::move(title);
            return r;
        };
        // The second argument picks the kind of window: 0 gives document type 2 and 1 gives type
        // 5, as the restored list below shows.
        run.Frame()->HandleMessage(WM_QVR_OPENTOPIC, 0,
                                   reinterpret_cast<LParam>(request("second").release()));
        run.Frame()->HandleMessage(WM_QVR_OPENTOPIC, 1,
                                   reinterpret_cast<LParam>(request("third").release()));
        run.Frame()->MdiArea()->activeSubWindow()->showMaximized();
        run.Frame()->close();
        run.Exit();
    }
    EXPECT_EQ(Setting("DESKTOP", "count"), "3");
    EXPECT_EQ(Setting("DESKTOP", "doctype1"), "5"); // the newest is saved first
    EXPECT_EQ(Setting("DESKTOP", "state1"), "3");
    // Both runs write to the same list, so the first run's entries must go before the second is
    // compared.
    made.clear();
    ProgramRun again(Paths(), boxes);
    StartRun(again);
    // Entries are saved newest first and opened from the last to the first, so 5:1 is opened last
    // and ends up active, as it was at the closing.
    EXPECT_EQ(made, (std::vector<std::string>{"1:3", "2:2", "5:1"}));
    QMdiSubWindow* top = again.Frame()->MdiArea()->activeSubWindow();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->windowTitle(), QStringLiteral("5:1"));
    EXPECT_TRUE(top->isMaximized());
    again.Exit();
}

TEST_F(ProgramStartTest, CloseBoxFileExitSigtermAndLogoutLeaveTheSameSections) {
    const std::string ini = "[OPTIONS]\nsave=1\n[MAINWIN]\ntop=30\nbottom=430\nleft=40\n"
                            "right=640\nshow=5\n";
    std::vector<std::string> results;
    for (const char* way : {"close box", "File Exit", "SIGTERM with the note dialog open",
                            "the session manager's commit"}) {
        SCOPED_TRACE(way);
        // Every way must begin with the same settings, since the turn before has saved its own
        // desktop and placement.
        PutIni(ini);
        made.clear();
        ProgramRun run(Paths(), boxes);
        StartRun(run);
        ASSERT_EQ(run.Frame()->MdiArea()->subWindowList().size(), 1);
        const std::string how = way;
        if (how == "close box") {
            run.Frame()->close();
        } else if (how == "File Exit") {
            run.Frame()->Action(cmd::kExit)->trigger();
        } else if (how == "the session manager's commit") {
            // The application's own session manager object, as a logout hands it over.
            auto* manager = qApp->findChild<QSessionManager*>();
            ASSERT_NE(manager, nullptr);
            // The signal is sent by hand, so the test needs no logout and reaches the same slot.
            emit qApp->commitDataRequest(*manager);
        } else {
            // The watcher must be in place before the signal is raised, because an unhandled
            // SIGTERM would end the test process. It lives only in this branch.
            const TermSignalWatcher term([&run] { CloseFromOuterLoop(*run.Frame()); });
            ASSERT_TRUE(term.Installed());
            CNoteDlg note(boxes, "unsaved words", run.Frame());
            // Fires inside the loop of note.exec, so the signal arrives while the dialog is open.
            // The frame may close only after exec has returned, which is why the test then runs
            // events for up to five seconds.
            QTimer::singleShot(50, [] { std::raise(SIGTERM); });
            EXPECT_EQ(note.exec(), kNoteCancel) << "the dialog is rejected, not left open";
            QElapsedTimer wait;
            wait.start();
            while (run.Frame()->isVisible() && wait.elapsed() < 5000) {
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            EXPECT_FALSE(run.Frame()->isVisible()) << "closed from the outer loop";
        }
        const std::string beforeExit = ClosingSections();
        run.Exit();
        results.push_back(ClosingSections());
        if (how == "the session manager's commit") {
            // Saved before the commit returns: the session manager may end the program then.
            EXPECT_EQ(beforeExit, results.back());
        }
    }
    // Without this check the comparisons below would also hold if no way had saved the window.
    EXPECT_NE(results[0].find("count=1"), std::string::npos) << results[0];
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(results[2], results[0]);
    EXPECT_EQ(results[3], results[0]);
}

TEST_F(ProgramStartTest, TheHelpMenuOpensTheFrontMatterByItsTitlesOnce) {
    PutIni("[DESKTOP]\ncount=0\n[OPTIONS]\nsave=1\n"); // nothing reopens
    ProgramRun run(Paths(), boxes);
    StartRun(run);
    ASSERT_TRUE(made.empty());
    for (const CommandId id : {cmd::kPublicationCredits, cmd::kAdvisors, cmd::kForeword}) {
        QAction* action = run.Frame()->Action(id);
        // The enabled states are brought up to date first, since a disabled action does nothing
        // when triggered.
        run.Frame()->UpdateCommandStates();
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }
    // The windows carry the titles of records 1, 4 and 7, in the order of the three commands.
    EXPECT_EQ(made, (std::vector<std::string>{"Title 1", "Title 4", "Title 7"}));
    run.Frame()->Action(cmd::kPublicationCredits)->trigger();
    EXPECT_EQ(made.size(), 3u) << "the open window is brought forward instead";
    EXPECT_EQ(run.Frame()->MdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("Title 1"));
    run.Exit();
}

TEST_F(ProgramStartTest, MissingTopicPicturesEndTheStartWithTheirMessage) {
    pictures::Artwork empty(QString::fromStdString(folder.Path() + "no-art"));
    ProgramRun run(Paths(), boxes);
    // The pictures must be replaced before Start, which loads them. The folder named here is never
    // created, so nothing can be found in it.
    run.SetArtwork(&empty);
    EXPECT_FALSE(run.Start());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "Unable to load bitmap.\rNot enough memory and/or free resources.");
    EXPECT_EQ(boxes.shown[0].caption, "No Bitmap");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(boxes.shown[0].withOwner);
    run.Exit();
    EXPECT_EQ(Setting("DESKTOP", "count"), "0");
}

// Whoever may write a shared folder can put a link at the settings file's name; the program
// then runs on what it reads there, says so once, and writes nothing through the link.
TEST_F(ProgramStartTest, ASettingsLinkAnotherAccountCouldHaveMadeIsToldOnceAndNeverWritten) {
    const std::string planted = "[MAINWIN]\ntop=10\nbottom=310\nleft=20\nright=420\nshow=1\n"
                                "[DOCUMENT1]\nsearch=$(touch owned)\n";
    folder.Write(".profile", planted);
    const std::string shared = folder.File("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    // The mode given to mkdir is cut by the umask, so chmod is needed to make the folder writable
    // for everyone.
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    const std::string settings = shared + "/QUILLORY.INI";
    ASSERT_EQ(::symlink(folder.File(".profile").c_str(), settings.c_str()), 0);
    {
        ProgramRun run({folder.Path(), settings, folder.Path()}, boxes);
        StartRun(run);
        EXPECT_EQ(run.Frame()->frameGeometry(), QRect(20, 10, 400, 300)) << "the values it read";
        run.Frame()->close();
        run.Exit();
    }
    // Both the close and the Exit come to a point where settings are saved, yet the message may
    // appear only once.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The settings file is a link that another account could have "
                                   "made: Quillory will not write through it.\r" +
                                       settings);
    EXPECT_EQ(folder.Read(".profile"), planted);
    struct stat info {};
    // lstat looks at the link itself. A save that renamed a new file over the name would leave
    // .profile as it was, so the text comparison above would miss it; this check does not.
    ASSERT_EQ(::lstat(settings.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

// The help window has no parent: left open, it would keep the program running with no main
// window, where a second start finds only this copy and shows nothing.
TEST_F(ProgramStartTest, ClosingTheMainWindowClosesTheHelpWindowAndEndsTheProgram) {
    // Declared before the run, which holds a pointer to it, so it is destroyed after the run.
    CHelpBook help;
    help.InstallF1Key();
    ProgramRun run(Paths(), boxes);
    run.SetHelp(&help);
    StartRun(run);
    run.Frame()->activateWindow();
    QTest::keyClick(run.Frame(), Qt::Key_F1);
    QWidget* helpWindow = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == QStringLiteral("Quillory Help")) {
            helpWindow = widget;
        }
    }
    ASSERT_NE(helpWindow, nullptr) << "F1 opened no help window";
    // Queued so that the close happens inside exec; closing before the loop began would not show
    // whether the loop ends.
    QTimer::singleShot(0, run.Frame(), [&run] { run.Frame()->close(); });
    // The code 7 tells this forced end from the normal 0.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(7); }); // only if the loop never ends
    EXPECT_EQ(QApplication::exec(), 0) << "the loop ended with the main window";
    EXPECT_FALSE(helpWindow->isVisible());
    EXPECT_FALSE(run.Frame()->isVisible());
    run.Exit();
}

// The closing writes its keys (the desktop, the placement) in one replace of the settings file:
// one read and one write of a large file, and a kill leaves the old file or the new one.
TEST_F(ProgramStartTest, TheClosingReplacesTheSettingsFileOnce) {
    // Static so that the lambda below can count without capturing anything, and set back to 0
    // because a static keeps its value when the test is repeated in one process.
    static int replaces = 0;
    replaces = 0;
    PutIni("[OPTIONS]\nsave=1\n[MAINWIN]\ntop=30\nbottom=430\nleft=40\nright=640\nshow=1\n");
    ProgramRun run(Paths(), boxes);
    StartRun(run);
    ASSERT_EQ(run.Frame()->MdiArea()->subWindowList().size(), 1);
    // A reference to the table in use, so the change below reaches all code that calls through it.
    // The copy must be put back before the test ends, or later tests would go on counting here.
    PosixCalls& calls = ActivePosixCalls();
    const PosixCalls saved = calls;
    // Counts only renames onto the settings file's name, then passes the call on, so the file
    // really is replaced.
    calls.renameat = [](int from, const char* name, int to, const char* target) {
        replaces += std::string_view(target) == "QUILLORY.INI" ? 1 : 0;
        return RealPosixCalls().renameat(from, name, to, target);
    };
    run.Frame()->close();
    // Taken before Exit, so that one replace by the closing and one more by the exit sequence can
    // be told apart.
    const int byTheClosing = replaces;
    run.Exit();
    calls = saved;
    EXPECT_EQ(byTheClosing, 1);
    EXPECT_LE(replaces, 2) << "the exit sequence after it writes once at most";
    EXPECT_EQ(Setting("DESKTOP", "count"), "1");
}

TEST_F(ProgramStartTest, AClosingDuringTheSplashWaitsForTheDesktopAndLosesNothing) {
    for (const std::string how : {"close box", "the session manager's commit"}) {
        SCOPED_TRACE(how);
        PutIni("[OPTIONS]\nsave=1\n[DESKTOP]\ncount=2\ndoctype1=2\ndoctype2=1\n");
        made.clear();
        ProgramRun run(Paths(), boxes);
        run.SetStartupClock([this] { return now += 300; });
        ASSERT_TRUE(run.Start());
        test::SetTestMakers(run.Desktop(), *run.Frame()->MdiArea(), made);
        // Queued before DeferredStartup, so it fires in the event loop that runs during the
        // splash, when no saved window has been opened yet. A closing carried out at that moment
        // would store an empty desktop over the two saved entries.
        QTimer::singleShot(0, run.Frame(), [&run, how] { // during the splash
            if (how == "close box") {
                run.Frame()->close();
            } else {
                emit qApp->commitDataRequest(*qApp->findChild<QSessionManager*>());
            }
        });
        run.DeferredStartup();
        EXPECT_EQ(made, (std::vector<std::string>{"1:2", "2:1"})) << "the desktop came back first";
        // The closing is put off and not dropped, so the frame may still be visible when
        // DeferredStartup returns, and the events have to run on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !run.Frame()->isVisible(); }, 5000))
            << "and then the program closed";
        run.Exit();
        EXPECT_EQ(Setting("DESKTOP", "count"), "2");
        EXPECT_EQ(Setting("DESKTOP", "doctype1"), "2"); // the newest first, as at any closing
        EXPECT_EQ(Setting("DESKTOP", "doctype2"), "1");
    }
}

TEST_F(ProgramStartTest, SigtermWithTheWelcomeWindowOpenClosesAfterTheDesktopIsBack) {
    PutIni("[OPTIONS]\nsave=1\nwelcome=1\n[DESKTOP]\ncount=1\ndoctype1=2\n");
    ProgramRun run(Paths(), boxes);
    run.SetStartupClock([this] { return now += 500; });
    // Neither dialog result is -1, so the value also shows whether the welcome window ran at all.
    int welcomeResult = -1;
    run.SetWelcomeWindow([&] {
        // The frame does not exist yet when this function is handed over; it is looked up when the
        // start calls the function.
        CQvrDialog welcome(run.Frame());
        QTimer::singleShot(50, [] { std::raise(SIGTERM); });
        welcomeResult = welcome.exec();
    });
    ASSERT_TRUE(run.Start());
    test::SetTestMakers(run.Desktop(), *run.Frame()->MdiArea(), made);
    // Installed before DeferredStartup, because the signal is raised inside it, from the welcome
    // window's own loop.
    const TermSignalWatcher term([&run] { CloseFromOuterLoop(*run.Frame()); });
    run.DeferredStartup();
    EXPECT_EQ(welcomeResult, QDialog::Rejected);
    // The signal ends the welcome window first, the saved window is then opened, and only after
    // that does the frame close, so the count saved is still 1.
    EXPECT_EQ(made, std::vector<std::string>{"2:1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !run.Frame()->isVisible(); }, 5000));
    run.Exit();
    EXPECT_EQ(Setting("DESKTOP", "count"), "1");
    EXPECT_EQ(Setting("DESKTOP", "doctype1"), "2");
}

} // namespace
} // namespace qvr
