/*
 * Checks text drawing on the off-screen grey target. A TrueType font loaded through TImageFont
 * must leave red, anti-aliased ink only below and right of the corner it is given, fade with the
 * draw alpha, and be refused when its file cannot be read. With no font set, drawing must
 * reproduce the built-in 8 by 16 bitmap glyphs exactly. inkIn is the shared measure: it scans a
 * region, skips pixels equal to grey, and records how many others there are, their bounds, how far
 * red rises over grey and whether green or blue ever does.
 */
#include "builtin_font.h"
#include "offscreen.h"
#include "tempFiles.h"

#include <fstream>
#include <set>
#include <vector>

using fixtures::grey;
using fixtures::OffScreen;

namespace {

// Prefers a copy under the working directory and falls back to the system font folder; the path is
// returned without checking that the fallback exists, so Load decides.
std::string fontPath()
{
    const std::string beside = "resources/fonts/DejaVuSans.ttf";
    if (std::ifstream(beside).good()) return beside;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

struct Ink {
    int count = 0;
    // Start past any real pixel, so the first inked pixel sets all four bounds through min and
    // max.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive bounds
    int strongest = 0;                                           // the most red above grey
    bool pureTint = true;                                        // no green or blue above grey
};

// What text drawn in red left on the grey target within the region.
Ink inkIn(int x0, int y0, int x1, int y1)
{
    // The region is half-open: x runs from x0 up to but not including x1, and y likewise.
    Ink ink;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = testbackend::ReadPixel(x, y);
            if (p == grey) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            // Red over a grey of 128 can rise at most to 255, so a fully opaque red pixel gives
            // 127.
            ink.strongest = std::max(ink.strongest, static_cast<int>((p >> 16) & 0xFF) - 128);
            // Red drawn over grey only pulls green and blue down from 128, so either channel above
            // 128 means ink of another colour.
            if (((p >> 8) & 0xFF) > 128 || (p & 0xFF) > 128) ink.pureTint = false;
        }
    }
    return ink;
}

using FontTest = OffScreen;

}  // namespace

TEST_F(FontTest, TrueTypeTextAppearsTintedBelowAndRightOfItsCorner)
{
    const TImageFontPtr font = TImageFont::Load(fontPath(), 15, 4);
    ASSERT_NE(font, nullptr) << fontPath();
    SetDrawFont(font);
    SetDrawColor(255, 0, 0);
    DrawString("Level 10", 100, 200);

    const Ink ink = inkIn(0, 0, 300, 500);
    // "Level 10" is eight characters at about 8 pixels each, so 100 + 64 is well inside the bound
    // of 170.
    ASSERT_GT(ink.count, 40);
    EXPECT_GE(ink.left, 100);
    EXPECT_GE(ink.top, 200);
    EXPECT_LT(ink.right, 170) << "about 8 pixels a character at 15 pixels";
    EXPECT_LT(ink.bottom, 200 + 18);
    EXPECT_GE(ink.bottom - ink.top, 9) << "capitals are about 11 pixels tall";
    EXPECT_TRUE(ink.pureTint);
    // At least one pixel must be pure red, 255 - 128.
    EXPECT_EQ(ink.strongest, 127);

    int partial = 0;  // anti-aliased edges
    for (int y = ink.top; y <= ink.bottom; ++y) {
        for (int x = ink.left; x <= ink.right; ++x) {
            const int red = static_cast<int>((testbackend::ReadPixel(x, y) >> 16) & 0xFF);
            // Red strictly between 140 and 240 is neither background nor full ink, so it can only
            // come from an edge blended with grey.
            partial += red > 140 && red < 240;
        }
    }
    EXPECT_GT(partial, 5);

    ClearBackBuffer();
    // At half alpha full red gives 128 + 0.5 * 127 = 191.5, so strongest is about 63, and rounding
    // may land anywhere from 60 to 64.
    SetDrawAlpha(0.5f);
    DrawString("Level 10", 100, 200);
    const Ink faint = inkIn(0, 0, 300, 500);
    EXPECT_EQ(faint.left, ink.left);
    EXPECT_LE(faint.strongest, 64);
    EXPECT_GE(faint.strongest, 60);
}

TEST_F(FontTest, UnreadableFontsGiveNone)
{
    const std::string notAFont = tempFiles::path("not_a_font.ttf");
    std::ofstream(notAFont) << "hello";
    // Three ways to fail: a file that does not exist, a file holding only text, and a pixel size
    // of 0.
    EXPECT_EQ(TImageFont::Load(tempFiles::path("missing_font.ttf"), 15, 4), nullptr);
    EXPECT_EQ(TImageFont::Load(notAFont, 15, 4), nullptr);
    EXPECT_EQ(TImageFont::Load(fontPath(), 0, 4), nullptr);
    std::remove(notAFont.c_str());
}

