// Printing a topic on the recording printer: pages filled from their own lines, the title box,
// page numbers, styles for hits and highlights, the notes document, cancel and failure, and the
// screen layout afterwards.

#include "tests/support/FakePrintDocument.h"
#include "tests/textengine/ViewFixture.h"
#include "textengine/DisplayFont.h"
#include "textengine/PrintSettings.h"
#include "textengine/PrintWrap.h"
#include "textengine/TopicAnnotationRecords.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qvr::test {
namespace {

// At 96 pixels per inch the fake printer's page is 768 x 1056; print variant 0 is 8 x 19,
// variant 9 (the title) 9 x 23, variant 16 (note numbers) 9 x 13.
constexpr int kPage = 1056;
// Height of a text line in variant 0, smaller than the title's, so pages with headings hold fewer
// lines.
constexpr int kTextHeight = 19;
constexpr int kTitleHeight = 23;
constexpr int kLeft = 120;
constexpr int kRight = 768 - 120;
// The lowest baseline allowed for text: 1056 - 96 - 29 = 931, which is a text line and 10 units
// above the bottom margin.
constexpr int kBottomLimit = kPage - 96 - (kTextHeight + 10);

// Keeps the progress calls in the order they arrive, so a test can check that the job opens the
// display first and closes it last, also after a cancel.
class RecordingProgress final : public PrintProgress {
public:
    void Open() override { events.push_back("open"); }
    void ShowPage(int page) override { events.push_back("page " + std::to_string(page)); }
    void Close() override { events.push_back("close"); }
    std::vector<std::string> events;
};

// A topic with a print job ready to run. The job points at the fixture's own printer and progress
// members, so a copied fixture would still print to the first one's. Notes and highlights go into
// the store before Load, and Print comes after it.
struct PrintFixture : TopicFixture {
    PrintFixture() : TopicFixture(392) {
        job.printer = &printer;
        job.progress = &progress;
        job.title = "Fever";
        job.displayFont = CDisplayFont::DefaultDescription();
    }
    // Adds the note to the fixture's table and stores the whole table again, so a second call
    // keeps the first note's anchor. The note's text is written as a record of its own.
    void AddNote(int number, std::int32_t anchor, std::string_view text) {
        table.Use(number, anchor);
        store.records[PersonalKey(kTableKind, kTopic, kAnchorTableSub)] = table.Serialise();
        CTopicAnnotationRecords::ForTopic(store, kTopic).WriteNote(number, text);
    }
    void Print() { view->Print(job); }
    // Every text run of the text's pages with its baseline, page by page.
    std::vector<DrawCall> TextRuns(std::size_t page) const {
        std::vector<DrawCall> runs;
        for (const DrawCall& call : printer.pages.at(page).calls) {
            // The title is printed with weight 800 and is left out here. The page number stays in,
            // so callers that join the text skip runs starting with "(".
            if (call.kind == DrawCall::Kind::Run && call.fontRecord.weight < 800) {
                runs.push_back(call);
            }
        }
        return runs;
    }
    // The page number is drawn after everything else on a page, so it is the last run.
    std::string LastRunOf(std::size_t page) const { return printer.RunsOf(page).back(); }

    FakePrintDocument printer{96};
    RecordingProgress progress;
    CPrintSettings job;
    CNoteAnchorTable table;
};

// Numbers the words so that a lost, repeated or misplaced line shows up when the printed text is
// compared with the source. Every word is followed by a blank, the last one too: Words(2) is
// "word0 word1 ".
std::string Words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "word" + std::to_string(i) + " ";
    }
    return text;
}

// Joins the text runs of all pages in order and expects the loaded text back, character for
// character. That works because line cuts keep their blanks and the words contain no parenthesis,
// which marks the page number.
TEST(TextPrintTest, PagesAreNumberedAndHoldEveryLineOnce) {
    PrintFixture f;
    f.Load(Words(900));
    f.Print();
    ASSERT_EQ(f.job.stop, 0);
    EXPECT_EQ(f.printer.documents, (std::vector<std::string>{"Drug Information"}));
    ASSERT_GE(f.printer.pages.size(), 3u);
    std::string printed;
    for (std::size_t p = 0; p < f.printer.pages.size(); ++p) {
        EXPECT_TRUE(f.printer.pages[p].ended);
        EXPECT_EQ(f.LastRunOf(p), "(" + std::to_string(p + 1) + ")");
        for (const DrawCall& run : f.TextRuns(p)) {
            if (run.text.front() != '(') {
                printed += run.text;
            }
        }
    }
    EXPECT_EQ(printed, Words(900));
    EXPECT_EQ(f.progress.events.front(), "open");
    EXPECT_EQ(f.progress.events[1], "page 1");
    EXPECT_EQ(f.progress.events.back(), "close");
    EXPECT_TRUE(f.host.messages.shown.empty());
}

