// Pictures and pixel maps, decoded with libpng.

#include "graphics_internal.h"
#include "internal.h"
#include "platform.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace {

// Larger than any picture of the game by far; a corrupt header asking for
// more is refused instead of allocating gigabytes.
constexpr png_uint_32 maxSide = 8192;

// Holds a decode's results; rgba and rows are libpng's working buffers, kept here so a longjmp out
// of decodeStream cannot skip their destructors, and decodeFile frees them once pixels is filled.
struct Decoded {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB
    std::vector<png_byte> rgba;
    std::vector<png_bytep> rows;
};

// Must not return: png_longjmp jumps back to the setjmp in decodeStream, which frees the read
// structs and reports failure.
[[noreturn]] void onPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Warnings are ignored and decoding goes on.
void onPngWarning(png_structp, png_const_charp)
{
}

// libpng reports errors by longjmp, which would skip destructors: everything
// with one lives in `out`, outside this frame.
bool decodeStream(FILE* file, Decoded& out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // setjmp returns nonzero only when onPngError jumps back here after any failure below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Empty or oversized headers are refused through the same error path, e.g. a width of 8193;
    // within the limit, width * 4 and the whole buffer size cannot overflow.
    if (width == 0 || height == 0 || width > maxSide || height > maxSide) png_error(png, "size");
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // A tRNS chunk counts as alpha, so a colour-keyed picture is kept transparent and masking by
    // black is not applied later.
    out.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;

    // Every colour type and depth becomes 8-bit RGBA.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTransparency) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Opaque pictures get a 255 alpha byte after each pixel, so every type ends as four bytes a
    // pixel.
    if (!out.hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After all transforms a row must be exactly four bytes a pixel; anything else is refused
    // instead of being misread.
    if (png_get_rowbytes(png, info) != width * 4) png_error(png, "layout");

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    out.rows.resize(height);
    // Each row pointer points into the single rgba buffer, width * 4 bytes apart.
    for (png_uint_32 y = 0; y < height; ++y) out.rows[y] = out.rgba.data() + static_cast<size_t>(y) * width * 4;
    png_read_image(png, out.rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool decodeFile(const std::string& path, Decoded& out)
{
    FILE* file = platform_internal::openRegularFileForReading(platform_internal::resolvePath(path));
    if (!file) return false;
    png_byte signature[8];
    // Files that are not PNG are turned away before libpng sees them; the rewind is needed because
    // decodeStream reads the signature again from the start.
    bool ok = std::fread(signature, 1, sizeof signature, file) == sizeof signature &&
              png_sig_cmp(signature, 0, sizeof signature) == 0;
    if (ok) {
        std::rewind(file);
        ok = decodeStream(file, out);
    }
    std::fclose(file);
    if (!ok) return false;

    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    const png_byte* src = out.rgba.data();
    for (uint32_t& pixel : out.pixels) {
        // RGBA bytes to 0xAARRGGBB: bytes 10, 20, 30, 255 give 0xFF0A141E.
        pixel = (uint32_t{src[3]} << 24) | (uint32_t{src[0]} << 16) | (uint32_t{src[1]} << 8) | src[2];
        src += 4;
    }
    // The byte buffers are released now that pixels holds the picture.
    out.rgba = {};
    out.rows = {};
    return true;
}

// A filtered picture samples its transparent texels at fractional positions:
// give them the average colour of their visible neighbours, so edges take no
// dark fringe from the black behind the transparency.
void bleedIntoTransparent(std::vector<uint32_t>& pixels, int width, int height)
{
    // A copy, so averages use only the original colours and not ones bled in earlier in this pass.
    const std::vector<uint32_t> source = pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only fully transparent texels are changed.
            if (source[static_cast<size_t>(y) * width + x] >> 24) continue;
            unsigned r = 0, g = 0, b = 0, count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const uint32_t n = source[static_cast<size_t>(ny) * width + nx];
                    if (!(n >> 24)) continue;
                    r += (n >> 16) & 0xFF;
                    g += (n >> 8) & 0xFF;
                    b += n & 0xFF;
                    ++count;
                }
            }
            // With no visible neighbour the texel stays as it was; otherwise its alpha stays 0,
            // e.g. visible red neighbours of 200 and 100 give red 150.
            if (count)
                pixels[static_cast<size_t>(y) * width + x] = ((r / count) << 16) | ((g / count) << 8) | (b / count);
        }
    }
}

}  // namespace

TImagePtr TImage::Load(const std::string& path, int flags)
{
    platform_internal::noteSetUpCall(platform_internal::SetUpKind::LoadImage, path, {flags});
    Decoded decoded;
    if (!decodeFile(path, decoded)) return nullptr;

    auto impl = std::make_shared<Impl>();
    impl->filtered = (flags & IMAGE_FILTERED) != 0;
    impl->pixels = std::move(decoded.pixels);
    // Masking makes pure black texels fully transparent, only in pictures without their own alpha;
    // it runs before bleeding so those texels are bled too.
    if ((flags & IMAGE_MASKED) && !decoded.hasAlpha) {
        for (uint32_t& pixel : impl->pixels) {
            if ((pixel & 0xFFFFFF) == 0) pixel = 0;
        }
    }
    if (impl->filtered) bleedIntoTransparent(impl->pixels, decoded.width, decoded.height);

    auto image = std::make_shared<TImage>();
    image->width = decoded.width;
    image->height = decoded.height;
    image->impl = std::move(impl);
    return image;
}

// Pixel maps skip masking and bleeding and keep the decoded colours as they are.
TPixmapPtr ReadPixmapFile(const std::string& path)
{
    platform_internal::noteSetUpCall(platform_internal::SetUpKind::ReadPixmap, path, {});
    Decoded decoded;
    if (!decodeFile(path, decoded)) return nullptr;
    auto pixmap = std::make_shared<TPixmap>();
    pixmap->width = decoded.width;
    pixmap->height = decoded.height;
    pixmap->pixels = std::move(decoded.pixels);
    return pixmap;
}
