// Program entry: the program-wide state that lives for the whole run, then the core.
#include <memory>

#include "coreType.h"
#include "platform.h"
#include "powerUp.h"
#include "powerUpAttachment.h"
#include "snd.h"

int main(int argc, char** argv)
{
    StartPlatform(argc, argv);
    // Eight empty slots until the window is open and the attachments are built.
    powerUpAttachments = {};
    powerUp::loadImages();
    snd::loadSounds();
    gameCore = std::make_shared<coreType>();
    gameCore->startUp();
    StopPlatform();
    return 0;
}
