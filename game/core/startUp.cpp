// Start-up: the program up to its core, the core up to its main loop, and
// each new game from its start to its loss.
#include "core/coreType.h"

#include "aliens/enemyType.h"
#include "aliens/quopType.h"
#include "base/snd.h"
#include "base/windowType.h"
#include "effects/particleGroupType.h"
#include "fighter/playerType.h"
#include "fighter/powerUpAttachment.h"
#include "play/messageType.h"
#include "play/powerUp.h"
#include "play/specialType.h"
#include "shots/shotType.h"

std::shared_ptr<coreType> gameCore;

namespace {
// Not owning: gameCore owns the core, so a replaced core is not kept alive here.
std::weak_ptr<coreType> instance;
}  // namespace

coreType::coreType() = default;
coreType::~coreType() = default;

std::shared_ptr<coreType> coreType::getInstance()
{
    return instance.lock();
}

void startProgram(int argc, char** argv)
{
    StartPlatform(argc, argv);
    // Eight empty slots until the window is open and the attachments are built.
    powerUpAttachments = {};
    // Pictures and sounds may be loaded before the window exists.
    powerUp::loadImages();
    snd::loadSounds();
    gameCore = std::make_shared<coreType>();
}

int runProgram(int argc, char** argv, bool playLoop)
{
    startProgram(argc, argv);
    return gameCore->startUp(playLoop);
}

int coreType::startUp(bool playLoop)
{
    setUp();
    if (playLoop) {
        gameLoop();
    } else {
        beginLoop();
    }
    return 0;
}

void coreType::setUp()
{
    SeedRandom(MillisecondClock());

    // The program's own path is compared too; it never equals a switch in practice.
    int noMusic = 0;
    for (const std::string& argument : ProgramArguments()) {
        if (argument == "-2p") b2Player = 1;
        if (argument == "-nomusic") noMusic = 1;
    }

    instance = weak_from_this();

    window = std::make_shared<windowType>();
    window->SetWindow();
    PowerUpAttachment::initialize();
    snd::initialize();
    if (noMusic == 0) snd::playMusic();

    messageList = std::make_shared<TList<messageType>>();
    alienList = std::make_shared<TList<enemyType>>();
    reset();
}

int coreType::reset()
{
    for (int i = 0; i < shotFirstEmpty; ++i) shotArray[i].reset();
    shotFirstEmpty = 0;
    if (alienList) alienList->Clear();
    for (int i = 0; i < ptFirstEmpty; ++i) ptArray[i].reset();
    ptFirstEmpty = 0;
    if (messageList) messageList->Clear();
    powerUps.reset();

    maxBeams = 0;
    bLost = 0;
    tick = 0;
    special.reset();
    lowestEnemyCentreX = 0;
    lostTick = 0;

    p = playerType::Create();
    if (b2Player == 1) {
        p2 = playerType::create2();
        // Player two starts on the left, player one on the right.
        p2->x = 100.0;
        p->x = 200.0;
    }
    level = 1;
    makeWave();
    particleDrain = defaultParticleDrain;
    // The wave may have set up beams of its own; a new game starts with idle ones.
    for (auto& slot : beam) slot = BeamType::Create();
    return 0;
}

int coreType::setLost()
{
    bLost = 1;
    lostTick = tick;
    return 0;
}
