// The welcome window, Preferences and the font chooser inside the running program: the welcome
// window at start and from the Help menu, Preferences and Font through their commands, with
// the settings file and the open text windows checked afterwards.

#include "shell/ui/ShellDialogCommands.h"

#include "platform/posix/PosixFileSystem.h"
#include "shell/CommandIds.h"
#include "shell/ui/FontDlg.h"
#include "shell/ui/HelpBook.h"
#include "shell/ui/PreferencesDlg.h"
#include "shell/ui/ProgramRun.h"
#include "shell/ui/WelcomeDlg.h"
#include "tests/gui/ProgramFolder.h"
#include "tests/support/BookFileBuilder.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TempFolder.h"
#include "textengine/TextView.h"
#include "textengine/ui/TextPane.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace qvr {
namespace {

// Runs the whole program against a temporary folder holding a twelve-topic book, a control library
// and a tips file, and checks what its dialog commands do. Run starts the program, completes the
// deferred start-up, hands it to the test and exits. A modal dialog blocks its caller in an event
// loop of its own, so a test first arms OnNextDialog, whose timer acts from inside that loop, and
// then issues the command. Program objects are new in each Run but the folder stays, so a later
// run or Setting sees what an earlier run saved.
class ShellDialogCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ContentSetFiles book;
        for (int record = 1; record <= 12; ++record) {
            // The trailing blanks must not reach the screen: the tip is expected to end in "TITLE
            // 10." with the full stop right after the number.
            book.titles.AddText("Title " + std::to_string(record) + "   ");
            book.shortTexts.AddText("short");
            book.topicTexts.AddText("Some words of the topic text to lay out.");
        }
        book.WriteTo(folder);
        test::InstallControlLibrary(folder);
        std::vector<TipSource> tips;
        for (unsigned i = 0; i < kTipEntryCount; ++i) {
            // Each tip has the same words and names topic 10, so the expected text does not depend
            // on which tip the counter picks.
            tips.push_back({10, "A tip about rest."});
        }
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the program reads it.
        std::ofstream(folder.File("TIPS.TXT"))
            << FormatTipsFile("Choose Goto Topic to read more about %s.", tips);
    }

    void WriteSettings(const std::string& text) {
        // Replaces the whole file; call it before Run, whose start reads the settings.
        std::ofstream(folder.File("QUILLORY.INI")) << text;
    }
    std::string Setting(std::string_view section, std::string_view key) {
        PosixFileSystem files;
        return ProfileFile(files, folder.File("QUILLORY.INI")).ReadText(section, key, "<none>");
    }

    // Runs the program's start and deferred start-up (with a clock that leaves the splash at
    // once), then body, then the exit.
    template <class Body> void Run(Body body) {
        // Declared before the run, which is given its address, and therefore destroyed after it.
        CHelpBook help;
        ProgramRun run({folder.Path(), folder.File("QUILLORY.INI"), folder.Path()}, boxes);
        run.SetHelp(&help);
        std::uint64_t now = 0;
        run.SetStartupClock([&now] { return now += 1000; });
        // A fatal failure here returns from Run alone: body is skipped, but the test goes on to
        // its own checks.
        ASSERT_TRUE(run.Start());
        // The welcome window at start comes out of DeferredStartup, so the dialogs have to be
        // installed before that call.
        const auto dialogs = InstallShellDialogs(run, help, boxes, folder.File("QUILLORY.INI"));
        run.DeferredStartup();
        body(run);
        run.Exit();
        help.Close();
    }

    // Runs action on the modal dialog of type T once one is open; looks for it for two
    // seconds of event processing, so a command that opens no dialog shows as not seen.
    template <class T, class Action> static void OnNextDialog(bool& seen, Action action) {
        auto* poll = new QTimer;
        // Shared, because the lambda is copied into the connection and cannot change a plain
        // captured int.
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, [poll, tries, &seen, action] {
            // The cast gives null for a modal dialog of another type too, so the action never
            // touches the wrong one.
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            // Misses 1 to 199 wait for the next tick; miss 200 falls through, stops the timer and
            // leaves seen false.
            if (dialog == nullptr && ++*tries < 200) {
                return;
            }
            poll->stop();
            // The timer is running its own handler here, so it may only be deleted once control is
            // back in the event loop.
            poll->deleteLater();
            seen = dialog != nullptr;
            if (dialog) {
                action(*dialog);
            }
        });
        poll->start(10);
    }

    test::TempFolder folder;
    test::RecordingMessageBoxes boxes;
};

