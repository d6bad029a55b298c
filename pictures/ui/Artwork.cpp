/*
 * Renders the catalogue's SVG sources into images, pixmaps, icons and cursors, and keeps what it
 * has made. A request finds its catalogue entry, looks in a cache, and on a miss goes through
 * RenderFrame and Render to RenderWith, which draws part of the source at the asked size and pixel
 * ratio. Parsed renderers are kept by file name, images by entry, frame and ratio, and icons by
 * entry and frame. Entries are keyed by address, so they must stay where they are. Nothing here
 * locks, and drawing briefly changes a shared renderer, so calls on one object must not overlap.
 */
#include "pictures/ui/Artwork.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <array>
#include <cmath>

namespace qvr::pictures {
namespace {

int DprKey(qreal dpr) {
    return static_cast<int>(std::lround(dpr * 100.0));
}

// The side of the icons of title bars and menus, which have their own drawing where one exists.
constexpr int kSmallIcon = 16;

// An out-of-range ratio becomes 1, not the nearest limit: 9 gives 1, not 8. NaN fails both
// comparisons and gives 1 as well.
qreal SaneDpr(qreal dpr) {
    return dpr >= 0.5 && dpr <= 8.0 ? dpr : 1.0;
}

QImage Transparent(QSize pixels) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so without the fill, leftovers would show wherever the
    // drawing leaves gaps.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

Artwork::Artwork(QString sourceFolder) : folder_(std::move(sourceFolder)) {}

Artwork::~Artwork() = default;

Artwork& Artwork::Shared() {
    static Artwork shipped;
    return shipped;
}

// The cache owns the renderer; callers only borrow the pointer. A source that is missing, too
// large or invalid is remembered as null, so it is tried once and later calls get null without
// reading the disk again.
QSvgRenderer* Artwork::RendererFor(std::string_view fileName) {
    const auto known = renderers_.find(fileName);
    if (known != renderers_.end()) {
        return known->second.get();
    }
    std::unique_ptr<QSvgRenderer> renderer;
    QFile file(folder_ + QLatin1Char('/') +
               QString::fromLatin1(fileName.data(), static_cast<qsizetype>(fileName.size())));
    // A source is a few kilobytes; anything far larger is not one of ours.
    constexpr qint64 kLargestSource = 4 * 1024 * 1024;
    if (file.open(QIODevice::ReadOnly) && file.size() <= kLargestSource) {
        renderer = std::make_unique<QSvgRenderer>(file.readAll());
        if (!renderer->isValid()) {
            renderer.reset();
        }
    }
    return renderers_.emplace(fileName, std::move(renderer)).first->second.get();
}

bool Artwork::Loads(const ArtworkEntry& entry) {
    return RendererFor(entry.file) != nullptr;
}

// A negative frame means the whole strip. In a strip 144 wide with 9 frames, each frame is 16 wide
// and frame 2 covers x from 32 to 48.
QImage Artwork::RenderFrame(const ArtworkEntry& entry, int frame, QSize size, qreal dpr) {
    const qreal frameWidth = entry.FrameWidth();
    const QRectF source = frame < 0 ? QRectF(0, 0, entry.width, entry.height)
                                    : QRectF(frame * frameWidth, 0, frameWidth, entry.height);
    return Render(entry, source, size, dpr);
}

QImage Artwork::Render(const ArtworkEntry& entry, const QRectF& source, QSize target, qreal dpr) {
    QSvgRenderer* renderer = RendererFor(entry.file);
    return renderer ? RenderWith(*renderer, entry, source, target, dpr) : QImage();
}

QImage Artwork::RenderWith(QSvgRenderer& renderer, const ArtworkEntry& entry, const QRectF& source,
                           QSize target, qreal dpr) {
    dpr = SaneDpr(dpr);
    if (target.isEmpty() || source.isEmpty()) {
        return {};
    }
    // Rounded up so a fractional size loses no pixel: 15 at ratio 1.5 is 22.5 and becomes 23.
    const QSize pixels(static_cast<int>(std::ceil(target.width() * dpr)),
                       static_cast<int>(std::ceil(target.height() * dpr)));
    // Beyond this the request is not a picture for a screen (a quarter of a gigabyte).
    constexpr qint64 kMostPixels = 64 * 1024 * 1024;
    // Widened before multiplying, since the product of two large int sides could overflow.
    if (static_cast<qint64>(pixels.width()) * pixels.height() > kMostPixels) {
        return {};
    }
    QImage image = Transparent(pixels);
    // The sources are drawn on a grid of the picture's own pixels; map the asked part of that
    // grid onto the source's view box.
    const QRectF box = renderer.viewBoxF();
    // Scales from catalogue pixels to view box units, separately for each axis. With an entry 144
    // wide and a view box 288 wide, sx is 2, so a source from 32 to 48 becomes 64 to 96.
    const qreal sx = box.width() / entry.width;
    const qreal sy = box.height() / entry.height;
    const QRectF wanted(box.x() + source.x() * sx, box.y() + source.y() * sy, source.width() * sx,
                        source.height() * sy);
    const QRectF whole = renderer.viewBoxF();
    // Narrowing the view box makes the renderer draw just the wanted part. The renderer is cached
    // and shared, so the full box must be put back below, or the next call would measure its part
    // against this one.
    renderer.setViewBox(wanted);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(0, 0, pixels.width(), pixels.height()));
    }
    renderer.setViewBox(whole);
    // Set only after painting: a painter on an image with a ratio scales its coordinates, and the
    // rectangle above is already in device pixels.
    image.setDevicePixelRatio(dpr);
    return image;
}

