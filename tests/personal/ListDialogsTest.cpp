/*
 * Exercises the dialogs for bookmarks, notes and history without showing a window. Each dialog is
 * built over a list, offers its lines and a selection, and turns the chosen entry into a goto
 * target when it finishes. The selection counts lines from 0, while Goto gives the entry's
 * position in the list, counted from 1. The last step splits a record number into the topic's
 * first record and a section.
 */
#include "personal/ListDialogs.h"

#include "tests/support/FakeBookmarkSettings.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

class NoTitles final : public TitleLookup {
public:
    std::string Title(std::uint16_t record) const override { return "T" + std::to_string(record); }
};

TEST(ListDialogsTest, CentringRoundsTowardZero) {
    struct Case {
        Rect frame;
        Size dialog;
        Point expected;
    };
    // The frame's half size is added and the dialog's taken off: a frame 101 wide from -101 with a
    // dialog 31 wide gives -101 + 50 - 15 = -66. A dialog larger than its frame gets a position
    // outside it, 10 - 200 = -190, and is not moved back.
    const Case cases[] = {
        {{0, 0, 800, 600}, {300, 200}, {250, 200}},
        {{-101, -51, 0, 0}, {31, 11}, {-101 + 50 - 15, -51 + 25 - 5}},
        {{10, 20, 11, 21}, {401, 301}, {10 - 200, 20 - 150}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CentreOn(c.frame, c.dialog), c.expected) << c.frame;
    }
}

TEST(ListDialogsTest, GotoTargetsTakeTheSectionFromTheRecordNumber) {
    EXPECT_EQ(TargetOf(4, "a"), (GotoTarget{4, 0, "a"}));
    // Topics take three records each, starting at 1, 4, 7 and so on, so record 6 is section 2 of
    // the topic at 4. The bits above the low 16 are kept, and record 0 stays 0.
    EXPECT_EQ(TargetOf(6, "b"), (GotoTarget{4, 2, "b"}));
    EXPECT_EQ(TargetOf(5, "c"), (GotoTarget{4, 1, "c"}));
    EXPECT_EQ(TargetOf(0x40006, "d"), (GotoTarget{0x40004, 2, "d"}));
    EXPECT_EQ(TargetOf(0, "e"), (GotoTarget{0, 0, "e"}));
}

TEST(ListDialogsTest, BookmarkDialogDeletesAndMovesTheDefaultToClose) {
    test::FakeBookmarkSettings settings;
    NoTitles titles;
    CBookmarkList list(settings, &titles);
    list.Add(6, "T6");
    list.Add(10, "T10");
    list.Save();
    // Save leaves the list empty, so it is loaded again before the dialog is built on it.
    list.Load();
    CBookmarkDialog dialog(list);
    ASSERT_EQ(dialog.Lines().size(), 2u);
    EXPECT_EQ(dialog.Selection(), 0u);
    dialog.Select(1);
    EXPECT_EQ(dialog.Goto(), 2u);
    dialog.Select(std::nullopt);
    EXPECT_EQ(dialog.Goto(), std::nullopt);
    dialog.Select(0);
    dialog.Delete();
    // The deletion reaches the settings at once, before the dialog is finished.
    EXPECT_EQ(settings.values["Bookmarks/number"], "1");
    ASSERT_EQ(dialog.Lines().size(), 1u);
    EXPECT_EQ(dialog.DefaultButton(), DialogButton::Goto);
    // No new Select is needed: after a deletion the remaining line is selected. Only when the list
    // runs empty do the default button and the focus move to Close.
    dialog.Delete();
    EXPECT_TRUE(dialog.Lines().empty());
    EXPECT_FALSE(dialog.GotoEnabled());
    EXPECT_FALSE(dialog.DeleteEnabled());
    EXPECT_EQ(dialog.DefaultButton(), DialogButton::Close);
    EXPECT_EQ(dialog.Focus(), DialogButton::Close);
    bool changed = false;
    EXPECT_EQ(dialog.Finish(CBookmarkDialog::kClose, std::nullopt, changed), std::nullopt);
    EXPECT_TRUE(changed);
}

TEST(ListDialogsTest, BookmarkGotoOpensTheSectionThatWasMarked) {
    test::FakeBookmarkSettings settings;
    CBookmarkList list(settings, nullptr);
    list.Add(6, "Colds: Extra! Extra!");
    CBookmarkDialog dialog(list);
    // Starts as true, so the check below proves that Finish clears it when nothing was deleted.
    bool changed = true;
    const auto target = dialog.Finish(CBookmarkDialog::kGoto, dialog.Goto(), changed);
    EXPECT_EQ(target, (GotoTarget{4, 2, "Colds: Extra! Extra!"}));
    EXPECT_FALSE(changed);
}

TEST(ListDialogsTest, NoteListIsSortedButGotoUsesTheEntryIndex) {
    CNoteTopicList list(nullptr);
    list.NoteAdded(4, 1);
    list.NoteAdded(10, 1);
    list.NoteAdded(7, 1);
    // Titles come from the book in the program; here the entries are retitled by hand.
    class Titles final : public TitleLookup {
    public:
        std::string Title(std::uint16_t r) const override {
            return r == 4 ? "colds" : r == 10 ? "Burns" : "Asthma";
        }
    } titles;
    CNoteTopicList titled(&titles);
    for (std::uint32_t i = 1; i <= list.Count(); ++i) {
        titled.NoteAdded(list.GetKey(i), 1);
    }
    CNoteListDialog dialog(titled);
    ASSERT_EQ(dialog.Lines().size(), 3u);
    EXPECT_EQ(dialog.Lines()[0].text, "Asthma");
    EXPECT_EQ(dialog.Lines()[1].text, "Burns");
    EXPECT_EQ(dialog.Lines()[2].text, "colds");
    dialog.Select(0);
    const auto chosen = dialog.Goto();
    // Asthma is the first line but was added third, so the choice is entry 3, whose key is 7.
    EXPECT_EQ(chosen, 3u);
    EXPECT_EQ(dialog.Finish(true, chosen), (GotoTarget{7, 0, "Asthma"}));
    EXPECT_EQ(dialog.Finish(false, chosen), std::nullopt);
}

TEST(ListDialogsTest, HistoryGotoGivesThePositionAndTheSection) {
    CTopicHistory history;
    history.Add(4, "Colds");
    history.Add(12, "Burns: Extra! Extra!");
    CHistoryDialog dialog(history);
    EXPECT_EQ(dialog.Lines()[1].text, "Burns: Extra! Extra!");
    dialog.Select(1);
    EXPECT_EQ(dialog.Goto(), 2u);
    EXPECT_EQ(dialog.Finish(CHistoryDialog::kGoto, 2u),
              (GotoTarget{10, 2, "Burns: Extra! Extra!"}));
    // Any code other than kGoto gives no target, even with an entry chosen.
    EXPECT_EQ(dialog.Finish(2, 2u), std::nullopt);
}

} // namespace
} // namespace qvr
