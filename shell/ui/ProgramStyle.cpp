#include "shell/ui/ProgramStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qvr {
namespace {

// Whether every pixel of the band is opaque: only then does copying the band give what drawing
// straight onto whatever lay beneath would have given.
bool Opaque(const QImage& band) {
    for (int y = 0; y < band.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(band.constScanLine(y));
        for (int x = 0; x < band.width(); ++x) {
            if (qAlpha(row[x]) != 255) {
                return false;
            }
        }
    }
    return true;
}

// How many device pixels the painter gives a unit, when it draws at whole device pixels with
// nothing that would treat a copied picture differently from the drawing it copies; 0 otherwise.
int WholePixelScale(const QPainter& painter) {
    const QTransform device = painter.deviceTransform();
    const qreal scale = device.m11();
    const bool plain = device.type() <= QTransform::TxScale && device.m22() == scale &&
                       scale >= 1 && scale == std::round(scale) &&
                       device.dx() == std::round(device.dx()) &&
                       device.dy() == std::round(device.dy()) && painter.opacity() == 1.0 &&
                       painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    return plain ? static_cast<int>(scale) : 0;
}

} // namespace

ProgramStyle::ProgramStyle(const QString& key) : QProxyStyle(key) {}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    const int scale = WholePixelScale(*painter);
    const int rows = std::max(1, kBandDeviceRows / std::max(1, scale));
    // A horizontal bar is a few rows high: its fills never reach the pool.
    if (control != CC_ScrollBar || option == nullptr || option->rect.height() <= rows ||
        scale == 0) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Each band is drawn whole into a picture of its own size, which no drawing can leave; the
    // style may set clips of its own, so clipping the painter would not hold it in the band.
    const QRect whole = option->rect;
    std::vector<QImage> bands;
    for (int top = whole.top(); top <= whole.bottom(); top += rows) {
        const int height = std::min(rows, whole.bottom() + 1 - top);
        QImage band(QSize(whole.width(), height) * scale, QImage::Format_ARGB32_Premultiplied);
        band.setDevicePixelRatio(scale);
        band.fill(Qt::transparent);
        QPainter bandPainter(&band);
        bandPainter.setRenderHints(painter->renderHints());
        bandPainter.translate(-whole.left(), -top);
        QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
        bandPainter.end();
        if (!Opaque(band)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        bands.push_back(std::move(band));
    }
    ++bandedPaints_;
    int top = whole.top();
    for (const QImage& band : bands) {
        painter->drawImage(QPoint(whole.left(), top), band);
        top += rows;
    }
}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    const bool titleBar = icon >= SP_TitleBarMenuButton && icon <= SP_TitleBarContextHelpButton;
    if (!titleBar || option != nullptr) {
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    const auto found = titleBarIcons_.constFind(icon);
    if (found != titleBarIcons_.constEnd()) {
        return *found;
    }
    const QIcon made = QProxyStyle::standardIcon(icon, option, widget);
    titleBarIcons_.insert(icon, made);
    return made;
}

void ProgramStyle::Install() {
    if (qobject_cast<ProgramStyle*>(QApplication::style()) != nullptr) {
        return;
    }
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
}

} // namespace qvr
