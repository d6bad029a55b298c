// The display surface of qvrbook show in a Qt build: the Qt surface on an offscreen image at 96
// pixels per inch, so the figures are those of the program's windows on a common screen.

#include "platform/qt/QtSurface.h"
#include "tools/qvrbook/BookShow.h"

#include <QGuiApplication>
#include <QImage>
#include <memory>

namespace qvr::book {
namespace {

class OffscreenSurface final : public Surface {
public:
    OffscreenSurface() : image_(1, 1, QImage::Format_RGB32), surface_(nullptr, image_) {
        image_.setDotsPerMeterX(3780); // 96 pixels per inch
        image_.setDotsPerMeterY(3780);
    }
    static std::unique_ptr<Surface> Make() {
        static int argc = 1;
        static char name[] = "qvrbook";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static QGuiApplication application(argc, argv);
        }
        return std::make_unique<OffscreenSurface>();
    }

    std::unique_ptr<Font> MakeFont(const LogicalFont& font) override {
        return surface_.MakeFont(font);
    }
    const Font* SelectFont(const Font* font) override { return surface_.SelectFont(font); }
    Size MeasureChar(std::uint8_t c) override { return surface_.MeasureChar(c); }
    Size MeasureRun(std::string_view text) override { return surface_.MeasureRun(text); }
    void DrawRun(Point, std::string_view, BackgroundMode) override {}
    Colour SetTextColour(Colour c) override { return surface_.SetTextColour(c); }
    Colour SetBackgroundColour(Colour c) override { return surface_.SetBackgroundColour(c); }
    void FillRect(const Rect&, Colour) override {}
    void FrameRect(const Rect&, Colour) override {}
    void DrawLine(Point, Point, Colour) override {}
    void DrawIcon(int, Point) override {}
    void DrawBitmap(int, const Rect&) override {}
    void ScrollRegion(const Rect&, int) override {}
    int DeviceCaps(DeviceCap which) const override { return surface_.DeviceCaps(which); }

private:
    QImage image_;
    qt::QtSurface surface_;
};

} // namespace

void UseQtDisplaySurface() {
    SetDisplaySurfaceMaker(&OffscreenSurface::Make);
}

} // namespace qvr::book
