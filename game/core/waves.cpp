// The start of every level: its messages and its wave.
#include "core/waves.h"

#include <initializer_list>
#include <string>

#include "aliens/enemyType.h"
#include "aliens/monkType.h"
#include "aliens/quopType.h"
#include "aliens/starType.h"
#include "base/windowType.h"
#include "core/coreType.h"
#include "play/specialType.h"

namespace {

// Groups keep the order listed, which is the order makeWave builds them in.
wavePlan plan(std::initializer_list<alienGroup> groups, int bSpecial = 0)
{
    wavePlan p;
    p.bSpecial = bSpecial;
    for (alienGroup g : groups) p.groups[p.count++] = g;
    return p;
}

}  // namespace

wavePlan planWave(int level)
{
    using enum alienGroup;
    // From level 5 every fifth level is a special stage and runs alone, except 25, 35, 45 and on,
    // which add monks.
    if (level >= 5 && level % 5 == 0) {
        if (level >= 25 && level % 10 != 0) return plan({monk}, 1);
        return plan({}, 1);
    }
    // Levels 4, 6 and 8 are monks; 1, 2, 3 and 7 are quops, as is any level below 1.
    if (level < 9) return (level > 3 && level % 2 == 0) ? plan({monk}) : plan({quop});
    if (level == 9 || level == 11) return plan({star});
    // Levels 12 to 19: even ones give quops and monks, odd ones monks and stars.
    if (level < 20) return level % 2 == 0 ? plan({quop, monk}) : plan({monk, star});
    // From 21 on a cycle of seven: 21 gives quops alone, 23 stars alone, 27 all three.
    switch (level % 7) {
    case 0: return plan({quop});
    case 1: return plan({monk, quop});
    case 2: return plan({star});
    case 3: return plan({quop, monk});
    case 4: return plan({quop, star});
    case 5: return plan({monk, star});
    default: return plan({monk, star, quop});
    }
}

int coreType::makeWave()
{
    if (level == 1) {
        if (b2Player == 0) {
            createMessageImg("resources\\gfx\\keys.png", 5);
        } else {
            // createMessage moves a row that is still taken by a bright message further down.
            createMessage("Player 1", -4, 1.0f);
            createMessage("Use arrow keys", -3, 1.0f);
            createMessage("Player 2", -2, 1.0f);
            createMessage("Use W, A and D keys", -1, 1.0f);
        }
    }
    // Every third level; at level 3 getRank gives Conscript once player one has a kill.
    if (level % 3 == 0) createMessage("Promotion to " + getRank(), 1, 1.0f);
    createMessage("Level " + std::to_string(level), 0, 1.0f);

    const wavePlan wave = planWave(level);
    if (wave.bSpecial) {
        special = specialType::Create(level / 5);
        WriteDebugLog("Special stage");
        if (level == 5 || level == 10) createMessage("Avoid", -2, 1.0f);
    }
    for (int i = 0; i < wave.count; ++i) {
        switch (wave.groups[i]) {
        case alienGroup::quop: makeQuopWave(); break;
        case alienGroup::monk: makeMonkWave(); break;
        case alienGroup::star: makeStarWave(); break;
        }
    }
    return 0;
}

int coreType::makeQuopWave()
{
    // 6 at level 1, 12 at 4, 17 at 9, 18 at 10; the loop below makes n + 1 quops.
    int n;
    if (level < 4) {
        n = 2 * level + 4;
    } else if (level <= 9) {
        n = level + 8;
    } else {
        n = (level - 10) / 2 + 18;
    }

    const double base = enemySet::getQuopSet()->speed;
    // Grows 0.01 per level and is capped at three times the set's base: with a base of 1.0 the cap
    // holds from level 201.
    double speed = base + level * static_cast<double>(0.01f);
    if (speed > 3 * base) speed = 3 * base;

    // Level 1 gives -1, levels 2 to 4 give 0, 5 to 7 give 1, 8 to 10 give 2, and 11 on give 3.
    if (level == 1) {
        maxBeams = -1;
    } else if (level - 2 < 9) {
        maxBeams = (level - 2) / 3;
    } else {
        maxBeams = 3;
    }

    // A beam still firing from the last wave vanishes with it.
    for (auto& slot : beam) slot = BeamType::Create();

    int a, b;
    // Indices below a go on top, a to b on the left and the rest on the right: level 1 (n 6) gives
    // 3, 2 and 2; past level 8 the left takes 7 and the right 5.
    if (level <= 8) {
        a = n / 2;
        b = (3 * n) / 4;
    } else {
        a = n - 11;
        b = n - 5;
    }

    for (int i = 0; i <= n; ++i) {
        const std::shared_ptr<quopType> q = quopType::Create();
        q->speed = speed;
        if (i < a) {
            // Along the top, bottom edge on the window's top.
            q->x = 50 * i + 10;
            q->y = -q->height;
            q->row = -1;
            q->direction = -1;
        } else if (i <= b) {
            // Off the left side, walking in.
            q->x = -q->width - 50 * (i - a);
            q->y = 100;
            q->row = 2;
            q->direction = 1;
        } else {
            // Off the right side, walking in.
            q->x = windowType::WIDTH + 50 * (i - b);
            q->y = 50;
            q->row = 1;
            q->direction = -1;
        }
        alienList->AddLast(q);
    }
    return 0;
}

int coreType::makeMonkWave()
{
    // 3 monks at level 4, 4 at levels 6 and 8, 5 at 9 to 13, 8 at 25.
    const int n = level < 9 ? level / 3 + 2 : (level - 9) / 5 + 5;
    for (int i = 0; i < n; ++i) {
        const std::shared_ptr<monkType> m = monkType::Create();
        // Centred on one of four columns, drawn anew for each monk.
        m->x = RandomInt(1, 4) * 60 - m->width / 2;
        m->y = -50.0;
        // They wake one after another.
        m->sleeptime = i * 1500;
        alienList->AddLast(m);
    }
    return 0;
}

int coreType::makeStarWave()
{
    // 7 stars at levels 9, 11 and 13, and 8 at levels 17 and 19.
    const int n = level < 10 ? level / 3 + 4 : (level - 10) / 5 + 7;
    const float restFactor = level < 10 ? 1.0f : level < 15 ? 0.5f : 0.3f;
    int left = n;
    // Rows of four go upward from -60; with 8 stars the first, placed while 8 remain, stands at
    // -310, and the rest stand at -60 and -120.
    for (int rowY = -60; left > 0; rowY -= 60) {
        for (int column = 1; column <= 4 && left > 0; ++column) {
            const std::shared_ptr<starType> s = starType::Create();
            s->x = column * 60 - s->width / 2;
            // While 8 or more are still to come they stand 250 pixels higher per 8.
            s->y = rowY - 250 * (left / 8);
            // The first rest, already drawn, is not rescaled.
            s->maxStillTime = static_cast<int>(s->maxStillTime * static_cast<double>(restFactor));
            alienList->AddLast(s);
            --left;
        }
    }
    return 0;
}

int coreType::progressLevel()
{
    // Raised first because makeWave reads level; the old level's shots and particles stay in play.
    level += 1;
    // Aliens still alive are dropped without dying: no burst, no drop, no kill.
    alienList->Clear();
    makeWave();
    return 0;
}
