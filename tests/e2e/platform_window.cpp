// A known scene drawn through the platform into a real window, until Esc or
// a close request; platform_window.sh checks it from outside. Built on the
// headless backend (platform_window_dump FILE) it draws the scene once and
// writes it as a binary PPM, which the window must match pixel for pixel.

#include "platform.h"
#if defined(ZARNIVOX_DUMP_SCENE)
#include "testing.h"
#endif

#include "../platform/png_fixture.h"

#include <cstdio>

namespace {

// Writes the texels, row-major, to a temporary PNG and loads that through TImage::Load, so the
// picture takes the same loading path as files on disk; the file is removed as soon as Load
// returns.
TImagePtr makePicture(const char* name, int size, int flags, uint32_t (*texel)(int x, int y))
{
    std::vector<uint32_t> argb(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            argb[static_cast<size_t>(y) * size + x] = texel(x, y);
        }
    }
    const std::string path = fixtures::tempPath(name);
    fixtures::writeArgbPng(path, size, size, argb);
    TImagePtr picture = TImage::Load(path, flags);
    std::remove(path.c_str());
    return picture;
}

// A disc of colours, its rim translucent, in clear surroundings.
uint32_t discTexel(int x, int y)
{
    // A disc centred at (12, 12): d2 of 110 or more is fully clear, below 70 is opaque, and
    // between is the rim, e.g. (12, 20) gives 64 and is opaque, while (12, 21) gives 81 and gets
    // alpha 150.
    const int dx = x - 12, dy = y - 12, d2 = dx * dx + dy * dy;
    if (d2 >= 110) {
        return 0;
    }
    const uint32_t alpha = d2 < 70 ? 255 : 150;
    // Red is x * 10 and green is y * 10, at most 230 for x or y of 23, so neither spills into the
    // next channel.
    return alpha << 24 | static_cast<uint32_t>(x * 10) << 16 | static_cast<uint32_t>(y * 10) << 8 | 0x60;
}

struct Pictures {
    TImagePtr blue, disc, snappedDisc;
};

// Colour and alpha carry over from call to call and from frame to frame, so every group sets both
// before it draws.
void drawScene(const Pictures& pictures)
{
    SetDrawAlpha(1.0f);
    SetDrawColor(255, 0, 0);
    FillRect(20, 20, 100, 100);
    SetDrawColor(0, 255, 0);
    SetDrawAlpha(0.5f);
    FillRect(160, 20, 100, 100);

    SetDrawAlpha(1.0f);
    SetDrawColor(255, 255, 255);
    DrawImageAt(pictures.blue, 20, 160);
    SetDrawColor(255, 255, 0);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            PlotPixel(160.0f + x, 160.0f + y);
        }
    }
    SetDrawColor(0, 255, 255);
    SetDrawAlpha(0.5f);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            PlotPixel(100.0f + x, 230.0f + y);
        }
    }
    SetDrawAlpha(1.0f);
    SetDrawColor(255, 255, 255);
    DrawString("Zarnivox", 20, 300);

    // Below: fractional places, tints and alphas of every kind.
    DrawImageAt(pictures.disc, 20.37f, 340.81f);
    SetDrawColor(255, 180, 90);
    SetDrawAlpha(0.6f);
    DrawImageAt(pictures.disc, 60.5f, 341.25f);
    DrawImageAt(pictures.snappedDisc, 100.6f, 340.4f);
    SetDrawColor(40, 220, 90);
    SetDrawAlpha(0.45f);
    FillRect(10.3f, 380.6f, 120.5f, 30.2f);
    SetDrawAlpha(0.8f);
    SetDrawColor(255, 255, 120);
    DrawString("Level 14  Kills: 1234", 12.4f, 420.7f);
    // Alpha runs 0.0 to 1.0 in steps of a tenth; 97 columns 1.37 apart and rows 3.61 apart keep
    // the last point, i = 3999, at about (291.5, 478.0), inside the 300 by 500 target.
    for (int i = 0; i < 4000; ++i) {
        SetDrawColor((i * 37) % 256, (i * 11) % 256, (i * 101) % 256);
        SetDrawAlpha(static_cast<float>(i % 11) / 10.0f);
        PlotPixel(160.0f + static_cast<float>(i % 97) * 1.37f, 330.0f + static_cast<float>(i / 97) * 3.61f);
    }
}

#if defined(ZARNIVOX_DUMP_SCENE)
// Binary PPM at the window's 300 by 500 size: three bytes per pixel with alpha dropped. fclose's
// result counts, so a write failure on close still gives false.
bool dump(const char* path)
{
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        return false;
    }
    std::fprintf(file, "P6\n300 500\n255\n");
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 300; ++x) {
            const uint32_t p = testbackend::ReadPixel(x, y);
            const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                          static_cast<unsigned char>(p)};
            std::fwrite(rgb, 1, 3, file);
        }
    }
    return std::fclose(file) == 0;
}
#endif

}  // namespace

int main(int argc, char** argv)
{
#if defined(ZARNIVOX_DUMP_SCENE)
    // Exit code 2 for wrong usage, kept apart from 1 for a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: platform_window_dump FILE\n");
        return 2;
    }
    testbackend::Enable();
#endif
    StartPlatform(argc, argv);
    ApplicationTitle = "Zarnivox";

    // Loaded before the window exists, as the game does.
    const Pictures pictures{
        makePicture("window_blue.png", 40, -1, [](int, int) { return 0xFF0000FFu; }),
        makePicture("window_disc.png", 24, -1, discTexel),
        makePicture("window_snapped_disc.png", 24, IMAGE_MASKED, discTexel),
    };

    // Same size as the PPM that dump writes, which the window must match.
    OpenGraphicsWindow(300, 500, 0, 60, 0);
    SetClearColor(128, 128, 128);
    SetBlendMode(3);
    // Relative to the program's folder, which StartPlatform has made the working folder when the
    // kernel gives the program's path.
    SetDrawFont(TImageFont::Load("resources\\fonts\\DejaVuSans.ttf", 15, 4));
    ClearBackBuffer();
#if defined(ZARNIVOX_DUMP_SCENE)
    drawScene(pictures);
    return dump(argv[1]) ? 0 : 1;
#else
    // CloseRequested clears the flag as it reads it; PresentFrame pumps the events that both
    // checks see.
    while (!IsKeyHeld(KEY_ESCAPE) && !CloseRequested()) {
        drawScene(pictures);
        PresentFrame();
        ClearBackBuffer();
    }
    StopPlatform();
    return 0;
#endif
}
