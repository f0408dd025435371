/*
 * Tests loading pictures and pixel maps from PNG files and drawing them on the off-screen grey
 * target. ReadPixmapFile must turn every PNG colour type and depth into plain ARGB. TImage::Load
 * and ReadPixmapFile must return null for missing or broken files. Loaded images must mask black
 * only when they have no alpha, be tinted and faded by the draw colour and alpha, and sample
 * between texels when filtered. ImageTest writes each file through writeArgbPng or writePng into a
 * temporary path and removes them all in TearDown.
 */
#include "graphics_internal.h"
#include "offscreen.h"
#include "png_fixture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

using fixtures::closeTo;
using fixtures::grey;
using fixtures::OffScreen;
using fixtures::tempPath;

namespace {

// Two pixels of every kind of PNG, with what ReadPixmapFile must give.
struct Format {
    const char* name;
    fixtures::PngFile file;
    // The ARGB values ReadPixmapFile must return for the two pixels, left then right.
    uint32_t first, second;
};

std::vector<Format> formats()
{
    std::vector<Format> all;
    auto add = [&](const char* name, int colorType, int depth, std::vector<png_byte> rows, uint32_t first,
                   uint32_t second) {
        Format f{name, {}, first, second};
        f.file.width = 2;
        f.file.height = 1;
        f.file.colorType = colorType;
        f.file.bitDepth = depth;
        f.file.rows = std::move(rows);
        all.push_back(std::move(f));
        // The pointer goes into the vector, so it stays valid only until the next add; each caller
        // below sets its extras before adding again.
        return &all.back().file;
    };
    // Alpha 40 moves to the top byte: 0x28 then 0x0A141E.
    add("rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, {10, 20, 30, 40, 0, 0, 0, 0}, 0x280A141E, 0x00000000);
    add("rgb8", PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 0, 0, 0}, 0xFF0A141E, 0xFF000000);
    add("grey8", PNG_COLOR_TYPE_GRAY, 8, {77, 0}, 0xFF4D4D4D, 0xFF000000);
    add("grey-alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {77, 128, 200, 255}, 0x804D4D4D, 0xFFC8C8C8);
    // With one bit per pixel, 0x80 sets the first pixel only: white, then black.
    add("grey1", PNG_COLOR_TYPE_GRAY, 1, {0x80}, 0xFFFFFFFF, 0xFF000000);
    // Sixteen-bit samples keep their high byte: 0xFFFF, 0x8000, 0x0000 with alpha 0xFFFF give
    // 0xFFFF8000.
    add("rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, {0xFF, 0xFF, 0x80, 0x00, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0},
        0xFFFF8000, 0x00000000);
    add("grey16", PNG_COLOR_TYPE_GRAY, 16, {0x40, 0x00, 0xFF, 0xFF}, 0xFF404040, 0xFFFFFFFF);
    auto* palette = add("palette", PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, 0xFF00FF00, 0xFFFF0000);
    palette->palette = {{255, 0, 0}, {0, 255, 0}};
    // Index 1 is green, with a palette alpha of 100, so 0x64 is the top byte.
    auto* paletteAlpha = add("palette-trns", PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, 0x6400FF00, 0xFFFF0000);
    paletteAlpha->palette = {{255, 0, 0}, {0, 255, 0}};
    paletteAlpha->paletteAlpha = {255, 100};
    // The first pixel equals the colour key 1, 2, 3, so it becomes fully clear; the second keeps
    // alpha 0xFF.
    auto* keyed = add("rgb-trns", PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, 0x00010203, 0xFF040506);
    keyed->hasColorKey = true;
    keyed->colorKey.red = 1;
    keyed->colorKey.green = 2;
    keyed->colorKey.blue = 3;
    return all;
}

class ImageTest : public OffScreen {
protected:
    std::string write(const std::string& name, int w, int h, const std::vector<uint32_t>& argb, bool alpha = true)
    {
        const std::string path = tempPath(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT can only return from void functions.
        EXPECT_TRUE(fixtures::writeArgbPng(path, w, h, argb, alpha));
        written.push_back(path);
        return path;
    }
    void TearDown() override
    {
        // Runs after each test, so files from a failed test are removed too.
        for (const auto& path : written) std::remove(path.c_str());
    }
    std::vector<std::string> written;
};

}  // namespace

TEST_F(ImageTest, PixmapsOfEveryKindOfPngGiveArgb)
{
    for (const Format& format : formats()) {
        const std::string path = tempPath(std::string(format.name) + ".png");
        ASSERT_TRUE(fixtures::writePng(path, format.file)) << format.name;
        written.push_back(path);
        const TPixmapPtr pixmap = ReadPixmapFile(path);
        ASSERT_NE(pixmap, nullptr) << format.name;
        EXPECT_EQ(pixmap->width, 2);
        EXPECT_EQ(pixmap->height, 1);
        EXPECT_EQ(pixmap->ReadPixel(0, 0), format.first) << format.name;
        EXPECT_EQ(pixmap->ReadPixel(1, 0), format.second) << format.name;
    }
}

TEST_F(ImageTest, MissingOrBrokenFilesGiveNone)
{
    const std::string good = write("good.png", 4, 4, std::vector<uint32_t>(16, 0xFF123456));
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    const std::string cut = tempPath("cut.png");
    const std::string text = tempPath("text.png");
    const std::string empty = tempPath("empty.png");
    // Half of a valid PNG, text, an empty file, a missing file and the process folder each must
    // make both loaders return null.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::ofstream(text, std::ios::binary) << "not a picture at all";
    std::ofstream(empty, std::ios::binary) << "";
    written.insert(written.end(), {cut, text, empty});

    for (const std::string& path : {tempPath("missing.png"), cut, text, empty, tempFiles::processFolder().string()}) {
        EXPECT_EQ(TImage::Load(path), nullptr) << path;
        EXPECT_EQ(ReadPixmapFile(path), nullptr) << path;
    }
    // Drawing a null image must leave the target untouched.
    DrawImageAt(nullptr, 0, 0);
    EXPECT_EQ(testbackend::ReadPixel(0, 0), grey);
}

TEST_F(ImageTest, BackslashesInPathsAreFolders)
{
    const std::string path = write("slash.png", 1, 1, {0xFF010203});
    std::string windowsStyle = path;
    // Every forward slash becomes a backslash; the loader must still find the file.
    std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
    const TPixmapPtr pixmap = ReadPixmapFile(windowsStyle);
    ASSERT_NE(pixmap, nullptr);
    EXPECT_EQ(pixmap->ReadPixel(0, 0), 0xFF010203u);
}

TEST_F(ImageTest, BlackIsMaskedOnlyInPicturesWithoutAlpha)
{
    const std::vector<uint32_t> pixels = {0xFF000000, 0xFFFFFFFF};
    struct Case {
        const char* name;
        bool alphaChannel;
        int flags;
        uint32_t black;  // what the black pixel leaves on grey
    };
    // A flags value of -1 takes the default, which masks black only when the PNG has no alpha
    // channel. IMAGE_FILTERED alone turns masking off, so black stays opaque.
    const Case cases[] = {
        {"rgb-default", false, -1, grey},
        {"rgb-unmasked", false, IMAGE_FILTERED, 0xFF000000},
        {"rgba-default", true, -1, 0xFF000000},
    };
    int y = 0;
    for (const Case& c : cases) {
        const TImagePtr image =
            TImage::Load(write(std::string(c.name) + ".png", 2, 1, pixels, c.alphaChannel), c.flags);
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->width, 2);
        EXPECT_EQ(image->height, 1);
        DrawImageAt(image, 0, static_cast<float>(y));
        EXPECT_EQ(testbackend::ReadPixel(0, y), c.black) << c.name;
        EXPECT_EQ(testbackend::ReadPixel(1, y), 0xFFFFFFFFu) << c.name;
        // Rows two apart keep each case's two pixels apart.
        y += 2;
    }
    // The first file written is the rgb-default one, whose black was masked when drawn.
    const TPixmapPtr pixmap = ReadPixmapFile(written.front());
    EXPECT_EQ(pixmap->ReadPixel(0, 0), 0xFF000000u) << "pixel maps are never masked";
}

TEST_F(ImageTest, PicturesAreTintedAndTranslucent)
{
    const TImagePtr image = TImage::Load(write("white.png", 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF)));
    ASSERT_NE(image, nullptr);
    SetDrawColor(255, 0, 0);
    DrawImageAt(image, 0, 0);
    SetDrawAlpha(0.5f);
    DrawImageAt(image, 10, 0);
    SetDrawAlpha(2.0f);
    DrawImageAt(image, 20, 0);
    EXPECT_EQ(testbackend::ReadPixel(1, 1), 0xFFFF0000u);
    // White tinted red at half alpha over 128 grey gives about (191, 64, 64).
    EXPECT_PRED2(closeTo, testbackend::ReadPixel(11, 1), 0xFFBF4040u);
    EXPECT_EQ(testbackend::ReadPixel(21, 1), 0xFFFF0000u) << "alpha clamped to 1";
    // The picture is 4 wide, so column 4 lies beyond it.
    EXPECT_EQ(testbackend::ReadPixel(4, 1), grey) << "drawn at its own size";
}

