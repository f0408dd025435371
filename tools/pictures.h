// Pixel-art pictures: text grids with a palette, written as RGBA PNG files.
#pragma once

#include <filesystem>

namespace gen {

// Every picture the game loads, from <sourceDir>/<name>.txt to <outDir>/<name>.png,
// with the colours of <sourceDir>/palette.txt.
void generatePictures(const std::filesystem::path& sourceDir, const std::filesystem::path& outDir);

}  // namespace gen
