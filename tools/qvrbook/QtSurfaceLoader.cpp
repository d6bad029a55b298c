#include "tools/qvrbook/QtSurfaceLoader.h"

#include "tools/qvrbook/BookShow.h"

#include "platform/posix/PosixFolders.h"

#include <dlfcn.h>

#include <iostream>
#include <memory>
#include <string>

namespace qvr::book {
namespace {

constexpr const char* kModuleName = "qvrbook-qt.so";
constexpr const char* kEntryName = "qvrbook_make_display_surface";

using MakeSurface = Surface* (*)();

// The module's entry, loaded once and kept loaded to the end of the run; null when it cannot be
// had, which is said once on standard error.
MakeSurface Entry() {
    static const MakeSurface entry = []() -> MakeSurface {
        const std::string folder = ExecutableFolder();
        if (folder.empty()) {
            std::cerr << "qvrbook: cannot find the program's folder to load " << kModuleName
                      << "\n";
            return nullptr;
        }
        const std::string path = folder + kModuleName;
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            std::cerr << "qvrbook: cannot load " << path << ": " << ::dlerror() << "\n";
            return nullptr;
        }
        auto* found = reinterpret_cast<MakeSurface>(::dlsym(module, kEntryName));
        if (found == nullptr) {
            std::cerr << "qvrbook: " << path << " has no " << kEntryName << "\n";
        }
        return found;
    }();
    return entry;
}

} // namespace

void UseQtDisplaySurfaceModule() {
    SetDisplaySurfaceMaker([]() -> std::unique_ptr<Surface> {
        const MakeSurface make = Entry();
        return std::unique_ptr<Surface>(make ? make() : nullptr);
    });
}

} // namespace qvr::book
