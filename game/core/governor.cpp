// The frame-rate governor: the average of the last frames sets how fast
// particles fade, so effects thin out before the game slows down.
#include <algorithm>
#include <string>

#include "core/coreType.h"

void coreType::governFrameRate(int frameTime)
{
    fpsIndex = (fpsIndex + 1) % static_cast<int>(fpsSamples.size());
    // The slot about to be written still holds the sample of four frames ago,
    // so the average is that of the previous four frames.
    int sum = 0;
    for (int sample : fpsSamples) sum += sample;
    averageFPS = sum / 4;

    if (averageFPS < emergencyFPS) {
        fpsAlertLevel = 3;
        particleDrain = defaultParticleDrain * 20;
    } else if (averageFPS < worstFPS) {
        fpsAlertLevel = 2;
        particleDrain = defaultParticleDrain * 9;
    } else if (averageFPS < lowFPS) {
        fpsAlertLevel = 1;
        particleDrain = defaultParticleDrain * 3;
    } else {
        fpsAlertLevel = 0;
        particleDrain = defaultParticleDrain;
    }

    // A frame shorter than the clock's millisecond has no finite rate; it is
    // sampled as a 1 ms frame (1000), the fastest rate the clock can show.
    const int measured = std::max(frameTime, 1);
    fpsSamples[fpsIndex] = static_cast<int>(1.0 / (measured / 1000.0));
}

void coreType::drawFrameRate()
{
    if (showFPS != 1) return;
    DrawString(std::to_string(averageFPS), 10, 450);
    if (fpsAlertLevel > 0) {
        WriteDebugLog("FPS drop to " + std::to_string(averageFPS));
        DrawString(fpsAlertLevel > 1 ? "- min effects" : "- low effects", 30, 450);
    }
}
