// A known scene drawn through the platform into a real window, until Esc or
// a close request; platform_window.sh checks it from outside.

#include "platform.h"

#include "../platform/png_fixture.h"

#include <cstdio>

int main(int argc, char** argv)
{
    StartPlatform(argc, argv);
    ApplicationTitle = "Zarnivox";

    // Loaded before the window exists, as the game does.
    const std::string path = fixtures::tempPath("window_picture.png");
    fixtures::writeArgbPng(path, 40, 40, std::vector<uint32_t>(40 * 40, 0xFF0000FF));
    const TImagePtr picture = TImage::Load(path);
    std::remove(path.c_str());

    OpenGraphicsWindow(300, 500, 0, 60, 0);
    SetClearColor(128, 128, 128);
    SetBlendMode(3);
    SetDrawFont(TImageFont::Load("resources\\fonts\\DejaVuSans.ttf", 15, 4));
    ClearBackBuffer();

    while (!IsKeyHeld(KEY_ESCAPE) && !CloseRequested()) {
        SetDrawAlpha(1.0f);
        SetDrawColor(255, 0, 0);
        FillRect(20, 20, 100, 100);
        SetDrawColor(0, 255, 0);
        SetDrawAlpha(0.5f);
        FillRect(160, 20, 100, 100);

        SetDrawAlpha(1.0f);
        SetDrawColor(255, 255, 255);
        DrawImageAt(picture, 20, 160);
        SetDrawColor(255, 255, 0);
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 50; ++x)
                PlotPixel(160.0f + x, 160.0f + y);
        }
        SetDrawColor(0, 255, 255);
        SetDrawAlpha(0.5f);
        for (int y = 0; y < 50; ++y) {
            for (int x = 0; x < 50; ++x)
                PlotPixel(100.0f + x, 230.0f + y);
        }
        SetDrawAlpha(1.0f);
        SetDrawColor(255, 255, 255);
        DrawString("Zarnivox", 20, 300);

        PresentFrame();
        ClearBackBuffer();
    }
    StopPlatform();
    return 0;
}
