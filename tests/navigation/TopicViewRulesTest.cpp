// The topic window's outline, buttons, layout and desktop entry, and what the preview pane shows
// for each kind of entry.

#include "navigation/PreviewPlan.h"
#include "navigation/RecentTopicTitles.h"
#include "navigation/TopicViewLayout.h"

#include "tests/navigation/NavigationFixtures.h"
#include "tests/support/MemoryFileSystem.h"

#include <gtest/gtest.h>

namespace qvr::test {
namespace {

using chapter::Make;

TEST(QuickFind, OutlineEntries) {
    struct Case {
        const char* label;
        const char* outline;
        std::vector<std::string> entries;
    };
    // In these literals \r is a backslash and an r, two characters. The title before the first one
    // is dropped, the first part is listed as Introduction whatever its text, and a part counts
    // once the mark that ends it is reached: the next \r, or \m for the last. So First becomes
    // Introduction, Second ends at its \r, and Last needs the \m. A lone \m still closes one part.
    const Case cases[] = {
        {"three parts",
         "Colds\\rFirst\\rSecond\\rLast\\m0 and more text",
         {"Introduction", "Second", "Last"}},
        {"a last part without its end mark is lost",
         "Colds\\rFirst\\rSecond\\rLast",
         {"Introduction", "Second"}},
        {"empty", "", {}},
        {"title only", "Colds\\r", {}},
        {"no part marks", "XLast\\m0", {"Introduction"}},
        {"no marks at all", "Colds", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutlineEntries(c.outline), c.entries) << c.label;
    }
    EXPECT_EQ(QuickFindExtent(250, 196), 200);
    EXPECT_EQ(QuickFindExtent(196, 196), std::nullopt);
}

TEST(TopicView, ButtonsAndQuickFindRules) {
    const std::string sixtyFive(65, 'a');
    EXPECT_FALSE(HasSectionButton(sixtyFive));
    EXPECT_TRUE(HasSectionButton(sixtyFive + "b"));
    EXPECT_FALSE(HasSectionButton(std::nullopt)) << "an unreadable text counts as empty";
    EXPECT_TRUE(HasQuickFind(10, TopicSection::Info));
    EXPECT_FALSE(HasQuickFind(4, TopicSection::Info));
    // Only the low 16 bits are compared, so record 4 is left out whatever kind sits above them.
    EXPECT_FALSE(HasQuickFind(0x30004, TopicSection::Info)) << "record number 4 under a kind";
    EXPECT_FALSE(HasQuickFind(10, TopicSection::Hello));
    EXPECT_EQ(TopicDocumentType(TopicSection::Hello), 5);
    EXPECT_EQ(TopicIcon(TopicSection::Extra), 262);
}

TEST(TopicView, LayoutForEachShape) {
    // The right-hand column runs from 596 to 796, and the text pane stops 6 short of it. Four
    // entries and one spare row make 5 * 16 = 80, so quick find goes from 80 to 160, below the
    // buttons.
    TopicViewShape info{TopicSection::Info, true, true, true, 20, 4, 16, false};
    auto g = LayOutTopicView(info, Size{800, 600});
    EXPECT_EQ(g.textPane, (Rect{6, 6, 590, 594}));
    EXPECT_EQ(g.quickFind, (Rect{596, 80, 796, 160})) << "(4 + 1) rows of 16";
    EXPECT_EQ(g.helloButton, (Rect{596, 6, 656, 56}));
    EXPECT_EQ(g.extraButton, (Rect{662, 6, 722, 56}));
    EXPECT_EQ(g.bookmarkMark, (Point{760, 16}));
    EXPECT_EQ(g.noteMark, (Point{730, 16}));

    info.extentSet = true;
    info.entryCount = 100;
    g = LayOutTopicView(info, Size{800, 600});
    // 100 rows of 16 would need 1600 pixels, so the height is held at 600 - 20 - 66 = 514.
    EXPECT_EQ(g.quickFind->Height(), 600 - 20 - 66) << "never below the client";

    const TopicViewShape keyFour{TopicSection::Info, false, false, false};
    g = LayOutTopicView(keyFour, Size{800, 600});
    EXPECT_EQ(g.textPane.Width(), 720) << "only 80 pixels narrower than the window";
    EXPECT_FALSE(g.quickFind);
    EXPECT_FALSE(g.infoButton);

    const TopicViewShape hello{TopicSection::Hello};
    g = LayOutTopicView(hello, Size{700, 450});
    EXPECT_EQ(g.textPane, (Rect{50, 50, 650, 390}));
    // The button is 156 wide and centred, (700 - 156) / 2 = 272, in the 60 pixels below the text
    // pane, with 5 free above and below it.
    EXPECT_EQ(g.infoButton, (Rect{272, 395, 428, 445}));
    EXPECT_EQ(g.bookmarkMark, (Point{10, 10}));
    EXPECT_FALSE(g.helloButton);
}

TEST(TopicView, DesktopEntryRoundTripsWithItsOwnSearch) {
    MemoryFileSystem files;
    ProfileFile settings(files, "/q.ini");
    MapTitles titles;
    titles.titles[13] = "Acne";
    ASSERT_TRUE(
        SaveTopicDocument(settings, 2, {13, "Acne - Hello, Doctor?", "spots|skin", "1|1", true}));
    EXPECT_EQ(settings.ReadText("DOCUMENT2", "name"), "Acne - Hello, Doctor?");
    // The section comes from the caller, and the title is put together from it and the book's
    // title for record 13. Entry 5 below has no name key and still gets its full caption that way.
    const auto restored = TakeTopicDocument(settings, 2, TopicSection::Hello, titles);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->title, "Acne - Hello, Doctor?")
        << "a restored window has the caption of an opened one";
    EXPECT_EQ(restored->topicKey, 13u);
    EXPECT_EQ(restored->searchText, "spots|skin");
    EXPECT_EQ(restored->sectionList, "1|1");
    EXPECT_TRUE(restored->wholeWord);
    EXPECT_TRUE(settings.KeyNames("DOCUMENT2").empty()) << "the keys are taken";

