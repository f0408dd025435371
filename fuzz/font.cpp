// Arbitrary bytes as a TrueType file, loaded by the font loader and drawn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzTarget.h"
#include "platform.h"
#include "testing.h"

namespace {

// Every character the font keeps, each once.
std::string everyCharacter()
{
    std::string text;
    for (int c = 1; c < 256; ++c) {
        text.push_back(static_cast<char>(c));
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzTarget::start();
    OpenGraphicsWindow(300, 500, 0, 60, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string text = everyCharacter();
    testbackend::ClearDebugLog();
    const std::string path = fuzzTarget::writeInput("input.ttf", data, size);
    // The game's size, smoothed; the last byte picks the unsmoothed path too.
    const int style = size > 0 && (data[size - 1] & 1) ? 0 : 4;
    const TImageFontPtr font = TImageFont::Load(path, 15, style);
    if (!font) {
        return 0;
    }
    SetDrawFont(font);
    DrawString(text, 0.0f, 0.0f);
    DrawString(text, -40.5f, 490.0f);
    SetDrawFont(nullptr);
    ClearBackBuffer();
    return 0;
}
