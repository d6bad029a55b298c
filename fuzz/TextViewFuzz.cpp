// A raw topic text with random markup laid out at random widths on the fake surface, with the
// search hits of random words marked, then every caret key, word selection by double click,
// mouse selection, copying and painting.

#include "fuzz/FuzzInput.h"
#include "tests/support/FakeTextViewHost.h"
#include "tests/support/MemoryAnnotationStore.h"
#include "textengine/TopicTextView.h"

#include <algorithm>

namespace {

using qvr::Key;
using qvr::fuzz::FuzzInput;
using qvr::fuzz::Require;

constexpr Key kKeys[] = {Key::Left,  Key::Right,  Key::Up,       Key::Down, Key::Home,
                         Key::End,   Key::PageUp, Key::PageDown, Key::Tab,  Key::Enter,
                         Key::Shift, Key::Delete, Key::Other};

int Width(FuzzInput& in) {
    // Mostly the widths a window has, sometimes below the least layout width or absurd.
    const std::uint16_t raw = in.Word16();
    return (raw & 0x8000) ? static_cast<int>(static_cast<std::int16_t>(raw)) : raw % 1200;
}

void CheckLines(const qvr::CTextView& view) {
    for (int n = 0; n < view.LineCount(); ++n) {
        Require(view.LineAt(n)->Length() <= qvr::kMaxLineBytes, "a line holds at most 300 bytes");
    }
    // The caret keeps its line number over a relayout that leaves fewer lines; the view limits
    // it when the caret is next placed, so a caret past the last line is no fault here.
}

void Step(qvr::CTopicTextView& view, qvr::test::FakeTextViewHost& host, FuzzInput& in) {
    const qvr::Point at{static_cast<int>(in.Word16() % 1400) - 100,
                        static_cast<int>(in.Word16() % 1400) - 100};
    switch (in.Below(10)) {
    case 0:
    case 1:
    case 2: {
        const std::uint8_t key = in.Byte();
        view.KeyDown(kKeys[key % std::size(kKeys)], (key & 0x40) != 0, (key & 0x80) != 0);
        break;
    }
    case 3:
        view.DoubleClick(at);
        break;
    case 4:
        view.MouseDown(at);
        view.MouseMove({at.x + in.Byte() * 4 - 512, at.y + in.Byte() * 4 - 512});
        view.MouseUp(at);
        break;
    case 5:
        (void)view.Layout(Width(in), nullptr);
        break;
    case 6:
        view.ClientWidthChanged(Width(in));
        break;
    case 7:
        (void)view.GoToSection(in.Interesting(qvr::kSectionCount));
        break;
    case 8:
        view.MarkSelection({in.Interesting(view.LineCount()), in.Interesting(300)},
                           {in.Interesting(view.LineCount()), in.Interesting(300)});
        break;
    default:
        (void)view.SelectedText();
        view.CopySelection();
        view.PaintVisible(host.surface);
        break;
    }
    CheckLines(view);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    qvr::test::FakeTextViewHost host;
    qvr::test::MemoryAnnotationStore store;
    const bool wholeWord = in.Bool();
    host.client = {static_cast<int>(in.Byte()) * 4, static_cast<int>(in.Byte()) * 4};
    qvr::CTopicTextView view(host, host, store);
    view.SetLayoutWidth(Width(in));
    const std::string words = in.Text();
    const std::string sections = in.Text();
    const std::string raw = in.Text();
    view.SetTopic(in.Interesting(100000));
    view.LoadText(raw, words, sections, wholeWord);
    view.RecountVisible(host.client.height);
    CheckLines(view);

    // Every key once, plain, with shift, with control and with both.
    for (int flags = 0; flags < 4; ++flags) {
        for (const Key key : kKeys) {
            view.KeyDown(key, (flags & 1) != 0, (flags & 2) != 0);
        }
    }
    CheckLines(view);
    for (int step = 0; step < 200 && !in.Empty(); ++step) {
        Step(view, host, in);
    }
    return 0;
}
