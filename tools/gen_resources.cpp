// gen_resources <source folder> <output folder>
// Writes every picture, sound and the music the game loads, from the readable
// sources in the source folder. Same bytes on every run.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "effects.h"
#include "music.h"
#include "pictures.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_resources <source folder> <output folder>\n");
        return 2;
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path out = argv[2];
    try {
        gen::generatePictures(source / "gfx", out / "gfx");
        gen::generateEffects(out / "snd");
        gen::generateMusic(source / "snd" / "angustia.score", out / "snd" / "01 - Vexamund - Angustia.ogg");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_resources: %s\n", e.what());
        return 1;
    }
    return 0;
}
