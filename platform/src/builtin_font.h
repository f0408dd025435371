// The bitmap font drawn when no TrueType font is set: 8 x 16 cells, our own
// design of the printable ASCII characters.
#pragma once

#include <cstdint>

namespace platform_internal {

constexpr int builtinGlyphWidth = 8;
constexpr int builtinGlyphHeight = 16;

// The 16 rows of a character's cell, bit 7 the leftmost pixel; null for a
// character outside 32..126.
const uint8_t* builtinGlyph(unsigned char c);

}  // namespace platform_internal