TEST_F(ImageTest, FractionalPositionsDrawWholePictures)
{
    const TImagePtr image = TImage::Load(write("blue.png", 3, 3, std::vector<uint32_t>(9, 0xFF0000FF)));
    ASSERT_NE(image, nullptr);
    DrawImageAt(image, 10.25f, 20.75f);
    // The first centre at or after -1.5 is -1.5 itself, so the three columns are -2, -1 and 0.
    DrawImageAt(image, -1.5f, -1.5f);  // covers -2 .. 0
    // Only pixel 298, 499 lands on the target; the rest is clipped.
    DrawImageAt(image, 298.5f, 499.5f);
    EXPECT_EQ(testbackend::ReadPixel(10, 21), 0xFF0000FFu);
    EXPECT_EQ(testbackend::ReadPixel(12, 23), 0xFF0000FFu);
    EXPECT_EQ(testbackend::ReadPixel(13, 21), grey);
    EXPECT_EQ(testbackend::ReadPixel(0, 0), 0xFF0000FFu);
}

TEST_F(ImageTest, TransparentTexelsTakeTheirNeighboursColour)
{
    // A red dot in clear surroundings: filtering must not blend it with black.
    std::vector<uint32_t> pixels(9, 0x00000000);
    pixels[4] = 0xFFFF0000;
    const std::string path = write("dot.png", 3, 3, pixels);
    const TImagePtr filtered = TImage::Load(path);
    ASSERT_NE(filtered, nullptr);
    // Every texel takes red, even the clear ones, so filtering toward a clear neighbour fades
    // alpha without mixing in black.
    for (uint32_t texel : filtered->impl->pixels) {
        EXPECT_EQ(texel & 0xFFFFFF, 0xFF0000u);
    }
    EXPECT_EQ(filtered->impl->pixels[0] >> 24, 0u) << "still transparent";

    // IMAGE_MASKED without filtering leaves the clear texels as loaded, all zero.
    const TImagePtr plain = TImage::Load(path, IMAGE_MASKED);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->impl->pixels[0], 0u);
}