TEST_F(ShellDialogCommandsTest, WelcomeAtStartThenOffAndStillFromTheHelpMenu) {
    bool seen = false;
    OnNextDialog<CWelcomeDlg>(seen, [](CWelcomeDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Welcome to Quillory!"));
        EXPECT_EQ(dialog.TipLabel()->text(), QStringLiteral("A tip about rest.  Choose Goto Topic "
                                                            "to read more about TITLE 10."));
        // The box starts ticked, so one click clears it and the close button stores welcome as 0.
        QTest::mouseClick(dialog.findChild<QCheckBox*>("showAtStart"), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>("close"), Qt::LeftButton);
    });
    // The body is empty because the window must open by itself: there is no settings file yet, and
    // welcome counts as on.
    Run([](ProgramRun&) {});
    EXPECT_TRUE(seen);
    EXPECT_EQ(Setting("OPTIONS", "wcount"), "1");
    EXPECT_EQ(Setting("OPTIONS", "welcome"), "0");

    Run([&](ProgramRun& run) {
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "welcome is off";
        bool seenFromMenu = false;
        OnNextDialog<CWelcomeDlg>(
            seenFromMenu, [](CWelcomeDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        // Returns only when the dialog has closed, which is why seenFromMenu can be checked on the
        // next line.
        EXPECT_TRUE(run.Frame()->RouteCommand(cmd::kWelcomeMessage));
        EXPECT_TRUE(seenFromMenu);
    });
    EXPECT_EQ(Setting("OPTIONS", "wcount"), "1") << "Escape wrote nothing";
}

TEST_F(ShellDialogCommandsTest, PreferencesOkStoresAndTheWindowsSeeItAtOnce) {
    // With the welcome window on, the start would block in a dialog that nothing here closes.
    WriteSettings("[OPTIONS]\nwelcome=0\n");
    Run([&](ProgramRun& run) {
        bool seen = false;
        // Starts as true so that the check below fails if the action never ran.
        bool pictureWhenOk = true;
        OnNextDialog<CPreferencesDlg>(seen, [&](CPreferencesDlg& dialog) {
            QTest::mouseClick(dialog.findChild<QCheckBox*>("pictures"), Qt::LeftButton);
            QTest::mouseClick(dialog.findChild<QPushButton*>("ok"), Qt::LeftButton);
            // Read straight after the click, before the command returns: OK itself must have
            // changed the flag.
            pictureWhenOk = run.App().PictureFlag();
        });
        EXPECT_TRUE(run.Frame()->RouteCommand(cmd::kPreferences));
        EXPECT_TRUE(seen);
        EXPECT_FALSE(pictureWhenOk);
    });
    EXPECT_EQ(Setting("OPTIONS", "picture"), "0");
    // Only the picture box was clicked, yet OK writes the other settings as well.
    for (const char* key : {"save", "hilite", "search", "fhilite", "fsearch"}) {
        EXPECT_NE(Setting("OPTIONS", key), "<none>") << key;
    }
}

TEST_F(ShellDialogCommandsTest, FontChangeLaysEveryOpenTextWindowOutAgain) {
    WriteSettings("[OPTIONS]\nwelcome=0\n");
    Run([&](ProgramRun& run) {
        // The same panes are measured before and after, so before[i] belongs to panes[i].
        const QList<CTextPane*> panes = run.Frame()->findChildren<CTextPane*>();
        // A fatal failure leaves only this lambda; Run still exits the program.
        ASSERT_FALSE(panes.isEmpty());
        std::vector<int> before;
        for (CTextPane* pane : panes) {
            ASSERT_GT(pane->View().LineCount(), 0);
            before.push_back(pane->View().LineHeight(0));
        }
        bool seen = false;
        OnNextDialog<CFontDlg>(seen, [](CFontDlg& dialog) {
            dialog.Size()->setValue(30);
            QTest::mouseClick(dialog.findChild<QPushButton*>("ok"), Qt::LeftButton);
        });
        EXPECT_TRUE(run.Frame()->RouteCommand(cmd::kFont));
        EXPECT_TRUE(seen);
        for (int i = 0; i < panes.size(); ++i) {
            EXPECT_GT(panes[i]->View().LineHeight(0), before[static_cast<std::size_t>(i)]) << i;
        }
    });
    // The height is stored with a minus sign: size 30 becomes -30.
    EXPECT_EQ(Setting("USER FONT", "height"), "-30");
}

TEST_F(ShellDialogCommandsTest, SettingsThatCannotBeSavedAreReportedOnceWithThePath) {
    WriteSettings("[OPTIONS]\nwelcome=0\n");
    Run([&](ProgramRun& run) {
        // A folder in the settings file's place: every write fails.
        const std::string ini = folder.File("QUILLORY.INI");
        // mkdir fails while the file exists, and the program has already read it at start, so it
        // can go now.
        std::remove(ini.c_str());
        ASSERT_EQ(::mkdir(ini.c_str(), 0700), 0);
        bool seen = false;
        OnNextDialog<CPreferencesDlg>(seen, [](CPreferencesDlg& dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton*>("ok"), Qt::LeftButton);
        });
        run.Frame()->RouteCommand(cmd::kPreferences);
        EXPECT_TRUE(seen);
        // One message for the whole OK, however many keys failed; the assertion also guards the
        // index below.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find(ini), std::string::npos) << boxes.shown[0].text;
        ::rmdir(ini.c_str());
    });
}

} // namespace
} // namespace qvr
