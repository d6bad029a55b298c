// The topic list over a very large chapter tree: building the row map and the letter table, and
// paging a virtual list box through every row, against holding every row's text (what a list that
// keeps all its rows would do).

#include "content/ChapterTree.h"
#include "content/RecordFileSet.h"
#include "navigation/TopicListModel.h"
#include "navigation/TopicListWnd.h"
#include "platform/ControlRegistry.h"
#include "platform/posix/PosixFileSystem.h"
#include "platform/posix/PosixSystemInfo.h"
#include "vlist/VListControl.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace qvr {
namespace {

// Entries 1, 4, 7 and so on up to 2,999,998 are listable, which makes one million listable entries
// out of the three million.
constexpr std::uint32_t kEntries = 3'000'000;
constexpr int kRows = 30;
constexpr int kRowHeight = 20;

// Makes each title from its key alone, so no title store is needed. Keys 1, 4 and 7 give "A topic
// 1", "B topic 4" and "C topic 7"; at key 79 the quotient is 26 and the letter is A again.
class SyntheticTitles final : public TitleSource {
public:
    std::string Title(std::uint32_t key) const override {
        std::string title(1, static_cast<char>('A' + (key / 3) % 26));
        title += " topic ";
        title += std::to_string(key);
        return title;
    }
};

// Topics of three entries each: the first listable at level 0, its two sections not listable.
std::shared_ptr<VectorEntrySource> Tree() {
    static const auto tree = [] {
        std::vector<std::uint32_t> entries;
        entries.reserve(kEntries);
        entries.push_back(0);
        for (std::uint32_t e = 1; e < kEntries; ++e) {
            const bool main = (e - 1) % 3 == 0;
            // The mask keeps the key in the 20 bits an entry has for it. Keys therefore repeat in
            // a tree this long: entry 1,048,577 gets key 1 again.
            entries.push_back(chapter::Make(e & 0xFFFFFu, 3, main ? 0 : 1, main));
        }
        return std::make_shared<VectorEntrySource>(std::move(entries));
    }();
    return tree;
}

// The same tree as a chapter tree file read whole through a record file set, as the program
// reads it.
class TreeFile {
public:
    TreeFile() : folder_("/tmp/qvr-vlist-bench-" + std::to_string(getpid())) {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(static_cast<std::size_t>(kEntries) * 4);
        const auto tree = Tree();
        for (std::uint32_t e = 0; e < kEntries; ++e) {
            const std::uint32_t v = tree->Entry(e);
            // Writes the low byte first whatever the machine's byte order, as
            // ChapterTreeEntry::FromBytes reads it: 0x12345678 becomes 78 56 34 12.
            for (int b = 0; b < 4; ++b) {
                bytes.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
            }
        }
        const std::string mkdir = "mkdir -p " + folder_;
        // The file is written only when the folder could be made, and ok_ carries a failure of
        // either step on, so that Set answers null.
        ok_ = std::system(mkdir.c_str()) == 0 && files_.ReplaceAtomically(Path(), bytes);
        set_ = CRecordFileSet::Create(files_, system_);
        ok_ = ok_ && set_ && set_->AddFile(Path(), kChapterTreeEntrySize);
    }
    // The file has to go first, because rmdir removes only an empty folder.
    ~TreeFile() {
        files_.Remove(Path());
        const std::string rmdir = "rmdir " + folder_;
        [[maybe_unused]] const int ignored = std::system(rmdir.c_str());
    }
    const CRecordFileSet* Set() const { return ok_ ? set_.get() : nullptr; }

private:
    std::string Path() const { return folder_ + "/ChptTree.MED"; }
    std::string folder_;
    PosixFileSystem files_;
    PosixSystemInfo system_;
    std::unique_ptr<CRecordFileSet> set_;
    bool ok_ = false;
};

// The file is written on the first call, so a run that selects only the in-memory source never
// writes it.
TreeFile& SharedTreeFile() {
    static TreeFile file;
    return file;
}

// Argument 0: entries in memory; 1: the chapter tree file through a record file set.
bool Attach(CTopicListModel& model, std::int64_t source) {
    return source == 0 ? model.AttachSource(Tree()) : model.AttachSource(SharedTreeFile().Set());
}

void BM_BuildRowMapAndLetterTable(benchmark::State& state) {
    SyntheticTitles titles;
    if (state.range(0) == 1) {
        SharedTreeFile(); // written and read once, outside the timing
    }
    for (auto _ : state) {
        // A new model for each iteration makes every pass start without tables from the last one;
        // creating and destroying the model is part of the measured time.
        CTopicListModel model(&titles);
        if (!Attach(model, state.range(0))) {
            state.SkipWithError("the chapter tree could not be read");
            return;
        }
        benchmark::DoNotOptimize(model.RowCount());
    }
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_BuildRowMapAndLetterTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AttachFilter(benchmark::State& state) {
    SyntheticTitles titles;
    CTopicListModel model(&titles);
    model.AttachSource(Tree());
    std::vector<std::uint16_t> words(kEntries);
    for (std::uint32_t e = 0; e < kEntries; ++e) {
        // Entries 0, 7, 14 and so on get a word without the bit of kTopicListFilterMask, and the
        // others get the bit. Under that mask the listable entry 7 drops out while 1 and 4 stay.
        words[e] = static_cast<std::uint16_t>(e % 7 == 0 ? 0 : 1);
    }
    const auto filter = std::make_shared<VectorFilterSource>(std::move(words));
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.AttachFilter(filter));
    }
    state.counters["rows"] = model.RowCount();
}
BENCHMARK(BM_AttachFilter)->Unit(benchmark::kMillisecond);

