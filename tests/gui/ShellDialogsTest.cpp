// The welcome window, Preferences and the font chooser as widgets, driven by real clicks and
// keys: what each writes to the settings file, what Cancel and Escape leave alone, and F1.

#include "shell/ui/ShellDialogs.h"
#include "shell/QvrApp.h"
#include "shell/ui/AboutDialog.h"
#include "shell/ui/FontDlg.h"
#include "shell/ui/HelpBook.h"
#include "shell/ui/PreferencesDlg.h"
#include "shell/ui/WelcomeDlg.h"
#include "tests/support/FakeSystemColours.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "textengine/DisplayFont.h"
#include "textengine/ui/NoteDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

namespace qvr {
namespace {

// Tests the dialogs as widgets over an application object whose settings file lives in memory,
// with no program run around them. Start puts the options text in that file, builds the
// application on it and reads the options, so it comes before any dialog that needs the
// application; afterwards Stored or the raw file text shows what was written. Most dialogs are
// shown without blocking and clicked directly. The font chooser and Qt's colour dialog block their
// caller, so a zero-delay timer queued beforehand drives them from inside their event loop.
constexpr const char* kIni = "/cfg/QUILLORY.INI";

// Builds tips as three digits of topic key followed by the text. Entry 0 is "010Tip 51.", entry 1
// is "013Tip 52." and entry 35 is "115Tip 86.", so both the tip number and the key tell which
// entry a dialog shows.
TipsTable MakeTips() {
    TipsTable table;
    table.sentence = "Choose Goto Topic to read more about %s.";
    for (std::size_t i = 0; i < table.tips.size(); ++i) {
        // Room for three digits and the terminating null; the keys must stay below 1000.
        char digits[4];
        std::snprintf(digits, sizeof digits, "%03u", 10 + 3 * static_cast<unsigned>(i));
        table.tips[i] = std::string(digits) + "Tip " + std::to_string(51 + i) + ".";
    }
    return table;
}

class ShellDialogsTest : public ::testing::Test {
protected:
    test::MemoryFileSystem files;
    test::FakeSystemColours colours;
    test::FakeSystemInfo system;
    // Built on files, so it has to be declared after it.
    ProfileFile settings{files, kIni};
    TipsTable tips = MakeTips();
    // Null until Start. Being last, it is destroyed before the settings, colours and system it was
    // built on.
    std::unique_ptr<CQvrApp> app;

    void Start(std::string_view options) {
        // An empty argument leaves just the section line, which the tests that expect no write
        // compare with the whole file.
        files.Put(kIni, "[OPTIONS]\n" + std::string(options));
        app = std::make_unique<CQvrApp>(settings, colours, system);
        app->ReadOptions();
    }
    // A key that was never written reads as an empty text.
    std::string Stored(std::string_view key) { return settings.ReadText("OPTIONS", key); }
    // Stands in for the book's title lookup: key 10 gives "topic 10", which the tip shows in
    // capitals and Goto Topic passes on unchanged.
    static std::string Title(std::uint32_t key) { return "topic " + std::to_string(key); }

