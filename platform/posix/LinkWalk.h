#pragma once
// Where a write to a path lands, found one name at a time on folder handles the walk holds, so
// that nothing checked can be swapped before it is used. A symbolic link on the way is followed
// only when another account could neither have made it nor replaced it: the link belongs to the
// user (or root), and so does the folder holding it, which group and others cannot write.

#include "platform/posix/FileDescriptor.h"

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace qvr {

enum class LinkWalkOutcome {
    Found,         // folder and name say where the write lands (the name need not exist)
    UntrustedLink, // a link on the way could be another account's
    Failed,        // a folder is missing or unreadable, a loop, a path that names no file
};

struct LinkWalk {
    LinkWalkOutcome outcome = LinkWalkOutcome::Failed;
    FileDescriptor folder; // the folder holding name (an O_PATH handle)
    std::string name;      // one name, never "." or ".."
};

// Walks path (absolute, or relative to the working folder) as the kernel would, checking each
// link it meets. The user is the process's effective user.
LinkWalk WalkToWritableName(const std::string& path);

// Whether a link with these details may be followed by user's writes: the link and the folder
// holding it are the user's or root's, and the folder grants no write to group or others.
bool LinkIsTrusted(const struct stat& link, const struct stat& holdingFolder, uid_t user);

} // namespace qvr
