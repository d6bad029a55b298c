/*
 * Turns a stored font record into the values a chooser edits and back again, then applies the
 * result. ChoiceFromDescription and DescriptionFromChoice are the two directions: the second
 * starts from the current record, so whatever the chooser does not edit survives the round trip.
 * ApplyFontChange takes the finished record and passes it to the display font and the application,
 * in an order that matters. The remaining functions supply the face list, the basic colours and
 * the contrast warning, and keep no state.
 */
#include "shell/FontChoice.h"

#include "platform/AnsiText.h"
#include "shell/QvrApp.h"
#include "textengine/DisplayFont.h"
#include "textengine/TextColour.h"

#include <algorithm>
#include <array>

namespace qvr {
namespace {

constexpr std::int16_t kNormalWeight = 400;
constexpr std::int16_t kBoldWeight = 700;
// From here on a weight reads as bold.
constexpr std::int16_t kBoldFrom = 600;

// The position in this table is the number BasicColourIndex returns, and BasicColours hands out
// the same order, so RGB(255, 0, 0) is 9 in both. Reordering the rows changes every such index.
constexpr std::array<NamedColour, 16> kBasicColours = {{
    {"Black", RGB(0, 0, 0)},
    {"Maroon", RGB(128, 0, 0)},
    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},
    {"Navy", RGB(0, 0, 128)},
    {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},
    {"Gray", RGB(128, 128, 128)},
    {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},
    {"Lime", RGB(0, 255, 0)},
    {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},
    {"Fuchsia", RGB(255, 0, 255)},
    {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
}};

} // namespace

// A 31-character face passes and a 32-character one does not. A zero byte inside the name is
// refused because the stored name ends at the first one.
bool FaceFitsRecord(std::string_view face) {
    return !face.empty() && face.size() <= kMaxFaceLength &&
           face.find('\0') == std::string_view::npos;
}

FontChoice ChoiceFromDescription(const LogicalFont& font, Colour fontColour) {
    FontChoice choice;
    choice.face = std::string(font.Face());
    const int height = font.height < 0 ? -font.height : font.height;
    // A height of -12 or 12 gives 12 points, 0 gives 11, and -2000 is held at 999.
    choice.points = std::clamp(height == 0 ? 11 : height, kMinFontPoints, kMaxFontPoints);
    choice.bold = font.weight >= kBoldFrom;
    choice.italic = font.italic != 0;
    choice.underline = font.underline != 0;
    choice.strikeOut = font.strikeOut != 0;
    choice.colour = fontColour & 0x00FFFFFFu;
    return choice;
}

LogicalFont DescriptionFromChoice(const LogicalFont& current, const FontChoice& choice) {
    LogicalFont font = current;
    // A face that does not fit leaves the current one in place, while the other choices still take
    // effect.
    if (FaceFitsRecord(choice.face)) {
        font.SetFace(choice.face);
    }
    font.height =
        static_cast<std::int16_t>(-std::clamp(choice.points, kMinFontPoints, kMaxFontPoints));
    // A weight between the two that the chooser shows stays as it was when the style agrees.
    const bool wasBold = current.weight >= kBoldFrom;
    // With a stored weight of 500 and bold off, 500 stays; turning bold on gives 700. A weight of
    // zero or less is always replaced, by 400 or 700.
    if (choice.bold != wasBold || current.weight <= 0) {
        font.weight = choice.bold ? kBoldWeight : kNormalWeight;
    }
    font.italic = choice.italic ? 1 : 0;
    font.underline = choice.underline ? 1 : 0;
    font.strikeOut = choice.strikeOut ? 1 : 0;
    return font;
}

std::span<const NamedColour> BasicColours() {
    return kBasicColours;
}

std::string FontContrastWarning(Colour font, Colour page) {
    const double ratio = ContrastRatio(font & 0x00FFFFFFu, page & 0x00FFFFFFu);
    if (ratio >= kMinimumTextContrast) {
        return {};
    }
    // One decimal, rounded down, so that 4.47 never shows as "4.5:1" beside the warning.
    const int tenths = static_cast<int>(ratio * 10);
    // A ratio of 3.96 becomes 39 tenths and reads "3.9:1".
    return "This colour may be hard to read on the page (contrast " + std::to_string(tenths / 10) +
           "." + std::to_string(tenths % 10) + ":1; 4.5:1 or more reads well).";
}

int BasicColourIndex(Colour c) {
    const Colour rgb = c & 0x00FFFFFFu;
    for (std::size_t i = 0; i < kBasicColours.size(); ++i) {
        if (kBasicColours[i].colour == rgb) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

FontChangeOutcome ApplyFontChange(CQvrApp& app, CDisplayFont& font, const LogicalFont& chosen,
                                  Colour colour) {
    FontChangeOutcome outcome;
    font.ReleaseFonts();
    outcome.fontWritten = font.SetDescription(chosen);
    outcome.colourWritten = app.StoreColour(CQvrApp::ColourKey::Font, colour);
    // The font colour is read back from app instead of using the colour argument, so the marking
    // text follows the colour really in force when the write above failed. This must therefore
    // come after StoreColour.
    app.SetTextColoursInMemory(TextColourFor(app.FontColour(), app.HighlightColour()),
                               TextColourFor(app.FontColour(), app.SearchColour()));
    return outcome;
}

std::vector<std::string> OneEntryPerFamily(std::span<const std::string> families) {
    std::vector<std::string> entries;
    for (std::string family : families) {
        // "Family [foundry]": the bracket closes the name, and a blank comes before it.
        const std::size_t open = family.rfind(" [");
        // Requiring open > 0 keeps a name that is nothing but " [x]" from becoming an empty entry.
        if (open != std::string::npos && open > 0 && family.ends_with(']')) {
            family.erase(open);
        }
        entries.push_back(std::move(family));
    }
    const auto lessIgnoringCase = [](const std::string& a, const std::string& b) {
        const std::string la = AsciiLower(a);
        const std::string lb = AsciiLower(b);
        // Names that differ only in case are ordered by their bytes, so the spelling that
        // std::unique keeps does not depend on the input order: "ARIAL" wins over "Arial".
        return la != lb ? la < lb : a < b;
    };
    std::sort(entries.begin(), entries.end(), lessIgnoringCase);
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const std::string& a, const std::string& b) {
                                  return AsciiLower(a) == AsciiLower(b);
                              }),
                  entries.end());
    return entries;
}

} // namespace qvr
