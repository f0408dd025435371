/*
 * Tests coreType's start-up and its game-state methods. The CoreStartUp tests start a fresh game
 * through gameHarness::startGame with given arguments and read back what the test backend
 * recorded: set-up calls, channel state and screen pixels. CoreTest runs each test on a started
 * one-player game reached through core; it sets fields directly, calls one method and checks which
 * fields change and which are kept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "aliens/enemyType.h"
#include "aliens/quopType.h"
#include "base/snd.h"
#include "fighter/playerType.h"
#include "gameHarness.h"
#include "play/messageType.h"
#include "play/powerUp.h"
#include "play/specialType.h"
#include "shots/shotType.h"

namespace {

// Arguments for startGame, the expected b2Player, and whether a music channel must exist.
struct switchCase {
    std::vector<std::string> args;
    int twoPlayers;
    bool music;
};

// Switches match only their exact lower-case text: other case, a trailing space, a suffix, a
// missing or doubled dash all fail. Order, repeats and unknown arguments around them do not
// matter.
const switchCase switches[] = {
    {{}, 0, true},
    {{"-2p"}, 1, true},
    {{"-nomusic"}, 0, false},
    {{"-2p", "-nomusic"}, 1, false},
    {{"-nomusic", "-2p"}, 1, false},
    {{"-2p", "-2p"}, 1, true},
    {{"-2P", "-NoMusic"}, 0, true},
    {{"-2p ", "-nomusic2", "2p", "--2p"}, 0, true},
    {{"level5", "-2p", "whatever"}, 1, true},
};

TEST(CoreStartUp, SwitchesAreComparedExactly)
{
    for (const switchCase& c : switches) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        coreType& core = gameHarness::startGame(c.args);
        EXPECT_EQ(core.b2Player, c.twoPlayers);
        EXPECT_EQ(core.p2 != nullptr, c.twoPlayers == 1);
        EXPECT_TRUE(snd::music) << "the music is loaded even when it is off";
        EXPECT_EQ(snd::musicChannel != nullptr, c.music) << "the music plays unless -nomusic is given";
        if (c.music) {
            EXPECT_EQ(testbackend::QueryChannel(snd::musicChannel).sound, snd::music);
        }
    }
}

// One set-up call as text, so that a wrong order or value shows in the message.
std::string describe(const testbackend::SetUpCall& call)
{
    // Looked up with call.kind as the index, so the names must follow the order of the kind
    // values.
    static const char* const kinds[] = {"LoadImage",  "ReadPixmap", "LoadSound", "LoadFont",
                                        "OpenWindow", "ClearColor", "BlendMode", "DrawFont"};
    // A LoadImage call with a path and the value -1 reads, for example, LoadImage
    // resources\\gfx\\pwrdouble.png -1.
    std::string text = kinds[call.kind];
    if (!call.text.empty()) text += " " + call.text;
    for (int value : call.values) text += " " + std::to_string(value);
    return text;
}

TEST(CoreStartUp, LoadsThePicturesAndLoopingSoundsThenSetsUpTheWindow)
{
    gameHarness::startGame();
    std::vector<std::string> calls;
    for (const auto& call : testbackend::SetUpCalls()) calls.push_back(describe(call));
    const std::vector<std::string> expected{
        // Before the window exists: the pictures with the default flags, then the looping sounds.
        "LoadImage resources\\gfx\\pwrdouble.png -1",
        "LoadImage resources\\gfx\\pwrrapid.png -1",
        "LoadImage resources\\gfx\\pwrfast.png -1",
        "LoadImage resources\\gfx\\pwrspike.png -1",
        "LoadImage resources\\gfx\\pwrheight.png -1",
        "LoadImage resources\\gfx\\pwrmega.png -1",
        "LoadImage resources\\gfx\\pwrcannon.png -1",
        "LoadImage resources\\gfx\\pwrbubble.png -1",
        "LoadSound resources\\snd\\Orlenkamp\\new_radio9.wav 1",
        "LoadSound resources\\snd\\Carpassing.wav 1",
        "LoadSound resources\\snd\\01 - Vexamund - Angustia.ogg 1",
        // The window: windowed 300 x 500 at 60 Hz, grey, alpha blending, the smoothed 15-pixel font.
        "OpenWindow Zarnivox 300 500 0 60 0",
        "ClearColor 128 128 128",
        "BlendMode 3",
        "LoadFont resources\\fonts\\DejaVuSans.ttf 15 4",
        "DrawFont 15",
    };
    // Only the first calls are compared, so later set-up calls may follow; the size check keeps
    // the slice below inside the vector.
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + expected.size()), expected);
    for (const auto& image : powerUpImages) EXPECT_TRUE(image) << "every power-up picture is kept";
    EXPECT_TRUE(snd::envSound);
    EXPECT_TRUE(snd::beamWeaponSound);
}

TEST(CoreStartUp, OpensTheWindowAndStartsTheFirstGame)
{
    coreType& core = gameHarness::startGame();
    EXPECT_EQ(coreType::getInstance().get(), &core);
    EXPECT_EQ(ApplicationTitle, "Zarnivox");
    ASSERT_TRUE(core.window);
    ASSERT_TRUE(core.messageList);
    ASSERT_TRUE(core.alienList);
    EXPECT_EQ(core.level, 1);
    EXPECT_EQ(core.bLost, 0);
    EXPECT_EQ(core.tick, 0);
    // The float 0.0003f widened to double.
    EXPECT_EQ(core.particleDrain, 0.00030000001424923539);
    ASSERT_TRUE(core.p);
    // 150 is the middle of the 300-pixel-wide window, so the fighter is centred.
    EXPECT_EQ(core.p->x, 150 - core.p->width / 2) << "a one-player fighter stays where Create puts it";
    EXPECT_EQ(core.p2, nullptr);
    for (const auto& beam : core.beam) {
        ASSERT_TRUE(beam);
        EXPECT_EQ(beam->parent, nullptr);
    }
    // The first frame is drawn on grey, like every later one, which the end
    // of each frame clears.
    EXPECT_EQ(testbackend::ReadPixel(150, 100) & 0xFFFFFF, 0x808080u) << "nothing cleared before the first frame";
    gameHarness::runFrames(1, 16);
    EXPECT_EQ(testbackend::ReadPixel(150, 100) & 0xFFFFFF, 0x808080u);
}

// Once gameCore is replaced, the old core must be destroyed, so nothing else may hold a shared
// pointer to it; the new core becomes the instance only once setUp runs.
TEST(CoreStartUp, ReplacedCoreIsNotKeptAlive)
{
    gameHarness::startGame();
    std::weak_ptr<coreType> old = gameCore;
    gameCore = std::make_shared<coreType>();
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(coreType::getInstance(), nullptr) << "none until startUp sets it";
    gameCore->setUp();
    EXPECT_EQ(coreType::getInstance(), gameCore);
}

// Player two starts on the left at 100 and player one on the right at 200, on the same row, with
// ids 1 and 0.
TEST(CoreStartUp, TwoPlayersStartLeftAndRight)
{
    coreType& core = gameHarness::startGame({"-2p"});
    EXPECT_EQ(core.p2->x, 100.0);
    EXPECT_EQ(core.p->x, 200.0);
    EXPECT_EQ(core.p2->y, core.p->y);
    EXPECT_EQ(core.p->id, 0);
    EXPECT_EQ(core.p2->id, 1);
}

class CoreTest : public gameHarness::GameTest {};

// reset puts the play state back to a new game, with new fighter and beam objects and the default
// particle drain, but keeps the frame-rate readings and powerUpChance.
TEST_F(CoreTest, ResetEmptiesTheGameButKeepsTheGovernor)
{
    core->addShot(pShotType::createNorm(10, 10, 1.0, 0));
    core->createMessage("Old message", 0, 1.0f);
    core->powerUps = std::make_shared<powerUp>();
    core->special = specialType::Create(1);
    core->level = 7;
    core->bLost = 1;
    core->lostTick = 1234;
    core->tick = 5000;
    core->lowestEnemyCentreX = 42;
    core->maxBeams = 3;
    core->averageFPS = 44;
    core->fpsAlertLevel = 2;
    core->particleDrain = 0.5;
    core->powerUpChance = 0.25f;
    const auto oldFighter = core->p;
    const auto oldBeam = core->beam[0];
    core->reset();

    EXPECT_EQ(core->shotFirstEmpty, 0);
    EXPECT_EQ(core->shotArray[0], nullptr);
    EXPECT_EQ(core->ptFirstEmpty, 0);
    for (const auto& message : *core->messageList) EXPECT_NE(message->text, "Old message");
    EXPECT_EQ(core->powerUps, nullptr);
    EXPECT_EQ(core->special, nullptr);
    EXPECT_EQ(core->level, 1);
    EXPECT_EQ(core->bLost, 0);
    EXPECT_EQ(core->lostTick, 0);
    EXPECT_EQ(core->tick, 0);
    EXPECT_EQ(core->lowestEnemyCentreX, 0);
    EXPECT_EQ(core->particleDrain, coreType::defaultParticleDrain);
    EXPECT_NE(core->p, oldFighter);
    EXPECT_NE(core->beam[0], oldBeam);
    EXPECT_EQ(core->averageFPS, 44);
    EXPECT_EQ(core->fpsAlertLevel, 2);
    EXPECT_EQ(core->powerUpChance, 0.25f);
}

// The live alien is only taken off the list: it stays live, earns no kill and leaves no particles.
TEST_F(CoreTest, ProgressLevelDropsLiveAliensSilently)
{
    const auto alien = gameHarness::holdWave();
    core->progressLevel();
    EXPECT_EQ(core->level, 2);
    for (const auto& other : *core->alienList) EXPECT_NE(other, alien);
    EXPECT_EQ(alien->bLive, 1) << "dropped, not killed";
    EXPECT_EQ(core->p->kills, 0);
    EXPECT_EQ(core->ptFirstEmpty, 0);
}

// lostTick is copied from tick.
TEST_F(CoreTest, SetLostKeepsTheFrameTime)
{
    core->tick = 4321;
    core->setLost();
    EXPECT_EQ(core->bLost, 1);
    EXPECT_EQ(core->lostTick, 4321);
}

// One shot goes into slot 0 of the pool: the monk set, centred 5 pixels right of player one's
// centre, at y 20, at speed 0.3f widened to double.
TEST_F(CoreTest, CheatSadDropsAMonkShotOntoPlayerOne)
{
    core->cheatSad();
    ASSERT_EQ(core->shotFirstEmpty, 1);
    const auto& shot = core->shotArray[0];
    EXPECT_EQ(shot->set, shotSet::getMonkShotSet());
    EXPECT_EQ(shot->x, core->p->centreX() + 5.0 - shot->width / 2);
    EXPECT_EQ(shot->y, 20.0);
    EXPECT_EQ(shot->speed, static_cast<double>(0.3f));
}

}  // namespace
