// One row of the 20,000-topic list read by a screen reader beside one paint of the list: the
// control loaded by file name as the program loads it, a topic list over a synthetic chapter
// tree, offscreen; and one row of a 20,000-row tree as the bridge describes it. Each pair paints
// the list once and reads one row far out of view (a new row each time, so that no cell is
// reused); the counters give the medians of the pairs' times and of their ratio.

#include "bench/MedianPairs.h"
#include "content/ChapterTree.h"
#include "navigation/RecordSources.h"
#include "navigation/TopicListModel.h"
#include "navigation/TopicListWnd.h"
#include "navigation/TreeListWnd.h"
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

// 20,000 rows standing at levels 0, 1, 2, 1, 0, 1, 2, 1, ...: a list a reader hears as a tree.
class LevelledModel final : public CListModel {
public:
    int LevelOfRow(std::int32_t row) const override { return row % 4 == 3 ? 1 : row % 4; }
    bool ShowsLevels() const override { return true; }
    void TextOfRow(std::int32_t row, std::string& out) const override {
        out = "Row " + std::to_string(row);
    }
    std::int32_t ItemData(std::int32_t row) const override { return row; }
    std::int32_t RowCount() const override { return 20000; }
};

// A list window over model in owner, shown and started; none when it cannot be made.
std::unique_ptr<CTreeListWnd> ShownList(ControlRegistry& registry, Owner& owner,
                                        std::unique_ptr<CListModel> model, bool topics) {
    owner.resize(320, 480);
    qt::QtSystemColours colours;
    const TreeListColours palette = SystemTreeListColours(colours);
    std::unique_ptr<CTreeListWnd> list = topics ? std::make_unique<CTopicListWnd>(owner, palette)
                                                : std::make_unique<CTreeListWnd>(owner, palette);
    const std::int32_t count = model->RowCount();
    list->AttachModel(std::move(model));
    if (!list->Create(registry, 0, Size{320, 480}, nullptr)) {
        return nullptr;
    }
    owner.show();
    list->Start(count);
    return list;
}

// The control loaded by file name, a list window over model shown (a topic list window when
// topics) and started; then each pair paints the list and reads one row far out of view with read
// (a new row each time).
template <typename Read>
void PairRowsWithPaints(benchmark::State& state, std::unique_ptr<CListModel> model, bool topics,
                        Read read) {
    ControlRegistry registry;
    qt::ControlLibraryLoader loader;
    if (!loader.Load(QVR_APP_DIR "/", registry).loaded) {
        state.SkipWithError("the control library is not built");
        return;
    }
    Owner owner;
    auto list = ShownList(registry, owner, std::move(model), topics);
    if (!list) {
        state.SkipWithError("the list could not be made");
        return;
    }
    auto* widget = static_cast<QWidget*>(list->Control()->NativeWidget());
    QAccessibleTableInterface* table =
        QAccessible::queryAccessibleInterface(widget)->tableInterface();
    const int count = table->rowCount();
    bench::MedianPairs pairs;
    int row = count / 2;
    for (auto _ : state) {
        const double paint = bench::Microseconds([&] { benchmark::DoNotOptimize(widget->grab()); });
        const double took = bench::Microseconds([&] { read(*table->cellAt(row, 0)); });
        row = (row + 97) % count;
        pairs.Add(took, paint);
    }
    state.counters["rows"] = count;
    pairs.Report(state, "row_us", "paint_us", "row_over_paint");
}

void BM_ReaderRowBesidePaint(benchmark::State& state) {
    std::vector<std::uint32_t> entries{0};
    for (std::uint32_t t = 0; t < 20000; ++t) {
        entries.push_back(chapter::Make(3 * t + 1, 3, 0, true));
    }
    Titles titles;
    auto model = std::make_unique<CTopicListModel>(&titles);
    model->AttachSource(std::make_shared<VectorEntrySource>(std::move(entries)));
    PairRowsWithPaints(state, std::move(model), true, [](QAccessibleInterface& cell) {
        benchmark::DoNotOptimize(cell.text(QAccessible::Name));
    });
}
BENCHMARK(BM_ReaderRowBesidePaint)->Iterations(201)->Unit(benchmark::kMicrosecond);

// A row of a tree as the bridge describes it with each event: its name, role, level (the
// description) and state, whose expanded flag asks the owner for the next row's level too.
void BM_ReaderTreeRowBesidePaint(benchmark::State& state) {
    PairRowsWithPaints(state, std::make_unique<LevelledModel>(), false,
                       [](QAccessibleInterface& cell) {
                           benchmark::DoNotOptimize(cell.text(QAccessible::Name));
                           benchmark::DoNotOptimize(cell.role());
                           benchmark::DoNotOptimize(cell.text(QAccessible::Description));
                           benchmark::DoNotOptimize(cell.state());
                       });
}
BENCHMARK(BM_ReaderTreeRowBesidePaint)->Iterations(201)->Unit(benchmark::kMicrosecond);

} // namespace
