// Text: a TrueType font rasterised once by FreeType into a glyph atlas, or
// the built-in bitmap font, drawn as tinted copies from that atlas.

#include "builtin_font.h"
#include "graphics_internal.h"
#include "internal.h"
#include "platform.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

namespace {

struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // place in the atlas
    int left = 0, top = 0;           // offset of the bitmap from the pen on the baseline
    int advance = 0;
};

// White texels whose alpha is the glyph's coverage, so the draw colour tints
// them. Glyphs are packed on shelves; the atlas grows downward as needed.
struct GlyphAtlas {
    static constexpr int width = 512;
    int height = 0;
    std::vector<uint32_t> pixels;
    Glyph glyphs[256];
    int ascent = 0;
    int lineHeight = 0;

    int penX = 0, penY = 0, shelfHeight = 0;

    // coverage(col, row) gives 0..255.
    template <typename Coverage>
    void place(Glyph& glyph, int w, int h, Coverage coverage)
    {
        // A glyph wider than the atlas is not kept: it draws nothing.
        if (w <= 0 || h <= 0 || w > width) return;
        glyph.w = w;
        glyph.h = h;
        if (penX + w > width) {
            penX = 0;
            penY += shelfHeight + 1;
            shelfHeight = 0;
        }
        if (penY + h > height) {
            height = penY + h;
            pixels.resize(static_cast<size_t>(width) * height, 0x00FFFFFF);
        }
        glyph.x = penX;
        glyph.y = penY;
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                const uint32_t a = coverage(col, row);
                pixels[static_cast<size_t>(penY + row) * width + penX + col] = (a << 24) | 0xFFFFFF;
            }
        }
        penX += w + 1;
        shelfHeight = std::max(shelfHeight, h);
    }

    int measure(const std::string& text) const
    {
        int total = 0;
        for (unsigned char c : text) total += glyphs[c].advance;
        return total;
    }
};

FT_Library freeType()
{
    // Kept for the whole run: faces are closed as soon as their glyphs are in
    // an atlas, so nothing outlives it.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

bool rasterise(FT_Face face, bool smooth, GlyphAtlas& atlas)
{
    const FT_Int32 loadFlags = FT_LOAD_RENDER | (smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    atlas.ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    atlas.lineHeight = static_cast<int>((face->size->metrics.height + 63) >> 6);
    // The game's texts are 8-bit characters; Latin-1 maps straight onto Unicode.
    for (int c = 32; c < 256; ++c) {
        if (c >= 127 && c < 160) continue;
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), loadFlags) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        Glyph& glyph = atlas.glyphs[c];
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
        atlas.place(glyph, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), [&](int col, int row) {
            const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            if (mono) return (line[col >> 3] & (0x80 >> (col & 7))) ? 255u : 0u;
            return static_cast<unsigned>(line[col]);
        });
    }
    return atlas.lineHeight > 0;
}

bool fillBuiltin(GlyphAtlas& atlas)
{
    atlas.lineHeight = platform_internal::builtinGlyphHeight;
    for (int c = 32; c <= 126; ++c) {
        const uint8_t* cell = platform_internal::builtinGlyph(static_cast<unsigned char>(c));
        Glyph& glyph = atlas.glyphs[c];
        glyph.advance = platform_internal::builtinGlyphWidth;
        atlas.place(glyph, platform_internal::builtinGlyphWidth, platform_internal::builtinGlyphHeight,
                    [&](int col, int row) { return (cell[row] & (0x80 >> col)) ? 255u : 0u; });
    }
    return true;
}

GlyphAtlas& builtinFont()
{
    static GlyphAtlas atlas;
    static const bool filled = fillBuiltin(atlas);
    (void)filled;
    return atlas;
}

TImageFontPtr currentFont;

}  // namespace

struct TImageFont::Impl {
    GlyphAtlas atlas;
    int size = 0;
};

namespace platform_internal {

void resetFont()
{
    currentFont = nullptr;
}

}  // namespace platform_internal

TImageFontPtr TImageFont::Load(const std::string& path, int size, int style)
{
    platform_internal::noteSetUpCall(platform_internal::SetUpKind::LoadFont, path, {size, style});
    FT_Library library = freeType();
    if (!library || size <= 0) return nullptr;
    // Read by us, not by FreeType, so that only a regular file is opened.
    std::vector<unsigned char> bytes;
    if (!platform_internal::readRegularFile(platform_internal::resolvePath(path), bytes) || bytes.empty())
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) return nullptr;
    auto impl = std::make_shared<Impl>();
    impl->size = size;
    const bool ok =
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) == 0 && rasterise(face, (style & 4) != 0, impl->atlas);
    FT_Done_Face(face);
    if (!ok) return nullptr;
    auto font = std::make_shared<TImageFont>();
    font->impl = std::move(impl);
    return font;
}

void SetDrawFont(const TImageFontPtr& font)
{
    currentFont = font && font->impl ? font : nullptr;
    platform_internal::noteSetUpCall(platform_internal::SetUpKind::DrawFont, {},
                                     {currentFont ? currentFont->impl->size : 0});
}

void DrawString(const std::string& text, float x, float y)
{
    GlyphAtlas& atlas = currentFont ? currentFont->impl->atlas : builtinFont();
    if (platform_detail::pen.recording) {
        platform_internal::noteDrawCall(platform_internal::DrawKind::Text, x, y,
                                        static_cast<float>(atlas.measure(text)), static_cast<float>(atlas.lineHeight),
                                        platform_internal::drawAlphaAsSet(), text, nullptr);
    }
    if (text.empty()) {
        return;
    }
    // Whole pixels keep the small text crisp.
    int penX = platform_internal::pixelEdge(x);
    const int baseline = platform_internal::pixelEdge(y) + atlas.ascent;
    for (unsigned char c : text) {
        const Glyph& glyph = atlas.glyphs[c];
        if (glyph.w > 0 && glyph.h > 0) {
            const platform_internal::Texels texels{
                &atlas.pixels[static_cast<size_t>(glyph.y) * GlyphAtlas::width + glyph.x], GlyphAtlas::width, glyph.w,
                glyph.h};
            platform_internal::drawTexels(texels, static_cast<float>(penX + glyph.left),
                                          static_cast<float>(baseline - glyph.top), false);
        }
        penX += glyph.advance;
    }
}
