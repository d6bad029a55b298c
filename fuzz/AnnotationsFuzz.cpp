// A topic's stored note anchor table and highlight table, random 800-byte tables and range lists
// with negative and out-of-range values, applied to a laid-out text: the note markers are put
// in, then notes and highlights are added, removed and read back through the store.

#include "fuzz/FuzzInput.h"
#include "tests/support/FakeTextViewHost.h"
#include "tests/support/MemoryAnnotationStore.h"
#include "textengine/AnnotationRecords.h"
#include "textengine/TopicTextView.h"

#include <string>
#include <vector>

namespace {

using qvr::CharRange;
using qvr::fuzz::FuzzInput;
using qvr::fuzz::Require;

// The planted records and the views must use the same topic number, or the views would not look
// under the planted keys.
constexpr std::int32_t kTopic = 321;

// An 800-byte table whose slots hold small, negative or far-off values.
std::vector<std::uint8_t> AnchorTable(FuzzInput& in, std::int32_t textLength) {
    if (in.Bool()) {
        return in.Chunk(); // any length: mostly not a table at all
    }
    qvr::AnchorTableFields fields;
    // The count is drawn apart from the slots filled below, so a table can claim more or fewer
    // notes than it holds.
    fields.count = in.Interesting(qvr::kMaxNotes);
    const int slots = static_cast<int>(in.Below(12));
    for (int s = 0; s < slots; ++s) {
        // Slots are numbered from 1 to kMaxNotes. The same slot may be drawn twice, and the later
        // values then stand.
        const int k = 1 + static_cast<int>(in.Below(qvr::kMaxNotes));
        fields.anchor[static_cast<std::size_t>(k)] = in.Interesting(textLength);
        fields.number[static_cast<std::size_t>(k)] = in.Bool() ? k : in.Interesting(qvr::kMaxNotes);
    }
    const auto table = qvr::EncodeAnchorTable(fields);
    return std::vector<std::uint8_t>(table.begin(), table.end());
}

std::vector<CharRange> Ranges(FuzzInput& in, std::int32_t textLength) {
    std::vector<CharRange> ranges(in.Below(10));
    for (auto& range : ranges) {
        // Both ends are drawn independently, so a range can be reversed, empty or wholly outside
        // the text.
        range = {in.Interesting(textLength), in.Interesting(textLength)};
    }
    return ranges;
}

void CheckRoundTrips(std::span<const std::uint8_t> table, std::span<const std::uint8_t> list) {
    // Only a table that decodes is held to the check. Two encodings are compared, not the input
    // with its encoding, so the input itself need not be in the encoder's form.
    if (const auto fields = qvr::DecodeAnchorTable(table)) {
        const auto once = qvr::EncodeAnchorTable(*fields);
        const auto again = qvr::DecodeAnchorTable(once);
        Require(again && qvr::EncodeAnchorTable(*again) == once, "an anchor table round-trips");
    }
    if (const auto ranges = qvr::ParseRanges(list)) {
        Require(qvr::ParseRanges(qvr::SerialiseRanges(*ranges)) == ranges, "ranges round-trip");
    }
}

void Step(qvr::CTopicTextView& view, qvr::test::FakeTextViewHost& host, FuzzInput& in,
          std::int32_t textLength) {
    // Taken before the action, so positions are drawn around the line count the view has now.
    const int lines = view.LineCount();
    // One byte picks the action; marking has two of the nine values and so comes up more often.
    switch (in.Below(9)) {
    case 0:
    case 1:
        view.MarkSelection({in.Interesting(lines), in.Interesting(60)},
                           {in.Interesting(lines), in.Interesting(60)});
        if (in.Bool()) {
            view.HighlightSelection();
        } else {
            view.RemoveHighlight();
        }
        break;
    case 2: {
        const int answer = static_cast<int>(in.Below(3));
        const std::string text = in.Text();
        // The editor stays in the host after this block ends, and a later step may still reach it,
        // so it captures its values by copy. It replaces the note's text whichever button it
        // answers with.
        host.noteEditor = [answer, text](std::string& note) {
            note = text;
            return answer == 0 ? qvr::kNoteOk : answer == 1 ? qvr::kNoteCancel : qvr::kNoteDelete;
        };
        view.PlaceCaret(in.Interesting(lines), in.Interesting(60));
        view.AddNote();
        break;
    }
    case 3:
        view.OpenNote(in.Interesting(qvr::kMaxNotes));
        break;
    case 4:
        view.PlaceCaret(in.Interesting(lines), in.Interesting(60));
        view.DeleteNote();
        break;
    case 5:
        (void)view.CollectRanges(in.Interesting(4));
        break;
    case 6: {
        const auto ranges = Ranges(in, textLength);
        view.MarkRanges(ranges, in.Interesting(4));
        break;
    }
    // The width falls between 17 and 816.
    case 7:
        (void)view.Layout(17 + in.Word16() % 800, nullptr);
        break;
    default:
        view.NextMark();
        break;
    }
    // Checked after each action, so a failure points to the step that caused it.
    Require(view.NoteCount() >= 0 && view.NoteCount() <= qvr::kMaxNotes, "at most 99 notes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    qvr::test::FakeTextViewHost host;
    qvr::test::MemoryAnnotationStore store;
    // The order of these reads is the input's format: moving one changes what all later bytes
    // mean, in saved inputs too.
    const std::string raw = in.Text();
    const auto textLength = static_cast<std::int32_t>(raw.size());
    const auto table = AnchorTable(in, textLength);
    // Half the inputs give raw bytes, the others a well-formed list whose values may still be
    // wild.
    const auto list = in.Bool() ? in.Chunk() : qvr::SerialiseRanges(Ranges(in, textLength));
    CheckRoundTrips(table, list);

    const std::string anchorKey = qvr::PersonalKey(qvr::kTableKind, kTopic, qvr::kAnchorTableSub);
    const std::string highlightKey =
        qvr::PersonalKey(qvr::kTableKind, kTopic, qvr::kHighlightTableSub);
    store.records[anchorKey] = table;
    store.records[highlightKey] = list;
    // A start of 1 plants notes 1, 3 and 5; a start of 4 plants only note 4. The planted notes
    // need not match the anchor table.
    for (int k = 1 + static_cast<int>(in.Below(4)); k < 6; k += 2) {
        store.records[qvr::PersonalKey(qvr::kNoteKind, kTopic, k)] = in.Chunk();
    }
    // Each low bit sets one fault by itself: 5 makes the anchor table unreadable and sets
    // failWrites.
    const std::uint8_t faults = in.Byte();
    if (faults & 1) {
        store.unreadable.insert(anchorKey);
    }
    if (faults & 2) {
        store.unreadable.insert(highlightKey);
    }
    store.failWrites = (faults & 4) != 0;

    qvr::CTopicTextView view(host, host, store);
    view.SetLayoutWidth(17 + in.Word16() % 800);
    view.SetTopic(kTopic);
    view.LoadText(raw, {}, {});
    // An empty input would go on yielding zeros and repeat the first action, so the loop stops
    // there; the cap of 100 bounds the time of long inputs.
    for (int step = 0; step < 100 && !in.Empty(); ++step) {
        Step(view, host, in, textLength);
    }
    // What the view left in the store reads back into a fresh view.
    store.unreadable.clear();
    // The first view is still alive here and was given the same host and store. The failWrites
    // setting also carries over.
    qvr::CTopicTextView again(host, host, store);
    again.SetLayoutWidth(200);
    again.SetTopic(kTopic);
    again.LoadText(raw, {}, {});
    return 0;
}
