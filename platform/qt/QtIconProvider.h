#pragma once
// Where a Qt surface finds the pictures it is asked to draw by resource number. The program's own
// artwork is ProgramIcons(); a test or a printer can hand a surface another provider.

#include <QImage>

namespace qvr::qt {

class IconProvider {
public:
    virtual ~IconProvider() = default;
    // The icon of resourceId at its natural size times devicePixelRatio, the ratio set on the
    // image so it paints at the natural size; a null image when there is none.
    virtual QImage Icon(int resourceId, qreal devicePixelRatio) = 0;
    // The bitmap of resourceId, likewise; a null image when there is none.
    virtual QImage Bitmap(int resourceId, qreal devicePixelRatio) = 0;
};

// The program's pictures, rendered from their SVG sources (defined with them in
// pictures/ui/ArtworkIcons.cpp); every surface uses this one unless told otherwise.
IconProvider& ProgramIcons();

} // namespace qvr::qt
