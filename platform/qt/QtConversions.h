#pragma once
// Conversions between the core's value types and Qt's, in one place at the boundary.

#include "platform/Types.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <string>
#include <string_view>

namespace qvr::qt {

inline QColor ToQColor(Colour c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}
inline Colour FromQColor(const QColor& c) {
    return RGB(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue()));
}

inline QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}
inline Rect FromQRect(const QRect& r) {
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
inline Size FromQSize(const QSize& s) {
    return Size{s.width(), s.height()};
}
inline QPoint ToQPoint(Point p) {
    return QPoint(p.x, p.y);
}

// The book's texts are Windows-1252; its front matter and titles keep to ASCII, and other
// bytes are shown through Latin-1, which agrees with it outside 0x80-0x9F.
inline QString ToQString(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToStdString(const QString& text) {
    return text.toStdString();
}

} // namespace qvr::qt
