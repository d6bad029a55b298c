#pragma once
// What the List of Bookmarks, List of Notes and Topic History dialogs do, without the dialogs:
// their lines, selection, buttons and results. The Qt forms only show this state.

#include "personal/BookmarkList.h"
#include "personal/NoteTopicList.h"
#include "personal/TopicHistory.h"
#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvr {

// Where a dialog goes on the main frame: centred, each division rounding toward zero.
Point CentreOn(const Rect& frame, Size dialog);

// The record to open for a chosen key: its topic (key − section) and which of its three texts
// to show. The section comes from the record number (low 16 bits), so kind bits above it do
// not shift it.
struct GotoTarget {
    std::uint32_t topicKey = 0;
    int section = 0; // 0 topic text, 1 "Hello, Doctor?", 2 "Extra! Extra!"
    std::string title;
    friend bool operator==(const GotoTarget&, const GotoTarget&) = default;
};
GotoTarget TargetOf(std::uint32_t key, std::string title);

struct ListLine {
    std::string text;
    std::uint32_t itemData = 0; // the entry's 1-based index
};

enum class DialogButton { None, Close, Goto, Delete };

// Dialog 138. Button ids: Close 1, Goto 126 (default), Delete 127.
class CBookmarkDialog {
public:
    static constexpr int kGoto = 126;
    static constexpr int kClose = 1;

    explicit CBookmarkDialog(CBookmarkList& list) : list_(list) { Fill(); }

    const std::vector<ListLine>& Lines() const { return lines_; }
    std::optional<std::size_t> Selection() const { return selection_; }
    void Select(std::optional<std::size_t> line);
    bool GotoEnabled() const { return !lines_.empty(); }
    bool DeleteEnabled() const { return !lines_.empty(); }
    DialogButton DefaultButton() const {
        return lines_.empty() ? DialogButton::Close : DialogButton::Goto;
    }
    DialogButton Focus() const { return focus_; }

    // Goto or a double click: the chosen 1-based index, or nothing without a selection (the
    // dialog then stays open). A result ends the dialog with code 126.
    std::optional<std::uint32_t> Goto() const;
    // Removes the selected bookmark (saving and loading the list) and refills.
    void Delete();
    bool Changed() const { return changed_; }

    // After the dialog has ended with code: the bookmark to go to, if any; when it did not end
    // with Cancel and something was deleted, the list is saved and loaded again and
    // bookmarksChanged tells the caller to broadcast the change.
    std::optional<GotoTarget> Finish(int code, std::optional<std::uint32_t> chosen,
                                     bool& bookmarksChanged);

private:
    void Fill();

    CBookmarkList& list_; // not owned
    std::vector<ListLine> lines_;
    std::optional<std::size_t> selection_;
    DialogButton focus_ = DialogButton::None;
    bool changed_ = false;
};

// Dialog 155: titles sorted as a sorted list box sorts them; Goto (1) ends with OK and the
// chosen entry's index, Close (2) cancels.
class CNoteListDialog {
public:
    explicit CNoteListDialog(const CNoteTopicList& list);
    const std::vector<ListLine>& Lines() const { return lines_; }
    std::optional<std::size_t> Selection() const { return selection_; }
    void Select(std::optional<std::size_t> line);
    std::optional<std::uint32_t> Goto() const;
    std::optional<GotoTarget> Finish(bool ok, std::optional<std::uint32_t> chosen) const;

private:
    const CNoteTopicList& list_; // not owned
    std::vector<ListLine> lines_;
    std::optional<std::size_t> selection_;
};

// Dialog 142: entries oldest first; Goto (126) gives position + 1.
class CHistoryDialog {
public:
    static constexpr int kGoto = 126;
    explicit CHistoryDialog(const CTopicHistory& history);
    const std::vector<ListLine>& Lines() const { return lines_; }
    std::optional<std::size_t> Selection() const { return selection_; }
    void Select(std::optional<std::size_t> line);
    std::optional<std::uint32_t> Goto() const;
    std::optional<GotoTarget> Finish(int code, std::optional<std::uint32_t> chosen) const;

private:
    const CTopicHistory& history_; // not owned
    std::vector<ListLine> lines_;
    std::optional<std::size_t> selection_;
};

} // namespace qvr
