/*
 * Resolves a path one name at a time, holding a handle on the folder reached so far.
 * WalkToWritableName keeps the names still to visit in a queue: a folder name moves the handle on,
 * while a link that LinkIsTrusted accepts is replaced in the queue by the names of its target. The
 * walk ends with a folder handle and one last name, ready for calls that work relative to a
 * folder.
 */
#include "platform/posix/LinkWalk.h"

#include "platform/posix/PosixCalls.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace qvr {
namespace {

// The kernel's own limit on links followed while resolving one path.
constexpr int kMaxLinkHops = 40;

// The names of path in order. A trailing slash adds ".", so that a path naming a folder never
// passes for a file's name.
std::deque<std::string> Names(std::string_view path) {
    // "a//b/" gives "a", "b" and ".", since empty parts between slashes are dropped.
    std::deque<std::string> names;
    std::size_t at = 0;
    while (at < path.size()) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        if (end > at) {
            names.emplace_back(path.substr(at, end - at));
        }
        at = end + 1;
    }
    if (!path.empty() && path.back() == '/') {
        names.emplace_back(".");
    }
    return names;
}

FileDescriptor OpenStart(bool absolute) {
    return FileDescriptor(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

bool ReadLinkAt(int folder, const std::string& name, std::string& target) {
    target.assign(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(folder, name.c_str(), target.data(), target.size());
    // readlinkat cuts a long target silently, so a completely filled buffer counts as a failure.
    // An empty target fails too, which lets the walk read its first character.
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) {
        return false;
    }
    target.resize(static_cast<std::size_t>(n));
    return true;
}

bool OwnedByUserOrRoot(const struct stat& info, uid_t user) {
    return info.st_uid == user || info.st_uid == 0;
}

} // namespace

bool LinkIsTrusted(const struct stat& link, const struct stat& holdingFolder, uid_t user) {
    return OwnedByUserOrRoot(link, user) && OwnedByUserOrRoot(holdingFolder, user) &&
           (holdingFolder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

LinkWalk WalkToWritableName(const std::string& path) {
    LinkWalk walk;
    if (path.empty()) {
        return walk;
    }
    std::deque<std::string> names = Names(path);
    FileDescriptor folder = OpenStart(path.front() == '/');
    const uid_t user = ActivePosixCalls().geteuid();
    int hops = 0;
    while (folder.Valid() && !names.empty()) {
        std::string name = std::move(names.front());
        names.pop_front();
        const bool last = names.empty();
        if (name == ".") {
            if (last) {
                return walk;
            }
            continue;
        }
        struct stat info {};
        // A failed fstatat is no error yet: a missing last name still ends as Found, and a missing
        // folder fails at openat below.
        if (name != ".." &&
            ::fstatat(folder.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(info.st_mode)) {
            struct stat holder {};
            if (++hops > kMaxLinkHops || ::fstat(folder.Get(), &holder) != 0) {
                return walk;
            }
            if (!LinkIsTrusted(info, holder, user)) {
                walk.outcome = LinkWalkOutcome::UntrustedLink;
                return walk;
            }
            std::string target;
            if (!ReadLinkAt(folder.Get(), name, target)) {
                return walk;
            }
            std::deque<std::string> inner = Names(target);
            // The handle still stands on the folder holding the link, so a relative target goes on
            // from there, while an absolute one restarts at the root. With "x" left in the queue,
            // a link to "/d/e" leaves "d", "e", "x".
            names.insert(names.begin(), inner.begin(), inner.end());
            if (target.front() == '/') {
                folder = OpenStart(true);
            }
            continue;
        }
        if (last) {
            if (name == "..") {
                return walk;
            }
            walk.outcome = LinkWalkOutcome::Found;
            walk.folder = std::move(folder);
            walk.name = std::move(name);
            return walk;
        }
        const int next =
            ::openat(folder.Get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // A plain file in the middle of the path gives ENOTDIR as well. Retries share the hop
        // count with links, so that case ends as Failed instead of looping forever.
        if (next < 0) {
            // The folder was replaced by a link since it was looked at: look again.
            if ((errno == ELOOP || errno == ENOTDIR) && ++hops <= kMaxLinkHops) {
                names.push_front(std::move(name));
                continue;
            }
            return walk;
        }
        folder = FileDescriptor(next);
    }
    return walk;
}

} // namespace qvr
