#pragma once
// CToolBarEx: a toolbar whose buttons show bubble help. Its buttons carry no Qt tooltip and send
// no Qt status tip; only the one CBubble of the program shows the bubble, and the status bar
// shows the button's prompt at the same moment. Tracking uses hover, enter and leave events,
// never a mouse grab (on X11 a grab takes the pointer from every other program).

#include "shell/Bubble.h"

#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <functional>

class QAction;
class QToolButton;

namespace qvr {

// The bubble window: light yellow, black 8-point sans-serif text, never activated.
class CBubble final : public QWidget, public BubbleHost {
    Q_OBJECT
public:
    // The one bubble of the program; made with the first toolbar and destroyed with the last.
    static CBubble& Instance();
    CBubbleLogic& Logic() { return logic_; }
    QString Text() const { return text_; }
    // The width the bubble takes for text.
    int WidthFor(std::string_view text) const;

    // Where the status prompt goes: the frame of the toolbar being tracked.
    using PromptSink = std::function<void(CommandId)>;
    void SetPromptSink(PromptSink sink) { prompt_ = std::move(sink); }

    void StartBubbleTimer(int milliseconds) override;
    void StopBubbleTimer() override;
    void ShowBubbleWindow(Point position, std::string_view text) override;
    void HideBubbleWindow() override;
    void ShowStatusPrompt(CommandId id) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CBubble();
    CBubbleLogic logic_{*this};
    QTimer timer_;
    QString text_;
    PromptSink prompt_;
};

class CToolBarEx : public QToolBar {
    Q_OBJECT
public:
    CToolBarEx(const QString& title, QWidget* parent);
    ~CToolBarEx() override;

    // Adds the button of a command: no tooltip, no status tip, its bubble text as its name.
    QToolButton* AddCommandButton(QAction* action, CommandId id);
    // Tracks a control already on the bar (the Find box) as a button, with the texts of id; its
    // bubble goes below it, centred on it.
    void TrackControl(QWidget* control, CommandId id);

    void SetPromptSink(CBubble::PromptSink sink) { prompt_ = std::move(sink); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Track(QWidget* item, QPoint globalPosition);
    // Where the bubble of a tracked item goes: below a control, centred; below the pointer for
    // a button.
    QPoint BubblePlace(QWidget* item, QPoint pointer) const;
    static CommandId CommandOf(const QWidget* item);
    CBubble::PromptSink prompt_;
    QWidget* last_ = nullptr; // the button or control the bubble was last shown for; not owned
};

} // namespace qvr
