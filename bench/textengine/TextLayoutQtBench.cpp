// Layout speed through QtSurface measuring the display font's real faces, offscreen at 96 pixels
// per inch: after the first pass every width comes from the width cache's hit path, which is what
// a reader waits for when a window is resized.

#include "bench/textengine/LayoutScaling.h"
#include "platform/qt/QtSurface.h"
#include "tests/support/FakeTextViewHost.h"
#include "textengine/DisplayFont.h"
#include "textengine/TopicTextView.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

namespace {

// The test host with a Qt surface to measure on and the display font's real faces.
class QtFontHost final : public qvr::test::FakeTextViewHost {
public:
    explicit QtFontHost(qvr::Surface& measuring) : measuring_(measuring) {}
    qvr::Surface* MeasuringSurface() override { return &measuring_; }
    const qvr::Font* DisplayFont(int variant, qvr::Surface& on) override {
        auto& slot = made_[static_cast<std::size_t>(variant >= 0 && variant < 17 ? variant : 0)];
        if (!slot) {
            slot = on.MakeFont(qvr::CDisplayFont::VariantRecord(
                qvr::CDisplayFont::DefaultDescription(), variant, 96));
        }
        return slot.get();
    }

private:
    qvr::Surface& measuring_;
    std::array<std::unique_ptr<qvr::Font>, 17> made_;
};

struct QtView {
    std::unique_ptr<qvr::qt::QtSurface> surface = qvr::qt::QtSurface::Measuring(96);
    QtFontHost host{*surface};
    qvr::test::MemoryAnnotationStore store;
    qvr::CTopicTextView view{host, host, store};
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
