// The topic text's pictograms, drawn in code so the artwork lives in the repository as source.
// Inline icons fill an 18 x 14 cell, the note icon a 12 x 12 one; the background is transparent
// so highlights show through around them.

#include "platform/qt/QtIconProvider.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace qvr::qt {
namespace {

const QColor kOutline(40, 40, 40);

QImage Canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// 180: general health, a white cross on a blue disc.
void DrawGeneral(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(30, 90, 200));
    p.drawEllipse(QRectF(2.5, 0.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 3, 3, 8));
    p.drawRect(QRectF(5, 5.5, 8, 3));
}

// 285: injuries and first aid, an adhesive strip laid across the cell.
void DrawFirstAid(QPainter& p) {
    p.translate(9, 7);
    p.rotate(-30);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(230, 180, 130));
    p.drawRoundedRect(QRectF(-9, -3.5, 18, 7), 3, 3);
    p.setBrush(QColor(250, 235, 215));
    p.drawRect(QRectF(-3, -3.5, 6, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 110, 80));
    for (const QPointF dot :
         {QPointF(-6.5, -1), QPointF(-6.5, 1.5), QPointF(6, -1), QPointF(6, 1.5)}) {
        p.drawEllipse(dot, 0.7, 0.7);
    }
}

// 264: skin, a patch of skin with a rash of red spots.
void DrawSkin(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(240, 200, 170));
    p.drawRoundedRect(QRectF(1.5, 1.5, 15, 11), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    for (const QPointF spot :
         {QPointF(5, 5), QPointF(9.5, 4), QPointF(13, 6.5), QPointF(7, 9), QPointF(11.5, 9.5)}) {
        p.drawEllipse(spot, 1.3, 1.3);
    }
}

// 266: stomach and bowels, the curved bag of the stomach.
void DrawStomach(QPainter& p) {
    QPainterPath path;
    path.moveTo(5, 0.5);
    path.cubicTo(5, 4, 8, 4.5, 11, 3.5);
    path.cubicTo(16, 2, 17.5, 8, 14, 11);
    path.cubicTo(11, 13.5, 5, 13.5, 3.5, 10.5);
    path.cubicTo(2.5, 8.5, 2.5, 6.5, 2, 0.5);
    path.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(235, 120, 140));
    p.drawPath(path);
    p.setPen(QPen(QColor(170, 60, 80), 1));
    p.drawLine(QPointF(13.5, 11.5), QPointF(16.5, 13.5));
}

// 265: nose, throat, ears and chest, a pair of lungs below the windpipe.
void DrawChest(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(225, 110, 120));
    p.drawRoundedRect(QRectF(2.5, 3.5, 6, 10), 3, 3);
    p.drawRoundedRect(QRectF(9.5, 3.5, 6, 10), 3, 3);
    p.setPen(QPen(kOutline, 1.5));
    p.drawLine(QPointF(9, 0), QPointF(9, 6));
    p.drawLine(QPointF(9, 6), QPointF(7, 8));
    p.drawLine(QPointF(9, 6), QPointF(11, 8));
}

// 263: aches, muscles and sleep, a crescent moon with a small z.
void DrawRest(QPainter& p) {
    QPainterPath moon;
    moon.addEllipse(QRectF(1.5, 1.5, 11, 11));
    QPainterPath bite;
    bite.addEllipse(QRectF(5, 0, 10, 10));
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(245, 200, 40));
    p.drawPath(moon.subtracted(bite));
    p.setPen(QPen(QColor(30, 60, 150), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(12, 2), QPointF(16, 2), QPointF(12, 6.5), QPointF(16, 6.5)}));
}

// 130: the note icon, a yellow sheet with a folded corner and two lines of writing.
void DrawNote(QPainter& p) {
    QPainterPath sheet;
    sheet.moveTo(0.5, 0.5);
    sheet.lineTo(8, 0.5);
    sheet.lineTo(11.5, 4);
    sheet.lineTo(11.5, 11.5);
    sheet.lineTo(0.5, 11.5);
    sheet.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(255, 230, 60));
    p.drawPath(sheet);
    p.setBrush(QColor(220, 190, 40));
    p.drawPolygon(QPolygonF({QPointF(8, 0.5), QPointF(8, 4), QPointF(11.5, 4)}));
    p.setPen(QPen(QColor(120, 100, 30), 1));
    p.drawLine(QPointF(2.5, 6.5), QPointF(9.5, 6.5));
    p.drawLine(QPointF(2.5, 9), QPointF(9.5, 9));
}

struct Artwork {
    int resource;
    int width;
    int height;
    void (*draw)(QPainter&);
};

constexpr Artwork kArtwork[] = {
    {180, BuiltInIcons::kInlineWidth, BuiltInIcons::kInlineHeight, DrawGeneral},
    {285, BuiltInIcons::kInlineWidth, BuiltInIcons::kInlineHeight, DrawFirstAid},
    {264, BuiltInIcons::kInlineWidth, BuiltInIcons::kInlineHeight, DrawSkin},
    {266, BuiltInIcons::kInlineWidth, BuiltInIcons::kInlineHeight, DrawStomach},
    {265, BuiltInIcons::kInlineWidth, BuiltInIcons::kInlineHeight, DrawChest},
    {263, BuiltInIcons::kInlineWidth, BuiltInIcons::kInlineHeight, DrawRest},
    {130, BuiltInIcons::kNoteSize, BuiltInIcons::kNoteSize, DrawNote},
};

} // namespace

QImage DrawBuiltInIcon(int resourceId) {
    const auto* art =
        std::find_if(std::begin(kArtwork), std::end(kArtwork),
                     [resourceId](const Artwork& a) { return a.resource == resourceId; });
    if (art == std::end(kArtwork)) {
        return {};
    }
    QImage image = Canvas(art->width, art->height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    art->draw(painter);
    return image;
}

const QImage& BuiltInIcons::Icon(int resourceId) {
    const auto known = made_.find(resourceId);
    if (known != made_.end()) {
        return known->second;
    }
    QImage image = DrawBuiltInIcon(resourceId);
    if (image.isNull()) {
        return none_;
    }
    return made_.emplace(resourceId, std::move(image)).first->second;
}

const QImage& BuiltInIcons::Bitmap(int) {
    return none_; // the text engine draws no bitmaps; the picture windows bring their own
}

BuiltInIcons& BuiltInIcons::Shared() {
    static BuiltInIcons icons;
    return icons;
}

} // namespace qvr::qt
