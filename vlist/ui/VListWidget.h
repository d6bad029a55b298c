#pragma once
// The Qt window of the virtual list box: a frame holding the inner list and the control's own
// 0 ... 100 scroll bar, translating Qt events into calls on VListControl and its needs back into
// Qt.

#include "platform/ControlLibrary.h"
#include "vlist/InnerList.h"
#include "vlist/VListControl.h"

#include <QScrollBar>
#include <QWidget>
#include <memory>

namespace qvr::qt {

class InnerListWidget;

class VListWidget final : public QWidget, public ControlWindow, public VListFrame {
    Q_OBJECT
public:
    explicit VListWidget(const ControlCreateParams& params);
    ~VListWidget() override;

    // ControlWindow
    LResult Send(MessageId message, WParam wParam, LParam lParam) override;
    void* NativeWidget() override { return static_cast<QWidget*>(this); }
    void SetGeometry(const Rect& rect) override;
    Rect Geometry() const override;
    void Show() override { show(); }
    void SetFont(void* nativeFont) override;
    void TakeFocus() override { setFocus(Qt::OtherFocusReason); }

    // VListFrame
    LResult SendToOwner(MessageId message, WParam wParam, LParam lParam) override;
    void SetScrollBar(ScrollBarState state, int position) override;
    void FocusFrame() override { setFocus(Qt::OtherFocusReason); }
    void RepaintFrame() override;
    int FontHeight() const override;
    void ShortenFrame(int pixels) override;
    int BorderWidth() const override { return 0; }

    // From the inner list; each tells a screen reader what it changed.
    void InnerNotice(LParam code);
    LResult InnerKey(WParam key);
    LResult InnerChar(WParam character);
    void InnerDragTimer();
    void InnerFocusIn();
    void DrawOwnerRow(QPainter& painter, int row, const QRect& rect, bool selected, bool focus);

    VListControl& Control() { return *control_; }
    InnerListWidget& Inner() const { return *inner_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Inset() const;
    int BarWidth() const;
    void LayOut();
    void PlaceChildren();
    void OnBarAction(int action);
    void OnBarReleased();

    ControlOwner* owner_;    // not owned; outlives the control
    ControlIcons* icons_;    // not owned; may be none
    bool threeD_ = false;    // VLBS_3DLOOK with the look enabled
    InnerListWidget* inner_; // child, owned by Qt
    QScrollBar* bar_;        // child, owned by Qt
    std::unique_ptr<VListControl> control_;
    int thumb_ = 0;
    bool shortening_ = false;
    bool forwarding_ = false; // a key is on its way to the rows
};

} // namespace qvr::qt
