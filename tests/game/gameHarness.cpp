/*
 * Shared set-up for the game tests. Each start resets the test backend and the sound state, runs
 * the program's own start-up with a command line built here, and then changes into a play folder
 * made once per process. The frame helpers advance the backend clock before each runFrame, so a
 * frame measures exactly frameMs. The alien helpers add live 10 x 10 aliens to gameCore's list.
 * drawsAsFile compares a picture with a file by drawing each alone and reading the pixels back.
 */
#include "gameHarness.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/snd.h"
#include "testing.h"

namespace gameHarness {

namespace {

// An alien whose move does nothing and returns 0.
class stillAlien : public enemyType {
public:
    int move(int) override { return 0; }
};

// The game writes its score files into the working directory; tests play in a
// folder of their own, with the build's resources linked in, so they never
// touch the build folder's files.
void enterPlayFolder()
{
    // A static initialised by a lambda, so the folder is made and linked once per process; later
    // calls only change into it. If mkdtemp fails, the current directory is used instead.
    static const std::filesystem::path folder = [] {
        const std::filesystem::path resources = std::filesystem::current_path() / "resources";
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "zarnivox-play-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return std::filesystem::current_path();
        // The link lets the game find its resources after the working directory changes.
        std::filesystem::create_directory_symlink(resources, std::filesystem::path(pattern) / "resources");
        // The path is copied into a static because std::atexit takes a function without captures.
        static const std::string removeAtExit = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        return std::filesystem::path(pattern);
    }();
    // Runs on every start, because each start-up first loads its files from wherever the process
    // stood before this.
    std::filesystem::current_path(folder);
}

// A fresh backend and sound manager, then the program's own start-up given
// the command line; the play folder is entered once it has loaded its files.
template <typename Start>
void startAsTheProgram(const std::vector<std::string>& args, Start start)
{
    testbackend::Enable();
    snd::resetState();
    // Element 0 is the program's path, as on a real command line.
    std::vector<std::string> line{"zarnivox_tests"};
    line.insert(line.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // data() on a non-const string gives the char* argv needs. line outlives the start call, so
    // the pointers stay valid.
    for (auto& a : line) argv.push_back(a.data());
    start(static_cast<int>(argv.size()), argv.data());
    enterPlayFolder();
}

}  // namespace

void startProgram(const std::vector<std::string>& args)
{
    startAsTheProgram(args, [](int argc, char** argv) { ::startProgram(argc, argv); });
}

coreType& startGame(const std::vector<std::string>& args)
{
    startAsTheProgram(args, [](int argc, char** argv) { runProgram(argc, argv, false); });
    return *gameCore;
}

void runFrames(int count, int frameMs)
{
    // The clock moves before each frame, so each frame measures frameMs of elapsed time.
    for (int i = 0; i < count; ++i) {
        testbackend::AdvanceClock(frameMs);
        gameCore->runFrame();
    }
}

void runFramesHolding(std::initializer_list<int> keys, int count, int frameMs)
{
    // The keys are pressed before the first frame and released after the last, so every frame sees
    // them held.
    for (int key : keys) testbackend::PressKey(key);
    runFrames(count, frameMs);
    for (int key : keys) testbackend::ReleaseKey(key);
}

void tapKey(int key)
{
    testbackend::PressKey(key);
    testbackend::ReleaseKey(key);
}

void placeAlien(const std::shared_ptr<enemyType>& alien, double x, double y)
{
    alien->bLive = 1;
    alien->x = x;
    alien->y = y;
    alien->width = 10;
    alien->height = 10;
    gameCore->alienList->AddLast(alien);
}

std::shared_ptr<enemyType> addStillAlien(double x, double y)
{
    auto alien = std::make_shared<stillAlien>();
    placeAlien(alien, x, y);
    return alien;
}

std::shared_ptr<enemyType> holdWave()
{
    // Clearing the special stage too means nothing but the added alien remains to end or start a
    // level.
    gameCore->alienList->Clear();
    gameCore->special.reset();
    return addStillAlien(0.0, -100.0);
}

namespace {

// Both pictures get the same colour, alpha and origin, so any pixel difference comes from the
// pictures. Pixels are read row by row over the picture's size, and the buffer is cleared again so
// the next draw starts blank.
std::vector<uint32_t> drawnAlone(const TImagePtr& image)
{
    ClearBackBuffer();
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(1.0f);
    DrawImageAt(image, 0.0f, 0.0f);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) pixels.push_back(testbackend::ReadPixel(x, y));
    }
    ClearBackBuffer();
    return pixels;
}

}  // namespace

testing::AssertionResult drawsAsFile(const TImagePtr& image, const std::string& path)
{
    const TImagePtr file = TImage::Load(path, -1);
    if (!file) return testing::AssertionFailure() << "cannot load " << path;
    if (!image) return testing::AssertionFailure() << "no picture where " << path << " belongs";
    // Sizes are checked first so both pixel vectors have the same length. The loop below can then
    // index them together.
    if (image->width != file->width || image->height != file->height) {
        return testing::AssertionFailure() << "picture is " << image->width << " x " << image->height << ", " << path
                                           << " is " << file->width << " x " << file->height;
    }
    const std::vector<uint32_t> drawn = drawnAlone(image);
    const std::vector<uint32_t> wanted = drawnAlone(file);
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i] != wanted[i]) {
            // Pixels are stored row by row, so index i maps back to (i % width, i / width).
            return testing::AssertionFailure() << "picture draws differently from " << path << ", first at ("
                                               << i % image->width << ", " << i / image->width << ")";
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace gameHarness
