/*
 * Derives the socket path that starts using the same settings file agree on. It first settles on a
 * private folder, the runtime directory or else a per-user one under the temp directory, then
 * hashes the canonical settings path into the file name. An empty result means no private folder
 * could be had.
 */
#include "platform/posix/InstanceSocketPath.h"

#include "platform/posix/PosixCalls.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace qvr {
namespace {

bool IsPrivateFolder(const std::string& path) {
    // lstat does not follow a final symbolic link, so a link here fails S_ISDIR even if it leads
    // to a private folder.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ActivePosixCalls().geteuid() && (info.st_mode & 077) == 0;
}

std::string WithoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return std::string(path);
}

std::optional<std::string> RealPath(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) {
        return std::nullopt;
    }
    return std::string(resolved.get());
}

std::string Absolute(const std::string& path) {
    if (!path.empty() && path.front() == '/') {
        return path;
    }
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) == nullptr) {
        return path;
    }
    return std::string(here) + "/" + path;
}

// FNV-1a: the name only has to differ between settings files; the folder is private.
std::string Digest(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    }
    // Sixteen digits and the NUL: the name keeps one length however long the settings path is, as
    // a socket address holds only a short path.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

} // namespace

std::string PrivateSocketFolder(std::string_view runtimeDir, std::string_view tempDir) {
    if (!runtimeDir.empty() && runtimeDir.front() == '/') {
        const std::string folder = WithoutTrailingSlashes(runtimeDir);
        if (IsPrivateFolder(folder)) {
            return folder;
        }
    }
    const std::string base =
        !tempDir.empty() && tempDir.front() == '/' ? WithoutTrailingSlashes(tempDir) : "/tmp";
    const std::string fallback = base + "/quillory-" + std::to_string(ActivePosixCalls().geteuid());
    if (::mkdir(fallback.c_str(), 0700) == 0) {
        (void)::chmod(fallback.c_str(), 0700);
    } else if (errno != EEXIST) {
        return {};
    }
    // A folder that already existed gets here too, so its owner and mode decide whether it is
    // used.
    return IsPrivateFolder(fallback) ? fallback : std::string();
}

std::string CanonicalSettingsPath(const std::string& settingsFile) {
    std::string head = Absolute(settingsFile);
    std::string tail;
    while (true) {
        // realpath fails while the file does not exist yet, so last components move to tail until
        // head resolves: with only /a present, /a/b/c leaves the real path of /a plus "/b/c".
        if (const auto real = RealPath(head)) {
            // tail starts with a slash, so a root head is dropped to give "/x", not "//x".
            return (*real == "/" && !tail.empty() ? std::string() : *real) + tail;
        }
        const auto slash = head.find_last_of('/');
        if (slash == std::string::npos || head.size() <= 1) {
            return Absolute(settingsFile);
        }
        tail = head.substr(slash) + tail;
        head = slash == 0 ? "/" : head.substr(0, slash);
    }
}

std::string InstanceSocketPath(const std::string& settingsFile, std::string_view runtimeDir,
                               std::string_view tempDir) {
    const std::string folder = PrivateSocketFolder(runtimeDir, tempDir);
    if (folder.empty()) {
        return {};
    }
    return folder + "/quillory-" + Digest(CanonicalSettingsPath(settingsFile));
}

} // namespace qvr
