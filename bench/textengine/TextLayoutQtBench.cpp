// Layout speed through QtSurface measuring the display font's real faces, offscreen at 96 pixels
// per inch: after the first pass every width comes from the width cache's hit path, which is what
// a reader waits for when a window is resized.

#include "bench/textengine/LayoutScaling.h"
#include "platform/qt/QtSurface.h"
#include "textengine/DisplayFont.h"
#include "textengine/LayoutOnlyHost.h"
#include "textengine/TopicTextView.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

namespace {

class QtFontHost final : public qvr::LayoutOnlyHost {
public:
    explicit QtFontHost(qvr::Surface& surface) : LayoutOnlyHost(surface) {}
    const qvr::Font* DisplayFont(int variant, qvr::Surface& surface) override {
        auto& slot = fonts_[static_cast<std::size_t>(variant >= 0 && variant < 17 ? variant : 0)];
        if (!slot) {
            slot = surface.MakeFont(qvr::CDisplayFont::VariantRecord(
                qvr::CDisplayFont::DefaultDescription(), variant, 96));
        }
        return slot.get();
    }

private:
    std::array<std::unique_ptr<qvr::Font>, 17> fonts_;
};

struct QtView {
    std::unique_ptr<qvr::qt::QtSurface> surface = qvr::qt::QtSurface::Measuring(96);
    QtFontHost host{*surface};
    qvr::NoAnnotationStore store;
    qvr::CTopicTextView view{host, store};
};

void BM_QtLayoutScaling(benchmark::State& state) {
    qvr::bench::LayoutScaling(state, [](const std::string& text, int width) {
        auto made = std::make_unique<QtView>();
        made->view.SetLayoutWidth(width);
        made->view.LoadText(text, {}, {});
        return made;
    });
}
BENCHMARK(BM_QtLayoutScaling)->Arg(200)->Arg(600)->Iterations(11)->Unit(benchmark::kMillisecond);

} // namespace
