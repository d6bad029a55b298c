// Every dialog and message box of the running program by keyboard alone, opened by the
// program's own commands: Tab from the first control visits each control that takes the focus
// once, in reading order, and comes back; Shift+Tab walks it backwards; each has the name a
// screen reader says; Alt with a label's letter reaches its control; Escape cancels and Enter
// presses the default button. The expected orders are the controls' accessible names.

#include "content/TipsFile.h"
#include "navigation/ui/NavigationWindows.h"
#include "personal/ui/ListDialogForms.h"
#include "platform/VListMessages.h"
#include "platform/qt/QtMessageBoxes.h"
#include "printing/ui/PrintAbortDlg.h"
#include "search/ui/SearchCommandUi.h"
#include "search/ui/SearchStartup.h"
#include "shell/CommandIds.h"
#include "shell/ui/HelpBook.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ShellDialogCommands.h"
#include "tests/gui/KeyboardWalk.h"
#include "tests/gui/NavigationBook.h"
#include "tests/gui/TopicPrinting.h"
#include "textengine/ViewWindow.h"
#include "vlist/VListStyles.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>

namespace qvr::test {
namespace {

// A table row's label as a test name: its letters and digits.
template <class Row> std::string RowName(const ::testing::TestParamInfo<Row>& test) {
    std::string name;
    for (const char c : std::string(test.param.label)) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        }
    }
    return name;
}

// A table row in a failure's message: its label.
template <class Row>
requires requires(const Row& row) {
    row.label;
}
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.label;
}

class RunningProgram;

struct DialogRow {
    const char* label;
    const char* dialogClass;
    std::function<void(RunningProgram&)> open; // the program's own way to the dialog
    QString opensOn;                           // where the focus is when it opens
    QStringList order;                         // the Tab stops, top to bottom and left to right
    int escapeResult = QDialog::Rejected;
    QString enterPresses; // the default button; empty where Enter is not the dialog's to take
};

// The program over the navigation test book with its dialogs, its Search command and a PDF
// printer.
class RunningProgram : public ::testing::Test {
public:
    void SetUp() override {
        std::vector<TipSource> tips(kTipEntryCount, TipSource{10, "A tip about rest."});
        std::ofstream(book.folder.File("TIPS.TXT"))
            << FormatTipsFile("Choose Goto Topic to read more about %s.", tips);
        std::ofstream(book.folder.File("QUILLORY.INI")) << "[OPTIONS]\nwelcome=0\n";
        run = std::make_unique<ProgramRun>(book.Paths(), boxes);
        std::uint64_t now = 0;
        run->SetStartupClock([&now] { return now += ProgramRun::kSplashMinimumMs; });
        run->SetWindowModule(InstallNavigationWindows);
        run->SetHelp(&help);
        ASSERT_TRUE(run->Start());
        dialogs = InstallShellDialogs(*run, help, boxes, book.folder.File("QUILLORY.INI"));
        InstallSearchCommand(*run);
        run->DeferredStartup();
        run->Frame()->resize(1000, 700);
        (void)PrintIntoFolder(*run, book.folder);
        BackToTheFrame();
    }
    void TearDown() override {
        if (run) {
            run->Exit();
        }
        help.Close();
    }

    void BackToTheFrame() {
        run->Frame()->activateWindow();
        (void)QTest::qWaitForWindowActive(run->Frame());
        QApplication::processEvents();
        run->Frame()->UpdateCommandStates();
    }
    void Command(CommandId id) { EXPECT_TRUE(run->Frame()->RouteCommand(id)) << id; }
    // A topic window on Acne, active, with the focus in its text.
    void OpenAcne() {
        ASSERT_NE(OpenTopicWindow(*run, 1, "Acne", kSectionInfo), nullptr);
        BackToTheFrame();
    }
    void AddNote() {
        OpenAcne();
        if (run->Personal().Notes()->Count() > 0) {
            return;
        }
        ASSERT_TRUE(WithModal(
            "qvr::CNoteDlg", [this] { Command(cmd::kNote); },
            [](QDialog& note) {
                QTest::keyClicks(note.findChild<QPlainTextEdit*>(), "Ask about the cream");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
                EXPECT_TRUE(QTest::qWaitFor([&note] { return !note.isVisible(); }));
            }));
        BackToTheFrame();
    }

