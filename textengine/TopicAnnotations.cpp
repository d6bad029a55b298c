// A topic view's annotations: search hits, highlights and note markers, and how they are kept
// across a new layout and in the personal data store.

#include "textengine/TopicTextView.h"

#include "platform/AnsiText.h"

#include <algorithm>
#include <new>
#include <span>

namespace qvr {

namespace {

constexpr int kMaxWorkingText = 400;

// Empty parts are kept, because BuildSearchTerms pairs words and sections by position: "a||b"
// gives "a", "" and "b". An empty text gives no parts. The parts are views into text and live no
// longer than it does.
std::vector<std::string_view> SplitBar(std::string_view text) {
    std::vector<std::string_view> parts;
    if (text.empty()) {
        return parts;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) {
            break;
        }
        start = bar + 1;
    }
    return parts;
}

// The terms a view marks, at most the first two, lowered as the search engine lowers a query:
// through the code page's table, while the text is lowered in its ASCII letters only, so the
// view marks exactly what the search found.
std::vector<std::string> LoweredTerms(std::span<const SearchTerm> terms) {
    std::vector<std::string> lowered;
    for (const SearchTerm& term : terms.first(std::min<std::size_t>(terms.size(), 2))) {
        lowered.push_back(AnsiLower(term.text));
    }
    return lowered;
}

// The text one line's hits are looked for in: its own characters, a blank unless it ends in
// one, and the next line's when that is in the same section (a term may run over the line's
// end); at most kMaxWorkingText characters, lowered.
struct SearchWindow {
    std::string text;
    std::size_t ownLength = 0; // the line's own characters
    bool blankAdded = false;
};

// For a line "foo" followed by "bar" the window holds "foo bar" with ownLength 3 and blankAdded
// set. The indents of both lines are left out, so position 0 is the line's characterIndex.
void FillSearchWindow(SearchWindow& window, const LineRecord& line, const LineRecord* next) {
    std::string& work = window.text;
    work.assign(line.text.begin() + line.indent, line.text.end());
    window.ownLength = work.size();
    window.blankAdded = work.empty() || work.back() != ' ';
    if (window.blankAdded) {
        work.push_back(' ');
    }
    if (next != nullptr) {
        work.append(next->text.begin() + next->indent, next->text.end());
    }
    if (work.size() > kMaxWorkingText) {
        work.resize(kMaxWorkingText);
    }
    work = AsciiLower(work);
}

// Adds the finds of term in window to ranges as character ranges counted from lineStart, the
// line's first character; a whole-word search stops at the first find inside a longer word.
void AddTermHits(const SearchWindow& window, std::string_view term, std::int32_t lineStart,
                 bool wholeWord, std::vector<CharRange>& ranges) {
    const std::string& work = window.text;
    std::size_t from = 0;
    while (ranges.size() < kMaxSearchRanges) {
        const std::size_t found = work.find(term, from);
        if (found == std::string::npos) {
            return;
        }
        const std::size_t after = found + term.size();
        // Only ASCII letters continue a word: "cat" counts as whole in "cat5" but not in "cats".
        if (wholeWord && ((found > 0 && IsAsciiLetter(work[found - 1])) ||
                          (after < work.size() && IsAsciiLetter(work[after])))) {
            return;
        }
        std::int32_t first = lineStart + static_cast<std::int32_t>(found);
        // With lineStart 100 and the window "foo bar", "bar" is found at 4 but begins at character
        // 103, because the text itself runs on from "foo" to "bar" without the blank.
        if (window.blankAdded && found >= window.ownLength) {
            --first; // the blank added between the lines is no character of the text
        }
        ranges.push_back({first, first + static_cast<std::int32_t>(term.size()) - 1});
        // Finds of one term do not overlap: "aa" is found twice in "aaaa". The step is never zero,
        // since BuildSearchTerms lets no empty term through.
        from = after;
    }
}

// Leading blanks are skipped and reading stops at the first other character, so " 12a" gives 12
// and "x" gives 0. No digit is taken once the value has reached 100000, which keeps it below a
// million and clear of overflow.
int LeadingNumber(std::string_view text) {
    long value = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    for (; i < text.size() && IsAsciiDigit(text[i]) && value < 100000; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return static_cast<int>(value);
}

} // namespace

// Made anew for each use from the current topic_, so topic_ must be set before this is called. The
// callback tells the main window about each attempt to write or delete the anchor table.
CTopicAnnotationRecords CTopicTextView::Records() {
    return CTopicAnnotationRecords::ForTopic(
        store_, topic_, [this] { Environment().SendToMainWindow(WM_QVR_NOTESCHANGED, 0, 0); });
}

// Comes before LoadText, which marks the highlights and places the notes read here. The load
// status of both tables is kept beside them, because a table that could not be read must not be
// written back later.
void CTopicTextView::SetTopic(std::int32_t recordNumber) {
    topic_ = recordNumber;
    CTopicAnnotationRecords records = Records();
    const StoredAnchorTable table = records.LoadAnchorTable();
    anchors_ = CNoteAnchorTable(table);
    anchorStatus_ = table.origin;
    HighlightTable highlights = records.LoadHighlights();
    storedHighlights_ = std::move(highlights.ranges);
    highlightStatus_ = highlights.origin;
    UpdateNextFreeNote();
}

void CTopicTextView::UpdateNextFreeNote() {
    // The -1 makes AddNote stop before it opens the editor.
    nextFreeNote_ = NotesReadable() ? Records().NextFreeNote(anchors_.Fields()) : -1;
}

// Joins the anchors and their load status again for saving; without the status an unreadable table
// would look like an absent one and could be overwritten.
StoredAnchorTable CTopicTextView::AnchorState() const {
    StoredAnchorTable table;
    static_cast<AnchorTableFields&>(table) = anchors_.Fields();
    table.origin = anchorStatus_;
    return table;
}

// SetText empties the lines before its layout, so no mark of the previous text is carried into
// this one. Search hits have to be marked before the note markers go in: AddTermHits turns
// positions in a line's text straight into character indexes, and a marker in the line would shift
// them.
void CTopicTextView::LoadText(std::string_view rawText, std::string_view searchWords,
                              std::string_view searchSections, bool wholeWord) {
    BuildSearchTerms(searchWords, searchSections);
    highlightMade_ = false;
    markup_.ClearSections();
    SetText(rawText);
    if (LineCount() == 0) {
        return;
    }
    MarkSearchHits(wholeWord);
    MarkRanges(storedHighlights_, kHighlightFlag);
    if (NotesReadable()) {
        std::vector<MarkerAnchor> markers;
        for (int n = 1; n <= kMaxNotes; ++n) {
            if (anchors_.IsUsed(n)) {
                markers.push_back({anchors_.Anchor(n), n});
            }
        }
        InsertNoteMarkers(std::move(markers));
    }
}

// Words and sections are paired by position, also past an empty word: words "a||b" with sections
// "2|5|7" give a section 2 and b section 7. A section that is missing or 0 becomes kAnySection,
// and larger numbers are capped to fit 16 bits.
void CTopicTextView::BuildSearchTerms(std::string_view words, std::string_view sections) {
    searchTerms_.clear();
    const std::vector<std::string_view> wordList = SplitBar(words);
    const std::vector<std::string_view> sectionList = SplitBar(sections);
    for (std::size_t i = 0; i < wordList.size(); ++i) {
        // An empty term would match everywhere and find nothing worth marking.
        if (wordList[i].empty()) {
            continue;
        }
        const int section = i < sectionList.size() ? LeadingNumber(sectionList[i]) : 0;
        searchTerms_.push_back(SearchTerm{
            std::string(wordList[i]),
            static_cast<std::int16_t>(section == 0 ? kAnySection : std::min(section, 0x7FFF))});
    }
}

void CTopicTextView::MarkSearchHits(bool wholeWord) {
    if (searchTerms_.empty()) {
        return;
    }
    const std::vector<std::string> terms = LoweredTerms(searchTerms_);
    std::vector<CharRange> ranges;
    ranges.reserve(kMaxSearchRanges);
    SearchWindow window;
    for (int i = 1; i < LineCount() && ranges.size() < kMaxSearchRanges; ++i) {
        const int section = SectionOfLine(i);
        const bool nextInSection = i + 1 < LineCount() && SectionOfLine(i + 1) == section;
        FillSearchWindow(window, *LineAt(i), nextInSection ? LineAt(i + 1) : nullptr);
        for (std::size_t t = 0; t < terms.size(); ++t) {
            // A term's section is an upper bound: a term with section 3 is marked in lines of
            // sections 0 to 3 but not in section 4. Section 0 is treated as 1.
            if (searchTerms_[t].section >= std::max(section, 1)) {
                AddTermHits(window, terms[t], LineAt(i)->characterIndex, wholeWord, ranges);
            }
        }
    }
    MarkRanges(ranges, kSearchHitFlag);
}

// The hits come from the caller as character ranges, so the text is neither searched nor laid out
// again. The old flags are cleared from text cells only, because the word of a tab or an object is
// no set of flags.
void CTopicTextView::ReplaceSearch(std::vector<SearchTerm> terms, std::span<const CharRange> hits) {
    const auto bits = static_cast<std::uint16_t>(EncodeBackground(kSearchHitFlag) |
                                                 EncodeTextColour(kSearchHitFlag));
    for (LineRecord& line : Lines()) {
        for (int c = line.indent; c < line.Length(); ++c) {
            if (line.text[static_cast<std::size_t>(c)] < kTabCell) {
                line.words[static_cast<std::size_t>(c)] &= static_cast<std::uint16_t>(~bits);
            }
        }
    }
    searchTerms_ = std::move(terms);
    MarkRanges(hits, kSearchHitFlag);
    Window().Invalidate(nullptr);
}

// Gives the number to take off a screen column before ColumnToRaw. A kNoteMarker byte whose word
// is 0 is not an inserted marker and counts as a character, here and in the sweeps below.
int CTopicTextView::MarkersBefore(const LineRecord& line, int column) const {
    int count = 0;
    for (int c = line.indent; c < column && c < line.Length(); ++c) {
        if (line.text[static_cast<std::size_t>(c)] == kNoteMarker &&
            line.words[static_cast<std::size_t>(c)] != 0) {
            ++count;
        }
    }
    return count;
}

void CTopicTextView::MarkRanges(std::span<const CharRange> given, int value) {
    MarkRangesIn(Lines(), given, value);
}

void CTopicTextView::MarkRangesIn(std::vector<LineRecord>& lines, std::span<const CharRange> given,
                                  int value) const {
    if (given.empty()) {
        return;
    }
    // One sweep: the ranges sorted and merged, walked along with the characters in text order.
    std::vector<CharRange> ranges(given.begin(), given.end());
    std::sort(ranges.begin(), ranges.end(),
              [](const CharRange& a, const CharRange& b) { return a.first < b.first; });
    const auto bits = static_cast<std::uint16_t>(EncodeBackground(value) | EncodeTextColour(value));
    std::size_t r = 0;
    for (LineRecord& line : lines) {
        int markers = 0;
        for (int c = line.indent; c < line.Length(); ++c) {
            const std::uint8_t byte = line.text[static_cast<std::size_t>(c)];
            if (byte == kNoteMarker && line.words[static_cast<std::size_t>(c)] != 0) {
                ++markers;
                continue;
            }
            // Inserted markers take no character index. With characterIndex 50, indent 2 and a
            // marker in column 5, column 4 is character 52 and column 6 is 50 + 6 - 2 - 1 = 53.
            const std::int32_t index = line.characterIndex + c - line.indent - markers;
            // Overlapping ranges need no joining. With 0 to 3 and 2 to 8, r stays on the first up
            // to index 3 and moves to the second at 4. This relies on the sorting and on indexes
            // that rise from line to line.
            while (r < ranges.size() && ranges[r].last < index) {
                ++r;
            }
            if (r == ranges.size()) {
                return;
            }
            // Tab cells hold their cell count in the word, so only text takes flags.
            if (byte < kTabCell && ranges[r].first <= index) {
                line.words[static_cast<std::size_t>(c)] |= bits;
            }
        }
    }
}

// The reverse of MarkRangesIn. A range stays open over a line's end and over objects and tabs, and
// only an unflagged text character closes it: flagged characters 10 to 14 on one line and 15 to 20
// on the next come back as one range, 10 to 20. Neighbouring hits are joined in the same way.
std::vector<CharRange> CTopicTextView::CollectRanges(int value) const {
    std::vector<CharRange> ranges;
    bool open = false;
    for (const LineRecord& line : Lines()) {
        int markers = 0;
        for (int c = line.indent; c < line.Length(); ++c) {
            const std::uint8_t byte = line.text[static_cast<std::size_t>(c)];
            const std::uint16_t word = line.words[static_cast<std::size_t>(c)];
            if (IsObjectByte(byte)) {
                markers += byte == kNoteMarker && word != 0 ? 1 : 0;
                continue;
            }
            // A tab cell's word is its cell count, not flags; it neither starts nor ends a range,
            // as marking never flags it.
            if (byte == kTabCell) {
                continue;
            }
            if ((DecodeBackground(word) & value) == 0) {
                open = false;
                continue;
            }
            const std::int32_t index = line.characterIndex + c - line.indent - markers;
            if (open) {
                ranges.back().last = index;
            } else {
                ranges.push_back({index, index});
                open = true;
            }
        }
    }
    return ranges;
}

std::vector<CTopicTextView::MarkerAnchor> CTopicTextView::CollectNoteMarkers() const {
    std::vector<MarkerAnchor> markers;
    for (int n = 0; n < LineCount(); ++n) {
        const LineRecord& line = *LineAt(n);
        int before = 0;
        for (int c = line.indent; c < line.Length(); ++c) {
            if (line.text[static_cast<std::size_t>(c)] != kNoteMarker ||
                line.words[static_cast<std::size_t>(c)] == 0) {
                continue;
            }
            // ColumnToRaw knows nothing of inserted markers, so those earlier in the line are
            // taken off: markers in columns 5 and 9 are looked up as columns 5 and 8.
            markers.push_back(
                {ColumnToRaw(n, c - before), line.words[static_cast<std::size_t>(c)]});
            ++before;
        }
    }
    return markers;
}

// May be true with nothing marked, but must not be false while marks exist, or the next layout
// would drop them. highlightMade_ stands for highlights made since loading, which
// storedHighlights_ does not list.
bool CTopicTextView::MayHaveMarks() const {
    return !searchTerms_.empty() || !storedHighlights_.empty() || anchors_.Count() > 0 ||
           highlightMade_;
}

// A pass builds new lines without marks, so they are gathered first as character ranges and raw
// offsets, which do not depend on the line width, and put back afterwards. If memory runs out
// while gathering, the pass is not run and the old lines stay with their marks.
template <typename Pass> bool CTopicTextView::KeepingAnnotations(Pass pass) {
    // A topic without highlights, hits or notes has nothing to carry over: skip the sweeps.
    if (!MayHaveMarks()) {
        return pass();
    }
    std::vector<CharRange> highlights;
    std::vector<CharRange> hits;
    std::vector<MarkerAnchor> markers;
    try {
        highlights = CollectRanges(kHighlightFlag);
        hits = CollectRanges(kSearchHitFlag);
        markers = CollectNoteMarkers();
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!pass()) {
        return false;
    }
    MarkRanges(highlights, kHighlightFlag);
    MarkRanges(hits, kSearchHitFlag);
    InsertNoteMarkers(std::move(markers));
    return true;
}

// SetText, SetMargins and ClientWidthChanged reach the base layout through this override, so marks
// survive each of them.
bool CTopicTextView::Layout(int width, Surface* surface) {
    return KeepingAnnotations([&] { return CTextView::Layout(width, surface); });
}

// Copies the marks on the screen's lines to the printout's lines. The result of PlaceNoteMarkers
// is dropped on purpose: a marker that had to move on paper must not change the stored anchors.
void CTopicTextView::MarkLinesForPrint(std::vector<LineRecord>& lines) const {
    if (!MayHaveMarks()) {
        return;
    }
    MarkRangesIn(lines, CollectRanges(kHighlightFlag), kHighlightFlag);
    MarkRangesIn(lines, CollectRanges(kSearchHitFlag), kSearchHitFlag);
    (void)PlaceNoteMarkers(lines, CollectNoteMarkers());
}

// Looks for the next free place behind column, wrapping at the end of the text. With 3 lines and
// lineNumber 1 the lines are tried in the order 1, 2, 0, 1, the last time only up to column. Full
// lines are passed over. lines must not be empty, as its size is the divisor.
bool CTopicTextView::InsertAtOrAfter(std::vector<LineRecord>& lines, int lineNumber, int column,
                                     int number) const {
    const int count = static_cast<int>(lines.size());
    // A marker goes directly before a break character, and not directly behind another marker.
    auto eligible = [&](const LineRecord& line, int c) {
        return IsBreakChar(line.ByteAt(c)) && !(c > 0 && IsNoteMarker(line.ByteAt(c - 1)));
    };
    for (int step = 0; step <= count; ++step) {
        const int n = (lineNumber + step) % count;
        LineRecord& line = lines[static_cast<std::size_t>(n)];
        if (line.Length() >= kMaxLineBytes) {
            continue;
        }
        const int from = step == 0 ? column + 1 : line.indent;
        for (int c = from; c <= line.Length(); ++c) {
            if (step == count && c > column) {
                break;
            }
            if (eligible(line, c)) {
                line.Insert(c, kNoteMarker, static_cast<std::uint16_t>(number));
                return true;
            }
        }
    }
    return false;
}

// Tries places from the last line backwards. c stays above the indent, so there is a character
// before the marker to look at.
bool CTopicTextView::InsertAtEnd(std::vector<LineRecord>& lines, int number) const {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->Length() >= kMaxLineBytes) {
            continue;
        }
        for (int c = line->Length(); c > line->indent; --c) {
            if (IsBreakChar(line->ByteAt(c)) && !IsNoteMarker(line->ByteAt(c - 1))) {
                line->Insert(c, kNoteMarker, static_cast<std::uint16_t>(number));
                return true;
            }
        }
    }
    return false;
}