    // The text is replaced under the same ProfileFile, so the reads that follow must see the new
    // content. A missing wholeword key reads as false.
    files.Put("/q.ini", "[DOCUMENT5]\ndata=13\nsearch=old\n"); // written before "wholeword"
    const auto older = TakeTopicDocument(settings, 5, TopicSection::Extra, titles);
    ASSERT_TRUE(older);
    EXPECT_FALSE(older->wholeWord);
    EXPECT_EQ(older->title, "Acne - Extra! Extra!");

    // Key 0 stands for no topic and 99 has no title in the book; either way nothing is restored.
    files.Put("/q.ini", "[DOCUMENT6]\ndata=0\n");
    EXPECT_FALSE(TakeTopicDocument(settings, 6, TopicSection::Info, titles));
    files.Put("/q.ini", "[DOCUMENT6]\ndata=99\n");
    EXPECT_FALSE(TakeTopicDocument(settings, 6, TopicSection::Info, titles)) << "no title";
}

TEST(Preview, EachKindOfEntry) {
    // Both questions say yes to record 13 alone, so 0x3000D gets both marks and 0x40010, record
    // 16, gets none.
    const PreviewFacts facts{[](std::uint16_t n) { return n == 13; },
                             [](std::uint32_t key) { return (key & 0xFFFF) == 13; }};
    struct Case {
        const char* label;
        std::uint32_t entry;
        std::uint32_t next;
        PreviewPaneChoice pane;
        std::optional<std::uint32_t> aText, bText;
        PictureState button;
        bool notes, bookmark, unknown, clear;
    };
    // Pane A's text number is one below the record: 13 gives 12 and 16 gives 15. Front matter goes
    // to pane B, where record 1, followed by 2, gives text 1. Kinds 5, 6 and 9 have no text and
    // hide the button; 6 also clears pane A, while 9 keeps the pane as it is and is flagged
    // unknown.
    const Case cases[] = {
        {"topic with notes and bookmark", Make(0x3000D, 4, 0, true), 0, PreviewPaneChoice::A, 12u,
         std::nullopt, PictureState::Up, true, true, false, false},
        {"topic", Make(0x40010, 4, 0, true), 0, PreviewPaneChoice::A, 15u, std::nullopt,
         PictureState::Up, false, false, false, false},
        {"front matter", Make(1, 0, 1, true), Make(2, 0, 0, false), PreviewPaneChoice::B,
         std::nullopt, 1u, PictureState::Up, false, false, false, false},
        {"kind 2 not listable", Make(0x20007, 0, 0, false), 0, PreviewPaneChoice::B, std::nullopt,
         std::nullopt, PictureState::Pressed, false, false, false, false},
        {"kind 5", Make(0x50000, 0, 0, true), 0, PreviewPaneChoice::A, std::nullopt, std::nullopt,
         PictureState::Hidden, false, false, false, false},
        {"kind 6", Make(0x60000, 0, 0, true), 0, PreviewPaneChoice::A, std::nullopt, std::nullopt,
         PictureState::Hidden, false, false, false, true},
        {"kind 9", Make(0x90003, 0, 0, true), 0, PreviewPaneChoice::Keep, std::nullopt,
         std::nullopt, PictureState::Hidden, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PreviewPlan plan = PlanPreview(c.entry, c.next, true, facts);
        EXPECT_TRUE(plan.draw);
        EXPECT_EQ(plan.pane, c.pane);
        EXPECT_EQ(plan.paneAText, c.aText);
        EXPECT_EQ(plan.paneBText, c.bText);
        EXPECT_EQ(plan.button, c.button);
        EXPECT_EQ(plan.notesMark, c.notes);
        EXPECT_EQ(plan.bookmarkMark, c.bookmark);
        EXPECT_EQ(plan.unknown, c.unknown);
        EXPECT_EQ(plan.clearPaneA, c.clear);
    }
    EXPECT_FALSE(PlanPreview(0, 0, true, facts).draw);
    EXPECT_FALSE(PlanPreview(Make(0x3000D, 4, 0, true), 0, false, facts).draw);
}

TEST(Preview, MarksAndLayout) {
    const MarkPlaces both = PlaceMarks(Point{100, 20}, true, true);
    EXPECT_EQ(both.erase, (Rect{100, 20, 196, 84}));
    EXPECT_EQ(both.noteIcon, (Point{100, 20}));
    EXPECT_EQ(both.bookmarkIcon, (Point{132, 20})) << "32 pixels right of the note mark";
    // Without a note the bookmark moves into the note's place, and the erased area shrinks from 96
    // to 64 wide. The height stays 64.
    const MarkPlaces bookmarkOnly = PlaceMarks(Point{100, 20}, false, true);
    EXPECT_EQ(bookmarkOnly.erase, (Rect{100, 20, 164, 84}));
    EXPECT_EQ(bookmarkOnly.bookmarkIcon, (Point{100, 20}));
    EXPECT_FALSE(bookmarkOnly.noteIcon);

    const PreviewLayout a = LayOutPreview(Size{400, 500}, true);
    EXPECT_EQ(a.paneA, (Rect{0, 0, 400, 380}));
    EXPECT_EQ(a.strip, (Rect{0, 360, 400, 500}));
    EXPECT_EQ(a.paneB, (Rect{0, 0, 400, 400}));
    // The strip takes the bottom 140 pixels and pane B ends 100 above the bottom. At 50 high these
    // would be -90 and -50, so the strip's top is held at 1 and the pane's height at 0.
    const PreviewLayout small = LayOutPreview(Size{400, 50}, false);
    EXPECT_EQ(small.strip.top, 1);
    EXPECT_EQ(small.paneB.Height(), 0);
    const StripLayout strip = LayOutStrip(Size{400, 140});
    EXPECT_EQ(strip.button, (Rect{120, 30, 280, 110}));
    EXPECT_EQ(strip.marks, (Point{280, 46}));
}

} // namespace
} // namespace qvr::test

namespace qvr::test {
namespace {

TEST(RecentTopicTitles, AnEntryStandsWhileItsTopicKeepsItsTitle) {
    class Titles final : public TitleLookup {
    public:
        std::string Title(std::uint16_t record) const override {
            // Records 5 and 6 have no title here, so their cases pass only when the title is asked
            // of record 4, the topic's first. The two trailing spaces must not count in the
            // comparison.
            return record == 4 ? "Colds  " : record == 10 ? "Fever" : "";
        }
    } titles;
    const BookRecentTitles check(titles);
    const struct {
        std::uint32_t key;
        const char* title;
        bool stands;
    } cases[] = {
        {4, "Colds", true},
        {5, "Colds - Hello, Doctor?", true},
        {6, "Colds - Extra! Extra!", true},
        {4, "Coughs", false},
        {10, "Colds", false},
        {13, "Anything", false}, // no such record
        {13, "", false},
    };
    // In the last case an empty title meets an empty answer. They are equal, yet the entry must
    // not stand.
    for (const auto& c : cases) {
        EXPECT_EQ(check.StillNamed(c.key, c.title), c.stands) << c.key << " " << c.title;
    }
}

} // namespace
} // namespace qvr::test
