#pragma once
// Where the single-copy guard of the program puts its socket, and what it is keyed on. The rules
// live here, apart from any socket code, so that every guard uses the same ones.

#include <string>
#include <string_view>

namespace qvr {

// The folder for the socket: runtimeDir (normally $XDG_RUNTIME_DIR) when it is an absolute path
// naming a folder, not a link, owned by the user and closed to everyone else (no group or other
// bits). Otherwise the private fallback "<tempDir>/quillory-<uid>" (tempDir "/tmp" when it is
// not an absolute path), made 0700 when missing and used only when it passes the same test.
// Empty when neither will do: another account must never be able to hold the name first.
std::string PrivateSocketFolder(std::string_view runtimeDir, std::string_view tempDir);

// The settings file's one name: the real path of its longest existing leading part (links,
// "." and ".." resolved) followed by the rest, so that every spelling of one file, through an
// aliased folder or a link, gives the same key even before the file exists.
std::string CanonicalSettingsPath(const std::string& settingsFile);

// "<PrivateSocketFolder>/quillory-<digest of CanonicalSettingsPath>"; empty when there is no
// private folder.
std::string InstanceSocketPath(const std::string& settingsFile, std::string_view runtimeDir,
                               std::string_view tempDir);

} // namespace qvr