void CTopicTextView::InsertNoteMarkers(std::vector<MarkerAnchor> markers) {
    const bool moved = PlaceNoteMarkers(Lines(), std::move(markers));
    LinesChanged();
    // A moved marker no longer matches its stored anchor, so the table is rebuilt from the lines
    // and saved. When no marker moved, the store is left alone.
    if (moved) {
        RebuildAnchorTable();
        SaveAnchorTable();
    }
}

bool CTopicTextView::PlaceNoteMarkers(std::vector<LineRecord>& lines,
                                      std::vector<MarkerAnchor> markers) const {
    if (lines.empty()) {
        return false;
    }
    // Placed from the highest offset down, because RawToColumn counts without markers: for offsets
    // 20 and 40 in one line, placing 20 first would push the column for 40 one too far left.
    // Markers with equal offsets keep their order.
    std::stable_sort(
        markers.begin(), markers.end(),
        [](const MarkerAnchor& a, const MarkerAnchor& b) { return a.rawOffset > b.rawOffset; });
    const std::size_t count = lines.size();
    bool moved = false;
    std::vector<int> beyondEnd;
    for (const MarkerAnchor& marker : markers) {
        if (marker.rawOffset > RawLength()) {
            beyondEnd.push_back(marker.number);
            continue;
        }
        std::size_t n = 0;
        while (n + 1 < count && !(lines[n].rawStart <= marker.rawOffset &&
                                  lines[n + 1].rawStart >= marker.rawOffset)) {
            ++n;
        }
        LineRecord& line = lines[n];
        int column = RawToColumn(line, marker.rawOffset);
        if (column < 0 || column > line.Length()) {
            column = line.Length();
        }
        const bool fits = IsBreakChar(line.ByteAt(column)) &&
                          !(column > 0 && IsNoteMarker(line.ByteAt(column - 1)));
        if (fits && line.Length() < kMaxLineBytes) {
            line.Insert(column, kNoteMarker, static_cast<std::uint16_t>(marker.number));
        } else {
            // The call stands before "|| moved" so that it runs for each such marker; the other
            // way round, one moved marker would keep the later ones from being inserted.
            moved = InsertAtOrAfter(lines, static_cast<int>(n), column, marker.number) || moved;
        }
    }
    for (const int number : beyondEnd) {
        moved = InsertAtEnd(lines, number) || moved;
    }
    return moved;
}

