// One busy frame's drawing, call by call: the layers back to front, which of
// them swing with the screen shake, and the drawing state between them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "aliens/enemyType.h"
#include "aliens/quopType.h"
#include "effects/particleGroupType.h"
#include "effects/particleType.h"
#include "fighter/playerType.h"
#include "gameHarness.h"
#include "play/messageType.h"
#include "play/powerUp.h"
#include "shots/shotType.h"

namespace {

using testbackend::DrawCall;

constexpr int frameMs = 16;
// The first frame of a shake swings the screen 10 pixels to the right.
constexpr int shake = 10;

class FrameDrawingTest : public gameHarness::GameTest {
protected:
    std::vector<std::string> args() const override { return {"-2p"}; }

    // Which layer drew the call, told by its picture, its text or its kind.
    std::string layerOf(const DrawCall& call) const
    {
        switch (call.kind) {
        case DrawCall::Rect: return "beams";
        case DrawCall::Plot: return "particles";
        case DrawCall::Image: {
            const auto found = pictures.find(call.image.get());
            return found == pictures.end() ? "an unknown picture" : found->second;
        }
        case DrawCall::Text:
            if (messageTexts.count(call.text) != 0) return "messages";
            if (call.y == 470.0f) return "kill counts";
            if (call.y == 450.0f) return "frame rate";
            return "high-score table";
        }
        return "?";
    }

    std::vector<const DrawCall*> callsOf(const std::string& layer) const
    {
        std::vector<const DrawCall*> calls;
        for (const DrawCall& call : testbackend::DrawCalls()) {
            if (layerOf(call) == layer) calls.push_back(&call);
        }
        return calls;
    }

    std::vector<float> xsOf(const std::string& layer) const
    {
        std::vector<float> xs;
        for (const DrawCall* call : callsOf(layer)) xs.push_back(call->x);
        return xs;
    }

