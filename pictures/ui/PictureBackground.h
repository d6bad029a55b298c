#pragma once
// CPictureBackground: paints the workspace picture (art::kBackground) behind the MDI windows while
// the picture preference is on. It watches the MDI area's viewport: with the picture on it paints
// the part BackgroundPart() chooses, otherwise (or when the picture did not load) it leaves the
// area's own background alone. Any resize repaints the whole area.

#include "pictures/ui/Artwork.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <functional>

class QMdiArea;

namespace qvr::pictures {

class CPictureBackground final : public QObject {
    Q_OBJECT
public:
    // Becomes a child of area. pictureOn is asked at every paint, so turning the preference off
    // removes the picture at the next repaint. art outlives this object.
    CPictureBackground(QMdiArea& area, std::function<bool()> pictureOn,
                       Artwork& art = Artwork::Shared());

    // Whether the picture's source read when the object was made.
    bool Loaded() const { return loaded_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Paint(QWidget& viewport);
    const QImage& PartFor(QSize client, qreal dpr);

    QMdiArea& area_; // the parent
    std::function<bool()> pictureOn_;
    Artwork& art_; // not owned
    const ArtworkEntry* entry_;
    bool loaded_ = false;
    // The picture as the area last showed it, kept until the area's size or ratio changes.
    QImage shown_;
    QSize shownSize_;
    qreal shownDpr_ = 0;
};

} // namespace qvr::pictures