// A page whose lines are taller than the first page's (headings) still ends at the bottom
// margin, and a header taller than the page still prints one line a page and ends.
TEST(TextPrintTest, EachPageIsFilledFromItsOwnLines) {
    PrintFixture f;
    std::string text = Words(400);
    // The first 400 words give pages of ordinary lines; the headings after them are 23 high
    // instead of 19. A line count taken from the first page would run past the bottom on the later
    // ones.
    for (int i = 0; i < 60; ++i) {
        text += "\\R\\F9Heading " + std::to_string(i) + "\\F0\\R" + Words(8);
    }
    f.Load(text);
    f.Print();
    ASSERT_EQ(f.job.stop, 0);
    for (std::size_t p = 0; p < f.printer.pages.size(); ++p) {
        for (const DrawCall& run : f.printer.pages[p].calls) {
            if (run.kind == DrawCall::Kind::Run && run.text.front() != '(') {
                EXPECT_LE(run.at.y, kBottomLimit) << "page " << p + 1 << ": " << run.text;
            }
        }
    }

    // A top margin of 12 inches is 1152 units on a page of 1056, so no line fits. Placing at least
    // one line a page is what lets the job move on and end, here after three pages.
    PrintFixture tall;
    tall.job.topMargin = 12.0; // the text area starts below the page
    tall.Load("one\\Rtwo\\Rthree");
    tall.Print();
    EXPECT_EQ(tall.job.stop, 0);
    EXPECT_EQ(tall.printer.pages.size(), 3u);
}

TEST(TextPrintTest, TitleBoxWrapsALongTitleAndTheTextStartsLower) {
    PrintFixture shortTitle;
    shortTitle.Load("text");
    shortTitle.Print();
    PrintFixture longTitle;
    longTitle.job.title = Repeat("Long title words ", 8); // 136 characters of 9 units
    longTitle.Load("text");
    longTitle.Print();
    ASSERT_EQ(longTitle.job.stop, 0);

    const auto& calls = longTitle.printer.pages.at(0).calls;
    const auto frame = std::find_if(calls.begin(), calls.end(), [](const DrawCall& c) {
        return c.kind == DrawCall::Kind::Frame;
    });
    ASSERT_NE(frame, calls.end());
    EXPECT_EQ(frame->penWidth, 4);
    // The three title lines need one title height more and 12 units: 4 * 23 + 12 = 104, so the box
    // runs from 96 to 200.
    EXPECT_EQ(frame->rect, (Rect{kLeft, 96, kRight - 16, 96 + 4 * kTitleHeight + 12}));
    const auto grey = std::count_if(calls.begin(), calls.end(), [](const DrawCall& c) {
        return c.kind == DrawCall::Kind::Fill && c.colour == RGB(192, 192, 192);
    });
    // The shadow of the box is made of two grey fills.
    EXPECT_EQ(grey, 2);
    std::vector<std::string> titleRuns;
    for (const DrawCall& c : calls) {
        if (c.kind == DrawCall::Kind::Run && c.fontRecord.weight == 800) {
            titleRuns.push_back(c.text);
            // The limit is 648 - 32 + 16 = 632, the right edge of the frame, so no title line may
            // stick out of the box.
            EXPECT_LE(c.at.x + 9 * static_cast<int>(c.text.size()), kRight - 32 + 16);
        }
    }
    EXPECT_EQ(titleRuns.size(), 3u);
    const int shortTop = shortTitle.TextRuns(0).front().at.y;
    const int longTop = longTitle.TextRuns(0).front().at.y;
    // Three title lines instead of one push the text down by two title heights, 46 units.
    EXPECT_EQ(longTop - shortTop, 2 * kTitleHeight);
}

