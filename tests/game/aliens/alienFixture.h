// A started game with its first wave taken away, and ways to place quops and
// shots by hand.
#pragma once

#include <memory>

#include "aliens/enemyType.h"
#include "aliens/quopType.h"
#include "base/snd.h"
#include "fighter/playerType.h"
#include "gameHarness.h"
#include "shots/shotType.h"

class AlienTest : public gameHarness::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        core->alienList->Clear();
    }

    // A quop whose gun will not run out during a test unless told to.
    std::shared_ptr<quopType> addQuop(double x, double y, int direction = -1, int row = 0)
    {
        auto q = quopType::Create();
        q->x = x;
        q->y = y;
        q->direction = direction;
        q->row = row;
        q->lastFired = 1000000;
        core->alienList->AddLast(q);
        return q;
    }

    // Whether a general channel holds the sound.
    static bool isPlaying(const TSoundPtr& sound)
    {
        if (!sound) return false;
        for (const auto& channel : snd::channels) {
            if (channel && testbackend::QueryChannel(channel).sound == sound) return true;
        }
        return false;
    }

    // A fighter's shot credited to owner, lying over the target's top-left corner.
    std::shared_ptr<shotType> addShotOver(const drawable& target, int owner = 0)
    {
        auto s = pShotType::createNorm(0.0, 0.0, 1.0, owner);
        s->owner = owner;
        s->x = target.x + 1.0;
        s->y = target.y + 1.0;
        core->addShot(s);
        return s;
    }
};
