// Ten minutes of play at a fixed seed with the automatic player and the
// cheat keys, one and two players: the pools, lists and chain stay
// consistent after every frame, nothing moves by NaN, every lost game leaves
// a whole score file, and the final state matches the digest kept beside
// this file.
//
// A change that alters play on purpose rewrites the digests: run
//   ZARNIVOX_UPDATE_DIGEST=1 ./zarnivox_tests --gtest_filter='*LongRun*'
// and commit tests/game/longRun-*.digest with the change.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "aliens/enemyType.h"
#include "aliens/monkType.h"
#include "aliens/quopType.h"
#include "aliens/starType.h"
#include "effects/particleGroupType.h"
#include "fighter/playerType.h"
#include "gameHarness.h"
#include "platform/scratch_folder.h"
#include "play/highScores.h"
#include "play/messageType.h"
#include "play/powerUp.h"
#include "play/specialType.h"
#include "shots/shotType.h"

namespace {

constexpr int runMs = 10 * 60 * 1000;
// 16, 17, 17: sixty frames a second, so the frame-rate governor stays calm.
constexpr int frameTimes[] = {16, 17, 17};
constexpr int lastLevel = 35;
constexpr int specialStageMs = 20000;

// 64-bit FNV-1a over values' bytes; doubles by their bits, so the last bit counts.
class digest {
public:
    template <typename T>
    void add(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char byte : bytes) mix(byte);
    }
    void add(const std::vector<unsigned char>& bytes)
    {
        add(bytes.size());
        for (unsigned char byte : bytes) mix(byte);
    }
    std::string hex() const
    {
        std::ostringstream out;
        out << std::hex;
        out.width(16);
        out.fill('0');
        out << hash;
        return out.str();
    }

private:
    void mix(unsigned char byte)
    {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    uint64_t hash = 14695981039346656037ull;
};

std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int32_t readInt(const std::vector<unsigned char>& bytes, size_t at)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

// The records of a score file as they are stored: level, kills, name and CR LF,
// from the first byte to the last. Empty when the bytes are not such records.
std::string scoreFileFault(const std::vector<unsigned char>& bytes, const HighScores& table)
{
    size_t at = 0;
    int records = 0;
    std::ostringstream fault;
    while (at < bytes.size()) {
        if (bytes.size() - at < 10) {
            fault << "ends inside record " << records << " (" << bytes.size() - at << " bytes left)";
            return fault.str();
        }
        const int level = readInt(bytes, at);
        const int kills = readInt(bytes, at + 4);
        size_t end = at + 8;
        while (end < bytes.size() && bytes[end] != 0x0A) ++end;
        if (end == bytes.size() || bytes[end - 1] != 0x0D || end - 1 < at + 8) {
            fault << "record " << records << " has no CR LF ending its name";
            return fault.str();
        }
        const std::string name(bytes.begin() + static_cast<long>(at + 8), bytes.begin() + static_cast<long>(end - 1));
        if (records < HighScores::scoreCount &&
            (level != table.level[records] || kills != table.kills[records] || name != table.name[records])) {
            fault << "record " << records << " reads level " << level << ", kills " << kills << ", \"" << name
                  << "\" but the table shows level " << table.level[records] << ", kills " << table.kills[records]
                  << ", \"" << table.name[records] << "\"";
            return fault.str();
        }
        ++records;
        at = end + 1;
    }
    if (records != HighScores::scoreCount) {
        fault << "holds " << records << " records, not " << HighScores::scoreCount;
        return fault.str();
    }
    return {};
}

bool finite(double v)
{
    return std::isfinite(v);
}

// The first inconsistency after a frame, in words; empty when there is none.
// alertLevelUsed is the governor's level that the frame played at.
class stateCheck {
public:
    std::string operator()(const coreType& core, int alertLevelUsed, int frame)
    {
        fault.str("");
        checkShots(core, alertLevelUsed);
        checkGroups(core, frame);
        checkBeams(core);
        checkPowerUps(core);
        checkAliens(core);
        checkMessages(core);
        checkFighter(core.p.get(), "player one");
        if (core.b2Player == 1) checkFighter(core.p2.get(), "player two");
        return fault.str();
    }

private:
    bool failed() const { return !fault.str().empty(); }

    template <typename... T>
    void nonFinite(const char* what, T... values)
    {
        if (failed()) return;
        for (double v : {static_cast<double>(values)...}) {
            if (!finite(v)) {
                fault << what << " has a position or speed of " << v;
                return;
            }
        }
    }