TEST(TextPrintTest, HitsPrintItalicHighlightsUnderlinedSelectionPlain) {
    PrintFixture f;
    // The range counts characters without the line break: "x" is 0, "plain " is 1 to 6, and
    // "fever" is 7 to 11 with both ends included.
    f.store.records[PersonalKey(kTableKind, TopicFixture::kTopic, kHighlightTableSub)] =
        SerialiseRanges(std::vector<CharRange>{{7, 11}});
    // Hits are looked for below the title line.
    f.Load("x\\Rplain fever cough", "cough");
    // The selection covers "plain" but not the blank after it. That "plain " still prints as one
    // run shows that the selection neither styles nor splits the text.
    f.view->MarkSelection({1, 0}, {1, 4});
    f.Print();
    std::map<std::string, LogicalFont> styles;
    for (const DrawCall& run : f.TextRuns(0)) {
        styles[run.text] = run.fontRecord;
    }
    ASSERT_TRUE(styles.count("plain "));
    EXPECT_FALSE(styles["plain "].italic || styles["plain "].underline);
    EXPECT_TRUE(styles["fever"].underline);
    EXPECT_FALSE(styles["fever"].italic);
    EXPECT_TRUE(styles["cough"].italic);
    EXPECT_FALSE(styles["cough"].underline);
    for (const DrawCall& call : f.printer.pages[0].calls) {
        if (call.kind == DrawCall::Kind::Fill) { // only the title's shadow, nothing behind text
            EXPECT_EQ(call.colour, RGB(192, 192, 192));
        }
    }
}

TEST(TextPrintTest, InlineIconsPrintNothingAndTakeNoRoom) {
    PrintFixture f;
    f.Load("ab\\I2cd \\I3ef");
    f.Print();
    const auto runs = f.TextRuns(0);
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "ab");
    EXPECT_EQ(runs[1].text, "cd ");
    // The icon splits the text into runs but adds no width: "cd " starts right after two
    // characters of 8 units, and "ef" right after three more.
    EXPECT_EQ(runs[1].at.x, runs[0].at.x + 16);
    EXPECT_EQ(runs[2].text, "ef");
    EXPECT_EQ(runs[2].at.x, runs[1].at.x + 24);
    for (const DrawCall& call : f.printer.pages[0].calls) {
        EXPECT_NE(call.kind, DrawCall::Kind::Icon);
    }
}

TEST(TextPrintTest, NotesFollowOnTheirOwnPagesWithContinuedNumbers) {
    PrintFixture f;
    f.AddNote(1, 5, "first line\r\nsecond");
    f.AddNote(2, 12, std::string(90, 'x')); // one word wider than the page
    f.Load("some text here to print");
    f.Print();
    ASSERT_EQ(f.job.stop, 0);
    ASSERT_EQ(f.printer.documents.size(), 2u);
    ASSERT_EQ(f.printer.pages.size(), 2u);
    // Documents are counted from 0, so the notes page belongs to the second one, while the page
    // number goes on from the text's last page.
    EXPECT_EQ(f.printer.pages[1].document, 1);
    EXPECT_EQ(f.LastRunOf(0), "(1)");
    EXPECT_EQ(f.LastRunOf(1), "(2)");
    const auto notes = f.printer.RunsOf(1);
    // The title, the notes' lines, the page number.
    ASSERT_EQ(notes.size(), 1u + 3u + 1u);
    // The carriage return and line feed inside a note print as one blank each, which gives the two
    // blanks here.
    EXPECT_EQ(notes[1], "(1)first line  second");
    // The lines are 528 units wide, or 66 characters of 8. The number takes three of them, leaving
    // 63 for the unbroken word, and the other 27 go on the next line.
    EXPECT_EQ(notes[2], "(2)" + std::string(63, 'x'));
    EXPECT_EQ(notes[3], std::string(27, 'x'));
    for (const DrawCall& run : f.printer.pages[1].calls) {
        if (run.kind == DrawCall::Kind::Run) {
            EXPECT_LE(run.at.x + 8 * static_cast<int>(run.text.size()), kRight + 16) << run.text;
        }
    }
    // The markers print as raised numbers in the text.
    const auto& calls = f.printer.pages[0].calls;
    // The marker's run is the bare number; the page number has parentheses and does not match.
    const auto one =
        std::find_if(calls.begin(), calls.end(), [](const DrawCall& c) { return c.text == "1"; });
    ASSERT_NE(one, calls.end());
    const auto text = f.TextRuns(0);
    EXPECT_EQ(one->at.y, text.front().at.y - 8); // 0.6 of 13 above the baseline
}

