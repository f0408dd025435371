// The part each power type adds to a fighter, in power-type order: its picture
// and where it sits from the fighter's top-left corner. The fighter draws the
// part there and the part bursts from there.
#pragma once

#include <array>

#include "play/powerUp.h"

struct attachmentPart {
    const char* picture;
    int xOff;
    int yOff;
};

inline constexpr std::array<attachmentPart, powerUp::powerTypes> attachmentParts{{
    {"resources\\gfx\\partdouble.png", 2, 11},
    {"resources\\gfx\\partrapid.png", -3, 22},
    {"resources\\gfx\\partspikes.png", -19, 16},
    {"resources\\gfx\\partheight.png", 0, 45},
    {"resources\\gfx\\partmega.png", -1, 35},
    {"resources\\gfx\\partcannon.png", 4, 1},
    {"resources\\gfx\\partfast.png", 4, 25},
    {"resources\\gfx\\partbubble.png", -26, -20},
}};
