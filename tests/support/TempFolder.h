#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace qvr::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, ending with '/'.
    const std::string& Path() const { return path_; }
    std::string File(std::string_view name) const { return path_ + std::string(name); }

    void Write(std::string_view name, std::span<const std::uint8_t> bytes) const;
    void Write(std::string_view name, std::string_view text) const;
    std::string Read(std::string_view name) const;

private:
    std::string path_;
};

} // namespace qvr::test
