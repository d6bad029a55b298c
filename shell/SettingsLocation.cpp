/*
 * Works out which settings file to use and where user data goes, from the command line and the
 * user's folders. The path found by IniArgument goes to SettingsFilePath, where it outranks the
 * other sources. IniArgumentProblem walks the same arguments on its own to explain an unusable
 * path, so the two loops must recognise the same forms of the option. The code only builds
 * strings; the one question about the disk goes through the isFolder callback.
 */
#include "shell/SettingsLocation.h"

namespace qvr {
namespace {

constexpr std::string_view kIniOption = "--ini";
constexpr std::string_view kSettingsFileName = "QUILLORY.INI";
constexpr std::string_view kProgramFolderName = "quillory/";

bool IsAbsolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

std::string WithSlash(std::string_view folder) {
    std::string result(folder);
    // An empty folder would turn into the root "/", so callers rule out empty text first.
    if (result.empty() || result.back() != '/') {
        result += '/';
    }
    return result;
}

// An XDG base folder: the variable when it is absolute, else home + fallback.
std::string BaseFolder(std::string_view variable, std::string_view home,
                       std::string_view fallbackUnderHome) {
    if (IsAbsolute(variable)) {
        return WithSlash(variable);
    }
    if (IsAbsolute(home)) {
        return WithSlash(home) + std::string(fallbackUnderHome);
    }
    // Empty means neither folder was absolute; each caller then chooses its own last resort.
    return {};
}

} // namespace

std::string IniArgument(const std::vector<std::string>& arguments) {
    std::string result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == kIniOption && i + 1 < arguments.size()) {
            // Stepping past the path keeps it from being read as an option itself: "--ini"
            // followed by "--ini=a" yields the path "--ini=a".
            result = arguments[++i];
        } else if (argument.starts_with(kIniOption) && argument.size() > kIniOption.size() &&
                   argument[kIniOption.size()] == '=') {
            // The '=' test keeps longer names such as "--inifile" out. A bare "--ini=" replaces an
            // earlier path with an empty one, which SettingsFilePath treats as no argument.
            result = std::string(argument.substr(kIniOption.size() + 1));
        }
    }
    return result;
}

std::optional<std::string>
IniArgumentProblem(const std::vector<std::string>& arguments,
                   const std::function<bool(const std::string&)>& isFolder) {
    std::optional<std::string> problem;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        std::optional<std::string> path;
        if (argument == kIniOption) {
            if (i + 1 >= arguments.size()) {
                problem = "--ini needs the path of a settings file, such as --ini ~/quillory.ini";
                // path is still unset here and must not reach the dereference below.
                continue;
            }
            path = arguments[++i];
        } else if (argument.starts_with(kIniOption) && argument.size() > kIniOption.size() &&
                   argument[kIniOption.size()] == '=') {
            path = std::string(argument.substr(kIniOption.size() + 1));
        } else {
            continue;
        }
        if (path->empty()) {
            problem = "--ini needs the path of a settings file; it was given an empty one";
        } else if (isFolder(*path)) {
            problem = "--ini " + *path +
                      ": that is a folder; give the path of a settings file, "
                      "such as " +
                      WithSlash(*path) + std::string(kSettingsFileName);
        } else {
            problem.reset(); // a later option wins, as it does for the path itself
        }
    }
    return problem;
}

std::string SettingsFilePath(std::string_view iniArgument, const UserFolders& folders) {
    if (!iniArgument.empty()) {
        return std::string(iniArgument);
    }
    if (!folders.iniVariable.empty()) {
        return std::string(folders.iniVariable);
    }
    const std::string base = BaseFolder(folders.xdgConfigHome, folders.home, ".config/");
    if (base.empty()) {
        // A relative name, so the file is resolved against the current folder.
        return std::string(kSettingsFileName);
    }
    // With home "/home/u" and no absolute XDG folder this gives
    // "/home/u/.config/quillory/QUILLORY.INI".
    return base + std::string(kProgramFolderName) + std::string(kSettingsFileName);
}

std::string FallbackUserDataFolder(const UserFolders& folders) {
    const std::string base = BaseFolder(folders.xdgDataHome, folders.home, ".local/share/");
    if (base.empty()) {
        return {};
    }
    return base + std::string(kProgramFolderName);
}

std::string DefaultUserDataFolder(std::string_view programFolder, bool programFolderWritable,
                                  bool installedCopy, const UserFolders& folders) {
    // An installed copy skips its program folder even when that is writable.
    if (programFolderWritable && !installedCopy) {
        return std::string(programFolder);
    }
    std::string fallback = FallbackUserDataFolder(folders);
    // With no usable home or XDG folder the program folder is returned after all, even if it is
    // not writable, so the result is empty only when programFolder is.
    return fallback.empty() ? std::string(programFolder) : fallback;
}

} // namespace qvr