// The control's inner list, holding only what fits.
class Rows final : public InnerList {
public:
    int RowCount() const override { return static_cast<int>(values.size()); }
    // The text is dropped and only the value kept, so storing text in the inner list adds nothing
    // to the paging time. Later values move up by one, and the position must lie between 0 and the
    // row count.
    void InsertRow(int at, std::string_view, std::int32_t value) override {
        values.insert(values.begin() + at, value);
    }
    void DeleteRow(int row) override { values.erase(values.begin() + row); }
    void Clear() override { values.clear(); }
    std::int32_t RowValue(int row) const override { return values[static_cast<std::size_t>(row)]; }
    void SetRowValue(int row, std::int32_t v) override {
        values[static_cast<std::size_t>(row)] = v;
    }
    std::string RowText(int) const override { return {}; }
    void Select(int row) override { selected = row; }
    int Selected() const override { return selected; }
    void ScrollPixels(int) override {}
    void SetRedraw(bool) override {}
    int RowHeight() const override { return kRowHeight; }
    void SetRowHeight(int) override {}
    void Resize(int, int h) override { height = h; }
    int ClientWidth() const override { return 400; }
    int ClientHeight() const override { return height; }
    void SetHorizontalBar(ScrollBarState) override {}
    int HorizontalExtent() const override { return 0; }
    int SetHorizontalExtent(int) override { return 0; }
    int HorizontalOffset() const override { return 0; }
    void SetTabStops(int, const int*) override {}
    void SetEnabled(bool) override {}
    void TakeFocus() override {}

    std::vector<std::int32_t> values;
    int selected = -1;
    int height = 0;
};

// Ties the real control to the stub list without a screen. Messages enter through Send, and what
// the control asks or reports comes back through SendToOwner, where it is counted and passed on to
// the owner. The member rows is declared before control because the control's constructor is
// handed it.
class Window final : public ControlWindow, public VListFrame {
public:
    explicit Window(const ControlCreateParams& p)
        : owner(p.owner), control(rows, *this, p.style, p.id) {
        control.MeasureRows(400, kRows * kRowHeight);
    }
    LResult Send(MessageId m, WParam w, LParam l) override {
        return control.HandleMessage(m, w, l);
    }
    void* NativeWidget() override { return nullptr; }
    void SetGeometry(const Rect& r) override { control.Layout(r.Width(), r.Height()); }
    Rect Geometry() const override { return Rect{0, 0, 400, kRows * kRowHeight}; }
    void Show() override {}
    void SetFont(void*) override {}
    void TakeFocus() override {}
    LResult SendToOwner(MessageId m, WParam w, LParam l) override {
        // Requests are recognised as one range of message numbers, so a new request must be
        // numbered between these two to be counted.
        if (m >= VLQ_FINDMATCH && m <= VLQ_ATPERCENT) {
            ++requests;
        } else if (m == VLN_ROWGONE || m == VLN_ALLGONE) {
            ++notices;
        }
        return owner->OwnerMessage(m, w, l);
    }
    void SetScrollBar(ScrollBarState, int) override {}
    void FocusFrame() override {}
    void RepaintFrame() override {}
    int FontHeight() const override { return 16; }
    void ShortenFrame(int) override {}
    int BorderWidth() const override { return 0; }