    // A pool in play is slots 0 to count - 1, each a different object; the
    // slots up to the last are emptied as objects leave, and the last lies
    // outside play. Each object in play is handed to checkOne.
    template <typename T, size_t N, typename CheckOne>
    void checkPool(const std::array<std::shared_ptr<T>, N>& slots, int count, const char* what, CheckOne checkOne)
    {
        if (failed()) return;
        const int inPlayMax = static_cast<int>(N) - 1;
        if (count < 0 || count > inPlayMax) {
            fault << what << "s in play: " << count << ", outside 0.." << inPlayMax;
            return;
        }
        std::set<const T*> seen;
        for (int i = 0; i < count && !failed(); ++i) {
            const T* object = slots[i].get();
            if (!object) {
                fault << what << " slot " << i << " of the " << count << " in play is empty";
            } else if (!seen.insert(object).second) {
                fault << what << " slot " << i << " holds one already in play in a lower slot";
            } else {
                checkOne(*object, i);
            }
        }
        for (int i = count; i < inPlayMax && !failed(); ++i) {
            if (slots[i]) fault << what << " slot " << i << " beyond the " << count << " in play is not empty";
        }
    }

    void checkShots(const coreType& core, int alertLevelUsed)
    {
        checkPool(core.shotArray, core.shotFirstEmpty, "shot", [&](const shotType& shot, int slot) {
            if (shot.bLive == 0 && alertLevelUsed == 0) {
                // Nothing kills a shot after the pass that drops dead ones.
                fault << "shot slot " << slot << " holds a dead shot after a pass that drops them";
                return;
            }
            nonFinite("a shot", shot.x, shot.y, shot.speed, shot.xSpeed);
        });
    }

    void checkGroups(const coreType& core, int frame)
    {
        checkPool(core.ptArray, core.ptFirstEmpty, "particle group", [&](const particleGroupType& group, int) {
            nonFinite("a particle group", group.x, group.y, group.alpha);
        });
        const int count = core.ptFirstEmpty;
        if (failed() || count == 0) return;
        // Every particle of one group a frame, a different group each time.
        const particleGroupType& sample = *core.ptArray[frame % count];
        if (sample.ptFirstEmpty < 0 || sample.ptFirstEmpty > particleGroupType::maxParticles) {
            fault << "a particle group holds " << sample.ptFirstEmpty << " particles";
            return;
        }
        for (int i = 0; i < sample.ptFirstEmpty && !failed(); ++i) {
            const particleType& pt = sample.ptArray[i];
            nonFinite("a particle", pt.x, pt.y, pt.xV, pt.yV);
        }
    }

    void checkBeams(const coreType& core)
    {
        for (const auto& beam : core.beam) {
            if (failed()) return;
            if (!beam) {
                fault << "a beam slot is empty";
            } else {
                nonFinite("a beam", beam->x, beam->y);
            }
        }
    }

    void checkPowerUps(const coreType& core)
    {
        if (failed()) return;
        const powerUp* previous = nullptr;
        int links = 0;
        for (const powerUp* pu = core.powerUps.get(); pu && !failed(); pu = pu->nextP.get()) {
            if (pu->prevP != previous) {
                fault << "power-up " << links << " of the chain links back to the wrong one";
            } else if (pu->bLive != 1) {
                fault << "power-up " << links << " of the chain is dead but still linked";
            } else if (++links > 1000) {
                fault << "the power-up chain runs in a circle";
            } else {
                nonFinite("a power-up", pu->x, pu->y, pu->xV, pu->yV);
            }
            previous = pu;
        }
    }

    void checkAliens(const coreType& core)
    {
        if (failed()) return;
        std::set<const enemyType*> seen;
        for (const auto& alien : *core.alienList) {
            if (failed()) return;
            if (!alien) {
                fault << "the enemy list holds an empty link";
            } else if (!seen.insert(alien.get()).second) {
                fault << "an alien is twice in the enemy list";
            } else if (alien->bLive != 0 && alien->bLive != 1) {
                fault << "an alien's bLive is " << alien->bLive;
            } else {
                nonFinite("an alien", alien->x, alien->y, alien->speed);
                if (auto* star = dynamic_cast<const starType*>(alien.get())) nonFinite("a star", star->xV, star->yV);
                if (auto* monk = dynamic_cast<const monkType*>(alien.get())) {
                    nonFinite("a monk", monk->xV, monk->yV, monk->xA, monk->yA);
                }
            }
        }
    }

    void checkMessages(const coreType& core)
    {
        for (const auto& message : *core.messageList) {
            if (failed()) return;
            // A message that dies is dropped in the same pass; later ones are new.
            if (!message || message->bLive != 1) fault << "the message list holds a dead or empty message";
        }
    }