QImage Artwork::Image(const ArtworkEntry& entry, qreal dpr) {
    dpr = SaneDpr(dpr);
    // Frame -1 stands for the whole picture and cannot collide with the keys of Frame, which start
    // at 0. The ratio is corrected first, so a bad one shares the entry for 1.
    const auto key = std::make_tuple(&entry, -1, DprKey(dpr));
    const auto made = images_.find(key);
    if (made != images_.end()) {
        return made->second;
    }
    QImage image = RenderFrame(entry, -1, QSize(entry.width, entry.height), dpr);
    // A null image is not stored; only successful renderings fill the cache.
    if (!image.isNull()) {
        images_.emplace(key, image);
    }
    return image;
}

QImage Artwork::Image(ArtKind kind, int number, qreal dpr) {
    const ArtworkEntry* entry = FindArtwork(kind, number);
    return entry ? Image(*entry, dpr) : QImage();
}

QImage Artwork::Image(std::string_view name, qreal dpr) {
    const ArtworkEntry* entry = FindArtwork(name);
    return entry ? Image(*entry, dpr) : QImage();
}

QPixmap Artwork::Pixmap(ArtKind kind, int number, qreal dpr) {
    return QPixmap::fromImage(Image(kind, number, dpr));
}

QPixmap Artwork::Pixmap(std::string_view name, qreal dpr) {
    return QPixmap::fromImage(Image(name, dpr));
}

QImage Artwork::Frame(ArtKind kind, int number, int frame, qreal dpr) {
    const ArtworkEntry* entry = FindArtwork(kind, number);
    if (!entry || frame < 0 || frame >= entry->frames) {
        return {};
    }
    dpr = SaneDpr(dpr);
    const auto key = std::make_tuple(entry, frame, DprKey(dpr));
    const auto made = images_.find(key);
    if (made != images_.end()) {
        return made->second;
    }
    QImage image = RenderFrame(*entry, frame, QSize(entry->FrameWidth(), entry->height), dpr);
    if (!image.isNull()) {
        images_.emplace(key, image);
    }
    return image;
}

QIcon Artwork::FrameIcon(ArtKind kind, int number, int frame) {
    const ArtworkEntry* entry = FindArtwork(kind, number);
    // Loads is checked here so that an unreadable source gives a null icon instead of one filled
    // with null pixmaps.
    if (!entry || frame < 0 || frame >= entry->frames || !Loads(*entry)) {
        return {};
    }
    const auto key = std::make_pair(entry, frame);
    if (const auto made = icons_.find(key); made != icons_.end()) {
        return made->second;
    }
    QIcon icon;
    const QSize natural(entry->FrameWidth(), entry->height);
    // Takes no ratio from the caller: the icon carries several renderings of its natural size for
    // Qt to choose from. A 16-pixel frame gets 16, 24, 32 and 48 device pixels.
    for (const qreal dpr : {1.0, 1.5, 2.0, 3.0}) {
        icon.addPixmap(QPixmap::fromImage(RenderFrame(*entry, frame, natural, dpr)));
    }
    // Square pictures also serve as window and program icons, shown at the desktop's own sizes.
    if (natural.width() == natural.height()) {
        QSvgRenderer* small = entry->smallFile.empty() ? nullptr : RendererFor(entry->smallFile);
        for (const int side : {16, 24, 48, 64, 128, 256}) {
            const QSize size(side, side);
            icon.addPixmap(QPixmap::fromImage(
                side == kSmallIcon && small
                    ? RenderWith(*small, *entry, QRectF(QPointF(0, 0), natural), size, 1.0)
                    : RenderFrame(*entry, frame, size, 1.0)));
        }
    }
    icons_.emplace(key, icon);
    return icon;
}

QIcon Artwork::Icon(ArtKind kind, int number) {
    const ArtworkEntry* entry = FindArtwork(kind, number);
    // Strips are refused, since an icon of frame 0 alone would not stand for the whole picture;
    // FrameIcon serves those.
    return entry && entry->frames == 1 ? FrameIcon(kind, number, 0) : QIcon();
}

std::optional<QCursor> Artwork::Cursor(int number, qreal dpr) {
    const ArtworkEntry* entry = FindArtwork(ArtKind::Cursor, number);
    if (!entry) {
        return std::nullopt;
    }
    const QImage image = Image(*entry, dpr);
    // An empty result lets the caller tell a failed rendering from a usable cursor and choose its
    // own fallback.
    if (image.isNull()) {
        return std::nullopt;
    }
    return QCursor(QPixmap::fromImage(image), entry->hotspotX, entry->hotspotY);
}

} // namespace qvr::pictures
