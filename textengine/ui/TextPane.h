#pragma once
// The panes that hold a text view: a child window with an 18-unit vertical scroll bar along its
// right edge and the view's window filling the rest less one unit. CTopicPane shows a topic,
// CFullTopicPane tells its topic window which section the caret is in, CPreviewPane shows a
// topic that takes no mouse presses.

#include "textengine/TopicTextView.h"
#include "textengine/ui/TextViewWidget.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <string_view>

class QScrollBar;

namespace qvr {

class ViewEnvironment;

class CTextPane : public QWidget {
    Q_OBJECT
public:
    static constexpr int kScrollBarWidth = 18;

    // Where the pane's private messages go (the topic window); unset answers 0.
    using Owner = std::function<LResult(MessageId, WParam, LParam)>;

    // environment outlives the pane.
    explicit CTextPane(ViewEnvironment& environment, QWidget* parent = nullptr);
    ~CTextPane() override;

    CTextView& View() const { return view_->View(); }
    CTextViewWidget* ViewWindow() const { return view_; }
    QScrollBar* ScrollBar() const { return scrollBar_; }
    void SetOwner(Owner owner) { owner_ = std::move(owner); }

    void SetText(std::string_view rawText);
    void SetMargins(const Margins& margins);
    // Lays the text out again at the current width, recounts and repaints.
    void Relayout();
    // Range 0 … line count − visible lines, position the top line.
    void UpdateScrollBar();

    // Calls from the view's window.
    virtual void CaretLineChanged(int line);
    LResult SendToOwner(MessageId message, WParam wParam, LParam lParam);

protected:
    using ViewMaker = std::function<std::unique_ptr<CTextView>(CTextViewWidget&)>;
    CTextPane(ViewEnvironment& environment, QWidget* parent, const ViewMaker& makeView);
    void resizeEvent(QResizeEvent* event) override;
    // Gives the view a layout width before its first text, while its window has no size yet.
    void PrepareWidth();
    void AfterNewText();

private:
    void ScrollAction(int action);
    void ThumbReleased();

    CTextViewWidget* view_ = nullptr; // child
    QScrollBar* scrollBar_ = nullptr; // child
    Owner owner_;
};

class CTopicPane : public CTextPane {
    Q_OBJECT
public:
    // environment outlives the pane; its annotation store keeps the topic's notes.
    explicit CTopicPane(ViewEnvironment& environment, QWidget* parent = nullptr);

    CTopicTextView& TopicView() const { return static_cast<CTopicTextView&>(View()); }
    // Loads record's text with its annotations and the search terms to mark (whole words only
    // when wholeWord is set).
    void LoadTopic(std::int32_t record, std::string_view rawText, std::string_view searchWords = {},
                   std::string_view searchSections = {}, bool wholeWord = false);

protected:
    CTopicPane(ViewEnvironment& environment, QWidget* parent, const ViewMaker& makeView);
};

class CFullTopicPane final : public CTopicPane {
    Q_OBJECT
public:
    explicit CFullTopicPane(ViewEnvironment& environment, QWidget* parent = nullptr);

    // The section the topic window shows; the pane reports only a caret that leaves it.
    void SetShownSection(int section) { shownSection_ = section; }
    void CaretLineChanged(int line) override;

private:
    int shownSection_ = 0;
};

class CPreviewPane final : public CTopicPane {
    Q_OBJECT
public:
    explicit CPreviewPane(ViewEnvironment& environment, QWidget* parent = nullptr);
};

} // namespace qvr