    void checkFighter(const playerType* fighter, const char* who)
    {
        if (failed()) return;
        if (!fighter) {
            fault << who << " is missing";
            return;
        }
        nonFinite(who, fighter->x, fighter->y, fighter->speed, fighter->ySpeed, fighter->shake);
    }

    std::ostringstream fault;
};

// What the cheat keys are made to do next; keys are held for one frame.
struct pilot {
    int resumeLevel = 1;
    int msAtResume = 0;

    // The key that takes the game one step toward resumeLevel, or 0.
    int towardResume(int level)
    {
        if (level == resumeLevel) return 0;
        if (level > resumeLevel) {
            // Back to level 1 from the top: '1' starts level 2, minus then goes one back.
            if (resumeLevel == 1) return level > 2 ? '1' : static_cast<int>(KEY_MINUS);
            // The wave was cleared in play: go on from there.
            resumeLevel = level;
            msAtResume = 0;
            return 0;
        }
        int best = 0;
        for (int d = 0; d < static_cast<int>(coreType::cheatLevels.size()); ++d) {
            const int reached = coreType::cheatLevels[d] + 1;
            if (reached > level && reached <= resumeLevel) best = '1' + d;
        }
        return best != 0 ? best : KEY_EQUALS;
    }

    // Long enough at a special stage for its time to run out in play.
    void advance(int frameMs)
    {
        msAtResume += frameMs;
        const bool special = resumeLevel >= 5 && resumeLevel % 5 == 0;
        if (msAtResume >= (special ? specialStageMs + 800 : 9000)) {
            resumeLevel = resumeLevel >= lastLevel ? 1 : resumeLevel + 1;
            msAtResume = 0;
        }
    }
};

struct runResult {
    int frames = 0;
    int losses = 0;
    int deepestLevel = 0;
    std::string digest;
    std::string summary;
};

std::string scoreFileName(const coreType& core)
{
    return core.b2Player == 1 ? "highscores2p.txt" : "highscores1p.txt";
}

class LongRunTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        std::vector<std::string> args{"-nomusic"};
        if (GetParam()) args.push_back("-2p");
        core = &gameHarness::startGame(args);
        // Seeded at 0 by the start-up; the clock then runs from a point that
        // takes the ten minutes across a wrap of the 32-bit clock: the signed
        // one in one mode, the unsigned one in the other.
        testbackend::SetClock(GetParam() ? -runMs / 2 : std::numeric_limits<int>::max() - runMs / 2);
        // A folder of its own for the score files, which start missing.
        home = std::filesystem::current_path();
        std::filesystem::create_directory_symlink(home / "resources", folder.path("resources"));
        std::filesystem::current_path(folder.path(""));
    }
    void TearDown() override { std::filesystem::current_path(home); }

    // Plays the ten minutes; stops at the first fault with a failure.
    runResult play()
    {
        runResult result;
        pilot steer;
        stateCheck check;
        bool lossChecked = false;
        // Cheat mode on for the whole run: it outlives each game.
        testbackend::PressKey(coreType::cheatHoldKey);
        gameHarness::tapKey(coreType::cheatPressKey);

        for (int elapsed = 0; elapsed < runMs; ++result.frames) {
            const int frameMs = frameTimes[result.frames % 3];
            std::vector<int> keys = keysFor(result.frames, steer, lossChecked);
            for (int key : keys) testbackend::PressKey(key);
            const int alertLevelUsed = core->fpsAlertLevel;
            const int lostBefore = core->bLost;
            gameHarness::runFrames(1, frameMs);
            for (int key : keys) testbackend::ReleaseKey(key);
            testbackend::ReleaseKey(coreType::cheatHoldKey);
            elapsed += frameMs;
            if (!core->bLost) steer.advance(frameMs);

            const std::string fault = check(*core, alertLevelUsed, result.frames);
            if (!fault.empty()) {
                ADD_FAILURE() << "after frame " << result.frames << " (" << elapsed << " ms, level " << core->level
                              << "): " << fault;
                return result;
            }
            if (core->bLost && !lostBefore) {
                ++result.losses;
                lossChecked = false;
            }
            if (core->scoreTable && !lossChecked) {
                const std::string fileFault = scoreFileFault(readBytes(scoreFileName(*core)), *core->scoreTable);
                if (!fileFault.empty()) {
                    ADD_FAILURE() << "after lost game " << result.losses << " at level " << core->level << ", "
                                  << scoreFileName(*core) << " " << fileFault;
                    return result;
                }
                lossChecked = true;
            }
            result.deepestLevel = std::max(result.deepestLevel, core->level);
        }
        finish(result);
        return result;
    }

    std::vector<int> keysFor(int frame, pilot& steer, bool lossChecked) const
    {
        std::vector<int> keys;
        if (core->bLost) {
            // Restart once the table is shown and its file checked: Enter and R in turn.
            if (core->scoreTable && lossChecked) keys.push_back(frame % 2 == 0 ? static_cast<int>(KEY_ENTER) : 'R');
            return keys;
        }
        if (core->p->bAI == 0) keys.push_back('I');
        if (const int key = steer.towardResume(core->level)) keys.push_back(key);
        // A random upgrade now and then, and bursts of shots dropped onto player one.
        if (frame % 97 == 0) keys.push_back('P');
        if (frame % 1500 >= 1000 && frame % 1500 < 1060) keys.push_back('O');
        if (core->p2) {
            keys.push_back('W');
            keys.push_back(frame % 180 < 90 ? 'A' : 'D');
        }
        return keys;
    }

    void finish(runResult& result) const
    {
        digest d;
        std::ostringstream summary;
        d.add(result.frames);
        d.add(result.losses);
        d.add(core->level);
        d.add(core->bLost);
        for (const playerType* fighter : {core->p.get(), core->p2.get()}) {
            if (!fighter) continue;
            d.add(fighter->x);
            d.add(fighter->y);
            d.add(fighter->kills);
            d.add(fighter->bLive);
            d.add(fighter->anyBonus);
        }
        d.add(core->shotFirstEmpty);
        for (int i = 0; i < core->shotFirstEmpty; ++i) {
            d.add(core->shotArray[i]->x);
            d.add(core->shotArray[i]->y);
        }
        d.add(core->ptFirstEmpty);
        for (int i = 0; i < core->ptFirstEmpty; ++i) {
            const particleGroupType& group = *core->ptArray[i];
            d.add(group.alpha);
            d.add(group.ptFirstEmpty);
            for (int j = 0; j < group.ptFirstEmpty; ++j) {
                d.add(group.ptArray[j].x);
                d.add(group.ptArray[j].y);
            }
        }
        int aliens = 0;
        for (const auto& alien : *core->alienList) {
            d.add(alien->x);
            d.add(alien->y);
            d.add(alien->bLive);
            ++aliens;
        }
        int powerUps = 0;
        for (const powerUp* pu = core->powerUps.get(); pu; pu = pu->nextP.get()) {
            d.add(pu->x);
            d.add(pu->y);
            ++powerUps;
        }
        const std::vector<unsigned char> scores = readBytes(scoreFileName(*core));
        d.add(scores);

        summary << (core->p2 ? "two players" : "one player") << ": " << result.frames << " frames, " << result.losses
                << " games lost, deepest level " << result.deepestLevel << "; at the end level " << core->level
                << ", kills " << core->p->kills;
        if (core->p2) summary << " and " << core->p2->kills;
        summary << ", " << core->shotFirstEmpty << " shots, " << core->ptFirstEmpty << " particle groups, " << aliens
                << " aliens, " << powerUps << " power-ups, " << scoreFileName(*core) << " " << scores.size()
                << " bytes";
        result.digest = d.hex();
        result.summary = summary.str();
    }

    coreType* core = nullptr;
    ScratchFolder folder;
    std::filesystem::path home;
};

TEST_P(LongRunTest, TenMinutesOfPlayStayConsistentAndEndAsRecorded)
{
    const runResult result = play();
    if (HasFailure()) return;
    EXPECT_GE(result.deepestLevel, lastLevel) << "the run is meant to go through every level up to " << lastLevel;
    EXPECT_GT(result.losses, 0) << "the run is meant to lose and restart";

    const std::string recorded = result.summary + "\n" + result.digest + "\n";
    const std::filesystem::path file =
        std::filesystem::path(__FILE__).parent_path() / (GetParam() ? "longRun-2p.digest" : "longRun-1p.digest");
    if (std::getenv("ZARNIVOX_UPDATE_DIGEST")) {
        std::ofstream(file, std::ios::binary) << recorded;
        return;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string kept{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(kept, recorded) << "The run ended differently from " << file.string()
                              << ". If play changed on purpose, rerun with ZARNIVOX_UPDATE_DIGEST=1 to rewrite it and "
                                 "commit the file with the change.";
}

INSTANTIATE_TEST_SUITE_P(Players, LongRunTest, ::testing::Values(false, true),
                         [](const auto& paramInfo) { return paramInfo.param ? "TwoPlayers" : "OnePlayer"; });

}  // namespace
