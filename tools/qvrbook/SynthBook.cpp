/*
 * Builds a made-up book from one seeded random stream: syllables and a fixed word table grow into
 * sentences, paragraphs, lists and bodies, which fill the topics, front matter and tips. The texts
 * are written directly as raw engine escapes, with no pass through the markup compiler. The
 * helpers share one Dice by reference, so adding, removing or reordering a draw shifts what
 * follows it for the same seed. SynthesizeBook draws the front matter first, then the topics, then
 * the tips, which need the finished topic titles.
 */
#include "tools/qvrbook/SynthBook.h"

#include "tools/qvrbook/BookLayout.h"
#include "tools/qvrbook/SourceText.h"

#include <algorithm>
#include <array>
#include <random>

namespace qvr::book {
namespace {

constexpr std::array<std::string_view, 24> kSyllables = {
    "ba",  "cor", "den", "fa",  "gul", "hes", "ir",  "jo",  "kal", "lum", "mer", "nos",
    "par", "qui", "ros", "sen", "tal", "ul",  "ven", "wis", "xan", "yor", "zel", "tri"};

// The last words carry Windows-1252 letters above 0x7F, as a book's loan words do, so that a
// search for such bytes has something to find.
constexpr std::array<std::string_view, 70> kWords = {
    "rest",      "fluids",  "symptoms",   "doctor",   "skin",     "swelling",   "pain",
    "gently",    "warm",    "cool",       "water",    "days",     "often",      "may",
    "should",    "helps",   "the",        "a",        "and",      "of",         "to",
    "in",        "with",    "for",        "when",     "most",     "people",     "body",
    "infection", "fever",   "breathing",  "sleep",    "hours",    "treatment",  "home",
    "clean",     "dry",     "soft",       "wash",     "hands",    "eat",        "drink",
    "medicine",  "package", "directions", "follow",   "signs",    "watch",      "worse",
    "better",    "usually", "weeks",      "child",    "adult",    "muscle",     "joint",
    "throat",    "nose",    "cough",      "stomach",  "bandage",  "ice",        "heat",
    "is",        "caf\xe9", "\xe9t\xe9",  "cr\xe8me", "na\xefve", "p\xe2t\xe9", "br\xfblure"};

// Raw mt19937 output, so the book is the same on every standard library.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    // The remainder maps a draw to 0 .. limit - 1, so limit must not be zero. The standard
    // distributions would spread values more evenly, but their algorithms differ between
    // libraries.
    std::size_t Below(std::size_t limit) { return static_cast<std::size_t>(engine_() % limit); }
    bool OneIn(std::size_t n) { return Below(n) == 0; }

private:
    std::mt19937 engine_;
};

std::string Word(Dice& dice) {
    std::string word;
    // Two to four syllables; "cor" and "den" give "corden".
    const std::size_t syllables = 2 + dice.Below(3);
    for (std::size_t i = 0; i < syllables; ++i) {
        word += kSyllables[dice.Below(kSyllables.size())];
    }
    return word;
}

// Needs a non-empty word that starts with a lower-case letter. Subtracting 32 also suits the
// accented letters of the word table: 0xE9 becomes 0xC9, its capital in Windows-1252.
std::string Capitalised(std::string word) {
    word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

// Words a tip may hold: the tips file is plain ASCII.
constexpr std::size_t kAsciiWords = 64;
// This checks the limit against the table's size, not the letters themselves. The accented words
// must stay at the end; a new ASCII word goes before them, with the count raised.
static_assert(kAsciiWords < kWords.size());

// Joins 6 to 19 words from the first wordCount table entries. The first word is capitalised and
// never bold; a later one is bold once in 40 draws, and the switch back to the plain font keeps
// bold from running on.
std::string Sentence(Dice& dice, std::size_t wordCount = kWords.size()) {
    const std::size_t words = 6 + dice.Below(14);
    std::string sentence;
    for (std::size_t i = 0; i < words; ++i) {
        std::string word(kWords[dice.Below(wordCount)]);
        if (i == 0) {
            word = Capitalised(word);
        } else if (dice.OneIn(40)) {
            word = std::string(kBoldFont) + word + std::string(kPlainFont);
        }
        sentence += (i == 0 ? "" : " ") + word;
    }
    return sentence + (dice.OneIn(8) ? "?" : ".");
}

std::string Paragraph(Dice& dice) {
    std::string text;
    const std::size_t sentences = 2 + dice.Below(5);
    for (std::size_t i = 0; i < sentences; ++i) {
        text += (i == 0 ? "" : " ") + Sentence(dice);
    }
    // The icon number runs from 1 to 6, matching kFirstIcon and kLastIcon, and the blank parts it
    // from the first word.
    if (dice.OneIn(12)) {
        text = "\\I" + std::to_string(1 + dice.Below(6)) + " " + text;
    }
    return text;
}

std::string List(Dice& dice) {
    std::string text;
    const std::size_t items = 3 + dice.Below(4);
    for (std::size_t i = 0; i < items; ++i) {
        // The closing \M000 resets the value before the next item or paragraph. \R stands between
        // items, not after the last, because Body adds its own separator.
        text += (i == 0 ? "" : "\\R") + std::string("\\M002- ") + Sentence(dice) + "\\M000";
    }
    return text;
}

// A body of about the given length, in paragraphs and lists.
std::string Body(Dice& dice, std::size_t length) {
    // Starting with a paragraph gives text even for length 0. Whole blocks are then added until
    // the size, escapes included, reaches the length, so the result may run over.
    std::string text = Paragraph(dice);
    while (text.size() < length) {
        text += "\\R\\R";
        text += dice.OneIn(5) ? List(dice) : Paragraph(dice);
    }
    return text;
}

// Text lengths of a real book: mostly a few kilobytes, and one long compendium in every 400
// topics (the first among the first eight, so that even a small book has one).
std::size_t InfoLength(Dice& dice, std::size_t index) {
    // Indexes 7, 407 and 807 get 66000 to 105999 bytes; their neighbours get 1500 to 8499.
    if (index % 400 == 7) {
        return 66000 + dice.Below(40000);
    }
    return 1500 + dice.Below(7000);
}

SourceTopic Topic(Dice& dice, std::size_t index) {
    SourceTopic topic;
    topic.name = "synth" + std::to_string(index);
    // The running number at the end keeps titles distinct even when the random words repeat.
    topic.title = Capitalised(Word(dice)) + " " + Word(dice) + " " + std::to_string(index + 1);
    topic.icon = 1 + static_cast<int>(dice.Below(6));
    topic.summary = Sentence(dice) + " " + Sentence(dice);
    topic.place = {topic.name, 1};
    const std::size_t length = InfoLength(dice, index);
    // A length of 1500 gives 2 parts of about 750 bytes, and 8000 gives 2 + 4 = 6 parts of about
    // 1333; kMaxParts caps the long texts.
    const std::size_t parts = std::clamp<std::size_t>(2 + length / 1800, 2, kMaxParts);
    for (std::size_t p = 0; p < parts; ++p) {
        topic.parts.push_back(
            {Capitalised(Word(dice)) + " " + Word(dice), Body(dice, length / parts), topic.place});
    }
    topic.hello = Body(dice, 300 + dice.Below(900));
    topic.extra = Body(dice, 300 + dice.Below(900));
    return topic;
}

SourceTopic FrontMatter(Dice& dice, std::string_view title) {
    SourceTopic front;
    front.name = std::string(title);
    front.title = std::string(title);
    front.summary = Sentence(dice);
    for (int p = 0; p < 3; ++p) {
        front.parts.push_back({Capitalised(Word(dice)), Body(dice, 1200), {}});
    }
    return front;
}

} // namespace

BookSource SynthesizeBook(const SynthOptions& options) {
    // With zero topics the tips below would take a remainder by an empty title list.
    if (options.topics == 0 || options.topics > kMaxTopics) {
        throw BookError("synth: --topics must be from 1 to 21842 (a book holds at most 65535 "
                        "records)");
    }
    Dice dice(options.seed);
    BookSource source;
    // Braced initialisers are evaluated left to right, so the three draw from the dice in this
    // order.
    source.front = {FrontMatter(dice, "Publication Credits"),
                    FrontMatter(dice, "Medical and Technical Advisors"),
                    FrontMatter(dice, "Foreword")};
    source.topics.reserve(options.topics);
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < options.topics; ++i) {
        source.topics.push_back(Topic(dice, i));
        // The titles are copied so that sorting them leaves the topics in their own order.
        titles.push_back(source.topics.back().title);
    }
    // Tips may name only the first topics in title order (keys of three digits).
    std::sort(titles.begin(), titles.end());
    source.tips.sentence = "Choose Goto Topic to read more about %s.";
    for (std::size_t t = 0; t < kTipCount; ++t) {
        // With fewer topics than tips the titles start again: with 5 topics, tip index 5 takes
        // titles[0]. The word limit keeps accented words out of the tip.
        source.tips.tips.push_back(
            {titles[t % titles.size()], Sentence(dice, kAsciiWords), {"synth", 1}});
    }
    return source;
}

} // namespace qvr::book
