// Small PNG files written at run time with libpng, for the picture and
// drawing tests and the benchmarks.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "../tempFiles.h"

namespace fixtures {

struct PngFile {
    int width = 0;
    int height = 0;
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    std::vector<png_byte> rows;  // packed rows, as PNG stores them (16-bit big-endian)
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    bool hasColorKey = false;
    png_color_16 colorKey{};
};

inline bool writePng(const std::string& path, const PngFile& spec)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const size_t stride = spec.height ? spec.rows.size() / spec.height : 0;
    std::vector<png_bytep> rowPointers(spec.height);
    // Each row starts at y * stride, with the stride taken as the byte count divided by height, so
    // rows must be equal length and packed in order.
    for (int y = 0; y < spec.height; ++y) rowPointers[y] = const_cast<png_bytep>(spec.rows.data() + y * stride);
    bool ok = png && info;
    // libpng reports errors by longjmp to this point, which clears ok but still reaches the
    // cleanup below.
    if (ok && setjmp(png_jmpbuf(png))) {
        ok = false;
    } else if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // A palette or palette alpha is written only when given, and a colour key adds its own
        // tRNS chunk for non-palette images.
        if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
        if (!spec.paletteAlpha.empty())
            png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
        if (spec.hasColorKey) png_set_tRNS(png, info, nullptr, 0, &spec.colorKey);
        png_write_info(png, info);
        png_write_image(png, rowPointers.data());
        png_write_end(png, nullptr);
    }
    // Runs on success and failure alike. png_destroy_write_struct accepts the null structs left by
    // a failed create, but the file is always closed.
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}

// 8-bit RGBA (withAlpha) or RGB from 0xAARRGGBB pixels.
inline bool writeArgbPng(const std::string& path, int width, int height, const std::vector<uint32_t>& argb,
                         bool withAlpha = true)
{
    PngFile spec;
    spec.width = width;
    spec.height = height;
    spec.colorType = withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    // Splits each 0xAARRGGBB pixel into R, G, B bytes, then alpha last when withAlpha; e.g.
    // 0x80FF0000 gives FF 00 00 80.
    for (uint32_t p : argb) {
        spec.rows.push_back(static_cast<png_byte>(p >> 16));
        spec.rows.push_back(static_cast<png_byte>(p >> 8));
        spec.rows.push_back(static_cast<png_byte>(p));
        if (withAlpha) spec.rows.push_back(static_cast<png_byte>(p >> 24));
    }
    return writePng(path, spec);
}

inline std::string tempPath(const std::string& name)
{
    return tempFiles::path(name);
}

}  // namespace fixtures
