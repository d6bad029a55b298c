/*
 * Turns a section's raw record into preview snippets. Hits are found as byte ranges in the raw
 * text, then ShownText rewrites that text and translates the ranges into offsets in the result,
 * and everything after it works on those shown offsets. For each hit not yet covered,
 * SentenceAround picks the range to show, and the main loop writes that range twice, as plain text
 * and as escaped markup. The one-pass translation relies on raw hits being in ascending order and
 * not overlapping.
 */
#include "search/ResultSnippets.h"

#include "search/TextMatcher.h"
#include "textengine/DisplayWalk.h"
#include "textengine/LineRecord.h"

#include <algorithm>
#include <iterator>

namespace qvr {
namespace {

constexpr char kLineEnd = '\n';

struct Span {
    std::size_t first = 0;
    std::size_t end = 0; // exclusive
};

// A stop counts only before a blank, a line end or the end of the text, so the point in "3.5" does
// not split a sentence. The index must lie inside text.
bool EndsSentence(std::string_view text, std::size_t at) {
    const char c = text[at];
    if (c == kLineEnd) {
        return true;
    }
    return (c == '.' || c == '!' || c == '?') &&
           (at + 1 >= text.size() || text[at + 1] == ' ' || text[at + 1] == kLineEnd);
}

// The shown text of raw: line ends as kLineEnd, tab cells as blanks, icons
// and note markers left out; with where each hit's first and last bytes went.
std::string ShownText(std::string_view raw, const std::vector<Span>& rawHits,
                      std::vector<Span>& shownHits) {
    std::string shown;
    std::size_t next = 0; // hits whose start is still ahead
    std::size_t closing = 0;
    shownHits.assign(rawHits.size(), Span{});
    for (std::size_t p = 0; p < raw.size();) {
        // The test is <= p rather than ==, because a step may advance several bytes and jump over
        // a hit's boundary. Such a boundary then maps to the next position in shown.
        while (next < rawHits.size() && rawHits[next].first <= p) {
            shownHits[next++].first = shown.size();
        }
        while (closing < rawHits.size() && rawHits[closing].end <= p) {
            shownHits[closing++].end = shown.size();
        }
        const DisplayStep step = StepAt(raw, p, ObjectEscapes::Topic);
        if (step.endsLine) {
            shown.push_back(kLineEnd);
        } else if (step.shown == kTabCell) {
            shown.push_back(' ');
        } else if (step.shown != 0 && step.shown != kInlineIcon && step.shown != kNoteMarker) {
            shown.push_back(static_cast<char>(step.shown));
        }
        p += step.advance;
    }
    // A hit that ends at the last raw byte is not closed inside the loop, which stops once p
    // reaches raw.size(). Whatever is still open gets the end of the shown text.
    for (; next < rawHits.size(); ++next) {
        shownHits[next].first = shown.size();
    }
    for (; closing < rawHits.size(); ++closing) {
        shownHits[closing].end = shown.size();
    }
    return shown;
}

// The sentence around hit, cut to about kSnippetLength at blanks when it is longer.
Span SentenceAround(std::string_view text, Span hit, bool& cutBefore, bool& cutAfter) {
    std::size_t first = hit.first;
    while (first > 0 && !EndsSentence(text, first - 1)) {
        --first;
    }
    std::size_t end = hit.end;
    // The search starts at the hit's end, so a full stop inside the hit does not cut it short.
    while (end < text.size() && !EndsSentence(text, end)) {
        ++end;
    }
    if (end < text.size() && text[end] != kLineEnd) {
        ++end; // the full stop belongs to the sentence
    }
    while (first < hit.first && text[first] == ' ') {
        ++first;
    }
    cutBefore = cutAfter = false;
    if (end - first <= kSnippetLength) {
        return {first, end};
    }
    // A window of kSnippetLength around the hit, moved back from the sentence's end if need be.
    const std::size_t hitLength = hit.end - hit.first;
    // For a 10-byte hit at 200 in a sentence from 100 to 230, side is 55, from starts at 145 and
    // to0 is 230. The next line moves from back to 110, which keeps the window at 120. A hit
    // longer than the limit gets side 0 and is kept whole.
    const std::size_t side = hitLength < kSnippetLength ? (kSnippetLength - hitLength) / 2 : 0;
    std::size_t from = std::max(first, hit.first > side ? hit.first - side : 0);
    const std::size_t to0 = std::min(end, std::max(hit.end, from + kSnippetLength));
    from = std::max(first, std::min(from, to0 > kSnippetLength ? to0 - kSnippetLength : 0));
    std::size_t to = to0;
    // A start in the middle of a word moves on past the next blank, unless no blank comes before
    // the hit; then the word stays cut.
    if (from > first && text[from - 1] != ' ') {
        const std::size_t blank = text.find(' ', from);
        from = blank != std::string_view::npos && blank < hit.first ? blank + 1 : from;
    }
    cutBefore = from > first;
    if (to < end) {
        // The end falls back to the last blank at or before it, but not into the hit.
        const std::size_t blank = text.rfind(' ', to);
        to = blank != std::string_view::npos && blank >= hit.end ? blank : to;
        cutAfter = true;
    }
    return {from, to};
}

// A backslash introduces a command in the markup, so one that belongs to the text is doubled.
void AppendEscaped(std::string& markup, std::string_view text) {
    for (const char c : text) {
        if (c == '\\') {
            markup += "\\\\";
        } else {
            markup.push_back(c == kLineEnd ? ' ' : c);
        }
    }
}

} // namespace

std::string HitCountLine(std::size_t hits) {
    return std::to_string(hits) + (hits == 1 ? " hit" : " hits") + " in this section";
}

ResultSnippets MakeResultSnippets(std::string_view sectionRaw, std::string_view query,
                                  WordRule rule) {
    ResultSnippets result;
    const std::string_view raw = sectionRaw.substr(0, sectionRaw.find('\0'));
    const CTextMatcher matcher(query, rule);
    // With an empty pattern the loop below could not move from forward.
    if (matcher.Length() == 0) {
        return result;
    }
    const CTextMatcher::Text text(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size());
    std::vector<Span> rawHits;
    for (std::size_t from = 0; const auto at = matcher.Find(text, from);) {
        // Moving on before the Accepts check steps over a rejected occurrence as well, so hits
        // cannot overlap.
        from = *at + matcher.Length();
        if (matcher.Accepts(text, *at)) {
            rawHits.push_back({*at, from});
        }
    }
    if (rawHits.empty()) {
        return result;
    }
    std::vector<Span> shownHits;
    const std::string shown = ShownText(raw, rawHits, shownHits);
    // A hit made of markup only is nothing the reader sees.
    std::vector<Span> hits;
    std::copy_if(shownHits.begin(), shownHits.end(), std::back_inserter(hits),
                 [](const Span& hit) { return hit.end > hit.first; });
    result.hits = hits.size();
    if (hits.empty()) {
        return result;
    }
    std::size_t covered = 0; // shown text up to here is in a snippet already
    for (std::size_t h = 0; h < hits.size() && result.texts.size() < kMaxSnippets; ++h) {
        if (hits[h].first < covered) {
            continue;
        }
        bool cutBefore = false;
        bool cutAfter = false;
        const Span sentence = SentenceAround(shown, hits[h], cutBefore, cutAfter);
        covered = sentence.end;
        std::string snippet = cutBefore ? "..." : "";
        std::string markup = snippet;
        std::size_t at = sentence.first;
        // Starting at h keeps hits of earlier snippets from being counted again. SentenceAround
        // never cuts into its own hit, so each snippet marks at least one.
        for (std::size_t k = h; k < hits.size() && hits[k].end <= sentence.end; ++k) {
            if (hits[k].first < at) {
                continue;
            }
            const std::string_view before(shown.data() + at, hits[k].first - at);
            const std::string_view hit(shown.data() + hits[k].first, hits[k].end - hits[k].first);
            snippet.append(before).append(hit);
            AppendEscaped(markup, before);
            markup += "\\B4\\C4";
            AppendEscaped(markup, hit);
            markup += "\\B0\\C0";
            at = hits[k].end;
            ++result.hitsShown;
        }
        const std::string_view rest(shown.data() + at, sentence.end - at);
        snippet.append(rest);
        AppendEscaped(markup, rest);
        if (cutAfter) {
            snippet += "...";
            markup += "...";
        }
        // Line ends become blanks only here because AppendEscaped has already done the same for
        // the markup.
        std::replace(snippet.begin(), snippet.end(), kLineEnd, ' ');
        result.texts.push_back(std::move(snippet));
        result.markup += markup + "\\R";
    }
    if (result.hits > result.hitsShown) {
        result.markup += HitCountLine(result.hits) + "\\R";
    }
    result.markup += "\\R";
    return result;
}

} // namespace qvr
