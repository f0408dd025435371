// Arbitrary bytes as a PNG file, through both picture loaders.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzTarget.h"
#include "platform.h"
#include "testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzTarget::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testbackend::ClearDebugLog();
    const std::string path = fuzzTarget::writeInput("input.png", data, size);
    const TImagePtr image = TImage::Load(path);
    const TPixmapPtr pixmap = ReadPixmapFile(path);
    // Both read the same file the same way: either both refuse it or both
    // give a picture of the same size.
    if (!image != !pixmap) {
        fuzzTarget::fail("one picture loader accepted what the other refused");
    }
    if (!pixmap) {
        return 0;
    }
    if (pixmap->width <= 0 || pixmap->height <= 0 || image->width != pixmap->width || image->height != pixmap->height) {
        fuzzTarget::fail("picture sizes " + std::to_string(image->width) + "x" + std::to_string(image->height) +
                         " and " + std::to_string(pixmap->width) + "x" + std::to_string(pixmap->height));
    }
    if (pixmap->pixels.size() != static_cast<size_t>(pixmap->width) * static_cast<size_t>(pixmap->height)) {
        fuzzTarget::fail("pixel map does not hold width x height pixels");
    }
    // The corner the explosion maps read last.
    volatile uint32_t last = pixmap->ReadPixel(pixmap->width - 1, pixmap->height - 1);
    (void)last;
    return 0;
}
