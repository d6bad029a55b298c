#pragma once
// Where the program keeps its settings file and, when its own folder is read-only, its user data.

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

// The settings file: the --ini argument, else QUILLORY_INI, else QUILLORY.INI under
// $XDG_CONFIG_HOME/quillory/ (default ~/.config/quillory/). Relative XDG folders are ignored,
// as the XDG rules ask. Without any folder at all, the bare name in the current folder.
std::string SettingsFilePath(std::string_view iniArgument, const UserFolders& folders);

// The user data folder of an installed copy whose own folder is not writable:
// $XDG_DATA_HOME/quillory/ (default ~/.local/share/quillory/), ending with '/'; empty when no
// folder is known.
std::string FallbackUserDataFolder(const UserFolders& folders);

} // namespace qvr
