// The generated resources: every file the game names exists under that name,
// loads through the platform, and fits the game's geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform.h"
#include "testing.h"

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { testbackend::Enable(); }
};

// Where a game path, written with backslashes, lies on disk.
std::string diskPath(const std::string& gamePath)
{
    std::string path = gamePath;
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

int opaquePixels(const TPixmap& map)
{
    int count = 0;
    for (uint32_t argb : map.pixels) count += (argb >> 24) != 0;
    return count;
}

struct PictureCase {
    const char* path;
    int width;  // 0: not fixed by the game
    int height;
    bool explosionMap;  // read as particles, one per visible pixel
};

// clang-format off: a picture a line
const PictureCase kPictures[] = {
    {"resources\\gfx\\pwrdouble.png", 20, 20, false}, {"resources\\gfx\\pwrrapid.png", 20, 20, false},
    {"resources\\gfx\\pwrfast.png", 20, 20, false},   {"resources\\gfx\\pwrspike.png", 20, 20, false},
    {"resources\\gfx\\pwrheight.png", 20, 20, false}, {"resources\\gfx\\pwrmega.png", 20, 20, false},
    {"resources\\gfx\\pwrcannon.png", 20, 20, false}, {"resources\\gfx\\pwrbubble.png", 20, 20, false},
    {"resources\\gfx\\partdouble.png", 0, 0, true},   {"resources\\gfx\\partrapid.png", 0, 0, true},
    {"resources\\gfx\\partspikes.png", 0, 0, true},   {"resources\\gfx\\partheight.png", 0, 0, true},
    {"resources\\gfx\\partmega.png", 0, 0, true},     {"resources\\gfx\\partfast.png", 0, 0, true},
    {"resources\\gfx\\partcannon.png", 0, 0, true},   {"resources\\gfx\\partbubble.png", 82, 70, true},
    {"resources\\gfx\\fighter.png", 30, 30, false},   {"resources\\gfx\\fighter2.png", 30, 30, false},
    {"resources\\gfx\\quop.png", 0, 0, true},         {"resources\\gfx\\monk.png", 0, 0, false},
    {"resources\\gfx\\monk01.png", 0, 0, false},      {"resources\\gfx\\monk10.png", 0, 0, false},
    {"resources\\gfx\\monk00.png", 0, 0, true},       {"resources\\gfx\\star.png", 0, 0, true},
    {"resources\\gfx\\shot01.png", 5, 0, false},      {"resources\\gfx\\shot02.png", 5, 0, false},
    {"resources\\gfx\\shotMega.png", 0, 0, false},    {"resources\\gfx\\monkShot.png", 0, 0, false},
    {"resources\\gfx\\heart.png", 0, 0, false},       {"resources\\gfx\\heartbig.png", 0, 0, false},
    {"resources\\gfx\\keys.png", 0, 0, false},
};
// clang-format on

TEST_F(ResourcesTest, EveryPictureLoadsAsPictureAndPixelMap)
{
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(std::filesystem::is_regular_file(diskPath(c.path)));
        const TImagePtr image = TImage::Load(c.path);
        const TPixmapPtr map = ReadPixmapFile(c.path);
        ASSERT_TRUE(image);
        ASSERT_TRUE(map);
        EXPECT_EQ(image->width, map->width);
        EXPECT_EQ(image->height, map->height);
        if (c.width) {
            EXPECT_EQ(map->width, c.width);
        }
        if (c.height) {
            EXPECT_EQ(map->height, c.height);
        }
        EXPECT_GT(opaquePixels(*map), 0);
        // A particle group holds 2500 particles.
        if (c.explosionMap) {
            EXPECT_LE(opaquePixels(*map), 2500);
        }
    }
}

TPixmap loadMap(const char* path)
{
    const TPixmapPtr map = ReadPixmapFile(path);
    if (!map) ADD_FAILURE() << "cannot read " << path;
    return map ? *map : TPixmap{};
}

TEST_F(ResourcesTest, PicturesFitTheGamesGeometry)
{
    // The bubble's ring is drawn at (-26, -20) from the 30 x 30 fighter: it must centre on the ship.
    const TPixmap bubble = loadMap("resources\\gfx\\partbubble.png");
    EXPECT_EQ(-26 + bubble.width / 2, 15);
    EXPECT_EQ(-20 + bubble.height / 2, 15);
    EXPECT_EQ(bubble.ReadPixel(41, 35) >> 24, 0u) << "the ring must leave the ship visible";

    // Hearts 40 pixels apart must touch, yet the two-heart gap must let a 30-pixel fighter through.
    const TPixmap heart = loadMap("resources\\gfx\\heart.png");
    EXPECT_GE(heart.width, 40);
    EXPECT_GT(3 * 40 - heart.width, 30);

    // Quops walk in 50-pixel bands and start 50 pixels apart.
    const TPixmap quop = loadMap("resources\\gfx\\quop.png");
    EXPECT_LT(quop.width, 50);
    EXPECT_LT(quop.height, 50);

    // The key help is centred on x 150 with its top at y 330: inside the window, above the fighter's line.
    const TPixmap keys = loadMap("resources\\gfx\\keys.png");
    EXPECT_LE(keys.width, 300);
    EXPECT_LE(330 + keys.height, 400);
}

