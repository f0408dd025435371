#include "play/highScores.h"

#include <cstdint>

#include "core/coreType.h"
#include "fighter/playerType.h"

namespace {

bool twoPlayerGame()
{
    const auto core = coreType::getInstance();
    return core && core->b2Player == 1;
}

bool fileExists(const std::string& path)
{
    return TCStream::OpenFile(path, 1, 0) || TCStream::OpenFile(path, 0, 1);
}

}  // namespace

std::shared_ptr<HighScores> HighScores::Create()
{
    auto table = std::make_shared<HighScores>();
    table->bLive = 1;
    table->dataFileString = twoPlayerGame() ? "highscores2p.txt" : "highscores1p.txt";

    // No file yet gives an empty table; the first save creates it.
    const TStreamPtr in = TCStream::OpenFile(table->dataFileString, 1, 1);
    if (!in) return table;
    for (int i = 0; i < scoreCount && !in->Eof(); ++i) {
        const int64_t start = in->Pos();
        const int readLevel = in->ReadInt();
        const int readKills = in->ReadInt();
        // A record cut inside its numbers cannot be trusted; one that ends
        // right after them has an empty name.
        if (in->Pos() - start < 8) break;
        table->level[i] = readLevel;
        table->kills[i] = readKills;
        table->rank[i] = coreType::getHighScoreRank(readLevel, readKills);
        table->name[i] = in->ReadLine();
        table->newScore[i] = 0;
    }
    in->Close();
    return table;
}

int HighScores::addScore(const playerType& player)
{
    const int newLevel = coreType::getInstance()->level;
    const int newKills = player.kills;
    for (int i = 0; i < scoreCount; ++i) {
        // A tie does not beat an entry: the new result goes below the equal ones.
        if (level[i] > newLevel || (level[i] == newLevel && kills[i] >= newKills)) continue;
        for (int j = scoreCount - 1; j > i; --j) {
            name[j] = name[j - 1];
            level[j] = level[j - 1];
            kills[j] = kills[j - 1];
            rank[j] = rank[j - 1];
            newScore[j] = newScore[j - 1];
        }
        name[i] = "You";
        level[i] = newLevel;
        kills[i] = newKills;
        rank[i] = coreType::getHighScoreRank(newLevel, newKills);
        newScore[i] = 1;
        break;
    }
    save();
    return 0;
}

void HighScores::save() const
{
    // Overwritten in place and never truncated, so a file that cannot be
    // opened is left exactly as it is, and one that cannot grow too (the
    // stream sees to that).
    TStreamPtr out = TCStream::OpenFile(dataFileString, 1, 1);
    bool created = false;
    if (!out && !fileExists(dataFileString) && CreateEmptyFile(dataFileString)) {
        created = true;
        out = TCStream::OpenFile(dataFileString, 1, 1);
    }
    if (out) {
        for (int i = 0; i < scoreCount; ++i) {
            out->WriteInt(level[i]);
            out->WriteInt(kills[i]);
            out->WriteLine(name[i]);
        }
        if (out->Close() == 1) return;
    }
    WriteDebugLog("Cannot save the high scores to " + dataFileString);
    // An empty file of our own making would only hide that nothing was saved.
    if (created) RemoveFile(dataFileString);
}

int HighScores::move(int frameTime)
{
    alpha += alphaCycle * static_cast<float>(frameTime);
    if (alpha < 0.0f || alpha > 1.0f) {
        alphaCycle = -alphaCycle;
        alpha = alpha < 0.0f ? 0.0f : 1.0f;
    }
    return 0;
}

int HighScores::draw(int, int)
{
    if (bLive == 0) return 0;
    DrawString(twoPlayerGame() ? "2 Player High Scores" : "High Scores", 20, 30);
    for (int i = 0; i < scoreCount; ++i) {
        // Empty rows stay blank; the others keep their places.
        if (level[i] <= 0) continue;
        const float top = static_cast<float>(60 + 30 * i);
        if (newScore[i] != 0) {
            SetDrawAlpha(alpha);
            DrawString(">", 10, top);
            DrawString("<", 220, top);
        } else {
            SetDrawAlpha(1.0f);
        }
        DrawString("Level: " + std::to_string(level[i]), 30, top);
        DrawString("Kills: " + std::to_string(kills[i]), 110, top);
        DrawString("Rank: " + rank[i], 30, top + 12);
    }
    SetDrawAlpha(1.0f);
    return 0;
}
