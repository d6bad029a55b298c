/*
 * Walks raw markup one step at a time, each step telling how many bytes were read and which
 * display byte, if any, they became. ShownBetween adds up the steps from StepAt, which passes
 * letters it does not handle to ObjectStep. Each step advances at least one byte, so the walk
 * ends.
 */
#include "textengine/DisplayWalk.h"

#include "platform/AnsiText.h"
#include "textengine/LineRecord.h"
#include "textengine/TopicTextView.h"

namespace qvr {

ObjectEscapes ObjectEscapesOf(const CTextView& view) {
    return dynamic_cast<const CTopicTextView*>(&view) != nullptr ? ObjectEscapes::Topic
                                                                 : ObjectEscapes::Plain;
}

int TopicObjectEscapeLength(std::string_view escape) {
    if (escape.empty()) {
        return 0;
    }
    const char letter = escape[0];
    const int digits = AsciiDigitRun(escape, 1, 11);
    if (letter == 'S' || letter == 's') {
        if (digits > 0) {
            return 1 + digits;
        }
        return escape.size() > 1 && IsAsciiLetter(escape[1]) ? 2 : 1;
    }
    if (letter == 'I' || letter == 'i' || letter == 'N' || letter == 'n') {
        return 1 + digits;
    }
    return 0;
}

namespace {

// Past an escape letter: up to three digits, or one byte when there is none.
std::size_t NumberLength(std::string_view raw, std::size_t at) {
    const int digits = AsciiDigitRun(raw, at, 3);
    return digits > 0 ? static_cast<std::size_t>(digits) : 1;
}

DisplayStep ObjectStep(std::string_view raw, std::size_t p, ObjectEscapes escapes) {
    const std::string_view escape = raw.substr(p + 1);
    const int length = escapes == ObjectEscapes::Topic ? TopicObjectEscapeLength(escape) : 0;
    if (length == 0) {
        return {1, 0, false}; // the backslash goes; the letter is read next as text
    }
    const char letter = AsciiUpper(escape[0]);
    const bool shows = letter != 'S' && length > 1;
    return {1 + static_cast<std::size_t>(length),
            shows ? (letter == 'I' ? kInlineIcon : kNoteMarker) : std::uint8_t{0}, false};
}

} // namespace

DisplayStep StepAt(std::string_view raw, std::size_t p, ObjectEscapes escapes) {
    const auto byte = static_cast<std::uint8_t>(raw[p]);
    if (byte == 0 || byte == 0x80) {
        return {1, 0, false};
    }
    // A backslash that is the last byte has nothing to escape and is shown as itself.
    if (byte != '\\' || p + 1 >= raw.size()) {
        return {1, byte, false};
    }
    if (raw[p + 1] == '\\') {
        return {2, '\\', false};
    }
    switch (AsciiUpper(raw[p + 1])) {
    case 'B':
    case 'C':
        // Backslash, letter and the character after it; near the end of the text this can step
        // past raw.size().
        return {3, 0, false};
    case 'F':
    case 'M':
        return {2 + NumberLength(raw, p + 2), 0, false};
    case 'T': {
        // "\T12" reads four bytes and shows one tab cell; "\Tx" reads three and shows nothing.
        const int digits = AsciiDigitRun(raw, p + 2, 3);
        return {2 + NumberLength(raw, p + 2), digits > 0 ? kTabCell : std::uint8_t{0}, false};
    }
    case 'R':
        return {2, 0, true};
    case 'W':
        return {2, 0, false};
    default:
        return ObjectStep(raw, p, escapes);
    }
}

std::int32_t ShownBetween(std::string_view raw, std::size_t from, std::size_t to,
                          ObjectEscapes escapes) {
    std::int32_t shown = 0;
    to = std::min(to, raw.size());
    // from must be the start of a step, or the middle of an escape is read as text. A step that
    // begins before to counts whole, even if it ends beyond.
    for (std::size_t p = from; p < to;) {
        const DisplayStep step = StepAt(raw, p, escapes);
        shown += step.shown != 0 ? 1 : 0;
        p += step.advance;
    }
    return shown;
}

} // namespace qvr
