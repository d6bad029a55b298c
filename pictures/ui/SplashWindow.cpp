/*
 * Shows the start-up picture on a chosen screen. The constructor tests the picture and fixes the
 * window's size and place; rendering waits for the first paint, when the window's pixel ratio is
 * known, and is repeated if that ratio changes.
 */
#include "pictures/ui/SplashWindow.h"

#include "pictures/PictureGeometry.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace qvr::pictures {

CSplashWindow::CSplashWindow(const QWidget* mainWindow, Artwork& art)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      art_(art) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAccessibleName(QStringLiteral("Quillory"));
    const ArtworkEntry* entry = FindArtwork(ArtKind::Bitmap, art::kSplash);
    loaded_ = entry && art_.Loads(*entry);
    QScreen* screen = mainWindow ? mainWindow->screen() : nullptr;
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    // Used as it stands, at the origin, when there is no screen at all.
    Rect place{0, 0, kSplashSize.width, kSplashSize.height};
    if (screen) {
        setScreen(screen);
        // The edges are built from width and height because QRect::right() is one less: a
        // 1920-wide screen at 0 ends at 1920 here, not 1919.
        const QRect area = screen->geometry();
        place = SplashRect(
            {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    }
    setFixedSize(kSplashSize.width, kSplashSize.height);
    move(place.left, place.top);
}

void CSplashWindow::ShowAndPaint() {
    show();
    raise();
    // Paints at once instead of waiting for the event loop, which may not be running yet during
    // start-up.
    repaint();
}

void CSplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!loaded_) {
        return;
    }
    const qreal dpr = devicePixelRatioF();
    if (picture_.isNull() || picture_.devicePixelRatio() != dpr) {
        const ArtworkEntry& entry = *FindArtwork(ArtKind::Bitmap, art::kSplash);
        picture_ = art_.Render(entry, QRectF(0, 0, entry.width, entry.height),
                               QSize(entry.width, entry.height), dpr);
    }
    painter.drawImage(QPointF(0, 0), picture_);
}

} // namespace qvr::pictures
