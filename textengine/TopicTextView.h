#pragma once
// CTopicTextView: a topic's text with fonts, colours, inline icons, section marks, and the
// reader's annotations (search hits, highlights, notes) kept in the personal data store.

#include "textengine/AnnotationRecords.h"
#include "textengine/AnnotationStore.h"
#include "textengine/TextView.h"
#include "textengine/TopicAnnotationRecords.h"
#include "textengine/TopicMarkup.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

inline constexpr int kMaxSearchRanges = 500;
inline constexpr int kNoteIconResource = 130;

// Resource of inline icon n, 0 when the number has no icon.
int InlineIconResource(int number);
// What inline icon n shows, in a few words ("first aid"); empty when the number has no icon.
std::string_view InlineIconSubject(int number);

struct SearchTerm {
    std::string text;
    std::int16_t section = kAnySection;
};

class CTopicTextView : public CTextView {
public:
    // store must outlive the view.
    CTopicTextView(ViewWindow& window, ViewEnvironment& environment, AnnotationStore& store);
    ~CTopicTextView() override;

    void SetTopic(std::int32_t recordNumber);
    // Lays rawText out and marks the search words (bar-separated, with their sections), as
    // whole words only when wholeWord is set.
    void LoadText(std::string_view rawText, std::string_view searchWords,
                  std::string_view searchSections, bool wholeWord = false);
    std::int32_t Topic() const { return topic_; }
    const std::vector<SearchTerm>& SearchTerms() const { return searchTerms_; }
    // Puts terms in place of the search terms and hits in place of the search-hit marks, then
    // repaints: a find in the shown text while it runs, the window's own search given back after.
    void ReplaceSearch(std::vector<SearchTerm> terms, std::span<const CharRange> hits);
    // Puts the caret at position, scrolling its line to the top when it is not shown.
    void ShowPosition(TextPosition position);
    int SectionLine(int section) const;
    int SectionOfLine(int line) const;
    int GoToSection(int section);

    // Annotations.
    void HighlightSelection();
    void RemoveHighlight();
    void AddNote();
    void OpenNote(int number);
    void DeleteNote();
    int NoteCount() const { return anchors_.Count(); }
    int NextFreeNote() const { return nextFreeNote_; }
    const CNoteAnchorTable& Anchors() const { return anchors_; }
    bool NotesReadable() const { return anchorStatus_ != RecordStatus::Unreadable; }
    bool HighlightsReadable() const { return highlightStatus_ != RecordStatus::Unreadable; }
    std::vector<CharRange> CollectRanges(int value) const;
    void MarkRanges(std::span<const CharRange> ranges, int value);

    void ReleaseContents() override;
    bool Layout(int width, Surface* surface) override;

    // Printing: the whole job of the text and, when the job asks, the notes after it, with the
    // cancel window and the failure message (the pages come from a CTopicPrintout).
    void Print(CPrintSettings& job) override;
    std::unique_ptr<CTextPrintout> MakePrintout(CPrintSettings& job) override;
    // Marks lines laid out from this text elsewhere (a printout's) as the view's own are: the
    // highlights, the search hits and the note markers. Nothing here changes.
    void MarkLinesForPrint(std::vector<LineRecord>& lines) const;
    // The stored text of note number; empty when it has none or it cannot be read.
    std::string NoteText(int number);
    bool KeyDown(Key key, bool shift, bool ctrl) override;
    void NextMark() override;
    void PreviousMark() override;

    const Font* GetFont(int variant, Surface& surface) override;
    Colour BackgroundColour(int flags) const override;
    Colour TextColour(int flags) const override;
    bool IsNoteMarker(std::uint8_t byte) const override;
    int ObjectHeight(std::uint8_t byte) const override;
    int ObjectWidth(std::uint8_t byte) const override;
    void ActivateObject(std::uint8_t byte, std::uint16_t word) override;
    void DrawObject(std::uint8_t byte, std::uint16_t word, Surface& surface, Point at) override;
    bool IsSelected(std::uint16_t word) const override;
    std::uint16_t SetSelected(std::uint16_t word, bool on) const override;
    std::uint16_t EncodeFont(int variant) const override;
    std::uint16_t EncodeBackground(int value) const override;
    std::uint16_t EncodeTextColour(int value) const override;
    int DecodeFont(std::uint16_t word) const override;
    int DecodeBackground(std::uint16_t word) const override;
    int DecodeTextColour(std::uint16_t word) const override;
    ParsedObject ParseObject(std::string_view escape, int lineNumber, int column) override;
    int ObjectEscapeLength(std::string_view escape) const override;
    std::string ObjectReading(std::uint8_t byte, std::uint16_t word) const override;

private:
    struct MarkerAnchor {
        std::int32_t rawOffset = 0;
        int number = 0;
    };
    // False only when the topic can have no highlight, search hit or note marker.
    bool MayHaveMarks() const;
    // Runs a layout pass so that highlights, hits and note markers survive it.
    template <typename Pass> bool KeepingAnnotations(Pass pass);
    void BuildSearchTerms(std::string_view words, std::string_view sections);
    void MarkSearchHits(bool wholeWord);
    bool HasSearchHit(const LineRecord& line) const;
    // direction +1 for Tab, -1 for Shift+Tab: the next (or previous) line with a hit, else the
    // next (or previous) section, wrapping at either end.
    void StepToMark(int direction);
    std::vector<MarkerAnchor> CollectNoteMarkers() const;
    void InsertNoteMarkers(std::vector<MarkerAnchor> markers);
    // Marking lines laid out from this text, the view's own or a printout's. Placing the markers
    // answers true when one could not stand at its anchor and was moved.
    void MarkRangesIn(std::vector<LineRecord>& lines, std::span<const CharRange> ranges,
                      int value) const;
    bool PlaceNoteMarkers(std::vector<LineRecord>& lines, std::vector<MarkerAnchor> markers) const;
    bool InsertAtOrAfter(std::vector<LineRecord>& lines, int line, int column, int number) const;
    bool InsertAtEnd(std::vector<LineRecord>& lines, int number) const;
    void RebuildAnchorTable();
    void SaveAnchorTable();
    void SaveHighlights();
    TextPosition NoteWordEnd() const;
    int MarkersBefore(const LineRecord& line, int column) const;
    bool FindMarker(int number, TextPosition& where) const;
    void DeleteNoteAt(int number, TextPosition where);
    // Stores a new note and puts its marker after the word at the caret (the editor's OK).
    void InsertNewNote(int number, const std::string& text);
    void AfterNoteChange(bool added);
    CTopicAnnotationRecords Records();
    StoredAnchorTable AnchorState() const;
    void UpdateNextFreeNote();

    AnnotationStore& store_; // not owned
    std::int32_t topic_ = -1;
    TopicMarkup markup_; // the section marks of the text laid out
    CNoteAnchorTable anchors_;
    RecordStatus anchorStatus_ = RecordStatus::Absent;
    std::vector<CharRange> storedHighlights_;
    RecordStatus highlightStatus_ = RecordStatus::Absent;
    int nextFreeNote_ = 1;
    std::vector<SearchTerm> searchTerms_;
    bool highlightMade_ = false; // the reader highlighted since the text was loaded
    std::string noteText_;
};

// A topic view in the preview pane: it shows the topic but takes no mouse presses.
class CPreviewTextView : public CTopicTextView {
public:
    using CTopicTextView::CTopicTextView;
    void MouseDown(Point) override {}
    void MouseUp(Point) override {}
    void DoubleClick(Point) override {}
};

} // namespace qvr
