/*
 * Turns a resource number or a button name into a QImage for the navigation windows. A number is
 * first looked up in the shared built-in icons, and a null image there leads to a sign painted
 * with QPainter, so a missing number still yields a picture. Button pictures skip that lookup and
 * are painted at the size asked for. Nothing is cached here: a drawn picture is painted anew on
 * each request.
 */
#include "navigation/ui/Marks.h"

#include "platform/qt/QtIconProvider.h"

#include <QPainter>
#include <QPainterPath>

namespace qvr {
namespace {

// QImage leaves the pixels of a new image uninitialised, so without the fill the area around a
// sign would show stray colours.
QImage Blank(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage DrawnNote() {
    QImage image = Blank(QSize(32, 32));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(255, 236, 120));
    QPainterPath page;
    page.moveTo(5, 3);
    page.lineTo(22, 3);
    page.lineTo(28, 9);
    page.lineTo(28, 29);
    page.lineTo(5, 29);
    page.closeSubpath();
    p.drawPath(page);
    // Four text lines, at y 12, 16, 20 and 24, inside a page that runs from 3 to 29.
    for (int y = 12; y <= 24; y += 4) {
        p.drawLine(9, y, 24, y);
    }
    return image;
}

QImage DrawnBookmark() {
    QImage image = Blank(QSize(32, 32));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 10, 10), 1.5));
    p.setBrush(QColor(200, 30, 40));
    QPainterPath ribbon;
    ribbon.moveTo(9, 2);
    ribbon.lineTo(23, 2);
    ribbon.lineTo(23, 30);
    ribbon.lineTo(16, 23);
    ribbon.lineTo(9, 30);
    ribbon.closeSubpath();
    p.drawPath(ribbon);
    return image;
}

QImage DrawnBook() {
    QImage image = Blank(QSize(48, 48));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 50, 90), 2));
    p.setBrush(QColor(70, 120, 200));
    p.drawRoundedRect(QRectF(8, 6, 32, 38), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(14, 14, 20, 8));
    return image;
}

} // namespace

QImage MarkerPicture(int resourceId) {
    const QImage& art = qt::BuiltInIcons::Shared().Icon(resourceId);
    if (!art.isNull()) {
        return art;
    }
    switch (resourceId) {
    case kNoteMark:
        return DrawnNote();
    case kBookmarkMark:
        return DrawnBookmark();
    // Other numbers, kOpenPicture among them, get the 48 x 48 book; the two marks are 32 x 32.
    default:
        return DrawnBook();
    }
}

QImage ButtonPicture(const QString& name, QSize size) {
    QImage image = Blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const bool down = name.endsWith("_D");
    const QColor face = name.startsWith("HELLO")   ? QColor(200, 60, 60)
                        : name.startsWith("EXTRA") ? QColor(60, 130, 60)
                                                   : QColor(50, 90, 170);
    p.setPen(QPen(face.darker(160), 2));
    p.setBrush(down ? face.darker(130) : face);
    // Inset by one pixel because the 2-pixel pen straddles the edge; at full size its outer half
    // would be cut off.
    p.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 6, 6);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setBold(true);
    // A fifth of the height but at least 9 pixels: a height of 60 gives 12, while 40 gives 8 and
    // is raised to 9.
    font.setPixelSize(std::max(9, size.height() / 5));
    p.setFont(font);
    const QString label = name.startsWith("HELLO")   ? QStringLiteral("Hello,\nDoctor?")
                          : name.startsWith("EXTRA") ? QStringLiteral("Extra!\nExtra!")
                                                     : QStringLiteral("Info");
    p.drawText(QRectF(0, down ? 1 : 0, size.width(), size.height()), Qt::AlignCenter, label);
    return image;
}

QImage BackgroundPicture(int resourceId) {
    const QImage& art = qt::BuiltInIcons::Shared().Bitmap(resourceId);
    if (!art.isNull()) {
        return art;
    }
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter p(&image);
    const bool hello = resourceId == 254;
    QLinearGradient gradient(0, 0, 0, 480);
    gradient.setColorAt(0, hello ? QColor(250, 226, 222) : QColor(224, 244, 224));
    gradient.setColorAt(1, hello ? QColor(236, 190, 184) : QColor(190, 226, 190));
    p.fillRect(image.rect(), gradient);
    return image;
}

} // namespace qvr
