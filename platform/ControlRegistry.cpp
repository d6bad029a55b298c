/*
 * Maps class names to control classes a library registers, and makes windows by forwarding to the
 * class found.
 */
#include "platform/ControlRegistry.h"

namespace qvr {

bool ControlRegistry::RegisterClass(std::string_view name, ControlClass& controlClass) {
    // A taken name is refused, not replaced: the first registration stands until UnregisterClass
    // frees it.
    if (name.empty() || classes_.find(name) != classes_.end()) {
        return false;
    }
    // The key is copied, so the caller's name may go after the call.
    classes_.emplace(std::string(name), &controlClass);
    return true;
}

void ControlRegistry::UnregisterClass(std::string_view name) {
    if (auto it = classes_.find(name); it != classes_.end()) {
        classes_.erase(it);
    }
}

bool ControlRegistry::HasClass(std::string_view name) const {
    return classes_.find(name) != classes_.end();
}

std::unique_ptr<ControlWindow> ControlRegistry::Create(std::string_view name,
                                                       const ControlCreateParams& params) {
    auto it = classes_.find(name);
    if (it == classes_.end()) {
        return nullptr;
    }
    return it->second->Create(params);
}

} // namespace qvr
