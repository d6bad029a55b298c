// The text surfaces' icon provider over the program's artwork.

#include "pictures/ui/Artwork.h"
#include "platform/qt/QtIconProvider.h"

namespace qvr::qt {
namespace {

// Passes both requests to the shared Artwork, so images come from the same cache the windows use,
// and a number without a picture comes back null.
class ArtworkIcons final : public IconProvider {
public:
    QImage Icon(int resourceId, qreal devicePixelRatio) override {
        return pictures::Artwork::Shared().Image(pictures::ArtKind::Icon, resourceId,
                                                 devicePixelRatio);
    }
    QImage Bitmap(int resourceId, qreal devicePixelRatio) override {
        return pictures::Artwork::Shared().Image(pictures::ArtKind::Bitmap, resourceId,
                                                 devicePixelRatio);
    }
};

} // namespace

// Made at the first call and kept until the program exits.
IconProvider& ProgramIcons() {
    static ArtworkIcons icons;
    return icons;
}

} // namespace qvr::qt
