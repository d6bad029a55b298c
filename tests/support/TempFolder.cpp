/*
 * Makes a uniquely named folder on construction, writes and reads whole files in it by name, and
 * deletes it with its contents on destruction.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qvr::test {

TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp fills in the six X in place, so the pattern has to be a writable string; an unset or
    // empty TMPDIR falls back to /tmp.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qvrtest-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern + "/";
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload reports a failed removal in ignored instead of throwing out of the
    // destructor.
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(std::string_view name, std::span<const std::uint8_t> bytes) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void TempFolder::Write(std::string_view name, std::string_view text) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string TempFolder::Read(std::string_view name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace qvr::test
