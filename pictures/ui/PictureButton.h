#pragma once
// CPictureButton: the 160 x 80 button drawn from bitmaps 243 (up) and 273 (pressed) that opens
// the topic information. A click that starts and ends on it, or Space or Enter while it has the
// focus, posts cmd::kTopicInformation; a press released outside does nothing. Its behaviour is
// PictureButtonLogic; this widget only translates Qt's events.

#include "pictures/PictureButtonLogic.h"
#include "pictures/ui/Artwork.h"
#include "platform/SystemInfo.h"
#include "shell/CommandIds.h"

#include <QWidget>

#include <functional>

namespace qvr::pictures {

class CPictureButton final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 80;

    // Receives the button's command, called from the event loop after the click that posted it
    // (so a button destroyed by the command itself is already done with).
    using CommandPoster = std::function<void(CommandId)>;

    // A button owned by parent, or null when memory is below the floor or either picture did not
    // load. art outlives the button.
    static CPictureButton* Make(QWidget& parent, CommandPoster post, const SystemInfo& system,
                                Artwork& art = Artwork::Shared());

    PictureButtonState State() const { return logic_.State(); }
    void SetState(PictureButtonState state);

    // Presses and releases the button at once, as an assistive tool's press action does.
    void Press();

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CPictureButton(QWidget& parent, CommandPoster post, Artwork& art);
    void Apply(PictureButtonLogic::Outcome outcome);

    PictureButtonLogic logic_;
    CommandPoster post_;
    Artwork& art_; // not owned
};

} // namespace qvr::pictures
