// Writes the fuzz targets' seed files: small valid inputs and a few edge
// cases, each made here or by the project's own encoders.
// Usage: fuzz_make_corpus <folder>   (the repository keeps its output in fuzz/corpus)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "oggEncoder.h"
#include "platform/png_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Makes any missing parent folders and replaces a file already there.
void save(const fs::path& file, const Bytes& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Low byte first: 0x1234 becomes 34 12.
void le16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void le32(Bytes& out, uint32_t value)
{
    le16(out, value & 0xFFFF);
    le16(out, value >> 16);
}

// High byte first, the order every font table uses: 0x1234 becomes 12 34.
void be16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void be32(Bytes& out, uint32_t value)
{
    be16(out, value >> 16);
    be16(out, value & 0xFFFF);
}

void tag(Bytes& out, const char* four)
{
    out.insert(out.end(), four, four + 4);
}

// A half-amplitude sine whose step per frame grows with the channel number, so stereo channels
// differ.
float tone(int frame, int channel)
{
    return 0.5f * std::sin(static_cast<float>(frame) * (0.05f + 0.02f * static_cast<float>(channel)));
}

// ---------------------------------------------------------------- pictures

void makePictures(const fs::path& dir)
{
    const auto path = [&](const char* name) { return (dir / name).string(); };
    std::vector<uint32_t> argb;
    // Every third pixel has alpha 0 and the rest are opaque, with colours stepping by 0x081020.
    for (int i = 0; i < 6 * 5; ++i) {
        argb.push_back((i % 3 == 0 ? 0x00000000u : 0xFF000000u) | static_cast<uint32_t>(i * 0x081020));
    }
    // The same 30 pixels are written twice, differing only in the writer's last argument.
    fixtures::writeArgbPng(path("rgba.png"), 6, 5, argb, true);
    fixtures::writeArgbPng(path("rgb.png"), 6, 5, argb, false);

    fixtures::PngFile palette;
    palette.width = 5;
    palette.height = 3;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.bitDepth = 4;
    palette.palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    palette.paletteAlpha = {0, 128};
    // At 4 bits a 5-pixel row takes 3 bytes, with the last nibble as padding: row 0, bytes 01 23
    // 00, reads as indices 0 1 2 3 0. Only indices 0 and 1 get alpha entries, 0 and 128.
    palette.rows = {0x01, 0x23, 0x00, 0x32, 0x10, 0x00, 0x11, 0x22, 0x30};
    fixtures::writePng(path("palette.png"), palette);

    fixtures::PngFile gray;
    gray.width = 4;
    gray.height = 2;
    gray.colorType = PNG_COLOR_TYPE_GRAY;
    gray.bitDepth = 16;
    // Two rows of 8 bytes, each holding four big-endian 16-bit samples; the colour key 0x4000
    // matches the second pixel, bytes 40 00.
    gray.rows = {0, 0, 0x40, 0, 0x80, 0, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8};
    gray.hasColorKey = true;
    gray.colorKey.gray = 0x4000;
    fixtures::writePng(path("gray16.png"), gray);

    fixtures::PngFile grayAlpha;
    grayAlpha.width = 3;
    grayAlpha.height = 1;
    grayAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    // Gray then alpha for each pixel: (10, 255), (20, 0), (30, 128).
    grayAlpha.rows = {10, 255, 20, 0, 30, 128};
    fixtures::writePng(path("grayalpha.png"), grayAlpha);
}

// ---------------------------------------------------------------- sounds

Bytes wav(int format, int channels, int rate, int bits, const Bytes& samples)
{
    Bytes out;
    tag(out, "RIFF");
    // The RIFF size counts what follows its own field: WAVE, the 24-byte fmt chunk, the 8-byte
    // data header and the samples, so 36 plus the sample bytes.
    le32(out, static_cast<uint32_t>(36 + samples.size()));
    tag(out, "WAVE");
    tag(out, "fmt ");
    le32(out, 16);
    le16(out, static_cast<unsigned>(format));
    le16(out, static_cast<unsigned>(channels));
    le32(out, static_cast<uint32_t>(rate));
    // Byte rate and block size: 44100 Hz stereo at 16 bits gives 176400 and 4.
    le32(out, static_cast<uint32_t>(rate * channels * bits / 8));
    le16(out, static_cast<unsigned>(channels * bits / 8));
    le16(out, static_cast<unsigned>(bits));
    tag(out, "data");
    le32(out, static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

Bytes pcm16(int frames, int channels)
{
    Bytes out;
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            // The sample passes through int16_t so that negatives keep their two's-complement
            // bits: -0.5 gives -16383, stored as 01 C0.
            le16(out, static_cast<unsigned>(static_cast<int16_t>(tone(f, c) * 32767.0f)) & 0xFFFF);
        }
    }
    return out;
}

void makeSounds(const fs::path& dir)
{
    save(dir / "stereo16.wav", wav(1, 2, 44100, 16, pcm16(64, 2)));
    save(dir / "mono16.wav", wav(1, 1, 44100, 16, pcm16(64, 1)));
    save(dir / "stereo16-22050.wav", wav(1, 2, 22050, 16, pcm16(32, 2)));
    Bytes eight;
    for (int f = 0; f < 48; ++f) {
        // 8-bit samples are unsigned around 128; with tone within ±0.5 they stay between 64 and
        // 191.
        eight.push_back(static_cast<uint8_t>(128 + tone(f, 0) * 127.0f));
    }
    save(dir / "mono8-11025.wav", wav(1, 1, 11025, 8, eight));
    Bytes floats;
    for (int f = 0; f < 32; ++f) {
        float value = tone(f, 0);
        uint32_t bits = 0;
        // The float's bits are copied whole and written little-endian, matching format 3 at 32
        // bits.
        std::memcpy(&bits, &value, sizeof bits);
        le32(floats, bits);
    }
    save(dir / "float-48000.wav", wav(3, 1, 48000, 32, floats));

    // The Vorbis files come from the project's encoder, fed the same tone function.
    save(dir / "mono-44100.ogg", gen::encodeOggVorbis(44100, 1, 1500, tone, 1));
    save(dir / "stereo-22050.ogg", gen::encodeOggVorbis(22050, 2, 700, tone, 2));
}

// ---------------------------------------------------------------- font

struct Table {
    const char* name;
    Bytes data;
};

// Takes a copy so it can pad it with zeros to a multiple of four, then sums big-endian 32-bit
// words with wraparound. Bytes 01 02 03 04 05 sum to 0x01020304 + 0x05000000.
uint32_t checksum(Bytes data)
{
    data.resize((data.size() + 3) & ~size_t{3}, 0);
    uint32_t sum = 0;
    for (size_t i = 0; i < data.size(); i += 4) {
        sum += uint32_t{data[i]} << 24 | uint32_t{data[i + 1]} << 16 | uint32_t{data[i + 2]} << 8 | data[i + 3];
    }
    return sum;
}

// A simple glyph of one contour; points are (x, y, on the curve).
Bytes contour(const std::vector<std::array<int, 3>>& points)
{
    // Starting the box at 0 keeps the origin inside it.
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    for (const auto& p : points) {
        xMin = std::min(xMin, p[0]);
        yMin = std::min(yMin, p[1]);
        xMax = std::max(xMax, p[0]);
        yMax = std::max(yMax, p[1]);
    }
    Bytes out;
    be16(out, 1);
    for (int v : {xMin, yMin, xMax, yMax}) {
        be16(out, static_cast<unsigned>(v) & 0xFFFF);
    }
    // One contour, whose last point index is the point count minus one.
    be16(out, static_cast<unsigned>(points.size() - 1));
    be16(out, 0);  // no instructions
    for (const auto& p : points) {
        // The flags hold only the on-curve bit, so every coordinate is a full 16-bit delta: the
        // box's x values 50, 50, 550, 550 are written as 50, 0, 500, 0.
        out.push_back(p[2] ? 1 : 0);
    }
    for (int axis = 0; axis < 2; ++axis) {
        int previous = 0;
        for (const auto& p : points) {
            be16(out, static_cast<unsigned>(p[axis] - previous) & 0xFFFF);
            previous = p[axis];
        }
    }
    return out;
}

// Glyphs: 0 empty, 1 space, 2 a box ('A'), 3 a curved triangle ('B'),
// 4 the box again as a shifted composite ('C').
Bytes tinyFont()
{
    // Glyphs 0 and 1 have no outline, so they take no glyf bytes and share one loca offset.
    std::vector<Bytes> glyphs(5);
    glyphs[2] = contour({{50, 0, 1}, {50, 700, 1}, {550, 700, 1}, {550, 0, 1}});
    glyphs[3] = contour({{50, 0, 1}, {300, 900, 0}, {550, 0, 1}});
    // Read as a signed contour count this is -1; the bounding box follows.
    be16(glyphs[4], 0xFFFF);  // a composite glyph
    for (int v : {50, 0, 650, 700}) {
        be16(glyphs[4], static_cast<unsigned>(v));
    }
    be16(glyphs[4], 0x0003);  // word arguments, x and y offsets
    // Component glyph 2, shifted 100 units in x; with no further-components flag set, it is the
    // only component.
    be16(glyphs[4], 2);
    be16(glyphs[4], 100);
    be16(glyphs[4], 0);

    Bytes glyf, loca;
    // Short loca offsets store half the byte offset, so each glyph is padded to even length: glyph
    // sizes 0, 0, 34, 29 and 18 give loca 0 0 0 17 32 41.
    for (Bytes& g : glyphs) {
        be16(loca, static_cast<unsigned>(glyf.size() / 2));
        g.resize((g.size() + 1) & ~size_t{1}, 0);
        glyf.insert(glyf.end(), g.begin(), g.end());
    }
    be16(loca, static_cast<unsigned>(glyf.size() / 2));

    Bytes head;
    be32(head, 0x00010000);
    be32(head, 0x00010000);
    be32(head, 0);  // checksum adjustment, not checked by readers
    be32(head, 0x5F0F3CF5);
    be16(head, 0x000B);
    be16(head, 1000);  // units per em
    for (int i = 0; i < 4; ++i) {
        be32(head, 0);  // created, modified
    }
    // The font's box covers every glyph: glyph 4's shifted box reaches x 650, and glyph 3's
    // off-curve point reaches y 900.
    for (int v : {0, 0, 650, 900}) {
        be16(head, static_cast<unsigned>(v));
    }
    be16(head, 0);
    be16(head, 8);
    be16(head, 2);
    be16(head, 0);  // short offsets in loca
    be16(head, 0);

    Bytes hhea;
    be32(hhea, 0x00010000);
    for (int v : {800, -200, 0, 700, 0, 0, 650, 1, 0, 0, 0, 0, 0, 0, 0}) {
        be16(hhea, static_cast<unsigned>(v) & 0xFFFF);
    }
    // The count of horizontal metrics, matched by the five advance and side-bearing pairs in hmtx.
    be16(hhea, static_cast<unsigned>(glyphs.size()));

    Bytes hmtx;
    for (int advance : {500, 300, 600, 600, 700}) {
        be16(hmtx, static_cast<unsigned>(advance));
        be16(hmtx, 50);
    }

    Bytes maxp;
    be32(maxp, 0x00010000);
    // Starts with the glyph count, 5.
    for (int v : {static_cast<int>(glyphs.size()), 4, 1, 4, 1, 2, 0, 0, 0, 0, 0, 0, 1, 1}) {
        be16(maxp, static_cast<unsigned>(v));
    }

    // Format 4: space, 'A' to 'C', and the closing segment.
    Bytes cmap;
    be16(cmap, 0);
    be16(cmap, 1);
    be16(cmap, 3);
    be16(cmap, 1);
    // One encoding record, platform 3 encoding 1, pointing at a subtable 12 bytes in: the 4-byte
    // header plus this 8-byte record.
    be32(cmap, 12);
    const std::vector<std::array<unsigned, 3>> segments = {{0x20, 0x20, 1}, {0x41, 0x43, 2}, {0xFFFF, 0xFFFF, 0}};
    be16(cmap, 4);
    // 16 bytes of fixed fields and padding, plus four 2-byte entries per segment: 40 for three
    // segments.
    be16(cmap, static_cast<unsigned>(16 + 8 * segments.size()));
    be16(cmap, 0);
    be16(cmap, static_cast<unsigned>(2 * segments.size()));
    // Search range 4, entry selector 1 and range shift 2 are fixed for three segments: 2 × 2, log2
    // of 2, and 6 − 4.
    be16(cmap, 4);
    be16(cmap, 1);
    be16(cmap, 2);
    for (const auto& s : segments) {
        be16(cmap, s[1]);
    }
    be16(cmap, 0);
    for (const auto& s : segments) {
        be16(cmap, s[0]);
    }
    for (const auto& s : segments) {
        // Taken mod 65536: 'A' gets 2 − 0x41 = 0xFFC1, so 0x42 + 0xFFC1 wraps to glyph 3, and the
        // 0xFFFF segment gets 1, which wraps to glyph 0.
        be16(cmap, (s[2] - s[0]) & 0xFFFF);  // the glyph is the code plus this
    }
    for (size_t i = 0; i < segments.size(); ++i) {
        be16(cmap, 0);
    }

    // Tags are in sorted order, since the directory is searched by tag.
    const std::vector<Table> tables = {{"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea},
                                       {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}};
    Bytes out;
    be32(out, 0x00010000);
    be16(out, static_cast<unsigned>(tables.size()));
    be16(out, 64);  // search range for 7 tables
    // Entry selector and range shift for 7 tables: log2 of 4 is 2, and 112 − 64 = 48.
    be16(out, 2);
    be16(out, static_cast<unsigned>(tables.size() * 16 - 64));
    // Data starts after the 12-byte header and 16 bytes per entry, 124 here. Each offset then
    // advances by the table's size rounded up to four, the same padding the second loop adds.
    uint32_t offset = static_cast<uint32_t>(12 + 16 * tables.size());
    for (const Table& t : tables) {
        tag(out, t.name);
        // The checksum pads its own copy, so it matches the padded bytes written below.
        be32(out, checksum(t.data));
        be32(out, offset);
        be32(out, static_cast<uint32_t>(t.data.size()));
        offset += static_cast<uint32_t>((t.data.size() + 3) & ~size_t{3});
    }
    for (const Table& t : tables) {
        out.insert(out.end(), t.data.begin(), t.data.end());
        out.resize((out.size() + 3) & ~size_t{3}, 0);
    }
    return out;
}

// ---------------------------------------------------------------- score files

struct Record {
    int level;
    int kills;
    std::string line;  // the name's bytes with their ending
};

// A score file, then the offered result's level and kills.
Bytes scoreInput(const std::vector<Record>& records, int level, int kills)
{
    // Each record is a little-endian level, then kills, then the line's bytes; the offered
    // result's 8 bytes end the file.
    Bytes out;
    for (const Record& r : records) {
        le32(out, static_cast<uint32_t>(r.level));
        le32(out, static_cast<uint32_t>(r.kills));
        out.insert(out.end(), r.line.begin(), r.line.end());
    }
    le32(out, static_cast<uint32_t>(level));
    le32(out, static_cast<uint32_t>(kills));
    return out;
}

void makeScoreFiles(const fs::path& dir)
{
    const Record you{4, 12, "You\r\n"};
    const Record empty{0, 0, "\r\n"};
    // No records at all, only the offered result.
    save(dir / "none", scoreInput({}, 4, 12));
    save(dir / "first-game", scoreInput({you, empty, empty, empty, empty, empty, empty}, 9, 5));
    save(dir / "full", scoreInput({{20, 90, "Ann\r\n"},
                                   {12, 40, "Bo\r\n"},
                                   {9, 5, "You\r\n"},
                                   {9, 5, "Cy\r\n"},
                                   {7, 0, "D\r\n"},
                                   {3, 1, "Ed\r\n"},
                                   {1, 0, "F\r\n"}},
                                  9, 5));
    // One record more than first-game and full hold.
    save(dir / "longer", scoreInput({you, you, you, you, you, you, you, {99, 99, "beyond\r\n"}}, 5, 0));
    // Negative and extreme values, a lone carriage return, a NUL inside a name (the length 6 keeps
    // it, where the bare literal would stop at it), and bytes above 0x7F ending in a bare line
    // feed.
    save(dir / "odd-lines", scoreInput({{-3, -1, "a\rb\r\r\n"},
                                        {2, 2, std::string("z\0rest", 6)},
                                        {int32_t(0x80000000), 0x7FFFFFFF, "\xE9t\xE9\n"}},
                                       1, 0));
    Bytes cut = scoreInput({you}, 2, 2);
    // Three stray bytes go between the last name line and the final 8, so the fields after them no
    // longer start where a record would.
    cut.insert(cut.end() - 8, {0x05, 0x00, 0x00});
    save(dir / "cut-level", cut);
}

}  // namespace

int main(int argc, char** argv)
{
    // Exit status 2 for a wrong argument count.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    // save makes its own folders, but the pictures go through the PNG fixture writers instead, so
    // their folder is made here first.
    fs::create_directories(root / "picture");
    makePictures(root / "picture");
    makeSounds(root / "sound");
    save(root / "font" / "tiny.ttf", tinyFont());
    makeScoreFiles(root / "scoreFile");
    return 0;
}
