#pragma once
// The editor's view of the warning signs across the book: every "Hello, Doctor?" item grouped
// by the sign it names, with the level each topic gives it, so that two topics that disagree
// stand side by side.

#include "tools/qvrbook/BookLint.h"

#include <ostream>
#include <span>
#include <string_view>

namespace qvr::book {

// The signs the report knows, in the order it prints them. An item may name several.
std::span<const std::string_view> RedFlagSigns();

// The signs (indexes into RedFlagSigns()) that an item names.
std::vector<std::size_t> SignsNamedBy(std::string_view itemText);

// Prints one group per sign that at least one item names: its items by level, most urgent
// first, marked "levels differ" when topics give the sign more than one level; then the count
// of items that name no known sign.
void WriteRedFlagReport(std::span<const RedFlagLine> lines, std::ostream& out);

} // namespace qvr::book