// Whether any pixel in the columns [from, to) differs between the two maps.
bool differsIn(const TPixmap& a, const TPixmap& b, int from, int to)
{
    for (int y = 0; y < a.height; ++y)
        for (int x = from; x < to; ++x)
            if (a.ReadPixel(x, y) != b.ReadPixel(x, y)) return true;
    return false;
}

TEST_F(ResourcesTest, MonkPicturesShowWhichShotsAreLoaded)
{
    const TPixmap none = loadMap("resources\\gfx\\monk00.png");
    struct {
        const char* path;
        bool left, right;
    } const cases[] = {
        {"resources\\gfx\\monk.png", true, true},
        {"resources\\gfx\\monk01.png", false, true},
        {"resources\\gfx\\monk10.png", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const TPixmap map = loadMap(c.path);
        // The game keeps the size of monk.png whatever picture it shows.
        ASSERT_EQ(map.width, none.width);
        ASSERT_EQ(map.height, none.height);
        EXPECT_EQ(differsIn(map, none, 0, none.width / 2), c.left);
        EXPECT_EQ(differsIn(map, none, none.width / 2, none.width), c.right);
    }
}

// ---------------------------------------------------------------- sounds

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

Wav readWav(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto u16 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    const auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
    Wav wav;
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF") return wav;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + at, bytes.begin() + at + 4);
        const size_t size = u32(at + 4);
        if (at + 8 + size > bytes.size()) break;
        if (id == "fmt ") {
            wav.format = u16(at + 8);
            wav.channels = u16(at + 10);
            wav.rate = static_cast<int>(u32(at + 12));
            wav.bits = u16(at + 22);
        } else if (id == "data") {
            for (size_t i = 0; i + 1 < size; i += 2) wav.samples.push_back(static_cast<int16_t>(u16(at + 8 + i)));
        }
        at += 8 + size + (size & 1);
    }
    return wav;
}

struct SoundCase {
    const char* path;
    bool loop;
};

const SoundCase kSounds[] = {
    {"resources\\snd\\Orlenkamp\\explosion5.wav", false},
    {"resources\\snd\\Orlenkamp\\menu_select2.wav", false},
    {"resources\\snd\\Orlenkamp\\menu_select22_edited.wav", false},
    {"resources\\snd\\Orlenkamp\\new_radio13.wav", false},
    {"resources\\snd\\Gulping.wav", false},
    {"resources\\snd\\space sound jiggled.wav", false},
    {"resources\\snd\\Orlenkamp\\new_radio9.wav", true},
    {"resources\\snd\\Carpassing.wav", true},
};

TEST_F(ResourcesTest, EverySoundLoadsWithItsLoopFlag)
{
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(std::filesystem::is_regular_file(diskPath(c.path)));
        EXPECT_TRUE(TAudioDriver::LoadSound(c.path, c.loop ? 1 : 0));
    }
    const char* music = "resources\\snd\\01 - Vexamund - Angustia.ogg";
    EXPECT_TRUE(std::filesystem::is_regular_file(diskPath(music)));
    EXPECT_TRUE(TAudioDriver::LoadSound(music, 1));
}

TEST_F(ResourcesTest, SoundsAre16BitPcmWithoutClicks)
{
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.path);
        const Wav wav = readWav(diskPath(c.path));
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.rate, 44100);
        ASSERT_EQ(wav.channels, 1);
        ASSERT_GT(wav.samples.size(), 100u);
        const auto& s = wav.samples;
        if (!c.loop) {
            // A one-shot starts and ends in silence.
            EXPECT_LE(std::abs(s.front()), 300);
            EXPECT_LE(std::abs(s.back()), 300);
            continue;
        }
        // Round the loop, the step from the last sample to the first is no
        // bigger than the sound's own steps.
        int largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
        // Nor does it fade out and in again there: the seam is as loud as the rest.
        const auto rms = [&](size_t from, size_t count) {
            double sum = 0;
            for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
            return std::sqrt(sum / count);
        };
        const size_t edge = 882;  // 20 ms
        const double whole = rms(0, s.size());
        EXPECT_GT(whole, 1000);
        EXPECT_GT(rms(0, edge), whole / 2);
        EXPECT_GT(rms(s.size() - edge, edge), whole / 2);
    }
}

TEST_F(ResourcesTest, FontIsBesideThePictures)
{
    EXPECT_TRUE(std::filesystem::is_regular_file("resources/fonts/DejaVuSans.ttf"));
    EXPECT_TRUE(TImageFont::Load("resources\\fonts\\DejaVuSans.ttf", 15, 4));
}

}  // namespace
