/*
 * Runs ProgramRun inside the test process, through Start and then Exit, against a temporary folder
 * that holds a tiny generated book, the control library and the settings file. Message boxes go to
 * a recorder, so a test can compare their text and owner without anyone answering them. What Start
 * did is read from its return value, the frame and the run's parts. What Exit did is read from
 * QUILLORY.INI on disk, so the settings checks come after Exit.
 */
#include "shell/ui/ProgramRun.h"

#include "platform/posix/PosixFileSystem.h"
#include "tests/gui/ProgramFolder.h"
#include "tests/support/BookFileBuilder.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TempFolder.h"

#include "platform/qt/QtConversions.h"
#include "textengine/TextColour.h"

#include <QApplication>
#include <QPalette>
#include <filesystem>
#include <gtest/gtest.h>

namespace qvr {
namespace {

// GoogleTest builds a new fixture for each test, so folder and boxes start empty; a test that
// makes several runs must clear them between turns itself.
class ProgramRunTest : public ::testing::Test {
protected:
    ProgramPaths Paths() const {
        return {folder.Path(), folder.File("QUILLORY.INI"), folder.Path()};
    }

    void WriteTinyBook() const {
        WriteTinyBookTo(folder);
        test::InstallControlLibrary(folder);
    }
    // The book's twelve records alone, in to.
    static void WriteTinyBookTo(const test::TempFolder& to) {
        // Titles are written with three trailing blanks, as in "Title 10   ", while the tests
        // expect "Title 10" back.
        test::ContentSetFiles book;
        for (int record = 1; record <= 12; ++record) {
            book.titles.AddText("Title " + std::to_string(record) + "   ");
            book.shortTexts.AddText("short");
            book.topicTexts.AddText("text");
        }
        book.WriteTo(to);
    }

    std::string Setting(std::string_view section, std::string_view key) {
        PosixFileSystem files;
        return ProfileFile(files, folder.File("QUILLORY.INI")).ReadText(section, key, "<none>");
    }

    // A run is a local of the test body, so it is destroyed before this folder and the recorder it
    // uses.
    test::TempFolder folder;
    test::RecordingMessageBoxes boxes;
};

TEST_F(ProgramRunTest, MissingBookSaysSoAndStillResetsTheDesktop) {
    ProgramRun run(Paths(), boxes);
    EXPECT_FALSE(run.Start());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Couldn't load the data files.");
    EXPECT_EQ(boxes.shown[0].caption, "Quillory");
    EXPECT_FALSE(boxes.shown[0].withOwner);
    EXPECT_EQ(run.Frame(), nullptr);
    // Exit is called even after a failed Start, and it must cope with having no frame.
    run.Exit();
    EXPECT_EQ(Setting("DESKTOP", "count"), "0");
    EXPECT_EQ(Setting("MAINWIN", "top"), "<none>"); // no main window, no placement
}

TEST_F(ProgramRunTest, SelectedRowsReadAtFourAndAHalfToOne) {
    QPalette faint = QApplication::palette();
    faint.setColor(QPalette::Highlight, QColor(48, 140, 198)); // 3.7:1 with white
    faint.setColor(QPalette::HighlightedText, Qt::white);
    // The palette belongs to the whole application, so it is set before Start and read back after
    // it. At 3.7:1 the check would fail if Start left these colours alone.
    QApplication::setPalette(faint);
    WriteTinyBook();
    ProgramRun run(Paths(), boxes);
    ASSERT_TRUE(run.Start());
    const QPalette palette = QApplication::palette();
    EXPECT_GE(ContrastRatio(qt::FromQColor(palette.color(QPalette::Highlight)),
                            qt::FromQColor(palette.color(QPalette::HighlightedText))),
              kMinimumTextContrast);
    run.Exit();
}

TEST_F(ProgramRunTest, NotesListFollowsTheViewsAndExitStoresTheBookmarks) {
    WriteTinyBook();
    ProgramRun run(Paths(), boxes);
    ASSERT_TRUE(run.Start());
    CNoteTopicList* notes = run.Personal().Notes();
    ASSERT_NE(notes, nullptr);
    run.Texts().NoteAddedToTopic(10);
    run.Texts().NoteAddedToTopic(10);
    ASSERT_EQ(notes->Count(), 1u);
    // The argument is the entry's position counted from 1, not the topic number: two notes on
    // topic 10 make one entry with a count of 2, and the entry goes with its second removal.
    EXPECT_EQ(notes->GetNoteCount(1), 2);
    run.Texts().NoteRemovedFromTopic(10);
    run.Texts().NoteRemovedFromTopic(10);
    EXPECT_EQ(notes->Count(), 0u);

    ASSERT_NE(run.Personal().Bookmarks(), nullptr);
    run.Personal().Bookmarks()->Add(10, "Title 10");
    run.Exit();
    EXPECT_EQ(Setting("Bookmarks", "number"), "1");
    EXPECT_EQ(Setting("Bookmarks", "book1"), "10,Title 10");
}

TEST_F(ProgramRunTest, NoSavedPlacementMaximisesAndExitSavesIt) {
    WriteTinyBook();
    ProgramRun run(Paths(), boxes);
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_NE(run.Frame(), nullptr);
    EXPECT_TRUE(run.Frame()->isMaximized());
    // The number is 196618: record 10 in the low 16 bits and 3 above them.
    EXPECT_EQ(run.Content().Title(3 * 65536 + 10), "Title 10");
    EXPECT_TRUE(run.Personal().Store().IsOpen()); // a first start makes the notes file
    EXPECT_EQ(folder.Read("USER.DAT").size(), 85u);
    ASSERT_NE(run.Personal().Notes(), nullptr);
    run.Exit();
    EXPECT_EQ(Setting("MAINWIN", "show"), "3");
    EXPECT_EQ(Setting("DESKTOP", "count"), "0");
}

TEST_F(ProgramRunTest, SavedNormalPlacementMovesTheFrameAndComesBackTheSame) {
    WriteTinyBook();
    // The edges give the expected frame: left 40 and top 60 are its corner, 640 - 40 = 600 its
    // width and 460 - 60 = 400 its height.
    folder.Write("QUILLORY.INI",
                 "[MAINWIN]\ntop=60\nleft=40\nbottom=460\nright=640\nshow=1\n[DESKTOP]\ncount=0\n");
    {
        ProgramRun run(Paths(), boxes);
        ASSERT_TRUE(run.Start());
        // Lets pending window events through before the geometry is read.
        QApplication::processEvents();
        CMainFrame* frame = run.Frame();
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->isMaximized());
        EXPECT_EQ(frame->frameGeometry().topLeft(), QPoint(40, 60));
        EXPECT_EQ(frame->frameGeometry().size(), QSize(600, 400));
        frame->close(); // the close box: saves once, before the exit sequence
        run.Exit();
    }
    EXPECT_EQ(Setting("MAINWIN", "top"), "60");
    EXPECT_EQ(Setting("MAINWIN", "left"), "40");
    EXPECT_EQ(Setting("MAINWIN", "bottom"), "460");
    EXPECT_EQ(Setting("MAINWIN", "right"), "640");
    // A normal window is stored as 5 although the run began with 1, so only the four edges come
    // back unchanged.
    EXPECT_EQ(Setting("MAINWIN", "show"), "5");
}

TEST_F(ProgramRunTest, MissingControlLibraryEndsTheStartAfterTheFrameAppeared) {
    WriteTinyBook();
    std::filesystem::remove(folder.File("libqxdrvlst.so"));
    ProgramRun run(Paths(), boxes);
    EXPECT_FALSE(run.Start());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "Unable to start program.  Couldn't find '" + folder.File("libqxdrvlst.so") + "'");
    EXPECT_EQ(boxes.shown[0].caption, "Quillory");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);
    ASSERT_NE(run.Frame(), nullptr); // the main window had appeared
    // The frame exists although Start failed, so Exit has a placement to save, unlike the run with
    // no book.
    run.Exit();
    EXPECT_EQ(Setting("DESKTOP", "count"), "0");
    EXPECT_EQ(Setting("MAINWIN", "show"), "3");
}