// The markers on the lines decide: each slot is filled again from where its marker stands now, and
// the next free number follows from that.
void CTopicTextView::RebuildAnchorTable() {
    anchors_.Clear();
    for (const MarkerAnchor& marker : CollectNoteMarkers()) {
        anchors_.Use(marker.number, marker.rawOffset);
    }
    UpdateNextFreeNote();
}

void CTopicTextView::SaveAnchorTable() {
    if (topic_ < 0) {
        return;
    }
    StoredAnchorTable table = AnchorState();
    Records().SaveAnchorTable(table);
    // Saving takes the table by reference and may change its origin, so the status is read back
    // for the next save.
    anchorStatus_ = table.origin;
}

void CTopicTextView::SaveHighlights() {
    // An empty view shows no highlights, which says nothing about the stored ones.
    if (topic_ < 0 || LineCount() == 0) {
        return;
    }
    // The ranges are gathered from the lines and replace the stored set as a whole, so the stored
    // highlights must have been marked by LoadText before this runs.
    Records().SaveHighlights(highlightStatus_, CollectRanges(kHighlightFlag));
}

// Saving comes first, since it needs topic_, the anchors and the lines that are cleared
// afterwards. The status fields return to Absent so that an unreadable table of this topic does
// not block the next one.
void CTopicTextView::ReleaseContents() {
    if (topic_ >= 0) {
        SaveAnchorTable();
        SaveHighlights();
    }
    topic_ = -1;
    anchors_.Clear();
    storedHighlights_.clear();
    anchorStatus_ = highlightStatus_ = RecordStatus::Absent;
    searchTerms_.clear();
    highlightMade_ = false;
    CTextView::ReleaseContents();
}

