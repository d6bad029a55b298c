/*
 * Keeps the lines and selection of three list dialogs and turns a choice into the topic to open.
 * Each dialog copies its list's titles into lines, Select moves the selection, and Goto turns the
 * selected line into a 1-based list index. Finish, called once the dialog has ended, checks that
 * index against the list again and hands its key and title to TargetOf. The bookmark dialog can
 * also change its list, so it refills its lines after a deletion.
 */
#include "personal/ListDialogs.h"

#include "platform/AnsiText.h"

#include <algorithm>

namespace qvr {

// The halves are taken separately: a frame at 0 of width 5 and a dialog of width 3 give 2 - 1 = 1.
// A dialog larger than the frame starts outside it.
Point CentreOn(const Rect& frame, Size dialog) {
    return Point{frame.left + frame.Width() / 2 - dialog.width / 2,
                 frame.top + frame.Height() / 2 - dialog.height / 2};
}

GotoTarget TargetOf(std::uint32_t key, std::string title) {
    const std::uint32_t record = key & 0xFFFF;
    // Records run in threes from 1: record 5 gives section (5 - 1) % 3 = 1 and topic key 4. Record
    // 0 is handled apart because record - 1 would wrap around.
    const int section = record == 0 ? 0 : static_cast<int>((record - 1) % 3);
    return GotoTarget{key - static_cast<std::uint32_t>(section), section, std::move(title)};
}

namespace {

// A line past the end clears the selection instead of moving it to the last line: with 3 lines, 2
// stays and 3 gives none.
std::optional<std::size_t> Clamp(std::optional<std::size_t> line, std::size_t count) {
    return line && *line < count ? line : std::nullopt;
}

std::optional<std::size_t> FirstLine(const std::vector<ListLine>& lines) {
    return lines.empty() ? std::nullopt : std::optional<std::size_t>(0);
}

// A sorted list box orders its lines without regard to case.
bool TitleBefore(const ListLine& a, const ListLine& b) {
    return LessIgnoringAnsiCase(a.text, b.text);
}

} // namespace

void CBookmarkDialog::Fill() {
    lines_.clear();
    for (std::uint32_t i = 1; i <= list_.Count(); ++i) {
        lines_.push_back({list_.GetTitle(i), i});
    }
    selection_ = FirstLine(lines_);
    // With no lines, Goto and Delete are disabled, which leaves Close to take the focus.
    if (lines_.empty()) {
        focus_ = DialogButton::Close;
    }
}

void CBookmarkDialog::Select(std::optional<std::size_t> line) {
    selection_ = Clamp(line, lines_.size());
}

std::optional<std::uint32_t> CBookmarkDialog::Goto() const {
    if (!selection_) {
        return std::nullopt;
    }
    // Lines stand in list order here, so the position alone gives the index.
    return static_cast<std::uint32_t>(*selection_ + 1);
}

void CBookmarkDialog::Delete() {
    if (!selection_) {
        return;
    }
    list_.Remove(static_cast<std::uint32_t>(*selection_ + 1));
    changed_ = true;
    // A line's position stands for a list index, so the lines must be read again after a removal;
    // the selection returns to the first line.
    Fill();
}

std::optional<GotoTarget> CBookmarkDialog::Finish(int code, std::optional<std::uint32_t> chosen,
                                                  bool& bookmarksChanged) {
    bookmarksChanged = false;
    std::optional<GotoTarget> target;
    // The target is copied out before the save and load below, so it does not depend on what the
    // reloaded list holds at that index.
    if (code == kGoto && chosen && *chosen >= 1 && *chosen <= list_.Count()) {
        target = TargetOf(list_.GetKey(*chosen), list_.GetTitle(*chosen));
    }
    constexpr int kCancel = 2;
    if (code != kCancel && changed_) {
        list_.Save();
        list_.Load();
        bookmarksChanged = true;
    }
    return target;
}

CNoteListDialog::CNoteListDialog(const CNoteTopicList& list) : list_(list) {
    for (std::uint32_t i = 1; i <= list_.Count(); ++i) {
        lines_.push_back({list_.GetTitle(i), i});
    }
    // Titles that differ only in case keep their list order. Sorting breaks the link between
    // position and index, which is why each line carries its index: titles "b" and "A" become "A"
    // with 2, then "b" with 1.
    std::stable_sort(lines_.begin(), lines_.end(), TitleBefore);
    selection_ = FirstLine(lines_);
}

void CNoteListDialog::Select(std::optional<std::size_t> line) {
    selection_ = Clamp(line, lines_.size());
}

std::optional<std::uint32_t> CNoteListDialog::Goto() const {
    if (!selection_) {
        return std::nullopt;
    }
    // The index comes from the line, not from its position, because the lines are sorted.
    return lines_[*selection_].itemData;
}

std::optional<GotoTarget> CNoteListDialog::Finish(bool ok,
                                                  std::optional<std::uint32_t> chosen) const {
    if (!ok || !chosen || *chosen < 1 || *chosen > list_.Count()) {
        return std::nullopt;
    }
    return TargetOf(list_.GetKey(*chosen), list_.GetTitle(*chosen));
}

CHistoryDialog::CHistoryDialog(const CTopicHistory& history) : history_(history) {
    for (std::uint32_t i = 1; i <= history_.Count(); ++i) {
        lines_.push_back({history_.GetTitle(i), i});
    }
    // The lines are not sorted, so Goto can use position + 1.
    selection_ = FirstLine(lines_);
}

void CHistoryDialog::Select(std::optional<std::size_t> line) {
    selection_ = Clamp(line, lines_.size());
}

std::optional<std::uint32_t> CHistoryDialog::Goto() const {
    if (!selection_) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*selection_ + 1);
}

std::optional<GotoTarget> CHistoryDialog::Finish(int code,
                                                 std::optional<std::uint32_t> chosen) const {
    if (code != kGoto || !chosen || *chosen < 1 || *chosen > history_.Count()) {
        return std::nullopt;
    }
    return TargetOf(history_.GetKey(*chosen), history_.GetTitle(*chosen));
}

} // namespace qvr
