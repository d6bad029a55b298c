/*
 * Converts text one UTF-16 unit to one byte and back, using a single table for 0x80-0x9F, the only
 * range where the code page differs from Latin-1.
 */
#include "platform/qt/CodePageText.h"

#include <array>

namespace qvr {
namespace {

// What the code page puts at 0x80-0x9F; 0 where it puts nothing.
constexpr std::array<char16_t, 32> kHighBlock = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char ByteOf(char16_t c) {
    for (std::size_t i = 0; i < kHighBlock.size(); ++i) {
        // Without the zero test, U+0000 would match the first unassigned slot and become 0x81.
        if (kHighBlock[i] != 0 && kHighBlock[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    const bool inHighBlock = c >= 0x80 && c <= 0x9F;
    return c <= 0xFF && !inHighBlock ? static_cast<char>(c) : '?';
}

} // namespace

std::string AnsiFromQString(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        bytes.push_back(ByteOf(c.unicode()));
    }
    return bytes;
}

QString QStringFromAnsi(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes) {
        // char may be signed, and a negative value would miss the range test below. Byte 0x93
        // reads slot 19, U+201C.
        const auto b = static_cast<unsigned char>(byte);
        const char16_t high = b >= 0x80 && b <= 0x9F ? kHighBlock[b - 0x80] : 0;
        text.append(QChar(high != 0 ? high : static_cast<char16_t>(b)));
    }
    return text;
}

} // namespace qvr
