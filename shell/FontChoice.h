#pragma once
// The Font command's logic: the faces the chooser may offer, the choice it opens on and what
// its OK turns into, the basic colours it names, and the steps of applying a new font.

#include "platform/Surface.h"
#include "platform/Types.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

class CDisplayFont;
class CQvrApp;

// The longest face name the stored font record holds (its last byte ends the name).
inline constexpr std::size_t kMaxFaceLength = 31;
inline constexpr int kMinFontPoints = 1;
inline constexpr int kMaxFontPoints = 999;

// Whether a face (in the book's single-byte code page) fits the font record.
bool FaceFitsRecord(std::string_view face);

// The font list's entries from the families the system names: one per family, as the desktop's
// own font dialogs show them, without the " [foundry]" the system adds when several foundries
// make one family; sorted without regard to case.
std::vector<std::string> OneEntryPerFamily(std::span<const std::string> families);

// What the chooser edits.
struct FontChoice {
    std::string face;
    int points = 11;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Colour colour = 0;
};

// The chooser opens on the stored description and the font colour. A stored height is in
// points; a positive one (a cell height) is taken as points too.
FontChoice ChoiceFromDescription(const LogicalFont& font, Colour fontColour);

// The record OK stores: current with the face, the height (-points), the weight, the italic,
// underline and strike-out of choice; the character set, precisions, quality, pitch and
// family are kept.
LogicalFont DescriptionFromChoice(const LogicalFont& current, const FontChoice& choice);

struct NamedColour {
    std::string_view name;
    Colour colour;
};

// The sixteen basic colours, by name.
std::span<const NamedColour> BasicColours();
// The basic colour's index, or -1 for any other colour.
int BasicColourIndex(Colour c);

// A calm word for a font colour that is hard to read on the page (under 4.5:1 against it);
// empty when it reads well. The colour stays the reader's choice.
std::string FontContrastWarning(Colour font, Colour page);

struct FontChangeOutcome {
    bool fontWritten = false;   // USER FONT reached the settings file
    bool colourWritten = false; // fontcolor reached the settings file
};

// OK of the chooser: releases the fonts, stores the description (the new face is used even
// when its write failed), writes the colour and changes the font colour only when that
// succeeded, and lets the two marking text colours follow it in memory. The caller then tells
// every window that the settings changed.
FontChangeOutcome ApplyFontChange(CQvrApp& app, CDisplayFont& font, const LogicalFont& chosen,
                                  Colour colour);

} // namespace qvr
