#pragma once
// The one error a book compiler run reports: where in the source it happened and what is wrong.

#include <stdexcept>
#include <string>

namespace qvr::book {

// A place in a source file; line 0 means the file as a whole.
struct SourcePlace {
    std::string file;
    int line = 0;
};

class BookError : public std::runtime_error {
public:
    BookError(SourcePlace place, const std::string& message)
        : std::runtime_error(Format(place, message)), place_(std::move(place)), message_(message) {}
    explicit BookError(const std::string& message)
        : std::runtime_error(message), message_(message) {}

    const SourcePlace& Place() const { return place_; }
    // The message without its place.
    const std::string& Message() const { return message_; }

private:
    static std::string Format(const SourcePlace& place, const std::string& message) {
        if (place.file.empty()) {
            return message;
        }
        if (place.line <= 0) {
            return place.file + ": " + message;
        }
        return place.file + ":" + std::to_string(place.line) + ": " + message;
    }

    SourcePlace place_;
    std::string message_;
};

} // namespace qvr::book
