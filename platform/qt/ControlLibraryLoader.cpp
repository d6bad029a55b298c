/*
 * Loads one control library at a time and hands it the registry through its entry function. Load
 * fills in the failure message first and clears it only on success, while detail tells the
 * failures apart. Unload undoes a successful load and also runs from the destructor, so the
 * registry must outlive the loaded library.
 */
#include "platform/qt/ControlLibraryLoader.h"

#include <dlfcn.h>

namespace qvr::qt {

std::string MissingLibraryMessage(const std::string& path) {
    return "Unable to start program.  Couldn't find '" + path + "'";
}

ControlLibraryLoader::~ControlLibraryLoader() {
    Unload();
}

ControlLibraryLoad ControlLibraryLoader::Load(const std::string& folder,
                                              ControlRegistry& registry) {
    // The previous library goes first, so a failed load leaves none loaded.
    Unload();
    ControlLibraryLoad result;
    result.path = folder + std::string(kControlLibraryFileName);
    result.message = MissingLibraryMessage(result.path);
    // A name with a slash is opened as that file only; the search path is never consulted.
    const std::string name =
        result.path.find('/') == std::string::npos ? "./" + result.path : result.path;
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        result.detail = why != nullptr ? why : "dlopen failed";
        return result;
    }
    auto entry = reinterpret_cast<ControlLibraryEntry>(dlsym(handle, kControlLibraryEntryName));
    if (entry == nullptr || entry(&registry, kControlHostVersion) != 1) {
        result.detail =
            entry == nullptr ? "the library has no entry" : "the library refused the host";
        dlclose(handle);
        return result;
    }
    // Stored only once the entry has returned 1, so Unload never calls the exit function of a
    // library that refused.
    handle_ = handle;
    registry_ = &registry;
    result.loaded = true;
    result.message.clear();
    return result;
}

void ControlLibraryLoader::Unload() {
    if (handle_ == nullptr) {
        return;
    }
    // The exit function lives in the library, so it must run before dlclose; a library without one
    // is simply closed.
    if (auto exit = reinterpret_cast<ControlLibraryExit>(dlsym(handle_, kControlLibraryExitName))) {
        exit(registry_);
    }
    dlclose(handle_);
    handle_ = nullptr;
    registry_ = nullptr;
}

} // namespace qvr::qt
