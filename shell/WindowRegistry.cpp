/*
 * Keeps the list of open child windows in order, newest at the front, without owning them.
 */
#include "shell/WindowRegistry.h"

#include "shell/ChildWindow.h"

#include <algorithm>

namespace qvr {

void COpenWindowRegistry::Register(ChildWindowCore* window) {
    if (window == nullptr) {
        return;
    }
    // Taking the window out first keeps it in the list at most once, so one Unregister is enough
    // to remove it.
    Unregister(window);
    windows_.insert(windows_.begin(), window);
}

void COpenWindowRegistry::Unregister(ChildWindowCore* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

bool COpenWindowRegistry::Contains(const ChildWindowCore* window) const {
    return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

ChildWindowCore* COpenWindowRegistry::FindByTitle(std::string_view title) const {
    // Walks from the front, so of two windows with the same title the newer one wins.
    for (ChildWindowCore* window : windows_) {
        if (window->Host().ChildTitle() == title) {
            return window;
        }
    }
    return nullptr;
}

} // namespace qvr
