#include "platform/posix/PosixFolders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qvr {

std::optional<std::vector<std::string>> PosixFolders::ListFiles(const std::string& folder) const {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const auto& entry : it) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError)) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool PosixFolders::Create(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

} // namespace qvr
