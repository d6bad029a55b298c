// The Print command's checks and messages on fakes: no printer, the memory estimate and the
// resource floor, the running guard, the job record, and the information box of a file printer.

#include "printing/PrintCommand.h"
#include "tests/support/FakePrintDocument.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/textengine/ViewFixture.h"
#include "textengine/DisplayFont.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

// Passes the page calls on to a document it does not own and adds its verdict to a list it does
// not own. Both belong to FakePrinters, so a test can still look at them after the printer itself,
// handed over as a unique_ptr, is gone.
class FakeJobPrinter final : public JobPrinter {
public:
    FakeJobPrinter(FakePrintDocument& document, std::string path, std::vector<bool>& finished)
        : document_(document), path_(std::move(path)), finished_(finished) {}
    Surface& PageSurface() override { return document_.PageSurface(); }
    bool StartDocument(std::string_view name) override { return document_.StartDocument(name); }
    bool StartPage() override { return document_.StartPage(); }
    bool EndPage() override { return document_.EndPage(); }
    bool EndDocument() override { return document_.EndDocument(); }
    bool AbortRequested() override { return document_.AbortRequested(); }
    void Finish(bool succeeded) override {
        finished_.push_back(succeeded);
        kept_ = succeeded;
    }
    // Empty until Finish(true), so a path asked for too early or after a failed job reads like
    // that of a real printer.
    std::string OutputPath() const override { return kept_ ? path_ : std::string(); }

private:
    FakePrintDocument& document_;
    std::string path_;
    std::vector<bool>& finished_;
    bool kept_ = false;
};

class FakePrinters final : public PrinterSource {
public:
    std::unique_ptr<JobPrinter> Open(std::string_view title) override {
        // Noted before the availability check, so titles counts the attempts to open a printer,
        // refused ones included.
        titles.emplace_back(title);
        if (!available) {
            return nullptr;
        }
        // The printer refers to members of this object, which must therefore outlive it.
        return std::make_unique<FakeJobPrinter>(document, path, finished);
    }
    FakePrintDocument document{96};
    bool available = true;
    std::string path; // empty: a real printer
    std::vector<std::string> titles;
    std::vector<bool> finished;
};

struct CommandFixture : TopicFixture {
    CommandFixture() { Load("Some topic text to print."); }
    void Run(CTopicTextView* target = nullptr) {
        // A null target means the fixture's own view, so the case without a view has to call the
        // command directly.
        command.Run(target ? target : view.get(), "Fever", CDisplayFont::DefaultDescription(),
                    nullptr);
    }
    FakePrinters printers;
    RecordingMessageBoxes boxes;
    FakeSystemInfo system;
    // Declared last because it is built from the three fakes above, which must exist before it and
    // go after it.
    CPrintCommand command{printers, boxes, system};
};

TEST(PrintCommandTest, MemoryEstimate) {
    // Twice the topic's size, 4096 more with the flag set, and at least 500000: 2 * 300000 + 4096
    // is 604096, while 2 * 100 + 4096 is only 4296 and is raised to the floor.
    EXPECT_EQ(CPrintCommand::MemoryNeeded(300000, false), 600000u);
    EXPECT_EQ(CPrintCommand::MemoryNeeded(300000, true), 604096u);
    EXPECT_EQ(CPrintCommand::MemoryNeeded(100, true), 500000u);
    EXPECT_EQ(CPrintCommand::MemoryNeeded(0, false), 500000u);
}

TEST(PrintCommandTest, PrintsWithTheJobValuesAndTellsWhereAFileWent) {
    CommandFixture f;
    f.printers.path = "/home/reader/Documents/Fever.pdf";
    f.Run();
    EXPECT_EQ(f.printers.titles, (std::vector<std::string>{"Fever"}));
    EXPECT_EQ(f.printers.finished, (std::vector<bool>{true}));
    EXPECT_FALSE(f.printers.document.pages.empty());
    ASSERT_EQ(f.boxes.shown.size(), 1u);
    EXPECT_EQ(f.boxes.shown[0].text, "The topic was printed to:\r/home/reader/Documents/Fever.pdf");
    EXPECT_EQ(f.boxes.shown[0].caption, "Print");
    EXPECT_EQ(f.boxes.shown[0].icon, MessageIcon::Information);
    EXPECT_FALSE(f.command.Running());

    CommandFixture paper; // a real printer: nothing to tell
    paper.Run();
    EXPECT_TRUE(paper.boxes.shown.empty());
}

struct RefusalCase {
    const char* label;
    bool printer;
    std::uint64_t memory;
    int gdi;
    const char* text;
    const char* caption;
};

class PrintRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PrintRefusalTest, NothingIsPrintedAndTheCommandCanBeGivenAgain) {
    const RefusalCase& c = GetParam();
    CommandFixture f;
    f.printers.available = c.printer;
    f.system.freeMemory = c.memory;
    f.system.freeGdiResources = c.gdi;
    f.Run();
    ASSERT_EQ(f.boxes.shown.size(), 1u);
    EXPECT_EQ(f.boxes.shown[0].text, c.text);
    EXPECT_EQ(f.boxes.shown[0].caption, c.caption);
    EXPECT_EQ(f.boxes.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(f.printers.document.pages.empty());
    EXPECT_FALSE(f.command.Running());
    // A printer that was opened must be told that the job failed, even though no page was started.
    // Without a printer there is nothing to finish.
    if (c.printer) {
        EXPECT_EQ(f.printers.finished, (std::vector<bool>{false}));
    }
}

// Each row breaks one condition and leaves the others ample, so the message can have only one
// cause. 499999 is one byte under the floor that applies to the fixture's short topic.
INSTANTIATE_TEST_SUITE_P(
    Print, PrintRefusalTest,
    ::testing::Values(RefusalCase{"NoPrinter", false, 1u << 30, 100,
                                  "You currently have no printer driver.", "Print Error"},
                      RefusalCase{"BelowTheMemoryFloor", true, 499999, 100,
                                  "Unable to print.\rNot enough memory and/or free resources.",
                                  "Low Memory"},
                      RefusalCase{"NinePercentGraphicsResources", true, 1u << 30, 9,
                                  "Unable to print.\rNot enough memory and/or free resources.",
                                  "Low Memory"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(PrintCommandTest, ALargeTopicNeedsTwiceItsSizeWithNotes) {
    CommandFixture f;
    f.Load(std::string(300000, 'a'));
    // One byte short of the 604096 that 300000 characters need with the extra 4096.
    f.system.freeMemory = 604095;
    f.Run();
    EXPECT_EQ(f.boxes.shown.size(), 1u);
    // Exactly the needed amount is enough.
    f.system.freeMemory = 604096;
    f.boxes.shown.clear();
    f.Run();
    EXPECT_TRUE(f.boxes.shown.empty());
}

TEST(PrintCommandTest, PrintAgainWhileAJobRunsDoesNothing) {
    CommandFixture f;
    int nested = 0;
    // The abort query comes in the middle of a job, which makes it the place to give the command
    // again. The counter lets just the first query do so; later ones, also those of the second
    // job, pass through.
    f.printers.document.onAbortQuery = [&] {
        if (nested++ == 0) {
            EXPECT_TRUE(f.command.Running());
            f.Run();
        }
    };
    f.Run();
    // One title means that the nested call stopped before it even asked for a printer.
    EXPECT_EQ(f.printers.titles.size(), 1u);
    f.Run(); // and works again afterwards
    EXPECT_EQ(f.printers.titles.size(), 2u);
}

TEST(PrintCommandTest, NoViewDoesNothing) {
    CommandFixture f;
    f.command.Run(nullptr, "Fever", CDisplayFont::DefaultDescription(), nullptr);
    EXPECT_TRUE(f.printers.titles.empty());
    EXPECT_TRUE(f.boxes.shown.empty());
}

// The Print dialog is asked once the checks passed, knowing the pages; cancelling it prints
// nothing, and its answer is the job's.
class RecordingChooser final : public PrintOptionsChooser {
public:
    bool Choose(CPrintSettings& job, int pageCount) override {
        offered.push_back(pageCount);
        // The job is changed whatever the answer, so the cancelled run also shows that altered
        // settings alone print nothing.
        job.pages.spans = {{1, 1}};
        job.copies = 2;
        return answer;
    }
    bool answer = true;
    std::vector<int> offered;
};

TEST(PrintCommandTest, ThePrintDialogIsAskedAfterTheChecksAndItsCancelPrintsNothing) {
    CommandFixture f;
    RecordingChooser chooser;
    auto run = [&] {
        f.command.RunWithChoice(f.view.get(), "Fever", CDisplayFont::DefaultDescription(), nullptr,
                                chooser);
    };
    chooser.answer = false;
    run();
    // The short topic fills one page, and that count is known before the dialog is asked.
    EXPECT_EQ(chooser.offered, (std::vector<int>{1}));
    EXPECT_TRUE(f.printers.document.pages.empty());
    EXPECT_EQ(f.printers.finished, (std::vector<bool>{false})) << "the printer is given back";
    EXPECT_TRUE(f.boxes.shown.empty());

    chooser.answer = true;
    run();
    // The cancelled run left no pages, so both come from this job: the span 1 to 1 in two copies.
    EXPECT_EQ(f.printers.document.pages.size(), 2u) << "page 1, twice";

    f.printers.available = false;
    run();
    // Still the two entries from the runs above.
    EXPECT_EQ(chooser.offered.size(), 2u) << "no printer: no dialog";
    ASSERT_FALSE(f.boxes.shown.empty());
    EXPECT_EQ(f.boxes.shown.back().text, "You currently have no printer driver.");
}

// The copy number shows from 2 on, as " (2)" before the extension; copy 1 leaves the name plain.
struct NameCase {
    const char* title;
    int copy;
    const char* name;
};

class PdfNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PdfNameTest, TitleMadeSafeForAFileName) {
    EXPECT_EQ(PdfFileName(GetParam().title, GetParam().copy), GetParam().name);
}

// Slashes, dots and control characters each become one '-', while other UTF-8 text such as the
// accented letter stays. The bytes C2 96 are a single control character, U+0096, so they give one
// '-' and not two. An empty title falls back to "Topic".
INSTANTIATE_TEST_SUITE_P(
    Print, PdfNameTest,
    ::testing::Values(NameCase{"Fever", 1, "Fever.pdf"}, NameCase{"Fever", 2, "Fever (2).pdf"},
                      NameCase{"Cold / Flu", 1, "Cold - Flu.pdf"},
                      NameCase{"a\tb\x7f", 1, "a-b-.pdf"}, NameCase{"..", 3, "-- (3).pdf"},
                      NameCase{"", 1, "Topic.pdf"}, NameCase{"Caf\xc3\xa9", 1, "Caf\xc3\xa9.pdf"},
                      NameCase{"a\xc2\x96z", 1, "a-z.pdf"}));

TEST(PdfNameTest, LongTitleIsCutWithoutSplittingACharacter) {
    // The accented letter takes bytes 200 and 201, so a cut after 200 bytes would leave half of it
    // and an invalid name. The whole letter goes instead, and 199 bytes remain before the
    // extension.
    const std::string title = std::string(199, 'a') + "\xc3\xa9" + "tail";
    EXPECT_EQ(PdfFileName(title, 1), std::string(199, 'a') + ".pdf");
}

} // namespace
} // namespace qvr::test
