/*
 * Lets the list control run without any window. ControlFixture passes messages to VListControl,
 * which calls back into ScriptedOwner during the same call and puts its rows into FakeInnerList.
 * Item data is computed from the index on demand, so a list of ten million items takes no memory.
 * Tests set the owner's public fields before an action and read the records after it; the records
 * add up over the fixture's life, so a test that measures one action clears them first.
 */
#pragma once
// A scripted owner for the control's tests: it answers the requests for a list of `count` items
// (value of item i = 1000 + i, text "Item i"), can refuse chosen requests, counts every request
// and records the notices; the frame side records the scroll bar.

#include "platform/VListMessages.h"
#include "tests/support/FakeInnerList.h"
#include "vlist/ListDrawing.h"
#include "vlist/VListControl.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qvr::test {

// The offset keeps values apart from the small indexes and row numbers, so mixing them up gives a
// visibly wrong result.
inline std::int32_t ItemValue(std::int32_t index) {
    return 1000 + index;
}

class ScriptedOwner : public VListFrame {
public:
    explicit ScriptedOwner(std::int64_t items) : count(items) {}

    // Notices and the key, measure and draw messages return before the counters, so `requests`
    // counts item requests alone. Whatever gets past them has its lParam read as a VListRequest,
    // so a new kind of message must be handled above that point.
    LResult SendToOwner(MessageId message, WParam wParam, LParam lParam) override {
        if (message == VLN_ROWGONE) {
            rowsGone.push_back(static_cast<std::int32_t>(lParam));
            return 1;
        }
        if (message == VLN_ALLGONE) {
            ++allGone;
            return 1;
        }
        if (message == vlmsg::kCommand) {
            notices.push_back(static_cast<int>(lParam));
            return 0;
        }
        if (message == vlmsg::kVKeyToItem || message == vlmsg::kCharToItem) {
            keysOffered.push_back(wParam);
            return keyAnswer;
        }
        if (message == vlmsg::kMeasureItem) {
            auto* m = reinterpret_cast<MeasureItemRequest*>(lParam);
            // Zero leaves the height already in the request as it is.
            if (measuredHeight > 0) {
                m->itemHeight = measuredHeight;
            }
            return 1;
        }
        if (message == vlmsg::kDrawItem) {
            drawn.push_back(*reinterpret_cast<DrawItemRequest*>(lParam));
            return 1;
        }
        // Counted before the answer, so refused requests count too.
        ++requests;
        ++requestsOf[message];
        return Answer(message, *RequestFromParam(lParam));
    }
    void SetScrollBar(ScrollBarState state, int position) override {
        bar = state;
        thumb = position;
    }
    void FocusFrame() override { ++frameFocus; }
    void RepaintFrame() override { ++repaints; }
    int FontHeight() const override { return fontHeight; }
    void ShortenFrame(int pixels) override { shortenedBy += pixels; }
    int BorderWidth() const override { return 0; }

    bool Exists(std::int64_t index) const { return index >= 0 && index < count; }

    std::int64_t count;
    bool countKnown = true;
    // Requests refused: message -> how many more to answer before refusing (0: refuse now).
    std::map<MessageId, int> refuseAfter;
    std::int64_t requests = 0;
    std::map<MessageId, int> requestsOf;
    std::vector<std::int32_t> rowsGone;
    int allGone = 0;
    std::vector<int> notices;
    std::vector<WParam> keysOffered;
    LResult keyAnswer = -1;
    std::int32_t matchAnswer = -1;
    int measuredHeight = 0;
    std::vector<DrawItemRequest> drawn;
    ScrollBarState bar = ScrollBarState::Hidden;
    // -1 tells a thumb that was never set from one at position 0.
    int thumb = -1;
    int frameFocus = 0;
    int repaints = 0;
    int fontHeight = 16;
    int shortenedBy = 0;

private:
    // A count of 3 answers three requests and refuses the fourth. It then stays at 0, so later
    // requests of that kind are refused until the test changes the entry.
    bool Refused(MessageId message) {
        auto it = refuseAfter.find(message);
        if (it == refuseAfter.end()) {
            return false;
        }
        if (it->second == 0) {
            return true;
        }
        --it->second;
        return false;
    }

    // The owner finds an item by its index in index mode and by its value in value mode.
    std::int64_t Named(const VListRequest& r) const {
        return countKnown ? r.index : static_cast<std::int64_t>(r.value) - 1000;
    }

    // Returns 1 either way; the status alone tells whether the item exists. The text pointer leads
    // into the shared `text` member, which the next filled request overwrites, so it has to be
    // copied before then.
    LResult Fill(VListRequest& r, std::int64_t index) {
        if (!Exists(index)) {
            r.status = 1;
            return 1;
        }
        text = "Item " + std::to_string(index);
        r.index = static_cast<std::int32_t>(index);
        r.value = ItemValue(static_cast<std::int32_t>(index));
        r.text = text.data();
        r.status = 0;
        return 1;
    }

    LResult Answer(MessageId message, VListRequest& r) {
        if (Refused(message)) {
            r.status = 1;
            return 1;
        }
        switch (message) {
        case VLQ_COUNT:
            r.status = countKnown ? 0 : 1;
            // Written even when the count is unknown, so the control must go by the status.
            r.index = static_cast<std::int32_t>(count);
            return 1;
        case VLQ_FIRST:
            return Fill(r, 0);
        case VLQ_LAST:
            return Fill(r, count - 1);
        case VLQ_NEXT:
            return Fill(r, Named(r) + 1);
        case VLQ_PREV:
            return Fill(r, Named(r) - 1);
        case VLQ_AT:
            return Fill(r, Named(r));
        case VLQ_ATPERCENT:
            // Here the index carries a percentage: 50 of 100 items gives 50 * 99 / 100 = 49, and
            // 100 gives the last item.
            return Fill(r, r.index * (count - 1) / 100);
        case VLQ_SELECTMATCH:
        case VLQ_FINDMATCH:
        case VLQ_FINDEXACT:
            return Fill(r, matchAnswer);
        case VLQ_ITEMVALUE:
        case VLQ_ITEMTEXT:
            return Fill(r, Named(r));
        case VLQ_ITEMTEXTLEN:
            // The length is the return value itself, without a terminator: 7 for "Item 45", and -1
            // if there is no such item.
            return Exists(Named(r))
                       ? static_cast<LResult>(("Item " + std::to_string(Named(r))).size())
                       : -1;
        default:
            r.status = 1;
            return 1;
        }
    }

    std::string text;
};

// A control over a scripted owner with `rows` rows of 16 pixels showing.
struct ControlFixture {
    ControlFixture(std::int64_t items, int rows, std::uint32_t style = VLBS_NOTIFY,
                   bool countKnown = true)
        : owner(items) {
        owner.countKnown = countKnown;
        control = std::make_unique<VListControl>(inner, owner, style, 7);
        // Rows are 16 pixels high, matching the owner's default font height.
        control->Layout(200, rows * 16);
    }
    LResult Send(MessageId m, WParam w = 0, LParam l = 0) {
        return control->HandleMessage(m, w, l);
    }
    std::vector<std::int32_t> Shown() const { return inner.Values(); }
    // The values of items first ... first + n - 1.
    static std::vector<std::int32_t> Items(std::int32_t first, int n) {
        std::vector<std::int32_t> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(ItemValue(first + i));
        }
        return out;
    }

    // The control works on `inner` and `owner`, so it is declared after them and destroyed first.
    FakeInnerList inner;
    ScriptedOwner owner;
    std::unique_ptr<VListControl> control;
};

} // namespace qvr::test