void CTopicTextView::HighlightSelection() {
    if (!HighlightsReadable()) {
        return;
    }
    const auto bits = static_cast<std::uint16_t>(EncodeBackground(kHighlightFlag) |
                                                 EncodeTextColour(kHighlightFlag));
    for (LineRecord& line : Lines()) {
        for (std::size_t c = 0; c < line.text.size(); ++c) {
            if (line.text[c] < kTabCell && IsSelected(line.words[c])) {
                line.words[c] |= bits;
            }
        }
    }
    // Set before the next layout, which might otherwise see nothing to carry over. The selection
    // is cleared only after the loop, which reads it from the same words.
    highlightMade_ = true;
    ClearSelection();
    // Stored at once, so a crash after the command loses nothing.
    SaveHighlights();
    Window().Invalidate(nullptr);
}

// Only the selected characters lose the flag, so a range can be split: with 10 to 20 highlighted
// and 13 to 15 selected, 10 to 12 and 16 to 20 are stored. When no highlight is left, the record
// is deleted.
void CTopicTextView::RemoveHighlight() {
    if (!HighlightsReadable()) {
        return;
    }
    const auto bits = static_cast<std::uint16_t>(EncodeBackground(kHighlightFlag) |
                                                 EncodeTextColour(kHighlightFlag));
    for (LineRecord& line : Lines()) {
        for (std::size_t c = 0; c < line.text.size(); ++c) {
            if (line.text[c] < kTabCell && IsSelected(line.words[c])) {
                line.words[c] = static_cast<std::uint16_t>(line.words[c] & ~bits);
            }
        }
    }
    ClearSelection();
    // Stored at once, so a crash after the command loses nothing.
    SaveHighlights();
    Window().Invalidate(nullptr);
}