// A crafted font whose glyph is wider than the atlas: that glyph is not kept
// and draws nothing, and nothing is read outside the atlas.
TEST_F(FontTest, GlyphWiderThanTheAtlasDrawsNothing)
{
    const TImageFontPtr font = TImageFont::Load(ZARNIVOX_FUZZ_CORPUS "/font/wide-glyph.ttf", 15, 4);
    ASSERT_NE(font, nullptr);
    SetDrawFont(font);
    std::string every;
    for (int c = 32; c < 256; ++c) every += static_cast<char>(c);
    // Codes 128 to 255 become negative chars here; the string still holds every byte value from 32
    // upward.
    DrawString(every, 0, 0);
    // The far corner of the 300 by 500 target stays grey, so no ink landed out there.
    EXPECT_EQ(testbackend::ReadPixel(299, 499), grey);
    SetDrawFont(nullptr);
}

TEST_F(FontTest, NoFontFallsBackToTheBuiltInBitmapFont)
{
    const TImageFontPtr font = TImageFont::Load(fontPath(), 15, 4);
    SetDrawFont(font);
    // Setting nullptr after a real font checks that the font is dropped, not just never set.
    SetDrawFont(nullptr);
    SetDrawColor(255, 0, 0);
    // The first pixel centre at or after 20.4 is 20.5, so the cells start at column 20 and row 30,
    // and the second character starts at 28.
    DrawString("Ab", 20.4f, 30.4f);

    // Exactly the design of each character, cell after cell.
    for (int i = 0; i < 2; ++i) {
        const uint8_t* rows = platform_internal::builtinGlyph(static_cast<unsigned char>("Ab"[i]));
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Each row byte holds eight columns, most significant bit leftmost: 0x80 >> x
                // selects column x.
                const bool inked = rows[y] & (0x80 >> x);
                EXPECT_EQ(testbackend::ReadPixel(20 + 8 * i + x, 30 + y), inked ? 0xFFFF0000u : grey)
                    << "glyph " << i << " at " << x << ", " << y;
            }
        }
    }
    // Equal counts mean every inked pixel on the target lies inside the 16 by 16 block of the two
    // cells.
    EXPECT_EQ(inkIn(0, 0, 300, 500).count, inkIn(20, 30, 36, 46).count) << "nothing outside the two cells";

    testbackend::Enable();
    OpenGraphicsWindow(300, 500, 0, 60, 0);
    SetDrawFont(font);
    testbackend::Enable();
    OpenGraphicsWindow(300, 500, 0, 60, 0);
    // The new target is cleared to 128 grey by hand so that the grey inkIn skips is what lies
    // under the glyph.
    SetClearColor(128, 128, 128);
    ClearBackBuffer();
    SetDrawColor(255, 0, 0);
    DrawString("A", 0, 0);
    // A TrueType "A" would not fit exactly inside the 8 by 16 cell at the origin, so equal counts
    // show the bitmap font drew it.
    EXPECT_EQ(inkIn(0, 0, 300, 500).count, inkIn(0, 0, 8, 16).count) << "Enable returns to the built-in font";
}

TEST(BuiltinFont, EveryPrintableCharacterHasItsOwnGlyph)
{
    std::set<std::vector<uint8_t>> seen;
    // Codes 33 to 126 are the printable characters other than space; each must have some ink and a
    // bit pattern no other character shares.
    for (int c = 33; c <= 126; ++c) {
        const uint8_t* rows = platform_internal::builtinGlyph(static_cast<unsigned char>(c));
        ASSERT_NE(rows, nullptr) << c;
        const std::vector<uint8_t> glyph(rows, rows + 16);
        int ink = 0;
        for (uint8_t row : glyph) ink += __builtin_popcount(row);
        EXPECT_GT(ink, 0) << "character " << static_cast<char>(c);
        EXPECT_TRUE(seen.insert(glyph).second) << "character " << static_cast<char>(c) << " repeats another";
    }
    const uint8_t* space = platform_internal::builtinGlyph(' ');
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(space, space + 16), std::vector<uint8_t>(16, 0));
    // Codes outside 32 to 126, such as 127 and 31, have no glyph at all.
    EXPECT_EQ(platform_internal::builtinGlyph(127), nullptr);
    EXPECT_EQ(platform_internal::builtinGlyph(31), nullptr);
}