    ControlOwner* owner;
    Rows rows;
    VListControl control;
    std::int64_t requests = 0;
    std::int64_t notices = 0;
};

// Remembers the window it made last, so that the benchmark can reach the control created through
// the registry. The pointer does not own: the window belongs to the caller of Create, and the
// pointer is good only while that window lives.
class WindowClass final : public ControlClass {
public:
    std::unique_ptr<ControlWindow> Create(const ControlCreateParams& p) override {
        auto w = std::make_unique<Window>(p);
        last = w.get();
        return w;
    }
    Window* last = nullptr;
};

class Host final : public ListWindowHost {
public:
    void* NativeWidget() override { return nullptr; }
    void ResizeClient(Size) override {}
    LResult SendToParent(MessageId, WParam, LParam) override { return 0; }
    void PostCommandToMainFrame(int) override {}
    int FontHeight() const override { return 16; }
};

void BM_PageEndToEnd(benchmark::State& state) {
    SyntheticTitles titles;
    ControlRegistry registry;
    WindowClass windows;
    registry.RegisterClass(kVirtualListClassName, windows);
    Host host;
    CTopicListWnd wnd(host, TreeListColours{});
    auto model = std::make_unique<CTopicListModel>(&titles);
    if (!Attach(*model, state.range(0))) {
        state.SkipWithError("the chapter tree could not be read");
        return;
    }
    // Read now, because the next line moves the model into the window.
    const std::int32_t count = model->RowCount();
    wnd.AttachModel(std::move(model));
    wnd.Create(registry, 0, Size{401, kRows * kRowHeight + 1});
    std::int64_t pages = 0;
    std::int64_t requests = 0;
    std::size_t mostRows = 0;
    for (auto _ : state) {
        wnd.Start(count);
        Window& w = *windows.last;
        // Cleared after Start, so that requests_per_page covers the paging alone and not what
        // Start itself asked for.
        w.requests = 0;
        // A page counts only when the control answers 0; the first other answer ends the pass. The
        // inner list is measured after each page to find the most rows it held.
        while (w.control.OnScroll(ScrollAction::PageDown, 0) == 0) {
            ++pages;
            mostRows = std::max(mostRows, w.rows.values.size());
        }
        requests += w.requests;
    }
    state.counters["rows"] = count;
    state.counters["pages"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kAvgIterations);
    state.counters["requests_per_page"] =
        static_cast<double>(requests) / static_cast<double>(std::max<std::int64_t>(1, pages));
    state.counters["rows_held_most"] = static_cast<double>(mostRows);
    // A rate is pages per second; inverted it is seconds per page, so 1,000,000 pages in 2 seconds
    // give 0.000002, which the console prints with a unit suffix.
    state.counters["ns_per_page"] = benchmark::Counter(
        static_cast<double>(pages), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PageEndToEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The baseline: every row's text made and held at once.
void BM_HoldEveryRowText(benchmark::State& state) {
    SyntheticTitles titles;
    CTopicListModel model(&titles);
    model.AttachSource(Tree());
    for (auto _ : state) {
        // Created inside the loop, so allocating and freeing the strings is timed along with
        // making the texts.
        std::vector<std::string> texts(static_cast<std::size_t>(model.RowCount()));
        for (std::int32_t row = 0; row < model.RowCount(); ++row) {
            model.TextOfRow(row, texts[static_cast<std::size_t>(row)]);
        }
        benchmark::DoNotOptimize(texts.data());
    }
    state.counters["rows"] = model.RowCount();
}
BENCHMARK(BM_HoldEveryRowText)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qvr

BENCHMARK_MAIN();