    NavigationBook book;
    RecordingMessageBoxes boxes;
    CHelpBook help;
    std::unique_ptr<ProgramRun> run;
    std::unique_ptr<CShellDialogCommands> dialogs;
};

class DialogKeysTest : public RunningProgram, public ::testing::WithParamInterface<DialogRow> {};

TEST_P(DialogKeysTest, TabEscapeEnterAndTheLetters) {
    const DialogRow& row = GetParam();
    int finished = -1;
    auto walk = [&](QDialog& dialog) {
        QObject::connect(&dialog, &QDialog::finished, [&finished](int code) { finished = code; });
        CheckTabCycle(dialog, row.order, row.opensOn);
        CheckMnemonics(dialog);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible()) << "Escape closes it";
    };
    ASSERT_TRUE(WithModal(
        row.dialogClass, [&] { row.open(*this); }, walk));
    EXPECT_EQ(finished, row.escapeResult);
    if (row.enterPresses.isEmpty()) {
        return;
    }
    BackToTheFrame();
    QString pressed;
    ASSERT_TRUE(WithModal(
        row.dialogClass, [&] { row.open(*this); },
        [&](QDialog& dialog) {
            const PressedButton button(dialog);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            pressed = button.Name();
            if (dialog.isVisible()) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
        }));
    EXPECT_EQ(pressed.toStdString(), row.enterPresses.toStdString());
}

std::function<void(RunningProgram&)> ByCommand(CommandId id) {
    return [id](RunningProgram& test) { test.Command(id); };
}
std::function<void(RunningProgram&)> InAcne(CommandId id) {
    return [id](RunningProgram& test) {
        test.OpenAcne();
        test.Command(id);
    };
}

// The way to a dialog that opens from a button of another: the owner by its command, the
// button by its letter; the owner is closed once the dialog the button ran is over.
std::function<void(RunningProgram&)> FromButton(const char* ownerClass, CommandId command,
                                                QString buttonText) {
    return [=](RunningProgram& test) {
        (void)WithModal(
            ownerClass, [&test, command] { test.Command(command); },
            [&buttonText](QDialog& owner) {
                bool done = false;
                for (QPushButton* button : owner.findChildren<QPushButton*>()) {
                    if (button->text() == buttonText) {
                        // Connected after the button's own work, which runs the dialog.
                        QObject::connect(button, &QPushButton::clicked, [&done] { done = true; });
                    }
                }
                const QChar letter = Mnemonic(buttonText).value_or(QChar()).toUpper();
                QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(letter.unicode()),
                                Qt::AltModifier);
                EXPECT_TRUE(QTest::qWaitFor([&done] { return done; })) << buttonText.toStdString();
                owner.reject();
            });
    };
}