    template <class T> static T* Child(QWidget& parent, const char* name) {
        // ASSERT_NE cannot be used in a function that returns a value, so a missing child is
        // reported by name and null is returned.
        T* child = parent.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static void Click(QWidget& parent, const char* name) {
        QTest::mouseClick(Child<QAbstractButton>(parent, name), Qt::LeftButton);
    }
};

TEST_F(ShellDialogsTest, WelcomeWalksTheTipsAndCloseWritesTheCounter) {
    Start("wcount=0\n");
    CWelcomeLogic logic(*app, &tips, Title);
    CWelcomeDlg dialog(logic, QPixmap(), nullptr, nullptr, nullptr);
    dialog.show();
    // Counter 0 picks entry 0, "010Tip 51.": the digits are cut off as the topic key and the rest
    // is shown.
    EXPECT_TRUE(dialog.TipLabel()->text().startsWith("Tip 51.  "))
        << dialog.TipLabel()->text().toStdString();
    EXPECT_TRUE(dialog.TipLabel()->text().endsWith("about TOPIC 10."));
    Click(dialog, "close");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Closing moves the counter from 0 to 1, so the next start shows the next tip.
    EXPECT_EQ(Stored("wcount"), "1");
    // The box was not touched, but its state is written all the same.
    EXPECT_EQ(Stored("welcome"), "1");
}

TEST_F(ShellDialogsTest, TheFixedDialogsHaveOneSizeAndOnlyACloseBox) {
    Start("wcount=0\n");
    CWelcomeLogic logic(*app, &tips, Title);
    CWelcomeDlg welcome(logic, QPixmap(), nullptr, nullptr, nullptr);
    CPreferencesDlg preferences(*app, QFont(), nullptr, nullptr, nullptr, nullptr);
    CAboutDlg about(nullptr);
    // The casts give the list a single element type, which the loop needs for three different
    // classes.
    for (QDialog* dialog : {static_cast<QDialog*>(&welcome), static_cast<QDialog*>(&preferences),
                            static_cast<QDialog*>(&about)}) {
        SCOPED_TRACE(dialog->metaObject()->className());
        dialog->show();
        // Lets the pending show and layout events run, so that the sizes read below are the final
        // ones.
        QApplication::processEvents();
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        EXPECT_EQ(dialog->size(), dialog->minimumSize());
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        // Everything the dialog holds fits in it.
        for (QWidget* child : dialog->findChildren<QWidget*>()) {
            // Only direct children count: a deeper widget's geometry is relative to its own parent
            // and cannot be compared with the dialog's rectangle.
            if (child->isVisible() && child->parentWidget() == dialog) {
                EXPECT_TRUE(dialog->rect().contains(child->geometry()))
                    << child->metaObject()->className() << " " << child->objectName().toStdString();
            }
        }
        dialog->hide();
    }
    // The welcome window's panels lie below its picture, which keeps its shape.
    welcome.show();
    QApplication::processEvents();
    const QRect picture = welcome.PictureRect();
    // Tests the ratio 530:260 in whole numbers, free of rounding. A picture of 265 by 130 passes,
    // as both sides give 68900.
    EXPECT_EQ(picture.width() * 260, picture.height() * 530);
    for (const char* panel : {"tip", "caution", "showAtStart"}) {
        QWidget* widget = welcome.findChild<QWidget*>(QString::fromLatin1(panel));
        ASSERT_NE(widget, nullptr) << panel;
        // QRect's bottom() is the last row inside the rectangle, so a panel may start on that row
        // at the earliest.
        EXPECT_GE(widget->geometry().top(), picture.bottom()) << panel;
    }
    // The About box's text is written as paragraphs that its label wraps: a line ends only
    // where a sentence does.
    const QLabel* notices = about.findChild<QLabel*>(QStringLiteral("notices"));
    ASSERT_NE(notices, nullptr);
    EXPECT_TRUE(notices->wordWrap());
    const QString text = notices->text();
    // Visits every newline in turn. Two in a row would fail as well, because the character before
    // the second is the first.
    for (qsizetype at = text.indexOf('\n'); at >= 0; at = text.indexOf('\n', at + 1)) {
        EXPECT_EQ(text[at - 1], QChar('.')) << text.left(at).toStdString();
    }
}

TEST_F(ShellDialogsTest, WelcomeNextAfterTheLastTipAndEscapeWritesNothing) {
    // 35 is the last entry, Tip 86 (51 + 35), so Next has to wrap round to entry 0.
    Start("wcount=35\n");
    CWelcomeLogic logic(*app, &tips, Title);
    CWelcomeDlg dialog(logic, QPixmap(), nullptr, nullptr, nullptr);
    dialog.show();
    EXPECT_TRUE(dialog.TipLabel()->text().startsWith("Tip 86."));
    Click(dialog, "next");
    EXPECT_TRUE(dialog.TipLabel()->text().startsWith("Tip 51."));
    // Both the tip and the box have now changed, which gives Escape something to discard.
    QTest::mouseClick(Child<QCheckBox>(dialog, "showAtStart"), Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Stored("wcount"), "35");
    // The key was absent at the start and must still be absent, not written with a default.
    EXPECT_EQ(Stored("welcome"), "");
}

TEST_F(ShellDialogsTest, WelcomeClearedBoxAndGotoTopic) {
    Start("wcount=1\n");
    CWelcomeLogic logic(*app, &tips, Title);
    std::vector<TipTopic> opened;
    CWelcomeDlg dialog(
        logic, QPixmap(), [&](const TipTopic& t) { opened.push_back(t); }, nullptr, nullptr);
    dialog.show();
    QTest::mouseClick(Child<QCheckBox>(dialog, "showAtStart"), Qt::LeftButton);
    Click(dialog, "gotoTopic");
    ASSERT_EQ(opened.size(), 1u);
    // Counter 1 picks entry 1, whose key is 10 + 3 = 13.
    EXPECT_EQ(opened[0].key, 13u);
    EXPECT_EQ(opened[0].title, "topic 13");
    // Goto Topic stores the same things as Close: the counter moves from 1 to 2 and the cleared
    // box is saved.
    EXPECT_EQ(Stored("wcount"), "2");
    EXPECT_EQ(Stored("welcome"), "0");
    EXPECT_FALSE(app->WelcomeFlag());
}

TEST_F(ShellDialogsTest, WelcomeWithoutTipsAndAFailedWriteSaysSoOnce) {
    Start("wcount=4\n");
    // A null table stands for a missing tips file: the tip buttons go grey while the caution still
    // appears.
    CWelcomeLogic logic(*app, nullptr, Title);
    int failures = 0;
    CWelcomeDlg dialog(
        logic, QPixmap(), nullptr, [&] { ++failures; }, nullptr);
    dialog.show();
    EXPECT_FALSE(Child<QPushButton>(dialog, "next")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog, "gotoTopic")->isEnabled());
    EXPECT_TRUE(Child<QLabel>(dialog, "caution")->text().contains("emergency number"));
    // Set only now, so that opening the dialog is unaffected and just the write on closing fails.
    files.failReplace = true;
    Click(dialog, "close");
    EXPECT_EQ(failures, 1);
    // After the failed write the application still holds the old counter.
    EXPECT_EQ(app->TipCounter(), 4);
}

TEST_F(ShellDialogsTest, PreferencesOkUntouchedWritesSixKeysAndCancelNothing) {
    Start("picture=1\n");
    int applied = 0;
    {
        CPreferencesDlg dialog(
            *app, QFont(), nullptr, [&] { ++applied; }, nullptr, nullptr);
        dialog.show();
        // Changes a box first, so that Cancel has something to throw away.
        QTest::mouseClick(Child<QCheckBox>(dialog, "saveDesktop"), Qt::LeftButton);
        Click(dialog, "cancel");
    }
    // Compares the whole file, so an added or reordered key would show up too.
    EXPECT_EQ(files.Text(kIni), "[OPTIONS]\npicture=1\n");
    EXPECT_EQ(applied, 0);

    CPreferencesDlg dialog(
        *app, QFont(), nullptr, [&] { ++applied; }, nullptr, nullptr);
    dialog.show();
    Click(dialog, "ok");
    // One call for the whole OK, not one for each of the six keys.
    EXPECT_EQ(applied, 1);
    for (const char* key : {"save", "picture", "hilite", "search", "fhilite", "fsearch"}) {
        EXPECT_NE(Stored(key), "") << key;
    }
}

TEST_F(ShellDialogsTest, PreferencesColourChoiceAndPictureOff) {
    Start("");
    // Handed out from the front: yellow for the highlight click, black for the search click. Each
    // click uses one up, and front() needs one to be left, so add an answer for every click added.
    std::vector<Colour> answers = {RGB(255, 255, 0), RGB(0, 0, 0)};
    ColourChooser chooser = [&](Colour, QWidget*) -> std::optional<Colour> {
        const Colour c = answers.front();
        answers.erase(answers.begin());
        return c;
    };
    // Starts as true; only a callback that finds the flag already cleared makes the check pass.
    bool pictureAtApply = true;
    CPreferencesDlg dialog(
        *app, QFont(), chooser, [&] { pictureAtApply = app->PictureFlag(); }, nullptr, nullptr);
    dialog.show();
    Click(dialog, "highlightColour");
    // The text colour follows the marking so that it stays readable: black on yellow here, white
    // on black for the search colour below.
    EXPECT_EQ(dialog.Logic().MarkingText(MarkingColour::Highlight), RGB(0, 0, 0));
    Click(dialog, "searchColour");
    EXPECT_EQ(dialog.Logic().MarkingText(MarkingColour::Search), RGB(255, 255, 255));
    QTest::mouseClick(Child<QCheckBox>(dialog, "pictures"), Qt::LeftButton);
    Click(dialog, "ok");
    EXPECT_FALSE(pictureAtApply) << "the windows repaint with the picture already gone";
    // Colours are stored as red + 256 * green + 65536 * blue in decimal. Yellow gives 255 + 65280
    // = 65535, and white gives 16777215.
    EXPECT_EQ(Stored("hilite"), "65535");
    EXPECT_EQ(Stored("fhilite"), "0");
    EXPECT_EQ(Stored("search"), "0");
    EXPECT_EQ(Stored("fsearch"), "16777215");
}

TEST_F(ShellDialogsTest, PreferencesKeepsRecentTopicsAndTheDesktopsColoursByKeyboard) {
    Start("");
    CPreferencesDlg dialog(*app, QFont(), nullptr, nullptr, nullptr, nullptr);
    dialog.show();
    dialog.activateWindow();
    // Mnemonics reach only the active window, so the keys must wait until the dialog has become
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* recent = Child<QCheckBox>(dialog, "rememberRecent");
    auto* desktopColours = Child<QCheckBox>(dialog, "desktopColours");
    EXPECT_FALSE(recent->isChecked());
    EXPECT_FALSE(desktopColours->isChecked());
    // A mnemonic clicks its box after the button's short press animation.
    QTest::keyClick(&dialog, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return recent->isChecked(); }));
    QTest::keyClick(&dialog, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktopColours->isChecked(); }));
    Click(dialog, "ok");
    EXPECT_TRUE(app->RecentFlag());
    EXPECT_TRUE(app->SysColoursFlag());
    EXPECT_EQ(Stored("recent"), "1");
    EXPECT_EQ(Stored("syscolors"), "1");
}

