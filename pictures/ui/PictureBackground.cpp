/*
 * Paints the workspace picture by filtering the events of the MDI area's viewport. The constructor
 * finds and parses the picture; after that each paint event asks the preference, takes the part
 * for the current size from PartFor and draws it. A true result from the filter ends the paint
 * event there, while false lets the area draw its own background.
 */
#include "pictures/ui/PictureBackground.h"

#include "pictures/PictureGeometry.h"

#include <QEvent>
#include <QMdiArea>
#include <QPaintEvent>
#include <QPainter>

namespace qvr::pictures {

CPictureBackground::CPictureBackground(QMdiArea& area, std::function<bool()> pictureOn,
                                       Artwork& art)
    : QObject(&area), area_(area), pictureOn_(std::move(pictureOn)), art_(art),
      entry_(FindArtwork(ArtKind::Bitmap, art::kBackground)) {
    // Also guards entry_: Paint stops when this is false, so PartFor can dereference the entry
    // without a test.
    loaded_ = entry_ && art_.Loads(*entry_);
    area_.viewport()->installEventFilter(this);
    area_.viewport()->update();
}

bool CPictureBackground::eventFilter(QObject* watched, QEvent* event) {
    QWidget* viewport = area_.viewport();
    if (watched != viewport) {
        return false;
    }
    // The part shown depends on the full size, so repainting just the newly exposed strip would
    // leave a mismatched picture.
    if (event->type() == QEvent::Resize) {
        viewport->update();
        return false;
    }
    if (event->type() == QEvent::Paint) {
        return Paint(*viewport);
    }
    return false;
}

const QImage& CPictureBackground::PartFor(QSize client, qreal dpr) {
    if (client == shownSize_ && dpr == shownDpr_) {
        return shown_;
    }
    shownSize_ = client;
    shownDpr_ = dpr;
    // Cleared first, so a size that yields no part is remembered as null and not worked out again
    // at the next paint.
    shown_ = QImage();
    const auto part =
        BackgroundPart({client.width(), client.height()}, {entry_->width, entry_->height});
    if (part) {
        const QRectF source(part->source.left, part->source.top, part->source.Width(),
                            part->source.Height());
        shown_ = art_.Render(*entry_, source, client, dpr);
    }
    return shown_;
}

bool CPictureBackground::Paint(QWidget& viewport) {
    if (!loaded_ || !pictureOn_ || !pictureOn_()) {
        return false; // the area paints its own background
    }
    const QImage& part = PartFor(viewport.size(), viewport.devicePixelRatioF());
    if (part.isNull()) {
        return false;
    }
    QPainter painter(&viewport);
    painter.drawImage(QPointF(0, 0), part);
    return true;
}

} // namespace qvr::pictures