// Finds the last character of the caret's word; an unset position means there is none. An empty
// line falls back to the end of the line before it, but no further. In a seven-character line with
// a break character in column 3, a caret in column 5 gives 6 and one in column 3 gives 2. If the
// word already has a marker the result can be that marker, which AddNote and DeleteNote test for.
TextPosition CTopicTextView::NoteWordEnd() const {
    TextPosition caret = Caret();
    const LineRecord* line = LineAt(caret.line);
    if (!line) {
        return {};
    }
    if (line->Length() <= line->indent) {
        if (caret.line == 0) {
            return {};
        }
        --caret.line;
        line = LineAt(caret.line);
        caret.column = line->Length() - 1;
    }
    if (line->Length() <= line->indent) {
        return {};
    }
    int column = std::clamp<int>(caret.column, line->indent, line->Length() - 1);
    while (column < line->Length() && !IsBreakChar(line->ByteAt(column))) {
        ++column;
    }
    return {caret.line, std::max<int>(column - 1, line->indent)};
}

void CTopicTextView::AddNote() {
    if (!NotesReadable() || topic_ < 0) {
        return;
    }
    const TextPosition position = NoteWordEnd();
    if (!position.IsSet()) {
        return;
    }
    const LineRecord& line = *LineAt(position.line);
    // A word that already has a note gets it opened instead of a second marker.
    if (line.ByteAt(position.column) == kNoteMarker) {
        if (line.WordAt(position.column) != 0) {
            OpenNote(line.WordAt(position.column));
        }
        return;
    }
    // Copied, so the callback uses the number chosen before the editor opened.
    const int number = nextFreeNote_;
    if (number < 1) {
        return;
    }
    std::string text;
    (void)Window().RunNoteEditor(text, [this, number](int result, const std::string& chosen) {
        if (result == kNoteOk && !chosen.empty()) {
            InsertNewNote(number, chosen);
        }
    });
    Window().ActivateAndFocus();
}