const DialogRow kDialogs[] = {
    {"Welcome",
     "qvr::CWelcomeDlg",
     ByCommand(cmd::kWelcomeMessage),
     "Close",
     {"Close", "Goto Topic", "Next", "Show this Welcome message when starting the program."},
     QDialog::Rejected,
     "Close"},
    {"Preferences",
     "qvr::CPreferencesDlg",
     ByCommand(cmd::kPreferences),
     "OK", // the default button, as the first control is a button too
     {"Highlight Color", "Search Color", "Save Desktop upon program exit",
      "Display picture backgrounds", "Remember recent topics", "Use the desktop's colours", "OK",
      "Cancel"},
     QDialog::Rejected,
     "OK"},
    {"Font",
     "qvr::CFontDlg",
     ByCommand(cmd::kFont),
     "Font:",
     {"Font:", "Font Style:", "Size:", "Strikeout", "Underline", "Color:", "OK", "Cancel", "Help"},
     QDialog::Rejected,
     "OK"},
    {"About",
     "qvr::CAboutDlg",
     ByCommand(cmd::kAbout),
     "OK",
     {"OK", "Credits"},
     QDialog::Rejected,
     "OK"},
    {"Credits",
     "qvr::CCreditsDlg",
     FromButton("qvr::CAboutDlg", cmd::kAbout, "&Credits"),
     "OK",
     {"OK"},
     QDialog::Rejected,
     "OK"},
    {"Search",
     "qvr::CSearchDlg",
     ByCommand(cmd::kSearch),
     "Word or Phrase:",
     {"Word or Phrase:", "Publication Credits", "Topics", "Medical and Technical Advisors",
      "Hello, Dr.?", "Foreword", "Extra! Extra!", "Whole word search", "Search", "Cancel", "Help"},
     QDialog::Rejected,
     "Search"},
    {"Print Setup",
     "qvr::qt::CPrintSetupDlg",
     ByCommand(cmd::kPrintSetup),
     "Printer:",
     {"Printer:", "PDF folder:", "Browse...", "Paper size:", "Portrait", "OK", "Cancel"},
     QDialog::Rejected,
     "OK"},
    {"Print Preview",
     "qvr::qt::CPrintPreviewDlg",
     InAcne(cmd::kPrintPreview),
     "Pages",
     {"Zoom in", "Zoom out", "Whole page", "Print", "Close", "Pages"},
     QDialog::Rejected,
     "Close"},
    {"Note",
     "qvr::CNoteDlg",
     InAcne(cmd::kNote),
     "Note text",
     {"Note text", "Cancel", "Delete"},
     kNoteCancel,
     {}},
    {"List of Bookmarks",
     "qvr::CBookmarkDlg",
     [](RunningProgram& test) {
         test.OpenAcne();
         if (test.run->Personal().Bookmarks()->Count() == 0) {
             test.Command(cmd::kBookmark);
             test.BackToTheFrame();
         }
         test.Command(cmd::kListOfBookmarks);
     },
     "Topics with bookmarks:",
     {"Topics with bookmarks:", "Goto", "Close", "Delete"},
     QDialog::Rejected,
     "Goto"},
    {"List of Notes",
     "qvr::CNoteListDlg",
     [](RunningProgram& test) {
         test.AddNote();
         test.Command(cmd::kListOfNotes);
     },
     "Topics with notes:",
     {"Topics with notes:", "Goto", "Close"},
     QDialog::Rejected,
     "Goto"},
    {"Topic History",
     "qvr::CHistoryDlg",
     InAcne(cmd::kTopicHistory),
     "Topics Viewed:",
     {"Topics Viewed:", "Goto", "Close"},
     QDialog::Rejected,
     "Goto"},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogKeysTest, ::testing::ValuesIn(kDialogs),
                         RowName<DialogRow>);

// The program's message boxes, one row per set of buttons: the focus opens on the first, Tab
// walks them, Escape gives the answer that changes nothing and Enter the first.
struct BoxRow {
    const char* label;
    MessageButtons buttons;
    QStringList order;
    MessageResult escape;
    MessageResult enter;
};

class MessageBoxKeysTest : public ::testing::TestWithParam<BoxRow> {};

TEST_P(MessageBoxKeysTest, TabEscapeAndEnter) {
    const BoxRow& row = GetParam();
    qt::QtMessageBoxes boxes;
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Enter");
        MessageResult answer = MessageResult::Ok;
        ASSERT_TRUE(WithModal(
            "QMessageBox",
            [&] {
                answer = boxes.Show("The note could not be saved.", "Quillory",
                                    MessageIcon::Warning, row.buttons, false);
            },
            [&](QDialog& box) {
                if (escape) {
                    CheckTabCycle(box, row.order, row.order.front());
                    CheckMnemonics(box);
                }
                QTest::keyClick(QApplication::focusWidget(),
                                escape ? Qt::Key_Escape : Qt::Key_Return);
            }));
        EXPECT_EQ(answer, escape ? row.escape : row.enter);
    }
}