    std::map<const TImage*, std::string> pictures;
    std::set<std::string> messageTexts;
};

TEST_F(FrameDrawingTest, LayersBackToFrontWithTheShakeOnlyOnThePlayfield)
{
    // A lost game whose table and restart prompt came up in the frame before.
    std::filesystem::remove("highscores2p.txt");
    const auto alien = gameHarness::holdWave();
    alien->image = enemySet::getQuopSet()->setImage;
    alien->x = 250.0;
    alien->y = 100.0;
    core->bLost = 1;
    core->lostTick = core->tick - 3001;
    gameHarness::runFrames(1, frameMs);
    ASSERT_TRUE(core->scoreTable);

    // Everything else that the frame draws.
    auto quop = quopType::Create();
    quop->bLive = 1;
    const auto beam = core->beam[0];
    beam->fire(40, 0, quop);
    auto fallingPowerUp = powerUp::Create(powerUp::DOUBLEFIRE);
    fallingPowerUp->x = 20.0;
    fallingPowerUp->y = 200.0;
    core->powerUps = fallingPowerUp;
    // The last message is still fading, so it leaves its alpha below 1.
    core->createMessage("Watch out", 3, 1.0f);
    // The pool out of height order: the shot far below the particle first.
    auto below = pShotType::createNorm(0.0, 0.0, 1.0, 0);
    below->x = 57.0;
    below->y = 450.0;
    core->addShot(below);
    auto passing = pShotType::createNorm(0.0, 0.0, 1.0, 0);
    passing->x = 60.0 - 2.0 - passing->width / 2;
    passing->y = 300.0;
    core->addShot(passing);
    const auto group = core->createParticleGroup(particleType::FLASH);
    group->addParticle(60.0, 300.0, 0xFF102030u, particleType::FLASH, 0.0f, 0.0f);
    ASSERT_EQ(group->ptFirstEmpty, 1);
    core->p->shake = 50.0;
    core->showFPS = 1;

    pictures = {{alien->image.get(), "aliens"},
                {fallingPowerUp->image.get(), "power-ups"},
                {passing->image.get(), "shots"},
                {core->p->image.get(), "fighters"},
                {core->p2->image.get(), "fighters"}};
    for (const auto& message : *core->messageList) {
        messageTexts.insert(message->text);
        if (message->image) pictures[message->image.get()] = "messages";
    }
    testbackend::RecordDrawCalls(true);
    gameHarness::runFrames(1, frameMs);
    testbackend::RecordDrawCalls(false);
    ASSERT_EQ(core->shakeOffset, shake);

    std::vector<std::string> layers;
    for (const DrawCall& call : testbackend::DrawCalls()) {
        const std::string layer = layerOf(call);
        if (layers.empty() || layers.back() != layer) layers.push_back(layer);
    }
    const std::vector<std::string> backToFront{"beams", "power-ups", "aliens",    "messages",    "high-score table",
                                               "shots", "fighters",  "particles", "kill counts", "frame rate"};
    EXPECT_EQ(layers, backToFront) << "each layer drawn once, in this order";

    // Everything is drawn where it stands after its move; the playfield swings with the shake.
    const auto shaken = [](double x) { return static_cast<float>(x + shake); };
    EXPECT_EQ(xsOf("beams"), std::vector<float>{shaken(beam->x)}) << "beams take the shake";
    EXPECT_EQ(xsOf("power-ups"), std::vector<float>{shaken(fallingPowerUp->x)}) << "power-ups take the shake";
    EXPECT_EQ(xsOf("aliens"), std::vector<float>{shaken(alien->x)}) << "aliens take the shake";
    EXPECT_EQ(xsOf("shots"), (std::vector<float>{shaken(below->x), shaken(passing->x)})) << "shots take the shake";
    EXPECT_EQ(xsOf("fighters"), (std::vector<float>{shaken(core->p->x), shaken(core->p2->x)}))
        << "fighters take the shake, player one first";
    EXPECT_EQ(xsOf("particles"), std::vector<float>{shaken(group->ptArray[0].x)}) << "particles take the shake";

    std::vector<float> messageXs;
    for (const auto& message : *core->messageList) {
        if (message->image) messageXs.push_back(static_cast<float>(message->x));
        if (!message->text.empty()) messageXs.push_back(static_cast<float>(message->x));
    }
    EXPECT_EQ(xsOf("messages"), messageXs) << "messages are not shaken";
    EXPECT_EQ(xsOf("kill counts"), (std::vector<float>{10.0f, 200.0f})) << "kill counts are not shaken";
    EXPECT_EQ(xsOf("frame rate"), (std::vector<float>{10.0f, 30.0f})) << "the frame rate is not shaken";
    const auto table = callsOf("high-score table");
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table[0]->text, "2 Player High Scores");
    EXPECT_EQ(table[0]->x, 20.0f) << "the table is not shaken";
    EXPECT_EQ(table[0]->y, 30.0f);

    // The messages leave their alpha behind; the frame sets it back before the table.
    EXPECT_LT(callsOf("messages").back()->alpha, 1.0f);
    EXPECT_EQ(table[0]->alpha, 1.0f) << "the alpha is back at 1.0 after the messages";
    for (const std::string layer : {"shots", "fighters", "kill counts", "frame rate"}) {
        for (const DrawCall* call : callsOf(layer)) EXPECT_EQ(call->alpha, 1.0f) << layer << " are drawn opaque";
    }
    const auto kills = callsOf("kill counts");
    EXPECT_EQ((std::vector<int>{kills[0]->r, kills[1]->r}), (std::vector<int>{0, 255}))
        << "player two's count in black, player one's in white";

    // The particles read the pool sorted by height: the passing shot pushes
    // the particle right, by 0.0009 for each of the frame's 16 ms.
    EXPECT_EQ(group->ptArray[0].xV, 0.00089999998454004526 * frameMs) << "the pool is sorted before the particles move";
    std::filesystem::remove("highscores2p.txt");
}

}  // namespace