TEST_F(ShellDialogsTest, PreferencesThroughQtsColourDialog) {
    Start("");
    CPreferencesDlg dialog(*app, QFont(), ChooseColourWithQt, nullptr, nullptr, nullptr);
    dialog.show();
    bool seen = false;
    // Queued before the click, because the click does not return until the colour dialog has
    // closed.
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        // If the colour dialog is not reported as the active modal widget, it is looked for among
        // the top-level windows, and the first match is kept.
        if (!chooser) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                chooser = chooser ? chooser : qobject_cast<QColorDialog*>(w);
            }
        }
        // A fatal failure leaves only this lambda; seen then stays false and the check after the
        // click reports it too.
        ASSERT_NE(chooser, nullptr);
        seen = true;
        chooser->setCurrentColor(QColor(0, 0, 0));
        chooser->accept();
    });
    Click(dialog, "highlightColour");
    EXPECT_TRUE(seen);
    EXPECT_EQ(dialog.Logic().Marking(MarkingColour::Highlight), RGB(0, 0, 0));
    EXPECT_EQ(dialog.Logic().MarkingText(MarkingColour::Highlight), RGB(255, 255, 255));
}

TEST_F(ShellDialogsTest, FontChooserOpensOnTheCurrentFontAndOkStoresIt) {
    // 255 is pure red in the stored form, which the chooser has to show as "Red".
    Start("fontcolor=255\n");
    CDisplayFont font(settings);
    test::RecordingMessageBoxes boxes;
    int changed = 0;
    DialogServices services;
    services.app = app.get();
    services.boxes = &boxes;
    services.settingsChanged = [&] { ++changed; };
    // RunFontCommand blocks until the chooser closes, so everything done to the dialog is queued
    // here first.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CFontDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // No USER FONT section exists yet, so 11 is the default size.
        EXPECT_EQ(dialog->Size()->value(), 11);
        EXPECT_EQ(dialog->Colours()->currentText(), QStringLiteral("Red"));
        EXPECT_EQ(dialog->Styles()->currentText(), QStringLiteral("Regular"));
        dialog->Size()->setFocus();
        // Without the selection the typed 14 would be added to the 11 already there instead of
        // replacing it.
        dialog->Size()->selectAll();
        QTest::keyClicks(dialog->Size(), "14");
        dialog->Styles()->setCurrentIndex(2); // Bold
        dialog->Colours()->setCurrentIndex(14);
        // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so the test
        // sends it by hand.
        emit dialog->Colours()->activated(14); // Aqua, the highlight colour
        QTest::mouseClick(dialog->findChild<QPushButton*>("ok"), Qt::LeftButton);
    });
    RunFontCommand(services, &font);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(settings.ReadText("USER FONT", "height"), "-14");
    EXPECT_EQ(settings.ReadText("USER FONT", "weight"), "700");
    // Aqua is green and blue at full: 65280 + 16711680 = 16776960.
    EXPECT_EQ(Stored("fontcolor"), "16776960");
    EXPECT_EQ(app->HighlightTextColour(), RGB(0, 0, 0))
        << "the opposite of the font colour, red, is too faint on aqua (3.2:1)";
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ShellDialogsTest, FontCancelChangesNothingAndOffersOnlyFacesThatFit) {
    Start("");
    CDisplayFont font(settings);
    DialogServices services;
    services.app = app.get();
    int changed = 0;
    services.settingsChanged = [&] { ++changed; };
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CFontDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < dialog->Faces()->count(); ++i) {
            // Measured in Latin-1 bytes: a name of 31 passes and one of 32 fails.
            EXPECT_LE(dialog->Faces()->item(i)->text().toLatin1().size(), 31);
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    RunFontCommand(services, &font);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(files.Text(kIni), "[OPTIONS]\n");
}

