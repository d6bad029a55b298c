/*
 * Lets list windows be tested without real widgets. A control class creates windows that pass each
 * message straight to the real control logic, and what the control has to say goes back to the
 * owner named in the create parameters. On the other side, a recording host keeps what a list
 * window sends to its parent and to the main frame. The book supplies entries and titles under the
 * same keys, so a title can be looked up for each listed topic.
 */
#pragma once
// A "QXVList" class that runs the real control logic over an in-memory inner list, a recording
// list-window host, and a small chapter tree with titles.

#include "navigation/EntrySources.h"
#include "navigation/VirtualListWnd.h"
#include "platform/ControlRegistry.h"
#include "tests/support/FakeInnerList.h"
#include "vlist/VListControl.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qvr::test {

// Serves as both the window its owner talks to and the frame its control calls back. The order of
// the members matters: the control is built on inner, so inner must be declared before it and
// outlive it.
class CoreControlWindow final : public ControlWindow, public VListFrame {
public:
    explicit CoreControlWindow(const ControlCreateParams& p)
        : params(p), control(inner, *this, p.style, p.id) {
        // Set before the rows are measured: ShortenFrame cuts this rectangle, and a later
        // assignment would undo any cut made during the call.
        geometry = p.rect;
        inner.rowHeight = 16;
        control.MeasureRows(geometry.Width(), geometry.Height());
    }
    LResult Send(MessageId m, WParam w, LParam l) override {
        return control.HandleMessage(m, w, l);
    }
    void* NativeWidget() override { return nullptr; }
    void SetGeometry(const Rect& r) override {
        // Stored before the layout, so that a ShortenFrame call from it cuts the new rectangle and
        // not the old one.
        geometry = r;
        control.Layout(r.Width(), r.Height());
    }
    Rect Geometry() const override { return geometry; }
    void Show() override { shown = true; }
    void SetFont(void*) override {}
    void TakeFocus() override { control.OnFocusGained(); }

    LResult SendToOwner(MessageId m, WParam w, LParam l) override {
        // The owner is used unchecked, so it must be set and must outlive the window.
        return params.owner->OwnerMessage(m, w, l);
    }
    void SetScrollBar(ScrollBarState, int) override {}
    void FocusFrame() override {}
    void RepaintFrame() override {}
    int FontHeight() const override { return 14; }
    void ShortenFrame(int pixels) override { geometry.bottom -= pixels; }
    int BorderWidth() const override { return 0; }

    ControlCreateParams params;
    FakeInnerList inner;
    VListControl control;
    Rect geometry;
    bool shown = false;
};

class CoreControlClass final : public ControlClass {
public:
    std::unique_ptr<ControlWindow> Create(const ControlCreateParams& p) override {
        // Setting refuse lets a test play a failed creation; last then keeps its former value.
        if (refuse) {
            return nullptr;
        }
        auto window = std::make_unique<CoreControlWindow>(p);
        last = window.get();
        return window;
    }
    bool refuse = false;
    // Not owned: the caller of Create holds the window, and this pointer is good only while that
    // window lives.
    CoreControlWindow* last = nullptr;
};

class RecordingHost final : public ListWindowHost {
public:
    // The WParam is not kept. The lParam is stored as a bare value, so if it carries a pointer,
    // its target may be gone when a test looks at it.
    struct Sent {
        MessageId message;
        LParam lParam;
    };
    void* NativeWidget() override { return nullptr; }
    void ResizeClient(Size s) override { client = s; }
    LResult SendToParent(MessageId m, WParam, LParam l) override {
        sent.push_back({m, l});
        return 0;
    }
    void PostCommandToMainFrame(int command) override { commands.push_back(command); }
    int FontHeight() const override { return fontHeight; }

    Size client;
    std::vector<Sent> sent;
    std::vector<int> commands;
    int fontHeight = 14;
};

class MapTitles final : public TitleSource {
public:
    std::string Title(std::uint32_t key) const override {
        auto it = titles.find(key);
        // An unknown key gives an empty title, the same as a topic stored with one.
        return it == titles.end() ? std::string() : it->second;
    }
    std::map<std::uint32_t, std::string> titles;
};

// A tree of level-0 topics with the given titles, each an entry of kind 0, listable, icon 3.
struct Book {
    explicit Book(const std::vector<std::string>& names) {
        entries.push_back(chapter::Make(0, 0, 0, false)); // entry 0 describes no record
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Keys run 1, 4, 7 while the entries sit at 1, 2, 3, so from the second topic on a key
            // differs from its entry number and a mix-up of the two shows.
            const auto key = static_cast<std::uint32_t>(3 * i + 1);
            titles.titles[key] = names[i];
            entries.push_back(chapter::Make(key, 3, 0, true));
        }
    }
    std::shared_ptr<VectorEntrySource> Source() const {
        return std::make_shared<VectorEntrySource>(entries);
    }
    std::vector<std::uint32_t> entries;
    MapTitles titles;
};

} // namespace qvr::test