// The settings may move the book to another folder, never the code the program runs: a
// library there is not loaded, whatever it holds.
TEST_F(ProgramRunTest, TheControlLibraryComesOnlyFromTheProgramsOwnFolder) {
    test::TempFolder data;
    WriteTinyBookTo(data);
    folder.Write("QUILLORY.INI", "[PATHS]\nprogram_data=" + data.Path() + "\n");
    const std::string planted = data.File("libqxdrvlst.so");
    for (const bool besideProgram : {true, false}) {
        SCOPED_TRACE(besideProgram ? "the program's folder has it" : "only the data folder has it");
        boxes.shown.clear();
        // Both copies go first, because the folders are shared by the two turns and a library left
        // from the first would spoil the second.
        std::filesystem::remove(folder.File("libqxdrvlst.so"));
        std::filesystem::remove(planted);
        if (besideProgram) {
            test::InstallControlLibrary(folder);
            data.Write("libqxdrvlst.so", "not a library: loading it would fail the start");
        } else {
            // Here the data folder holds the real library, so a program that looked there would
            // start and the turn would fail.
            test::InstallControlLibrary(data);
        }
        ProgramRun run(Paths(), boxes);
        EXPECT_EQ(run.Start(), besideProgram);
        EXPECT_EQ(run.Content().Title(3 * 65536 + 10), "Title 10") << "the book still moves";
        if (besideProgram) {
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, "Unable to start program.  Couldn't find '" +
                                               folder.File("libqxdrvlst.so") + "'");
        }
        run.Exit();
    }
}

TEST_F(ProgramRunTest, ADamagedNotesFileIsReportedOnceAndLeftAsItWas) {
    WriteTinyBook();
    folder.Write("USER.DAT", "damaged");
    ProgramRun run(Paths(), boxes);
    ASSERT_TRUE(run.Start());
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The box has an owner because the main window is already there; the start then goes on
    // without an open notes store.
    EXPECT_TRUE(boxes.shown[0].withOwner);
    EXPECT_NE(boxes.shown[0].text.find("could not be read"), std::string::npos);
    EXPECT_FALSE(run.Personal().Store().IsOpen());
    run.Exit();
    EXPECT_EQ(folder.Read("USER.DAT"), "damaged");
}

} // namespace
} // namespace qvr