TEST_F(ShellDialogsTest, FontChooserWarnsOfAFaintColourButKeepsIt) {
    Start("fontcolor=0\n");
    CDisplayFont font(settings);
    DialogServices services;
    services.app = app.get();
    services.settingsChanged = [] {};
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CFontDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->ContrastWarning()->isVisible()) << "black reads well";
        dialog->Colours()->setFocus();
        const int yellow = dialog->Colours()->findText(QStringLiteral("Yellow"));
        // findText gives -1 for a missing entry; the loop below needs a real target.
        ASSERT_GE(yellow, 0);
        // Steps down with the keyboard as a reader would, so the warning has to follow the choice
        // before OK. Yellow must lie below the entry for black, since the loop only moves down.
        while (dialog->Colours()->currentIndex() < yellow) {
            QTest::keyClick(dialog->Colours(), Qt::Key_Down);
        }
        EXPECT_TRUE(dialog->ContrastWarning()->isVisible());
        EXPECT_TRUE(dialog->ContrastWarning()->text().contains(QStringLiteral("4.5:1")));
        QTest::mouseClick(dialog->findChild<QPushButton*>("ok"), Qt::LeftButton);
    });
    RunFontCommand(services, &font);
    // Yellow is stored as 65535 although the warning was showing: it informs but does not block
    // OK.
    EXPECT_EQ(Stored("fontcolor"), "65535") << "the reader's colour is theirs";
}

