// One row of the 20,000-topic list read by a screen reader beside one paint of the list: the
// control loaded by file name as the program loads it, a topic list over a synthetic chapter
// tree, offscreen. Each pair paints the list once and reads the name of one row far out of view
// (a new row each time, so that no cell is reused); the counters give the medians of the pairs'
// times and of their ratio.

#include "bench/MedianPairs.h"
#include "content/ChapterTree.h"
#include "navigation/RecordSources.h"
#include "navigation/TopicListModel.h"
#include "navigation/TopicListWnd.h"
#include "platform/ControlRegistry.h"
#include "platform/qt/ControlLibraryLoader.h"
#include "platform/qt/QtSystemColours.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace qvr;

class Titles final : public TitleSource {
public:
    std::string Title(std::uint32_t key) const override {
        return "Topic " + std::to_string((key - 1) / 3);
    }
};

class Owner final : public QWidget, public ListWindowHost {
public:
    void* NativeWidget() override { return static_cast<QWidget*>(this); }
    void ResizeClient(Size size) override { resize(size.width, size.height); }
    LResult SendToParent(MessageId, WParam, LParam) override { return 0; }
    void PostCommandToMainFrame(int) override {}
    int FontHeight() const override { return fontMetrics().height(); }
};

void BM_ReaderRowBesidePaint(benchmark::State& state) {
    ControlRegistry registry;
    qt::ControlLibraryLoader loader;
    if (!loader.Load(QVR_APP_DIR "/", registry).loaded) {
        state.SkipWithError("the control library is not built");
        return;
    }
    std::vector<std::uint32_t> entries{0};
    for (std::uint32_t t = 0; t < 20000; ++t) {
        entries.push_back(chapter::Make(3 * t + 1, 3, 0, true));
    }
    Owner owner;
    owner.resize(320, 480);
    qt::QtSystemColours colours;
    auto list = std::make_unique<CTopicListWnd>(owner, SystemTreeListColours(colours));
    Titles titles;
    auto model = std::make_unique<CTopicListModel>(&titles);
    model->AttachSource(std::make_shared<VectorEntrySource>(std::move(entries)));
    const std::int32_t count = model->RowCount();
    list->AttachModel(std::move(model));
    if (!list->Create(registry, 0, Size{320, 480}, nullptr)) {
        state.SkipWithError("the list could not be made");
        return;
    }
    owner.show();
    list->Start(count);
    auto* widget = static_cast<QWidget*>(list->Control()->NativeWidget());
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(widget)->tableInterface();
    bench::MedianPairs pairs;
    int row = count / 2;
    for (auto _ : state) {
        const double paint = bench::Microseconds([&] { benchmark::DoNotOptimize(widget->grab()); });
        const double read = bench::Microseconds(
            [&] { benchmark::DoNotOptimize(table->cellAt(row, 0)->text(QAccessible::Name)); });
        row = (row + 97) % count;
        pairs.Add(read, paint);
    }
    state.counters["rows"] = count;
    pairs.Report(state, "row_us", "paint_us", "row_over_paint");
}
BENCHMARK(BM_ReaderRowBesidePaint)->Iterations(201)->Unit(benchmark::kMicrosecond);

} // namespace
