#pragma once
// The program's pictures, rendered from their SVG sources (embedded under ":/art") at the size
// the windows expect times the device pixel ratio, so they stay sharp on dense screens. Every
// window asks here by resource number or name; a picture whose source is missing or damaged
// comes back null, and each caller applies its own failure rule (a blank window, a button that
// is not made, a start-up message).

#include "pictures/ArtworkCatalogue.h"

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>

class QSvgRenderer;

namespace qvr::pictures {

class Artwork {
public:
    // sourceFolder holds the SVG files the catalogue names; tests point it elsewhere.
    explicit Artwork(QString sourceFolder = QStringLiteral(":/art"));
    ~Artwork();
    Artwork(const Artwork&) = delete;
    Artwork& operator=(const Artwork&) = delete;

    // The pictures the program ships with.
    static Artwork& Shared();

    // The whole picture at its stated size times dpr, its device pixel ratio set so it paints at
    // the stated size; null when the number has no picture or its source cannot be read. Kept
    // once made.
    QImage Image(ArtKind kind, int number, qreal dpr = 1.0);
    QImage Image(std::string_view name, qreal dpr = 1.0);
    QImage Image(const ArtworkEntry& entry, qreal dpr = 1.0);
    QPixmap Pixmap(ArtKind kind, int number, qreal dpr = 1.0);
    QPixmap Pixmap(std::string_view name, qreal dpr = 1.0);

    // Image number `frame` of a strip (the toolbar bitmaps), frame width by the picture's height;
    // null for a frame outside the strip.
    QImage Frame(ArtKind kind, int number, int frame, qreal dpr = 1.0);

    // The part `source` of the picture (in the picture's own pixels) drawn over a target of
    // `target` pixels, stretched as needed, rendered from the vector source at target times
    // dpr; not kept. Null when the picture cannot be read, the target is empty or the result
    // would be larger than any screen (more than 64 million pixels).
    QImage Render(const ArtworkEntry& entry, const QRectF& source, QSize target, qreal dpr);

    // An icon for Qt's windows and buttons: the picture at its own size and at larger sizes for
    // dense screens; null when it cannot be read. Made once per picture and frame: every new
    // window takes its icon, and rendering the ten sizes cost most of a result list's making.
    QIcon Icon(ArtKind kind, int number);
    QIcon FrameIcon(ArtKind kind, int number, int frame);

    // The cursor resource `number` with its hot spot; none when it cannot be read.
    std::optional<QCursor> Cursor(int number, qreal dpr = 1.0);

    // Whether the picture's source reads as SVG.
    bool Loads(const ArtworkEntry& entry);

private:
    QSvgRenderer* RendererFor(std::string_view file);
    QImage RenderFrame(const ArtworkEntry& entry, int frame, QSize size, qreal dpr);
    QImage RenderWith(QSvgRenderer& renderer, const ArtworkEntry& entry, const QRectF& source,
                      QSize target, qreal dpr);

    QString folder_;
    // One parsed source per file; a null entry remembers a source that did not read.
    std::map<std::string_view, std::unique_ptr<QSvgRenderer>> renderers_;
    // Made images by (picture, frame, dpr in hundredths); frame -1 is the whole picture.
    std::map<std::tuple<const ArtworkEntry*, int, int>, QImage> images_;
    // Made icons by (picture, frame); shared copies are handed out.
    std::map<std::pair<const ArtworkEntry*, int>, QIcon> icons_;
};

} // namespace qvr::pictures
