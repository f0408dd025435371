#include "base/windowType.h"

#include "platform.h"

void windowType::SetWindow()
{
    ApplicationTitle = "Zarnivox";
    // Windowed (depth 0), paced to 60 frames per second.
    OpenGraphicsWindow(WIDTH, HEIGHT, 0, 60, 0);
    SetClearColor(128, 128, 128);
    // The first frame draws over this, not over black.
    ClearBackBuffer();
    // Alpha blending, once for the whole run: fades and messages rely on it.
    SetBlendMode(3);
    // Style 4 smooths the glyphs. A font that fails to load leaves the built-in one.
    SetDrawFont(TImageFont::Load("resources\\fonts\\DejaVuSans.ttf", 15, 4));
}
