#pragma once
// ProgramStyle: the program's widget style, the style it wraps less two costs Qt pays for every
// new window.
//
// Tall scroll bars are drawn in bands. Qt's raster engine hands any translucent or gradient fill
// of more than 95 rows to the global thread pool, a piece per thread, and waits for all of them.
// A vertical scroll bar of a few hundred rows is painted with several such fills of
// microseconds' work each, so every paint paid a wake-up and a wait per piece: over a
// millisecond for each new list window on a shared machine. Here the wrapped style draws the
// whole control into pictures at most 95 device rows high, on the painting thread, and the
// pictures are copied in place. Only an opaque picture is copied; a bar that leaves pixels
// translucent, or a painter that scales by a fraction, turns or fades, gets the wrapped style's
// own drawing.
//
// The title bar's button icons are made once. Every MDI window asks for them as it is made, and
// the style decodes them from its images each time; they depend on nothing but the style.

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

namespace qvr {

class ProgramStyle final : public QProxyStyle {
    Q_OBJECT
public:
    // Rows of one band's picture, in device pixels: the raster engine keeps a fill of up to this
    // many rows on the painting thread.
    static constexpr int kBandDeviceRows = 95;

    // Wraps a new instance of the style named key (QStyleFactory's names).
    explicit ProgramStyle(const QString& key);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

    // The title bar's icons, asked for without an option, come from the first answer.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // How many controls were drawn in bands rather than straight onto their painter.
    int BandedPaints() const { return bandedPaints_; }

    // Makes the application's style a ProgramStyle wrapping the style it has; a second call
    // changes nothing.
    static void Install();

private:
    mutable int bandedPaints_ = 0;
    mutable QHash<int, QIcon> titleBarIcons_; // by StandardPixmap
};

} // namespace qvr
