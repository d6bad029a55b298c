/*
 * Lists, checks and creates folders, and finds the one the program runs from. Failures come back
 * as empty or false results or as a FolderUse value, and both creating functions judge success by
 * whether the folder exists at the end, not by the result of each step.
 */
#include "platform/posix/PosixFolders.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace qvr {

std::optional<std::vector<std::string>> PosixFolders::ListFiles(const std::string& folder) const {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const auto& entry : it) {
        std::error_code typeError;
        // Links are followed, so a link to a regular file is listed under its own name; an entry
        // whose type can't be read is skipped.
        if (entry.is_regular_file(typeError)) {
            names.push_back(entry.path().filename().string());
        }
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ExecutableFolder() {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) {
        return {};
    }
    path.resize(static_cast<std::size_t>(n));
    // Keeps the slash: "/opt/q/app" gives "/opt/q/".
    return path.substr(0, path.find_last_of('/') + 1);
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

FolderUse CheckWritableFolder(const std::string& folder) {
    struct stat info {};
    if (folder.empty() || ::stat(folder.c_str(), &info) != 0) {
        struct stat link {};
        // stat follows links and lstat does not, so a link that only lstat can see has a target
        // that can't be reached.
        const bool dangling =
            !folder.empty() && ::lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        return dangling ? FolderUse::DanglingLink : FolderUse::Missing;
    }
    if (!S_ISDIR(info.st_mode)) {
        return FolderUse::NotAFolder;
    }
    // Making an entry in a folder needs search permission as well as write.
    const bool writable = (info.st_mode & 0222) != 0 && ::access(folder.c_str(), W_OK | X_OK) == 0;
    return writable ? FolderUse::Usable : FolderUse::ReadOnly;
}

bool CreatePrivateFolders(const std::string& folder) {
    if (folder.empty()) {
        return false;
    }
    // Parents first; a name that already exists is left as it is.
    for (std::size_t at = folder.find('/', 1); at != std::string::npos;
         at = folder.find('/', at + 1)) {
        // The search starts at 1 to skip a leading slash: "/a/b/c" makes "/a", then "/a/b", and
        // the last mkdir below makes the whole path.
        const std::string parent = folder.substr(0, at);
        if (::mkdir(parent.c_str(), 0700) == 0) {
            (void)::chmod(parent.c_str(), 0700);
        }
    }
    if (::mkdir(folder.c_str(), 0700) == 0) {
        (void)::chmod(folder.c_str(), 0700);
    }
    return IsFolder(folder);
}

bool PosixFolders::Create(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

} // namespace qvr
