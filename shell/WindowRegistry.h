#pragma once
// The open window registry: every open topic and list window, newest first. Windows register
// themselves once created and shown and unregister when destroyed. Walks take a snapshot, so a
// window that closes during a walk cannot break it.

#include <string_view>
#include <vector>

namespace qvr {

class ChildWindowCore;

class COpenWindowRegistry {
public:
    // Puts window at the head; a window already registered moves to the head.
    void Register(ChildWindowCore* window);
    // Removes window; no effect when it is not registered.
    void Unregister(ChildWindowCore* window);

    bool Contains(const ChildWindowCore* window) const;
    bool Empty() const { return windows_.empty(); }
    std::size_t Size() const { return windows_.size(); }
    // Newest first.
    std::vector<ChildWindowCore*> Snapshot() const { return windows_; }
    // The newest window whose title is exactly title (case-sensitive); null when none.
    ChildWindowCore* FindByTitle(std::string_view title) const;

private:
    std::vector<ChildWindowCore*> windows_; // not owned; head first
};

} // namespace qvr