TEST(TextPrintTest, CancelOnPageThreeEndsThatPageSkipsTheNotesAndSaysSo) {
    PrintFixture f;
    f.AddNote(1, 5, "a note");
    f.Load(Words(900));
    f.printer.abortAtPage = 3;
    f.Print();
    EXPECT_EQ(f.job.stop, 1);
    ASSERT_EQ(f.printer.pages.size(), 3u);
    // The page on which the cancel arrives is still ended and the document closed, so the printer
    // is not left with an open page.
    EXPECT_TRUE(f.printer.pages[2].ended);
    // The topic has a note, so an uncancelled job would have started a second document.
    EXPECT_EQ(f.printer.documents.size(), 1u);
    EXPECT_FALSE(f.printer.documentOpen);
    ASSERT_EQ(f.host.messages.shown.size(), 1u);
    EXPECT_EQ(f.host.messages.shown[0].text,
              "Unable to print because of either User Cancel,\rLow-Memory, Low-Resources or File "
              "I/O error(s).");
    EXPECT_EQ(f.host.messages.shown[0].caption, "Print Error");
    EXPECT_EQ(f.host.messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(f.progress.events.back(), "close");
}

TEST(TextPrintTest, AFailedDocumentStartIsReported) {
    PrintFixture f;
    f.printer.failStartDocument = true;
    f.Load("text");
    f.Print();
    EXPECT_EQ(f.job.stop, 1);
    // The failure is reported once, with no second message from later steps of the job.
    EXPECT_EQ(f.host.messages.shown.size(), 1u);
}

// The screen layout, highlights and notes are as before, and a second request while the job
// runs is ignored.
TEST(TextPrintTest, ScreenLayoutAndAnnotationsSurviveAndASecondRequestIsIgnored) {
    PrintFixture f;
    f.AddNote(1, 30, "kept");
    f.store.records[PersonalKey(kTableKind, TopicFixture::kTopic, kHighlightTableSub)] =
        SerialiseRanges(std::vector<CharRange>{{2, 9}});
    f.Load(Words(300), "word7");
    f.view->SetTopLine(3);
    // The state is recorded after loading and scrolling and just before the job, because printing
    // lays the same view out again for the printer.
    const std::string before = AllLines(*f.view);
    const auto highlights = f.view->CollectRanges(2);
    const auto hits = f.view->CollectRanges(4);
    const auto anchors = f.store.records;
    int nested = 0;
    // The printer calls this while the job is running. The counter lets through one nested
    // request, made with a copy of the job so that its outcome cannot change the stop value of the
    // outer one.
    f.printer.onAbortQuery = [&] {
        if (nested++ == 0) {
            CPrintSettings again = f.job;
            f.view->Print(again);
        }
    };
    f.Print();
    // One document for the text and one for the notes; a nested job that ran would have added
    // more.
    EXPECT_EQ(f.printer.documents.size(), 2u);
    EXPECT_EQ(AllLines(*f.view), before);
    EXPECT_EQ(f.view->CollectRanges(2), highlights);
    EXPECT_EQ(f.view->CollectRanges(4), hits);
    EXPECT_EQ(f.view->TopLine(), 3);
    EXPECT_EQ(f.store.records, anchors);
    // The screen's line height is 16, while the printer's would be 19, so this shows that the
    // screen fonts are back in use.
    EXPECT_EQ(f.view->LineAt(0)->height, 16);
}

// The printout lays the text out in lines of its own: while the job runs the window keeps its
// lines, is laid out for a new width at once and paints, and the pages are those of a job
// without the resize.
TEST(TextPrintTest, AResizeDuringTheJobIsLaidOutAtOnceAndLeavesThePagesAlone) {
    PrintFixture still;
    still.Load(Words(900));
    still.Print();
    PrintFixture f;
    f.Load(Words(900));
    const std::string before = AllLines(*f.view);
    bool linesKept = false;
    int widthDuringJob = -1;
    std::size_t paintedRuns = 0;
    f.printer.onAbortQuery = [&] {
        if (widthDuringJob >= 0) {
            return;
        }
        linesKept = AllLines(*f.view) == before;
        f.view->ClientWidthChanged(216);
        widthDuringJob = f.view->LayoutWidth();
        FakeSurface window;
        f.view->Paint(window, {0, 0, 216, 400});
        paintedRuns = window.RunsOnly().size();
    };
    f.Print();
    ASSERT_EQ(f.job.stop, 0);
    EXPECT_TRUE(linesKept);
    EXPECT_EQ(widthDuringJob, 200);
    EXPECT_GT(paintedRuns, 0u);
    ASSERT_EQ(f.printer.pages.size(), still.printer.pages.size());
    for (std::size_t p = 0; p < f.printer.pages.size(); ++p) {
        EXPECT_EQ(f.printer.RunsOf(p), still.printer.RunsOf(p)) << "page " << p + 1;
    }
    std::string printed;
    for (std::size_t p = 0; p < f.printer.pages.size(); ++p) {
        for (const DrawCall& run : f.TextRuns(p)) {
            printed += run.text.front() != '(' ? run.text : "";
        }
    }
    EXPECT_EQ(printed, Words(900));
    EXPECT_EQ(f.view->LayoutWidth(), 200);
    PrintFixture fresh;
    fresh.view->SetLayoutWidth(200);
    fresh.Load(Words(900));
    EXPECT_EQ(AllLines(*f.view), AllLines(*fresh.view));
}

// What the Print dialog chooses: pages as numbered on paper (the notes' pages continue the
// text's four), copies one set after another or each page so many times, the notes left out.
struct SelectionCase {
    const char* label;
    std::vector<PageSelection::Span> spans;
    int copies;
    bool collate;
    bool notes;
    std::vector<int> pages; // the page numbers put out, in order
    std::size_t documents;
};

class PrintSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(PrintSelectionTest, PutsOutThePagesAsked) {
    const SelectionCase& c = GetParam();
    PrintFixture f;
    f.AddNote(1, 5, "call the clinic");
    f.Load(Words(1000));
    f.job.pages.spans = c.spans;
    f.job.copies = c.copies;
    f.job.collate = c.collate;
    f.job.includeNotes = c.notes ? 1 : 0;
    EXPECT_EQ(f.view->PrintPageCount(f.job), c.notes ? 5 : 4) << "the fixture's pages";
    f.Print();
    ASSERT_EQ(f.job.stop, 0);
    std::vector<int> numbers;
    bool notePrinted = false;
    for (std::size_t p = 0; p < f.printer.pages.size(); ++p) {
        const std::string last = f.LastRunOf(p);
        numbers.push_back(std::stoi(last.substr(1)));
        for (const std::string& run : f.printer.RunsOf(p)) {
            notePrinted = notePrinted || run.find("clinic") != std::string::npos;
        }
    }
    EXPECT_EQ(numbers, c.pages);
    EXPECT_EQ(f.printer.documents.size(), c.documents);
    EXPECT_EQ(notePrinted,
              c.notes && std::find(c.pages.begin(), c.pages.end(), 5) != c.pages.end());
}

INSTANTIATE_TEST_SUITE_P(
    Print, PrintSelectionTest,
    ::testing::Values(SelectionCase{"EveryPage", {}, 1, true, true, {1, 2, 3, 4, 5}, 2},
                      SelectionCase{"TwoToThree", {{2, 3}}, 1, true, true, {2, 3}, 1},
                      SelectionCase{"TheNotesPageAlone", {{5, 5}}, 1, true, true, {5}, 1},
                      SelectionCase{"TwoRanges", {{1, 1}, {4, 5}}, 1, true, true, {1, 4, 5}, 2},
                      SelectionCase{"TwoCopiesInSets", {{3, 4}}, 2, true, true, {3, 4, 3, 4}, 2},
                      SelectionCase{
                          "TwoCopiesPageByPage", {{3, 5}}, 2, false, true, {3, 3, 4, 4, 5, 5}, 2},
                      SelectionCase{"NotesLeftOut", {}, 1, true, false, {1, 2, 3, 4}, 1},
                      SelectionCase{"BeyondTheLastPage", {{9, 12}}, 1, true, true, {}, 0}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// A tab cell is 8 screen units a cell; on a 192 dpi printer it is twice as many units, so it
// keeps its length on paper.
TEST(TextPrintTest, TabCellsKeepTheirLengthAtThePrintersResolution) {
    PrintFixture f;
    FakePrintDocument fine(192);
    f.job.printer = &fine;
    f.Load("ab\\T4cd");
    f.Print();
    ASSERT_EQ(f.job.stop, 0);
    std::vector<DrawCall> runs;
    // TextRuns reads the fixture's own printer, so the same selection of runs is repeated here for
    // the 192 dpi one.
    for (const DrawCall& call : fine.pages.at(0).calls) {
        if (call.kind == DrawCall::Kind::Run && call.fontRecord.weight < 800) {
            runs.push_back(call);
        }
    }
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "ab");
    EXPECT_EQ(runs[1].text, "cd");
    // "ab" in the 192 dpi variant 0 (8 units a character), then 4 cells of 16 units.
    EXPECT_EQ(runs[1].at.x - runs[0].at.x, 2 * 8 + 4 * 16);
}

// The title box's pen, indent, shadows and gaps are screen lengths: on a finer printer they take
// as many more units, so the box looks the same on paper.
TEST(TextPrintTest, TitleBoxKeepsItsLengthsAtThePrintersResolution) {
    for (const int dpi : {96, 192, 288}) {
        SCOPED_TRACE(dpi);
        const int scale = dpi / 96;
        PrintFixture f;
        FakePrintDocument printer(dpi);
        f.job.printer = &printer;
        f.Load("text");
        f.Print();
        ASSERT_EQ(f.job.stop, 0);
        const auto& calls = printer.pages.at(0).calls;
        const DrawCall* frame = nullptr;
        std::vector<Rect> shadows;
        std::vector<DrawCall> title;
        std::vector<DrawCall> text;
        for (const DrawCall& call : calls) {
            if (call.kind == DrawCall::Kind::Frame) {
                frame = &call;
            } else if (call.kind == DrawCall::Kind::Fill) {
                shadows.push_back(call.rect);
            } else if (call.kind == DrawCall::Kind::Run) {
                (call.fontRecord.weight >= 800 ? title : text).push_back(call);
            }
        }
        ASSERT_TRUE(frame);
        ASSERT_EQ(shadows.size(), 2u);
        ASSERT_FALSE(title.empty());
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(frame->penWidth, 4 * scale);
        EXPECT_EQ(shadows[0].Height(), 16 * scale) << "the band below the box";
        EXPECT_EQ(shadows[1].Width(), 16 * scale) << "the band right of the box";
        EXPECT_EQ(title[0].at.x - frame->rect.left, 16 * scale);
        // The text starts below the shadow by more than a pen's width.
        const int textTop = text[0].at.y - (std::abs(text[0].fontRecord.height) + 4);
        EXPECT_GE(textTop - shadows[0].bottom, 12 * scale);
    }
}

struct WrapCase {
    const char* label;
    const char* text;
    int width; // in characters of one unit
    std::vector<std::string> lines;
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

// Passes a width of 1 for every character, so the width is simply a number of characters, and
// takes the blank and the comma as breaks. Joined together, the expected lines give the text back,
// because a break character stays at the end of its line.
TEST_P(WrapTest, LinesFitAndLoseNothing) {
    const WrapCase& c = GetParam();
    const auto lines = WrapToWidth(
        c.text, c.width, [](unsigned char) { return 1; },
        [](unsigned char ch) { return ch == ' ' || ch == ','; });
    EXPECT_EQ(lines, c.lines);
}

// "aaa bbb " is exactly 8 wide and still fits. In "aaa,bbb" at width 5 the b would fit after the
// comma, but the cut goes back to the break. A word without one is cut at the width, and an empty
// text gives one empty line, not none.
INSTANTIATE_TEST_SUITE_P(
    Print, WrapTest,
    ::testing::Values(WrapCase{"CutAfterTheLastBreak", "aaa bbb ccc", 8, {"aaa bbb ", "ccc"}},
                      WrapCase{"CommaIsABreak", "aaa,bbb", 5, {"aaa,", "bbb"}},
                      WrapCase{
                          "UnbrokenWordIsCutAtTheWidth", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
                      WrapCase{"FitsWhole", "abc", 3, {"abc"}}, WrapCase{"Empty", "", 3, {""}}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

} // namespace
} // namespace qvr::test
