// Pixel-art pictures: text grids with a palette, written as RGBA PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gen {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // row-major, 4 bytes a pixel
};

// The picture that <sourceDir>/<name>.txt defines, with the colours of
// <sourceDir>/palette.txt. A malformed source throws SourceError.
Picture readPicture(const std::filesystem::path& sourceDir, const std::string& name);

// Every picture the game loads, from <sourceDir>/<name>.txt to <outDir>/<name>.png,
// with the colours of <sourceDir>/palette.txt.
void generatePictures(const std::filesystem::path& sourceDir, const std::filesystem::path& outDir);

}  // namespace gen
