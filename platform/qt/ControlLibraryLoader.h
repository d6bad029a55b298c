#pragma once
// Loads the control library by its full file name from the program's own folder and lets it
// register its classes with the program's registry. The library stays loaded until the loader is
// destroyed, after every control window it made.

#include "platform/ControlRegistry.h"

#include <string>

namespace qvr::qt {

struct ControlLibraryLoad {
    bool loaded = false;
    std::string path; // the full file name that was tried
    std::string
        message; // for the user when not loaded: "Unable to start program.  Couldn't find '<path>'"
    std::string detail; // the loader's own reason, for the log
};

class ControlLibraryLoader {
public:
    ControlLibraryLoader() = default;
    ~ControlLibraryLoader();
    ControlLibraryLoader(const ControlLibraryLoader&) = delete;
    ControlLibraryLoader& operator=(const ControlLibraryLoader&) = delete;

    // folder ends with '/' (or is empty for the current folder). Only ever the program's own
    // folder: a folder the settings or the environment name could hold anyone's code.
    ControlLibraryLoad Load(const std::string& folder, ControlRegistry& registry);
    void Unload();
    bool Loaded() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
    ControlRegistry* registry_ = nullptr; // not owned; outlives the loaded library
};

// The text the program shows when the library cannot be loaded.
std::string MissingLibraryMessage(const std::string& path);

} // namespace qvr::qt
