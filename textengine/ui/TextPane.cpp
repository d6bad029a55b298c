/*
 * Holds a text view beside a scroll bar and keeps the two in step. The view owns the scroll
 * position: the bar's actions are turned into calls on the view, and the bar is then set from the
 * view's top line. New text takes three steps in order: a layout width, the text itself, then the
 * scroll range and caret. The topic panes differ in the view their maker builds and in what they
 * report to the owner.
 */
#include "textengine/ui/TextPane.h"

#include "textengine/ViewEnvironment.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace qvr {

CTextPane::CTextPane(ViewEnvironment& environment, QWidget* parent)
    : CTextPane(environment, parent, [&environment](CTextViewWidget& window) {
          return std::make_unique<CTextView>(window, environment);
      }) {}

CTextPane::CTextPane(ViewEnvironment& environment, QWidget* parent, const ViewMaker& makeView)
    : QWidget(parent) {
    // The window comes first because the maker needs it to build the view; until SetView it has
    // none.
    view_ = new CTextViewWidget(*this, environment);
    view_->setParent(this);
    view_->SetView(makeView(*view_));
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    // A click on the bar leaves the focus, and so the caret, with the view; the focus proxy below
    // sends focus given to the pane there too.
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    scrollBar_->setSingleStep(1);
    scrollBar_->setRange(0, 0);
    connect(scrollBar_, &QScrollBar::actionTriggered, this, &CTextPane::ScrollAction);
    connect(scrollBar_, &QScrollBar::sliderReleased, this, &CTextPane::ThumbReleased);
    setFocusProxy(view_);
}

CTextPane::~CTextPane() = default;

void CTextPane::resizeEvent(QResizeEvent* event) {
    const QSize size = event->size();
    scrollBar_->setGeometry(size.width() - kScrollBarWidth, 0, kScrollBarWidth, size.height());
    // At a pane width of 300 the bar starts at 282 and the view is 281 wide, leaving column 281
    // between them. A pane narrower than the bar gives the view width 0, not a negative one.
    view_->setGeometry(0, 0, std::max(0, size.width() - kScrollBarWidth - 1), size.height());
}

void CTextPane::PrepareWidth() {
    CTextView& view = View();
    if (view.LayoutWidth() == 0) {
        // The pane's own width is known before its children have been laid out.
        const int client = std::max(0, width() - kScrollBarWidth - 1);
        const Margins& m = view.GetMargins();
        // With a pane width of 300 and side margins of 4, this is 281 - 4 - 4 - 16 = 257. A width
        // that is already set is kept.
        view.SetLayoutWidth(client - m.left - m.right - 16);
    }
}

void CTextPane::SetText(std::string_view rawText) {
    PrepareWidth();
    View().SetText(rawText);
    AfterNewText();
}

void CTextPane::AfterNewText() {
    UpdateScrollBar();
    // A view that had the focus before it had lines made its caret for no line; make it again.
    if (view_->hasFocus()) {
        View().FocusGained();
    }
}

void CTextPane::SetMargins(const Margins& margins) {
    View().SetMargins(margins);
    UpdateScrollBar();
}

void CTextPane::Relayout() {
    CTextView& view = View();
    view.Layout(-1, nullptr);
    // The visible count has to be renewed before UpdateScrollBar, which derives the range and the
    // page step from it.
    view.RecountVisible(view_->height());
    view_->update();
    UpdateScrollBar();
}

void CTextPane::UpdateScrollBar() {
    const CTextView& view = View();
    // 100 lines with 30 visible give the range 0 to 70; text that fits gives 0 to 0. The range is
    // set before the value because the bar clamps a value to its current range. setValue does not
    // emit actionTriggered, so this does not come back to ScrollAction.
    scrollBar_->setRange(0, std::max(0, view.LineCount() - view.VisibleLines()));
    scrollBar_->setPageStep(std::max(1, view.VisibleLines()));
    scrollBar_->setValue(view.TopLine());
}

void CTextPane::ScrollAction(int action) {
    CTextView& view = View();
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        view.LineUp();
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        view.LineDown();
        break;
    case QAbstractSlider::SliderPageStepSub:
        view.PageUp();
        break;
    case QAbstractSlider::SliderPageStepAdd:
        view.PageDown();
        break;
    case QAbstractSlider::SliderToMinimum:
        view.ScrollTo(0);
        break;
    case QAbstractSlider::SliderToMaximum:
        view.ScrollTo(view.LineCount());
        break;
    default:
        return; // a dragged thumb scrolls only when it is let go
    }
    // The bar is about to apply the action itself; it shows the view's top line instead.
    scrollBar_->setSliderPosition(view.TopLine());
}

// A drag has moved only the thumb so far. Once the view has scrolled, the bar is set from the top
// line it really reached.
void CTextPane::ThumbReleased() {
    View().ScrollTo(scrollBar_->sliderPosition());
    UpdateScrollBar();
}

// A plain pane has no sections to report; CFullTopicPane overrides this.
void CTextPane::CaretLineChanged(int) {}

LResult CTextPane::SendToOwner(MessageId message, WParam wParam, LParam lParam) {
    return owner_ ? owner_(message, wParam, lParam) : 0;
}

CTopicPane::CTopicPane(ViewEnvironment& environment, QWidget* parent)
    : CTopicPane(environment, parent, [&environment](CTextViewWidget& window) {
          return std::make_unique<CTopicTextView>(window, environment, environment.Annotations());
      }) {}

// TopicView() casts the view without a check, so makeView must return a CTopicTextView or a class
// derived from it.
CTopicPane::CTopicPane(ViewEnvironment& environment, QWidget* parent, const ViewMaker& makeView)
    : CTextPane(environment, parent, makeView) {}

void CTopicPane::LoadTopic(std::int32_t record, std::string_view rawText,
                           std::string_view searchWords, std::string_view searchSections,
                           bool wholeWord) {
    PrepareWidth();
    CTopicTextView& view = TopicView();
    view.SetTopic(record);
    view.LoadText(rawText, searchWords, searchSections, wholeWord);
    AfterNewText();
}

CFullTopicPane::CFullTopicPane(ViewEnvironment& environment, QWidget* parent)
    : CTopicPane(environment, parent) {}

void CFullTopicPane::CaretLineChanged(int line) {
    const int section = TopicView().SectionOfLine(line);
    // shownSection_ is not changed here: with section 2 shown and the caret in 3, each call sends
    // 3 until the owner calls SetShownSection(3).
    if (section != shownSection_) {
        SendToOwner(WM_QVR_TEXTNOTIFY, static_cast<WParam>(section), 0);
    }
}

CPreviewPane::CPreviewPane(ViewEnvironment& environment, QWidget* parent)
    : CTopicPane(environment, parent, [&environment](CTextViewWidget& window) {
          return std::make_unique<CPreviewTextView>(window, environment, environment.Annotations());
      }) {}

} // namespace qvr
