// The score file: a table loaded from arbitrary bytes, one result offered to
// it, the file rewritten and read back. Input: the file's bytes, then the
// result's level and kills as two 32-bit little-endian ints at the very end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/coreType.h"
#include "fighter/playerType.h"
#include "fuzzTarget.h"
#include "play/highScores.h"
#include "testing.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr const char* scoreFile = "highscores1p.txt";

struct Entry {
    int level = 0;
    int kills = 0;
    std::string name;
    bool operator==(const Entry&) const = default;
};
using Entries = std::array<Entry, HighScores::scoreCount>;

int readInt(const uint8_t* bytes)
{
    return static_cast<int>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                            uint32_t{bytes[3]} << 24);
}

void appendInt(Bytes& out, int value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
}

// What the file holds, read by the rules of the format: up to seven records of
// level, kills and a line that ends at LF, a 0 byte or the end, CRs dropped.
struct Loaded {
    Entries entries;
    int reached = 0;  // records whose numbers the file holds
    int cut = -1;     // a record cut inside its numbers, left to the loader
};

Loaded expectedLoad(const Bytes& file)
{
    Loaded loaded;
    size_t at = 0;
    while (loaded.reached < HighScores::scoreCount && at < file.size()) {
        if (file.size() - at < 8) {
            loaded.cut = loaded.reached;
            break;
        }
        Entry& entry = loaded.entries[loaded.reached++];
        entry.level = readInt(&file[at]);
        entry.kills = readInt(&file[at + 4]);
        at += 8;
        while (at < file.size()) {
            const uint8_t c = file[at++];
            if (c == '\n' || c == 0) {
                break;
            }
            if (c != '\r') {
                entry.name.push_back(static_cast<char>(c));
            }
        }
    }
    return loaded;
}

Entries entriesOf(const HighScores& table)
{
    Entries entries;
    for (int i = 0; i < HighScores::scoreCount; ++i) {
        entries[i] = {table.level[i], table.kills[i], table.name[i]};
    }
    return entries;
}

std::string describe(const Entries& entries)
{
    std::string text;
    for (const Entry& e : entries) {
        text += " {" + std::to_string(e.level) + ", " + std::to_string(e.kills) + ", \"" + e.name + "\"}";
    }
    return text;
}

void expectEntries(const char* when, const Entries& expected, const Entries& actual, int skip = -1)
{
    for (int i = 0; i < HighScores::scoreCount; ++i) {
        if (i != skip && !(expected[i] == actual[i])) {
            fuzzTarget::fail(std::string(when) + ": entry " + std::to_string(i) + " differs\n expected" +
                             describe(expected) + "\n actual  " + describe(actual));
        }
    }
}

// Entries the file reached carry their title; the others an empty one.
void expectRanks(const char* when, const HighScores& table, int reached, int skip = -1)
{
    for (int i = 0; i < HighScores::scoreCount; ++i) {
        if (i == skip) {
            continue;
        }
        const std::string expected =
            i < reached ? coreType::getHighScoreRank(table.level[i], table.kills[i]) : std::string();
        if (table.rank[i] != expected) {
            fuzzTarget::fail(std::string(when) + ": rank of entry " + std::to_string(i) + " is \"" + table.rank[i] +
                             "\", not \"" + expected + "\"");
        }
    }
}

// The first entry the result beats moves down with those below it; a tie
// does not beat an entry.
Entries expectedInsert(Entries entries, int level, int kills, int& at)
{
    at = -1;
    for (int i = 0; i < HighScores::scoreCount; ++i) {
        if (entries[i].level < level || (entries[i].level == level && entries[i].kills < kills)) {
            at = i;
            break;
        }
    }
    if (at >= 0) {
        for (int j = HighScores::scoreCount - 1; j > at; --j) {
            entries[j] = entries[j - 1];
        }
        entries[at] = {level, kills, "You"};
    }
    return entries;
}

// Seven records from the first byte; a longer old file keeps its tail.
Bytes expectedFile(const Entries& entries, const Bytes& old)
{
    Bytes out;
    for (const Entry& e : entries) {
        appendInt(out, e.level);
        appendInt(out, e.kills);
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.push_back('\r');
        out.push_back('\n');
    }
    if (old.size() > out.size()) {
        out.insert(out.end(), old.begin() + static_cast<std::ptrdiff_t>(out.size()), old.end());
    }
    return out;
}

Bytes readScoreFile()
{
    std::ifstream in(scoreFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzTarget::keepPathsAbsolute(argc, argv);
    fuzzTarget::start();
    // The core reads its pictures and sounds from beside the program; the
    // score file goes only into the private folder, never beside the build.
    const std::filesystem::path programFolder = std::filesystem::canonical("/proc/self/exe").parent_path();
    std::filesystem::create_directory_symlink(programFolder / "resources",
                                              std::filesystem::path(fuzzTarget::folder()) / "resources");
    std::filesystem::current_path(fuzzTarget::folder());
    gameCore = std::make_shared<coreType>();
    gameCore->setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8) {
        return 0;
    }
    testbackend::ClearDebugLog();
    const Bytes old(data, data + size - 8);
    const int level = readInt(data + size - 8);
    const int kills = readInt(data + size - 4);
    fuzzTarget::writeInput(scoreFile, old.data(), old.size());

    const Loaded expected = expectedLoad(old);
    const std::shared_ptr<HighScores> table = HighScores::Create();
    expectEntries("loaded", expected.entries, entriesOf(*table), expected.cut);
    expectRanks("loaded", *table, expected.reached, expected.cut);

    gameCore->level = level;
    gameCore->p->kills = kills;
    int at = -1;
    const Entries inserted = expectedInsert(entriesOf(*table), level, kills, at);
    table->addScore(*gameCore->p);
    expectEntries("after the result", inserted, entriesOf(*table));
    for (int i = 0; i < HighScores::scoreCount; ++i) {
        if (table->newScore[i] != (i == at ? 1 : 0)) {
            fuzzTarget::fail("new-entry mark of entry " + std::to_string(i) + " with the result at " +
                             std::to_string(at));
        }
    }

    if (readScoreFile() != expectedFile(inserted, old)) {
        fuzzTarget::fail("the rewritten file is not the seven records over the old file");
    }
    const std::shared_ptr<HighScores> reread = HighScores::Create();
    expectEntries("read back", entriesOf(*table), entriesOf(*reread));
    expectRanks("read back", *reread, HighScores::scoreCount);
    return 0;
}
