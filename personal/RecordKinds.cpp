/*
 * Spells record keys from a kind, a record number and a sub-number, takes such keys apart again,
 * and sorts stored keys into record kinds. KindOf relies on ParseUserDataKey, so bytes outside the
 * scheme end up as Other. KeyText works on the raw bytes instead and can therefore print keys that
 * do not parse.
 */
#include "personal/RecordKinds.h"

#include <cstdio>

namespace qvr {

std::optional<UserDataKey> MakeUserDataKey(char kind, std::uint32_t record, int sub) {
    if (record > 0xFFFF || sub < 0 || sub > 99) {
        return std::nullopt;
    }
    // The copy below takes exactly eight characters, so it relies on PersonalKey returning at
    // least that many.
    const std::string text = PersonalKey(kind, static_cast<std::int32_t>(record), sub);
    UserDataKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(text[i]);
    }
    return key;
}

std::optional<ParsedKey> ParseUserDataKey(std::span<const std::uint8_t> key) {
    if (key.size() != kUserDataKeyLength) {
        return std::nullopt;
    }
    ParsedKey parsed;
    parsed.kind = static_cast<char>(key[0]);
    for (std::size_t i = 1; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') {
            return std::nullopt;
        }
        const int digit = key[i] - '0';
        // Positions 1 to 5 build the record number and 6 to 7 the sub-number: "D0041702" gives
        // kind 'D', record 417, sub 2. The kind letter is not checked.
        if (i <= 5) {
            parsed.record = parsed.record * 10 + static_cast<std::uint32_t>(digit);
        } else {
            parsed.sub = parsed.sub * 10 + digit;
        }
    }
    return parsed;
}

std::string KeyText(std::span<const std::uint8_t> key) {
    std::string text;
    for (const std::uint8_t byte : key) {
        // The backslash is escaped too, so a literal one cannot be mistaken for the start of an
        // escape.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            text += static_cast<char>(byte);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    return text;
}

RecordKind KindOf(std::span<const std::uint8_t> key) {
    const auto parsed = ParseUserDataKey(key);
    if (!parsed) {
        return RecordKind::Other;
    }
    if (parsed->kind == kTableKind && parsed->sub == kAnchorTableSub) {
        return RecordKind::AnchorTable;
    }
    if (parsed->kind == kTableKind && parsed->sub == kHighlightTableSub) {
        return RecordKind::HighlightTable;
    }
    // Sub-number 0 is no note text and falls through to Other.
    if (parsed->kind == kNoteKind && parsed->sub >= 1) {
        return RecordKind::NoteText;
    }
    return RecordKind::Other;
}

std::string_view KindName(RecordKind kind) {
    switch (kind) {
    case RecordKind::AnchorTable:
        return "anchors";
    case RecordKind::HighlightTable:
        return "highlights";
    case RecordKind::NoteText:
        return "note";
    case RecordKind::Other:
        return "other";
    }
    return "other";
}

} // namespace qvr
