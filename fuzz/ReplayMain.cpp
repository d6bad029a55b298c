// Runs a fuzz target once over every file of the folders given: its seed corpus and its past
// crash inputs. Built without libFuzzer, so the normal build replays them as a test.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> InputsIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> inputs;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().filename() != "README.md") {
            inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

} // namespace

// Usage: replay CORPUS [MORE FOLDERS...]; the first folder must hold at least one input.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS [FOLDER...]\n", argv[0]);
        return 2;
    }
    std::size_t runs = 0;
    for (int a = 1; a < argc; ++a) {
        const auto inputs = InputsIn(argv[a]);
        if (a == 1 && inputs.empty()) {
            std::fprintf(stderr, "replay: no inputs in %s\n", argv[a]);
            return 1;
        }
        for (const auto& path : inputs) {
            std::ifstream in(path, std::ios::binary);
            const std::vector<char> chars{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
            std::vector<std::uint8_t> bytes(chars.begin(), chars.end());
            std::fprintf(stderr, "replay: %s\n", path.c_str());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++runs;
        }
    }
    std::printf("replay: %zu inputs ran\n", runs);
    return 0;
}
