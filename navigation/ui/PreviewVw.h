#pragma once
// CPreviewVw: the right pane of a topic list window. It shows the selected line's short text in
// pane A (topics) or pane B (other entries), with CPreviewStrip below: the picture button that
// opens the line, and the note and bookmark marks. The panes are given plain text, never a
// topic, so previewing reads USER.DAT only to ask whether a topic has notes and never writes it.

#include "navigation/ListPaneQuery.h"
#include "navigation/PreviewPlan.h"
#include "platform/SystemInfo.h"
#include "shell/CommandIds.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace qvr {
namespace pictures {
class CPictureButton;
}

class CPreviewPane;
struct NavigationServices;

class CPreviewStrip final : public QWidget {
    Q_OBJECT
public:
    // post receives the picture button's command.
    CPreviewStrip(const SystemInfo& system, std::function<void(CommandId)> post,
                  QWidget* parent = nullptr);
    // The picture button; null when its pictures could not be had.
    pictures::CPictureButton* Button() const { return button_; }
    void SetMarks(bool notes, bool bookmark);
    bool NotesMark() const { return notes_; }
    bool BookmarkMark() const { return bookmark_; }
    // Where the marks are drawn; nothing until the strip has been sized.
    std::optional<Point> MarksPosition() const { return marks_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    pictures::CPictureButton* button_ = nullptr;
    std::optional<Point> marks_;
    bool notes_ = false;
    bool bookmark_ = false;
};

class CPreviewVw final : public QWidget {
    Q_OBJECT
public:
    // list is the list pane the preview shows the rows of; it outlives the preview.
    CPreviewVw(NavigationServices& services, const ListPaneQuery& list, QWidget* parent = nullptr);
    ~CPreviewVw() override;

    // Shows row r (the selection changed, or its bookmark did).
    void ShowRow(std::int32_t row);
    // The pane previews a search result: a topic row shows, above its short text, the sentences
    // around the hits of query in the row's own section.
    void SetResultSearch(std::string query, bool wholeWord);
    // Colours or font changed: both panes lay out and repaint.
    void SettingsChanged();

    CPreviewPane* PaneA() const { return paneA_; }
    CPreviewPane* PaneB() const { return paneB_; }
    CPreviewStrip* Strip() const { return strip_; }
    bool ShowsUnknown() const { return unknown_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Apply(const PreviewPlan& plan);
    void LayOut();
    std::string ShortText(std::uint32_t record) const;
    // The snippets of the result search in record's text; empty for an ordinary list.
    std::string Snippets(std::uint32_t record) const;

    NavigationServices& services_;
    const ListPaneQuery& list_; // not owned
    CPreviewPane* paneA_ = nullptr;
    CPreviewPane* paneB_ = nullptr;
    CPreviewStrip* strip_ = nullptr;
    std::int32_t row_ = -1;
    std::uint32_t rowRecord_ = 0; // the record of the row shown
    bool unknown_ = false;
    std::optional<std::string> resultQuery_; // a search result's query
    bool resultWholeWord_ = false;
};

} // namespace qvr