TEST(ImageBeforeWindow, LoadsBeforeTheWindowAndSurvivesANewTarget)
{
    testbackend::Enable();
    const std::string path = tempPath("early.png");
    ASSERT_TRUE(fixtures::writeArgbPng(path, 2, 2, std::vector<uint32_t>(4, 0xFF00FF00)));
    const TImagePtr image = TImage::Load(path);
    std::remove(path.c_str());
    ASSERT_NE(image, nullptr);
    // Drawing with no target must do nothing and must not lose the image.
    DrawImageAt(image, 0, 0);  // no target yet

    for (int run = 0; run < 2; ++run) {
        // The second run drops the target with Enable and opens a new one; the image loaded
        // earlier must still draw there.
        if (run == 1) testbackend::Enable();
        OpenGraphicsWindow(300, 500, 0, 60, 0);
        DrawImageAt(image, 0, 0);
        EXPECT_EQ(testbackend::ReadPixel(1, 1), 0xFF00FF00u) << "target " << run;
    }
}

// A filtered picture glides between pixels: each pixel takes the picture at
// its centre, mixed from the four nearest texels and held at the edges; the
// clear texels lend their neighbours' colour, so white fades to grey without
// darkening. Masked-only pictures snap to whole pixels.
TEST_F(ImageTest, FilteredPicturesSampleBetweenTexels)
{
    std::vector<uint32_t> pixels(9, 0x00000000);
    pixels[4] = 0xFFFFFFFF;  // a white dot in clear surroundings
    const std::string path = write("glide.png", 3, 3, pixels);
    const TImagePtr filtered = TImage::Load(path);
    const TImagePtr snapped = TImage::Load(path, IMAGE_MASKED);
    ASSERT_NE(filtered, nullptr);
    ASSERT_NE(snapped, nullptr);
    DrawImageAt(filtered, 10.25f, 20.75f);  // covers pixels 10..12 and 21..23
    DrawImageAt(snapped, 40.25f, 20.75f);   // corner at pixel (40, 21)

    struct Case {
        int x, y;
        float cover;  // how much of the white dot the pixel's centre sees
    };
    // Pixel (11, 22) has its centre 0.75 of a texel step toward the dot on each axis, so it sees
    // 0.75 * 0.75. The snapped picture's dot lands on (41, 22) in full.
    const Case cases[] = {
        {10, 22, 0.0f},          {11, 22, 0.75f * 0.75f}, {12, 22, 0.25f * 0.75f}, {11, 21, 0.75f * 0.25f},
        {12, 21, 0.25f * 0.25f}, {11, 23, 0.0f},          {13, 22, 0.0f},          {41, 22, 1.0f},
        {42, 22, 0.0f},          {40, 21, 0.0f},          {41, 21, 0.0f},
    };
    for (const Case& c : cases) {
        // Over 128 grey, white at cover c gives 128 + c * 127, rounded: cover 0.5625 gives 199.
        const auto level = static_cast<uint32_t>(128.0f + c.cover * 127.0f + 0.5f);
        const uint32_t expected = 0xFF000000u | level << 16 | level << 8 | level;
        EXPECT_PRED2(closeTo, testbackend::ReadPixel(c.x, c.y), expected) << c.x << ", " << c.y;
    }
}
