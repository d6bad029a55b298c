#pragma once
// Where the program keeps its settings file and, when its own folder is read-only, its user data.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// What the environment says about the user's folders; empty means unset.
struct UserFolders {
    std::string_view iniVariable;   // QUILLORY_INI
    std::string_view xdgConfigHome; // XDG_CONFIG_HOME
    std::string_view xdgDataHome;   // XDG_DATA_HOME
    std::string_view home;          // HOME
};

// The value of "--ini PATH" or "--ini=PATH" among the program's arguments (after the program
// name), or empty. A later option wins over an earlier one.
std::string IniArgument(const std::vector<std::string>& arguments);

// Why the --ini options cannot be used, or nothing: an option without a path, an empty path, or
// a path that names a folder (isFolder answers that) would otherwise fall back to another
// settings file without a word, or fail every save.
std::optional<std::string>
IniArgumentProblem(const std::vector<std::string>& arguments,
                   const std::function<bool(const std::string&)>& isFolder);

// The settings file: the --ini argument, else QUILLORY_INI, else QUILLORY.INI under
// $XDG_CONFIG_HOME/quillory/ (default ~/.config/quillory/). Relative XDG folders are ignored,
// as the XDG rules ask. Without any folder at all, the bare name in the current folder.
std::string SettingsFilePath(std::string_view iniArgument, const UserFolders& folders);

// The user data folder of an installed copy whose own folder is not writable:
// $XDG_DATA_HOME/quillory/ (default ~/.local/share/quillory/), ending with '/'; empty when no
// folder is known.
std::string FallbackUserDataFolder(const UserFolders& folders);

// The install lays this file beside the program: an installed copy keeps its user data in the
// user's data folder even when its own folder is writable (a prefix such as ~/.local).
inline constexpr std::string_view kInstalledMarkerName = "quillory-installed";

// Where the user data goes when the settings name no folder: the program folder of a copy run
// from its build folder, else (an installed copy, or a program folder the user cannot write)
// FallbackUserDataFolder. The program folder when no user folder is known at all.
std::string DefaultUserDataFolder(std::string_view programFolder, bool programFolderWritable,
                                  bool installedCopy, const UserFolders& folders);

} // namespace qvr
