#pragma once
// The program's string table: each command's status-bar prompt and bubble text (one entry,
// "prompt\nbubble"), the idle prompt, and the fixed texts of the start and failure messages.

#include "shell/ProgramVersion.h"

#include <cstdint>
#include <string_view>

namespace qvr {

using StringId = std::uint32_t;

// The status bar's idle text.
inline constexpr StringId kIdlePromptString = 57345;

// The entry with that number; empty when the table has none.
std::string_view LoadString(StringId id);

// The status-bar part of an entry: the text before its first line feed (the whole entry when
// it has none).
std::string_view PromptPart(std::string_view entry);
// The bubble part of an entry: the text after its first line feed (the whole entry when it has
// none).
std::string_view BubblePart(std::string_view entry);

namespace strings {
inline constexpr std::string_view kProgramTitle = "Quillory";
inline constexpr std::string_view kProgramVersion = kVersionNumber;
inline constexpr std::string_view kDataFilesMissing = "Couldn't load the data files.";
inline constexpr std::string_view kBookFilesChanged =
    "The book files changed while Quillory was running. Quillory will close now; start it again "
    "to read the new book.";
inline constexpr std::string_view kLowMemoryStart =
    "Unable to start program.\rNot enough memory and/or free resources.";
inline constexpr std::string_view kLowMemoryCaption = "Low Memory";
// %s is the full path tried.
inline constexpr std::string_view kLibraryMissing = "Unable to start program.  Couldn't find '%s'";
inline constexpr std::string_view kNoBitmap =
    "Unable to load bitmap.\rNot enough memory and/or free resources.";
inline constexpr std::string_view kNoBitmapCaption = "No Bitmap";
inline constexpr std::string_view kLowMemoryWindow =
    "Unable to open window or perform operation.\rNot enough memory, and/or resources "
    "available.";
inline constexpr std::string_view kLowMemoryOrFileWindow =
    "Unable to open window or perform operation.\rNot enough memory, and/or resources "
    "available,\ror possible missing/damaged file.";
inline constexpr std::string_view kLowMemoryOrFileCaption = "Low Memory or File I/O";
// Followed by a line break and the settings file's path.
inline constexpr std::string_view kUntrustedSettingsLink =
    "The settings file is a link that another account could have made: Quillory will not write "
    "through it.";
} // namespace strings

} // namespace qvr