const BoxRow kBoxes[] = {
    {"Ok", MessageButtons::Ok, {"OK"}, MessageResult::Ok, MessageResult::Ok},
    {"OkCancel",
     MessageButtons::OkCancel,
     {"OK", "Cancel"},
     MessageResult::Cancel,
     MessageResult::Ok},
    {"YesNo", MessageButtons::YesNo, {"Yes", "No"}, MessageResult::No, MessageResult::Yes},
    {"YesNoCancel",
     MessageButtons::YesNoCancel,
     {"Yes", "No", "Cancel"},
     MessageResult::Cancel,
     MessageResult::Yes},
    {"RetryCancel",
     MessageButtons::RetryCancel,
     {"Retry", "Cancel"},
     MessageResult::Cancel,
     MessageResult::Retry},
};

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxKeysTest, ::testing::ValuesIn(kBoxes), RowName<BoxRow>);

// The print job's Cancel window is shown, not run: its one button has the focus and Escape
// cancels the job.
TEST_F(RunningProgram, PrintCancelWindowHasItsButtonAndEscapeStopsTheJob) {
    qt::PrintAbortFlag flag;
    qt::CPrintAbortDlg dialog(run->Frame(), flag);
    dialog.Open();
    ASSERT_TRUE(BecomesActive(dialog));
    CheckTabCycle(dialog, {"Cancel"}, "Cancel");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(flag.aborted);
    EXPECT_FALSE(dialog.isVisible());
}

// The Print dialog's own Notes page, shown with the dialog's Options: its letter is its own
// beside the printer's "Name:" and reaches the box.
TEST_F(RunningProgram, PrintDialogNotesPage) {
    OpenAcne();
    ASSERT_TRUE(WithModal(
        "QPrintDialog", [this] { Command(cmd::kPrintDialog); },
        [](QDialog& dialog) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
            QTabWidget* pages = nullptr;
            for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>()) {
                for (int i = 0; i < tabs->count(); ++i) {
                    if (tabs->tabText(i) == QStringLiteral("Notes")) {
                        pages = tabs;
                        tabs->setCurrentIndex(i);
                    }
                }
            }
            ASSERT_NE(pages, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([pages] { return pages->isVisible(); }));
            CheckMnemonics(dialog);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }));
}

// The control library's styles dialog, as a dialog editor opens it through the library's
// export.
TEST_F(RunningProgram, ControlStylesDialog) {
    void* library = dlopen(book.folder.File("libqxdrvlst.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the program loaded the control library";
    auto styles =
        reinterpret_cast<int (*)(void*, void*, void*, void*)>(dlsym(library, "VLISTSTYLE"));
    ASSERT_NE(styles, nullptr);
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Enter");
        unsigned char block[14] = {};
        const std::uint32_t initial = VLBS_OWNERDRAWFIXED | VLBS_HASSTRINGS | WS_VISIBLE;
        std::memcpy(block + 10, &initial, 4);
        int result = 0;
        ASSERT_TRUE(WithModal(
            "QDialog", [&] { result = styles(run->Frame(), block, nullptr, nullptr); },
            [&](QDialog& dialog) {
                if (escape) {
                    QWidget* first = TabStops(dialog).value(0);
                    CheckTabCycle(dialog,
                                  {"Notify", "Use Tab Stops", "No Redraw", "Disable No-Scroll",
                                   "No Integral Height", "Want Keyboard Input", "Owner-Draw Fixed",
                                   "Has Strings", "Border", "Vert. Scroll Bar", "Horz. Scroll Bar",
                                   "Visible", "Disabled", "Group", "Tab Stop", "OK", "Cancel"},
                                  ReaderName(QApplication::focusWidget()));
                    (void)first;
                    CheckMnemonics(dialog);
                }
                QTest::keyClick(QApplication::focusWidget(),
                                escape ? Qt::Key_Escape : Qt::Key_Return);
            }));
        EXPECT_EQ(result, escape ? kDialogCancel : kDialogOk);
        BackToTheFrame();
    }
}

// The help window is a window, not a dialog: Tab walks its buttons, its tabs, the list and the
// page and comes back. Inside the page Tab steps through its links before it leaves.
TEST_F(RunningProgram, HelpWindow) {
    Command(cmd::kHelpContents);
    CHelpWindow* window = help.Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(BecomesActive(*window));
    const QStringList order = {"Contents", "Contents", "Help topics", "Help page"};
    EXPECT_EQ(ReaderName(QApplication::focusWidget()).toStdString(), "Help topics");
    const QList<QWidget*> stops = TabStops(*window);
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
        QList<QWidget*> visited = WalkRound(backwards, 2000);
        visited.erase(std::unique(visited.begin(), visited.end()), visited.end());
        EXPECT_EQ(Names(visited).join(" | ").toStdString(),
                  Round(order, "Help topics", backwards).join(" | ").toStdString());
        for (QWidget* stop : stops) {
            EXPECT_TRUE(visited.contains(stop)) << "skipped: " << Describe(stop).toStdString();
        }
    }
    CheckMnemonics(*window);
}

