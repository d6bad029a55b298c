#pragma once
// Lays the control library beside a test's book, as the build lays it beside the program.

#include "tests/support/TempFolder.h"

#include <filesystem>

namespace qvr::test {

inline void InstallControlLibrary(const TempFolder& folder) {
    std::filesystem::copy_file(QVR_CONTROL_LIBRARY, folder.File("libqxdrvlst.so"),
                               std::filesystem::copy_options::overwrite_existing);
}

} // namespace qvr::test
