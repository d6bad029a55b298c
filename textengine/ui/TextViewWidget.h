#pragma once
// The window a text view lives in. It turns Qt's events into the view's calls and answers the
// view's requests: repaints become invalidations drawn in the next paint pass, a one-line scroll
// moves the pixels, and the caret is drawn and blinked here.

#include "platform/qt/QtSurface.h"
#include "textengine/TextView.h"
#include "textengine/ViewWindow.h"

#include <QTimer>
#include <QWidget>
#include <memory>

namespace qvr {

class CTextPane;
class ViewEnvironment;

class CTextViewWidget final : public QWidget, public ViewWindow {
    Q_OBJECT
public:
    // pane and environment outlive the widget.
    CTextViewWidget(CTextPane& pane, ViewEnvironment& environment);
    ~CTextViewWidget() override;

    // Takes the view the pane made for this window.
    void SetView(std::unique_ptr<CTextView> view);
    CTextView& View() const { return *view_; }
    bool HasView() const { return view_ != nullptr; }

    // The caret as the widget shows it; tests read it.
    QRect CaretRect() const { return {caretAt_, caretSize_}; }
    bool CaretVisible() const { return caretShown_; }

    // --- ViewWindow ---
    Surface* MeasuringSurface() override;
    Size ClientSize() const override;
    void Invalidate(const Rect* rect) override;
    void ScrollPixels(int dy) override;
    void CreateCaret(int width, int height) override;
    void DestroyCaret() override;
    void ShowCaret() override;
    void HideCaret() override;
    void SetCaretPosition(Point topLeft) override;
    void CaptureMouse() override;
    void ReleaseMouse() override;
    bool HasFocus() const override;
    bool IsActive() const override;
    void ActivateAndFocus() override;
    int RunNoteEditor(std::string& text, const NoteChoice& choose) override;
    LResult SendToOwner(MessageId message, WParam wParam, LParam lParam) override;
    void UpdateScrollBar() override;
    void CaretLineChanged(int line) override;
    void RedrawOwner() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void BlinkCaret();
    void UpdateCaretArea();

    CTextPane& pane_;              // not owned
    ViewEnvironment& environment_; // not owned
    std::unique_ptr<CTextView> view_;
    std::unique_ptr<qt::QtSurface> measuring_;
    QTimer blink_;
    QPoint caretAt_;
    QSize caretSize_;
    bool caretCreated_ = false;
    bool caretShown_ = false;
    bool caretOn_ = true; // the blink phase
    int wheelRest_ = 0;   // wheel movement not yet turned into lines
};

// The view's key for a Qt key code; Key::Other for the keys the view leaves to its window.
Key ViewKeyFor(int qtKey);

} // namespace qvr
