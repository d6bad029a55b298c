/*
 * Sorts the warning signs of the book's "Hello, Doctor?" sections into groups by looking for fixed
 * phrases in each item, then prints each group with the level and source place of its items. One
 * table holds the signs and their phrases, and an index into it identifies a sign in RedFlagSigns,
 * in SignsNamedBy and in the report's groups. An item may fall into several groups or into none;
 * those in none are only counted.
 */
#include "tools/qvrbook/RedFlagReport.h"

#include "platform/AnsiText.h"

#include <algorithm>
#include <array>

namespace qvr::book {
namespace {

// Phrases beyond those listed are empty views, which SignsNamedBy skips. A sign that needs a
// seventh phrase needs a larger array.
struct Sign {
    std::string_view name;
    // Lower-case phrases; an item names the sign when it holds any of them.
    std::array<std::string_view, 6> phrases;
};

// The table's order is the order of the report and gives each sign its index. Phrases match
// anywhere in an item, even inside a word, so stems such as "confus" catch both "confused" and
// "confusion". Short phrases also overlap: "Blue lips" matches "blue" at index 2 and "lips" at
// index 13 and is listed under both. Keep phrases in lower case, because only the item's text is
// lowered before the search.
constexpr Sign kSigns[] = {
    {"chest pain or pressure",
     {"chest pain", "pain in the chest", "chest tightness", "tight chest", "pressure in the chest",
      "crushing"}},
    {"trouble breathing", {"breath", "wheez", "gasping", "choking"}},
    {"blue or grey lips or skin", {"blue", "grey lips", "gray lips"}},
    {"confusion", {"confus", "not making sense", "disorient"}},
    {"drowsy, hard to wake or not responding",
     {"drowsy", "hard to wake", "not responding", "unresponsive", "stops responding",
      "unconscious"}},
    {"fainting or collapse", {"faint", "collaps", "passes out", "passed out", "blacked out"}},
    {"seizure", {"seizure", "fit that"}},
    {"stiff neck", {"stiff neck", "neck stiffness", "neck is stiff"}},
    {"rash that does not fade", {"does not fade", "glass", "purple"}},
    {"light hurting the eyes",
     {"light hurts", "light hurting", "sensitive to light", "dislike of bright light"}},
    {"sudden severe headache", {"headache"}},
    {"signs of a stroke",
     {"face droop", "drooping", "slurred", "trouble speaking", "numbness of the face",
      "weakness on one side"}},
    {"signs that pass (a mini-stroke)",
     {"signs pass", "signs go away", "even if they pass", "even if the signs"}},
    {"swelling of the lips, tongue or throat",
     {"lips", "tongue", "swelling of the face", "swollen face", "throat swell"}},
    {"a sting in the mouth or throat",
     {"stung in the mouth", "sting in the mouth", "stung inside the mouth"}},
    {"bleeding that will not stop",
     {"will not stop", "does not stop", "has not stopped", "not stopped", "spurt", "soaks"}},
    {"vomiting blood", {"vomit blood", "vomiting blood", "coffee grounds", "vomits blood"}},
    {"black or tarry stools", {"tarry", "black stool", "black poo"}},
    {"blood in the stool",
     {"blood in your stool", "blood in the stool", "blood in or on", "bleeding from the bottom",
      "rectal bleeding"}},
    {"blood in the urine",
     {"blood in your urine", "blood in the urine", "pink or red urine", "red or brown urine"}},
    {"coughing up blood", {"coughing up blood", "cough up blood", "coughs up blood"}},
    {"fever", {"fever", "temperature"}},
    {"a weakened immune system", {"immune", "chemotherapy", "cancer treatment"}},
    {"dehydration",
     {"dehydrat", "no urine", "not passed urine", "little urine", "no wet nappy", "dry nappies"}},
    {"severe belly pain",
     {"belly pain", "tummy pain", "abdominal pain", "stomach pain", "pain in the belly",
      "pain in the tummy"}},
    {"a sudden change in hearing", {"hearing"}},
    {"a change in vision", {"vision", "sight", "see clearly", "floaters", "flashes"}},
    {"a chemical or electrical burn", {"chemical", "electric"}},
    {"a burn larger than the palm",
     {"larger than the palm", "bigger than the palm", "larger than the person's palm"}},
    {"a head injury", {"head injury", "blow to the head", "hit their head", "hit your head"}},
    {"thoughts of self-harm",
     {"harming yourself", "harm yourself", "suicid", "ending your life", "end your life"}},
    {"a swollen, painful leg (a clot)", {"one leg", "calf", "swollen, hot"}},
    {"pregnancy", {"pregnan"}},
    {"a baby or young child", {"baby", "babies", "under three months", "child", "infant"}},
};

// Indexed by the numeric value of an item's level, so the names must stay in the order of that
// enumeration, with one for each level.
constexpr std::array<std::string_view, 3> kLevelNames = {"emergency", "today", "doctor"};

std::vector<std::string_view> SignNames() {
    std::vector<std::string_view> names;
    for (const Sign& sign : kSigns) {
        names.push_back(sign.name);
    }
    return names;
}

} // namespace

// The list is built on the first call and kept to the end of the run, so the returned span stays
// valid. Its order is that of kSigns, which makes the indexes from SignsNamedBy fit it.
std::span<const std::string_view> RedFlagSigns() {
    static const std::vector<std::string_view> names = SignNames();
    return names;
}

// Returns indexes in ascending order, each at most once however many of a sign's phrases occur. An
// item that matches nothing gives an empty list.
std::vector<std::size_t> SignsNamedBy(std::string_view itemText) {
    const std::string lower = AsciiLower(itemText);
    std::vector<std::size_t> signs;
    for (std::size_t n = 0; n < std::size(kSigns); ++n) {
        const auto& phrases = kSigns[n].phrases;
        // The test for an empty phrase is needed because find reports an empty string as found at
        // position 0; without it, a sign with an unused slot would match every item.
        if (std::any_of(phrases.begin(), phrases.end(), [&](std::string_view phrase) {
                return !phrase.empty() && lower.find(phrase) != std::string::npos;
            })) {
            signs.push_back(n);
        }
    }
    return signs;
}

// Works in two passes: the first puts each item into the group of every sign it names, the second
// sorts and prints the groups. The groups hold pointers into the caller's lines, which are neither
// copied nor changed.
void WriteRedFlagReport(std::span<const RedFlagLine> lines, std::ostream& out) {
    std::vector<std::vector<const RedFlagLine*>> groups(std::size(kSigns));
    std::size_t unnamed = 0;
    for (const RedFlagLine& line : lines) {
        const std::vector<std::size_t> signs = SignsNamedBy(line.text);
        unnamed += signs.empty() ? 1 : 0;
        for (const std::size_t sign : signs) {
            groups[sign].push_back(&line);
        }
    }
    out << "Red flags: the signs of every Hello, Doctor? section, by sign and level\n";
    for (std::size_t n = 0; n < groups.size(); ++n) {
        auto& group = groups[n];
        // Signs that no item names are left out. The skip also guards front() and back() below,
        // which need at least one element.
        if (group.empty()) {
            continue;
        }
        // A stable sort keeps items of the same level in the order they were passed in, so the
        // report does not shuffle between runs.
        std::stable_sort(group.begin(), group.end(),
                         [](const auto* a, const auto* b) { return a->level < b->level; });
        // After the sort the lowest and highest levels stand at the ends, so comparing these two
        // is enough: emergency, doctor, emergency becomes emergency, emergency, doctor, and the
        // ends differ.
        const bool differ = group.front()->level != group.back()->level;
        out << "\n" << kSigns[n].name << (differ ? "  (levels differ)" : "") << "\n";
        for (const RedFlagLine* line : group) {
            out << "  " << kLevelNames[static_cast<std::size_t>(line->level)] << "\t"
                << line->place.file << ":" << line->place.line << "\t" << line->text << "\n";
        }
    }
    // Counts items, not printed rows: an item shown under two signs counts once here, and one that
    // names no sign is included in the first number as well as in the second.
    out << "\n"
        << lines.size() << " signs listed; " << unnamed << " name none of the signs above\n";
}

} // namespace qvr::book