// The text is written first, so a failed write leaves no marker without a note. The anchor is
// entered before Layout so that MayHaveMarks lets the new marker be carried over; after the layout
// the table is rebuilt from the marker's final place and saved.
void CTopicTextView::InsertNewNote(int number, const std::string& text) {
    if (!Records().WriteNote(number, text)) {
        return;
    }
    const TextPosition again = NoteWordEnd();
    LineRecord& target = Lines()[static_cast<std::size_t>(again.line)];
    anchors_.Use(number,
                 ColumnToRaw(again.line, again.column - MarkersBefore(target, again.column)) + 1);
    if (target.Length() < kMaxLineBytes) {
        target.Insert(again.column + 1, kNoteMarker, static_cast<std::uint16_t>(number));
    }
    Layout(-1, nullptr);
    RebuildAnchorTable();
    SaveAnchorTable();
    AfterNoteChange(true);
}

void CTopicTextView::OpenNote(int number) {
    if (!NotesReadable() || topic_ < 0) {
        return;
    }
    StoredNote stored = Records().ReadNote(number);
    if (stored.status == RecordStatus::Unreadable) {
        // Editing it would overwrite a text that could not be shown.
        return;
    }
    noteText_ = std::move(stored.text);
    (void)Window().RunNoteEditor(noteText_, [this, number](int result, const std::string& chosen) {
        TextPosition where;
        // Confirming an emptied text counts as deleting the note. The marker is looked up by
        // number when the result arrives, as its position was not kept from before the editor
        // opened.
        if ((result == kNoteOk && chosen.empty()) || result == kNoteDelete) {
            if (FindMarker(number, where)) {
                DeleteNoteAt(number, where);
            }
        } else if (result == kNoteOk) {
            Records().WriteNote(number, chosen);
        }
    });
    Window().ActivateAndFocus();
}

