#pragma once
// A text view wired to fakes, and helpers that show lines as plain strings.

#include "tests/support/FakeTextViewHost.h"
#include "tests/support/MemoryAnnotationStore.h"
#include "textengine/TopicTextView.h"

#include <memory>
#include <string>
#include <string_view>

namespace qvr::test {

// Display text with objects shown as '~' (tab cell), '@' (note marker) and '#' (inline icon).
inline std::string Shown(const LineRecord& line) {
    std::string out;
    for (const std::uint8_t byte : line.text) {
        out.push_back(byte == kTabCell      ? '~'
                      : byte == kNoteMarker ? '@'
                      : byte == kInlineIcon ? '#'
                                            : static_cast<char>(byte));
    }
    return out;
}

// All lines joined with '|'.
inline std::string AllLines(const CTextView& view) {
    std::string out;
    for (int n = 0; n < view.LineCount(); ++n) {
        if (n > 0) {
            out.push_back('|');
        }
        out += Shown(*view.LineAt(n));
    }
    return out;
}

inline std::string Repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

struct TopicFixture {
    static constexpr std::int32_t kTopic = 123;

    explicit TopicFixture(int width = 392) {
        view = std::make_unique<CTopicTextView>(host, host, store);
        view->SetLayoutWidth(width);
    }
    void Load(std::string_view raw, std::string_view words = {}, std::string_view sections = {},
              bool wholeWord = false) {
        view->SetTopic(kTopic);
        view->LoadText(raw, words, sections, wholeWord);
    }
    // Each printable character is 8 units wide in font 0; lines are 16 high.
    Point At(int line, int column) const { return {column * 8 + 3, line * 16 + 5}; }

    FakeTextViewHost host;
    MemoryAnnotationStore store;
    std::unique_ptr<CTopicTextView> view;
};

} // namespace qvr::test
