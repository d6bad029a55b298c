#pragma once
// Basic value types shared by the core and the platform layer.

#include <cstdint>
#include <ostream>

namespace qvr {

// A colour as the book's files and the settings file store it: 0x00BBGGRR, red in the lowest byte.
using Colour = std::uint32_t;

constexpr Colour RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return static_cast<Colour>(red) | (static_cast<Colour>(green) << 8) |
           (static_cast<Colour>(blue) << 16);
}
constexpr std::uint8_t RedOf(Colour c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GreenOf(Colour c) {
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(Colour c) {
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Edges, not origin and extent: right and bottom lie just outside the rectangle.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "Rect{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
inline std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << "Point{" << p.x << "," << p.y << "}";
}

// Window messages. wParam keeps the 16 bits the messages were designed with; lParam is wide
// enough to carry a pointer on this platform.
using MessageId = std::uint32_t;
using WParam = std::uint16_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

} // namespace qvr
