/*
 * Builds RGBA PNG files from text sources. A shared palette file maps single characters to
 * colours, and each picture file may add or override colours before its 'grid' line. Every grid
 * character then becomes one pixel, with '.' fully transparent. encodePng passes the rows to
 * libpng, which writes through a callback into a byte vector; generatePictures reads the palette
 * once and does this for every listed name.
 */
#include "pictures.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <map>
#include <vector>

#include "gen_common.h"

namespace gen {

namespace {

// Every source the generator converts, each read from <name>.txt and written to <name>.png.
const char* const kPictureNames[] = {
    "pwrdouble",  "pwrrapid",  "pwrfast",    "pwrspike",   "pwrheight", "pwrmega",  "pwrcannon",  "pwrbubble",
    "partdouble", "partrapid", "partspikes", "partheight", "partmega",  "partfast", "partcannon", "partbubble",
    "fighter",    "fighter2",  "quop",       "monk",       "monk01",    "monk10",   "monk00",     "star",
    "shot01",     "shot02",    "shotMega",   "monkShot",   "heart",     "heartbig", "keys",
};

using Rgba = std::array<uint8_t, 4>;
using Palette = std::map<char, Rgba>;

// '.' is always clear; '#' starts a comment.
bool isColourKey(char c)
{
    // Printable ASCII apart from space, '.' and '#'.
    return c > ' ' && c <= '~' && c != '.' && c != '#';
}

// -1 marks a character that is not a hex digit.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "<key> RRGGBB" or "<key> RRGGBBAA"; false when the line is not an entry.
bool parsePaletteEntry(const std::filesystem::path& file, const SourceLine& line, const std::string& text,
                       Palette& palette)
{
    const auto words = splitWords(text);
    // Anything other than two words with a one-character first word is left to the caller to
    // report.
    if (words.size() != 2 || words[0].size() != 1) return false;
    const char key = words[0][0];
    const std::string& hex = words[1];
    if (!isColourKey(key)) throw SourceError(file, line.number, std::string("'") + key + "' cannot name a colour");
    if (hex.size() != 6 && hex.size() != 8)
        throw SourceError(file, line.number, "colour '" + hex + "' is not RRGGBB or RRGGBBAA");
    // Six digits leave alpha at 255: 'ff8000' gives 255, 128, 0, 255.
    Rgba colour = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hexDigit(hex[i]);
        const int lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) throw SourceError(file, line.number, "colour '" + hex + "' is not hexadecimal");
        // Pairs at 0, 2, 4 and 6 fill channels 0 to 3.
        colour[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    // A key defined again takes the later colour.
    palette[key] = colour;
    return true;
}

Palette readPalette(const std::filesystem::path& file)
{
    Palette palette;
    for (const auto& line : readSourceLines(file)) {
        const std::string text = stripComment(line.text);
        // Blank and comment-only lines are skipped, and any other line must be an entry.
        if (!text.empty() && !parsePaletteEntry(file, line, text, palette))
            throw SourceError(file, line.number, "expected '<key> RRGGBB[AA]'");
    }
    return palette;
}

// A picture source: colours of its own, then "grid" and one line a row of pixels.
Picture readPictureSource(Palette palette, const std::filesystem::path& source)
{
    // The palette parameter is a copy, so a picture's own colours apply only to that picture.
    const auto lines = readSourceLines(source);
    size_t at = 0;
    for (; at < lines.size(); ++at) {
        const std::string text = stripComment(lines[at].text);
        if (text == "grid") break;
        if (!text.empty() && !parsePaletteEntry(source, lines[at], text, palette))
            throw SourceError(source, lines[at].number, "expected '<key> RRGGBB[AA]' or 'grid'");
    }
    if (at == lines.size()) throw SourceError(source, static_cast<int>(lines.size()), "no 'grid' line");

    // Grid rows are kept raw, without stripComment, so every character is a pixel.
    std::vector<const SourceLine*> rows;
    for (++at; at < lines.size(); ++at) rows.push_back(&lines[at]);
    while (!rows.empty() && rows.back()->text.find_first_not_of(" \t") == std::string::npos) rows.pop_back();
    if (rows.empty()) throw SourceError(source, static_cast<int>(lines.size()), "the grid is empty");

    Picture picture;
    // The first row sets the width that every other row must match.
    picture.width = static_cast<int>(rows.front()->text.size());
    picture.height = static_cast<int>(rows.size());
    picture.rgba.reserve(static_cast<size_t>(picture.width) * picture.height * 4);
    for (const SourceLine* row : rows) {
        if (static_cast<int>(row->text.size()) != picture.width)
            throw SourceError(source, row->number,
                              "row is " + std::to_string(row->text.size()) + " pixels wide, the first is " +
                                  std::to_string(picture.width));
        for (size_t x = 0; x < row->text.size(); ++x) {
            const char key = row->text[x];
            // '.' gives transparent black.
            Rgba colour = {0, 0, 0, 0};
            if (key != '.') {
                const auto found = palette.find(key);
                if (found == palette.end())
                    throw SourceError(source, row->number,
                                      "column " + std::to_string(x + 1) + ": no colour '" + key + "'");
                colour = found->second;
            }
            picture.rgba.insert(picture.rgba.end(), colour.begin(), colour.end());
        }
    }
    return picture;
}

// libpng's write callback appends each chunk to the vector registered by png_set_write_fn.
void appendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Writing to memory leaves nothing to flush.
void flushNothing(png_structp)
{
}

std::vector<uint8_t> encodePng(const Picture& picture)
{
    std::vector<uint8_t> out;
    std::vector<png_bytep> rows(static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        rows[y] = const_cast<png_bytep>(picture.rgba.data()) + static_cast<size_t>(y) * picture.width * 4;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng could not start");
    }
    // libpng jumps back here on an error while writing, and the structures are freed before
    // throwing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not encode a picture");
    }
    png_set_write_fn(png, &out, appendPngBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

Picture readPicture(const std::filesystem::path& sourceDir, const std::string& name)
{
    // Reads the palette afresh on each call.
    return readPictureSource(readPalette(sourceDir / "palette.txt"), sourceDir / (name + ".txt"));
}

void generatePictures(const std::filesystem::path& sourceDir, const std::filesystem::path& outDir)
{
    // Read once and copied into each picture by readPictureSource.
    const Palette palette = readPalette(sourceDir / "palette.txt");
    for (const char* name : kPictureNames) {
        const Picture picture = readPictureSource(palette, sourceDir / (std::string(name) + ".txt"));
        writeFile(outDir / (std::string(name) + ".png"), encodePng(picture));
    }
}

}  // namespace gen
