#pragma once
// Where a Qt surface finds the pictures it is asked to draw by resource number. The program's own
// artwork is BuiltInIcons; a test or a printer can hand a surface another provider.

#include <QImage>
#include <map>

namespace qvr::qt {

class IconProvider {
public:
    virtual ~IconProvider() = default;
    // The icon of resourceId at its natural size; a null image when there is none.
    virtual const QImage& Icon(int resourceId) = 0;
    // The bitmap of resourceId; a null image when there is none.
    virtual const QImage& Bitmap(int resourceId) = 0;
};

// The icons of the topic text (the inline icons and the note icon), drawn once each from code
// in QtBuiltInIcons.cpp and kept for the life of the provider.
class BuiltInIcons final : public IconProvider {
public:
    static constexpr int kInlineWidth = 18;
    static constexpr int kInlineHeight = 14;
    static constexpr int kNoteSize = 12;

    const QImage& Icon(int resourceId) override;
    const QImage& Bitmap(int resourceId) override;

    // The provider every surface uses unless told otherwise.
    static BuiltInIcons& Shared();

private:
    std::map<int, QImage> made_; // nodes never move, so handed-out references stay valid
    QImage none_;
};

// Draws the picture of resourceId; a null image when the number has no picture.
QImage DrawBuiltInIcon(int resourceId);

} // namespace qvr::qt