// The desktop's own dialogs the program opens: the Print dialog with the program's Notes page,
// the colour chooser of Preferences, the file dialog of Save as PDF. Tab goes round them and
// comes back, every stop has a name, each letter is its own, and Escape cancels.
struct DesktopDialogRow {
    const char* label;
    const char* dialogClass;
    std::function<void(RunningProgram&)> open;
};

class DesktopDialogKeysTest : public RunningProgram,
                              public ::testing::WithParamInterface<DesktopDialogRow> {};

TEST_P(DesktopDialogKeysTest, TabGoesRoundEveryStopIsNamedAndEscapeCancels) {
    const DesktopDialogRow& row = GetParam();
    int finished = -1;
    ASSERT_TRUE(WithModal(
        row.dialogClass, [&] { row.open(*this); },
        [&](QDialog& dialog) {
            QObject::connect(&dialog, &QDialog::finished,
                             [&finished](int code) { finished = code; });
            QWidget* start = QApplication::focusWidget();
            ASSERT_NE(start, nullptr);
            const QList<QWidget*> stops = TabStops(dialog);
            for (const bool backwards : {false, true}) {
                SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
                const QList<QWidget*> visited = WalkRound(backwards, 4 * stops.size() + 4);
                EXPECT_EQ(visited.back(), start)
                    << "came back: " << Names(visited).join(" | ").toStdString();
                for (QWidget* stop : visited) {
                    EXPECT_FALSE(ReaderName(stop).isEmpty())
                        << "unnamed: " << Describe(stop).toStdString();
                }
            }
            CheckMnemonics(dialog);
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus, Qt::Key_Escape);
            EXPECT_FALSE(dialog.isVisible())
                << "Escape closes it, from " << Describe(focus).toStdString();
        }));
    EXPECT_EQ(finished, QDialog::Rejected);
}

const DesktopDialogRow kDesktopDialogs[] = {
    {"Print", "QPrintDialog", InAcne(cmd::kPrintDialog)},
    {"SaveAsPdf", "QFileDialog", InAcne(cmd::kSaveAsPdf)},
    {"ColourChooser", "QColorDialog",
     FromButton("qvr::CPreferencesDlg", cmd::kPreferences, "&Highlight Color")},
    {"PdfFolder", "QFileDialog",
     FromButton("qvr::qt::CPrintSetupDlg", cmd::kPrintSetup, "&Browse...")},
};

INSTANTIATE_TEST_SUITE_P(Desktop, DesktopDialogKeysTest, ::testing::ValuesIn(kDesktopDialogs),
                         RowName<DesktopDialogRow>);

} // namespace
} // namespace qvr::test
