// Book files changed under the running program, offscreen: each file cut short (or written over
// in place) while the program opens a topic, searches or previews. The program never dies of
// it: it says so once, with its own caption and the warning icon, then closes the normal way
// (the desktop saved) and USER.DAT is left as it was.

#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/PreviewVw.h"
#include "navigation/ui/TreeView.h"
#include "platform/posix/BookFaultGuard.h"
#include "platform/posix/PosixFileSystem.h"
#include "search/ui/SearchCommandUi.h"
#include "search/ui/SearchDlg.h"
#include "search/ui/SearchStartup.h"
#include "shell/StringTable.h"
#include "tests/gui/NavigationBook.h"
#include "tests/gui/SyntheticBook.h"
#include "tests/gui/TopicPrinting.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace qvr::test {
namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Cuts the file short in place, under the program's mapping.
void CutShort(const std::string& path, off_t size) {
    ASSERT_EQ(::truncate(path.c_str(), size), 0) << path;
}

// Writes other bytes over the whole file in place, keeping its size, with a later write time.
void WriteOverInPlace(const std::string& path) {
    const std::string old = ReadBytes(path);
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::string other(old.size(), 'Z');
    ASSERT_EQ(::write(fd, other.data(), other.size()), static_cast<ssize_t>(other.size()));
    const struct timespec later[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 5, 0}};
    ASSERT_EQ(::futimens(fd, later), 0);
    ::close(fd);
}

enum class Action { OpenTopic, Search, Preview };
enum class Change { CutToNothing, CutToHalf, WrittenOver };

struct Case {
    const char* label;
    const char* file;
    Change change;
    Action action;
};

class BookChanged : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ResetBookFault();
        // Files of many pages: a cut inside a page only zeroes the rest of it, without a fault.
        ASSERT_EQ(WriteSyntheticBook(book.Path(), 2000), "");
        InstallControlLibrary(book);
        book.Write("QUILLORY.INI", "[OPTIONS]\nsave=1\n");
        run = std::make_unique<ProgramRun>(
            ProgramPaths{book.Path(), book.File("QUILLORY.INI"), book.Path()}, boxes);
        run->SetStartupClock([this] { return now += ProgramRun::kSplashMinimumMs; });
        run->SetWindowModule(InstallNavigationWindows);
        ASSERT_TRUE(run->Start());
        run->DeferredStartup(); // a fresh desktop: the topic list window
        list = qobject_cast<CTopicListFrame*>(run->Frame()->MdiArea()->activeSubWindow());
        ASSERT_NE(list, nullptr);
        QApplication::processEvents();
        // The book has been read before the change: pages of every file are mapped in.
        ASSERT_NE(OpenTopicWindow(*run, 1, "Acne", kSectionInfo), nullptr);
        QApplication::processEvents();
        userData = ReadBytes(book.File("USER.DAT"));
        ASSERT_FALSE(userData.empty());
    }
    void TearDown() override { ResetBookFault(); }

    void Search(const QString& query) {
        CSearchCommand* command = SearchCommandOf(run->Frame());
        ASSERT_NE(command, nullptr);
        command->OnSearchDialog([query](CSearchDlg& dialog) {
            QTimer::singleShot(0, &dialog, [&dialog, query] {
                QLineEdit* edit = dialog.Query()->lineEdit();
                QTest::keyClicks(edit, query);
                QTest::keyClick(edit, Qt::Key_Return);
            });
        });
        run->Frame()->activateWindow();
        (void)QTest::qWaitForWindowActive(run->Frame());
        QTest::keyClick(run->Frame(), Qt::Key_F3);
    }

    TempFolder book;
    std::uint64_t now = 0;
    RecordingMessageBoxes boxes;
    std::unique_ptr<ProgramRun> run;
    CTopicListFrame* list = nullptr;
    std::string userData;
};

TEST_P(BookChanged, TheProgramSaysSoOnceThenClosesAndKeepsTheUsersData) {
    const Case& c = GetParam();
    InstallSearchCommand(*run);
    const std::string path = book.File(c.file);
    switch (c.change) {
    case Change::CutToNothing:
        CutShort(path, 0);
        break;
    case Change::CutToHalf:
        CutShort(path, static_cast<off_t>(ReadBytes(path).size() / 2));
        break;
    case Change::WrittenOver:
        WriteOverInPlace(path);
        break;
    }
    switch (c.action) {
    case Action::OpenTopic:
        (void)OpenTopicWindow(*run, 1500, "A later topic", kSectionInfo);
        break;
    case Action::Search:
        Search("fever");
        break;
    case Action::Preview: {
        QWidget* rows = list->Panes()->ListPane()->ListWidget();
        list->activateWindow();
        rows->setFocus();
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(rows, Qt::Key_Down); // each row shows its preview
        }
        break;
    }
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !run->Frame()->isVisible(); }, 15000))
        << "the program closed";
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    ASSERT_EQ(boxes.shown.size(), 1u) << "one message, and nothing else";
    EXPECT_EQ(boxes.shown[0].text, strings::kBookFilesChanged);
    EXPECT_EQ(boxes.shown[0].caption, strings::kProgramTitle);
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Warning);
    run->Exit();
    EXPECT_EQ(ReadBytes(book.File("USER.DAT")), userData);
    PosixFileSystem files;
    EXPECT_NE(ProfileFile(files, book.File("QUILLORY.INI")).ReadText("DESKTOP", "count", ""), "")
        << "the normal closing saved the desktop";
}

INSTANTIATE_TEST_SUITE_P(
    BookChangedTest, BookChanged,
    ::testing::Values(
        Case{"TopicTextCutWhileOpeningATopic", "KBXLarge.MED", Change::CutToHalf,
             Action::OpenTopic},
        Case{"TopicOffsetsCutWhileOpeningATopic", "KBXLarge.MDX", Change::CutToNothing,
             Action::OpenTopic},
        Case{"TitlesCutWhileOpeningATopic", "CHTITLE.MED", Change::CutToNothing, Action::OpenTopic},
        Case{"ShortTextsWrittenOverWhileOpeningATopic", "KBXSmall.MED", Change::WrittenOver,
             Action::OpenTopic},
        Case{"TopicTextCutWhileSearching", "KBXLarge.MED", Change::CutToHalf, Action::Search},
        Case{"TopicTextWrittenOverWhileSearching", "KBXLarge.MED", Change::WrittenOver,
             Action::Search},
        Case{"TopicOffsetsCutWhileSearching", "KBXLarge.MDX", Change::CutToNothing, Action::Search},
        Case{"ShortTextsCutWhilePreviewing", "KBXSmall.MED", Change::CutToNothing, Action::Preview},
        Case{"ShortOffsetsCutWhilePreviewing", "KBXSmall.MDX", Change::CutToNothing,
             Action::Preview}),
    [](const ::testing::TestParamInfo<Case>& test) { return std::string(test.param.label); });

} // namespace
} // namespace qvr::test
