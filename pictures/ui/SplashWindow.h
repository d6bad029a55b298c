#pragma once
// The splash window: a caption-less window above all others showing bitmap 154 unscaled from its
// top-left corner, 465 x 312, placed by SplashRect() on the screen of the main window. A picture
// that did not load leaves the window blank. How long it stays is the start-up's business.

#include "pictures/ui/Artwork.h"

#include <QWidget>

namespace qvr::pictures {

class CSplashWindow final : public QWidget {
    Q_OBJECT
public:
    // mainWindow (may be null: the primary screen) only chooses the screen. art outlives the
    // window.
    explicit CSplashWindow(const QWidget* mainWindow, Artwork& art = Artwork::Shared());

    bool Loaded() const { return loaded_; }

    // Shows the window and paints it before returning.
    void ShowAndPaint();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Artwork& art_; // not owned
    bool loaded_ = false;
    // The picture at the ratio it was last painted at; it goes with the window.
    QImage picture_;
};

} // namespace qvr::pictures