TEST_F(ShellDialogsTest, F1InEachDialogOpensItsPage) {
    Start("");
    CHelpBook help;
    help.InstallF1Key();
    CWelcomeLogic logic(*app, &tips, Title);
    CWelcomeDlg welcome(logic, QPixmap(), nullptr, nullptr, nullptr);
    CPreferencesDlg preferences(*app, QFont(), nullptr, nullptr, nullptr, nullptr);
    // The only dialog here that is handed the help book, because its own Help button is clicked at
    // the end.
    CFontDlg fontDialog(FontChoice{}, nullptr, &help, nullptr);
    test::RecordingMessageBoxes noteBoxes;
    CNoteDlg note(noteBoxes, "A note", nullptr);
    struct Case {
        QDialog* dialog;
        const char* page;
    };
    const Case cases[] = {{&welcome, "welcome.html"},
                          {&preferences, "preferences.html"},
                          {&fontDialog, "font.html"},
                          {&note, "notes.html#editor"}};
    for (const Case& c : cases) {
        // F1 has to open the help even while a modal dialog holds the input.
        c.dialog->setWindowModality(Qt::ApplicationModal);
        c.dialog->show();
        QApplication::setActiveWindow(c.dialog);
        c.dialog->setFocus();
        // The platform may not have given any widget the focus; the key then goes to the dialog
        // itself.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : c.dialog;
        QTest::keyClick(target, Qt::Key_F1);
        // Guards the use of the window below. It stays from one case to the next, so after the
        // first it is the page that proves F1 worked.
        ASSERT_NE(help.Window(), nullptr) << c.page;
        EXPECT_EQ(help.Window()->CurrentPage().toStdString(), c.page);
        c.dialog->hide();
    }
    // The last F1 left the note editor's page open, so seeing font.html again shows that the
    // button changed it.
    QTest::mouseClick(fontDialog.findChild<QPushButton*>("help"), Qt::LeftButton);
    EXPECT_EQ(help.Window()->CurrentPage().toStdString(), "font.html");
    help.Close();
}

TEST(AboutDialog, NamesTheVersionAndWhereTheSettingsAndNotesLive) {
    const QString settings = QStringLiteral("/home/u/.config/quillory/QUILLORY.INI");
    const QString notes = QStringLiteral("/home/u/.local/share/quillory/USER.DAT");
    CAboutDlg about(nullptr, settings, notes);
    // The positions checked at the end are settled only once the box has been shown.
    about.show();
    ASSERT_NE(about.FilesLabel(), nullptr);
    QString shown = about.FilesLabel()->text();
    // U+200B is the zero-width space, an invisible place where a long path may wrap; it is taken
    // out so that the plain paths can be compared.
    shown.remove(QChar(0x200B));
    EXPECT_EQ(shown, QStringLiteral("Settings: ") + settings + QStringLiteral("\nNotes: ") + notes);
    // The buttons stay inside the box, below the paths.
    EXPECT_GT(about.OkButton()->geometry().top(), about.FilesLabel()->geometry().bottom());
    // A box too short for two long paths would push the button past its lower edge.
    EXPECT_LE(about.OkButton()->geometry().bottom(), about.height());
}

} // namespace
} // namespace qvr
