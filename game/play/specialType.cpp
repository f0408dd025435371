#include "play/specialType.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/windowType.h"
#include "core/coreType.h"
#include "fighter/playerType.h"
#include "shots/shotType.h"

namespace {

// Every heart starts above the window and falls in.
constexpr double heartTop = -200.0;
constexpr double rowTop = -50.0;
constexpr int rowPositions = 8;
constexpr int rowSpacing = 40;
constexpr int edgeMargin = 10;

}  // namespace

std::shared_ptr<specialType> specialType::Create(int stage)
{
    auto s = std::make_shared<specialType>();
    s->stage = stage;
    s->duration = 20000;
    s->spawnStart = 200;
    s->spawnPeriod = std::max(450 - 40 * stage, 220);
    s->makeSeekingBlocks = 1;
    s->speedMulti = std::min(0.8f + 0.12f * static_cast<float>(stage), 1.3f);
    // From the fourth stage on, two stages in three change the pattern.
    if (stage >= 4 && stage % 3 == 1) {
        s->makeCentreBlocks = 1;
        s->speedMulti = 0.75f;
        s->spawnPeriod = 500;
    } else if (stage >= 4 && stage % 3 == 2) {
        s->makeSeekingBlocks = 0;
        s->makeWallBlocks = 1;
        s->speedMulti = 0.64f;
        s->spawnPeriod = 1607;
    }
    s->spawned = 0;
    s->time = 0;
    s->core = coreType::getInstance().get();
    return s;
}

int specialType::finished() const
{
    if (time > duration) {
        WriteDebugLog("Special stage finished");
        return 1;
    }
    return 0;
}

int specialType::move(int frameTime)
{
    // A lost game keeps its stage running for as long as the table stands:
    // the time stops at the int's end instead of overflowing into the past.
    time = time > INT_MAX - frameTime ? INT_MAX : time + frameTime;
    // At most one spawn a frame: frames are never longer than the shortest period.
    if (time <= spawnStart + static_cast<int64_t>(spawned) * spawnPeriod) return 0;
    ++spawned;
    if (makeSeekingBlocks == 1) {
        // One-player games draw no number for the choice.
        const bool second = core->b2Player == 1 && RandomReal(0.0, 1.0) > 0.5 && core->p2;
        spawnSeekingBlocks(second ? *core->p2 : *core->p);
    }
    if (makeCentreBlocks == 1) spawnCentreBlocks();
    if (makeWallBlocks == 1) spawnWallBlocks();
    return 0;
}

int specialType::spawnSeekingBlocks(const playerType& target)
{
    // Aimed whether or not the target still lives.
    int x = static_cast<int>(target.centreX() + RandomInt(-130, 130));
    if (x < edgeMargin) x = RandomInt(10, 60);
    if (x > windowType::WIDTH - edgeMargin) x = windowType::WIDTH - RandomInt(10, 60);
    core->addShot(shotType::createHeart(x, heartTop, static_cast<double>(speedMulti)));
    return 0;
}

int specialType::spawnCentreBlocks()
{
    core->addShot(shotType::createHeartBig(windowType::WIDTH / 2, heartTop, static_cast<double>(speedMulti)));
    return 0;
}

int specialType::spawnWallBlocks()
{
    // The gap is two neighbouring positions wide.
    const int gap = RandomInt(0, rowPositions - 2);
    for (int i = 0; i < rowPositions; ++i) {
        if (i == gap || i == gap + 1) continue;
        core->addShot(shotType::createHeart(rowSpacing * i, rowTop, static_cast<double>(speedMulti)));
    }
    return 0;
}