bool CTopicTextView::FindMarker(int number, TextPosition& where) const {
    for (int n = 0; n < LineCount(); ++n) {
        const LineRecord& line = *LineAt(n);
        for (int c = 0; c < line.Length(); ++c) {
            if (line.text[static_cast<std::size_t>(c)] == kNoteMarker &&
                line.words[static_cast<std::size_t>(c)] == number) {
                where = {n, c};
                return true;
            }
        }
    }
    return false;
}

void CTopicTextView::DeleteNote() {
    if (!NotesReadable()) {
        return;
    }
    TextPosition where = Caret();
    const LineRecord* line = LineAt(where.line);
    if (!line) {
        return;
    }
    // A caret directly on a marker names that note; anywhere else the marker at the end of the
    // caret's word is used.
    if (line->ByteAt(where.column) != kNoteMarker) {
        where = NoteWordEnd();
        line = LineAt(where.line);
        if (!line || line->ByteAt(where.column) != kNoteMarker) {
            return;
        }
    }
    const int number = line->WordAt(where.column);
    if (number >= 1) {
        DeleteNoteAt(number, where);
    }
}

// where must be the marker's present position. Refused means the note text was not removed, so the
// marker stays. With a result of Failed the text is already gone, and the marker goes too although
// the table was not stored.
void CTopicTextView::DeleteNoteAt(int number, TextPosition where) {
    StoredAnchorTable table = AnchorState();
    if (topic_ < 0 || Records().DeleteNote(number, table) == SaveResult::Refused) {
        return;
    }
    anchors_ = CNoteAnchorTable(table);
    anchorStatus_ = table.origin;
    UpdateNextFreeNote();
    // Erased before the layout, which would otherwise collect the marker and insert it again.
    Lines()[static_cast<std::size_t>(where.line)].Erase(where.column);
    Layout(-1, nullptr);
    AfterNoteChange(false);
    AfterScroll();
}

void CTopicTextView::AfterNoteChange(bool added) {
    if (added) {
        Environment().NoteAddedToTopic(topic_);
    } else {
        Environment().NoteRemovedFromTopic(topic_);
    }
    Window().RedrawOwner();
}

} // namespace qvr
