// The single game core: owns the game state for the whole run and runs the
// main loop.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform.h"

class playerType;
class enemyType;
class messageType;
class particleGroupType;
class shotType;
class powerUp;
class BeamType;
class windowType;
class specialType;
class HighScores;
class drawable;

class coreType : public std::enable_shared_from_this<coreType> {
public:
    static constexpr int maxParticleGroups = 60;
    static constexpr int maxShots = 50;
    static constexpr int maxShotHeight = 50;
    static constexpr int lowFPS = 55;
    static constexpr int worstFPS = 50;
    static constexpr int emergencyFPS = 30;
    static constexpr double defaultParticleDrain = static_cast<double>(0.0003f);

    // The cheat chord: hold the first key, press the second.
    static constexpr int cheatHoldKey = 'Q';
    static constexpr int cheatPressKey = 'L';

    coreType();
    ~coreType();

    std::shared_ptr<playerType> p;
    std::shared_ptr<playerType> p2;
    std::shared_ptr<TList<enemyType>> alienList;
    std::array<std::shared_ptr<particleGroupType>, maxParticleGroups> ptArray;
    int ptFirstEmpty = 0;
    std::array<std::shared_ptr<shotType>, maxShots> shotArray;
    int shotFirstEmpty = 0;
    std::shared_ptr<TList<messageType>> messageList;
    std::shared_ptr<powerUp> powerUps;
    float powerUpChance = 0.0f;
    std::array<std::shared_ptr<BeamType>, 4> beam;
    int maxBeams = 0;
    int bLost = 0;
    std::shared_ptr<windowType> window;
    int tick = 0;
    int level = 0;
    std::shared_ptr<specialType> special;
    int lostTick = 0;
    int averageFPS = 0;
    int fpsAlertLevel = 0;
    int lowestEnemyCentreX = 0;
    double particleDrain = 0.0;
    int b2Player = 0;

    // State of the main loop, kept for the whole run.
    std::array<int, 4> fpsSamples{};
    int fpsIndex = 0;
    int shakeOffset = 0;
    int showFPS = 0;
    int cheatMode = 0;
    int restartPromptShown = 0;
    std::shared_ptr<HighScores> scoreTable;

    // The level each digit key 1 to 9 sets in the cheat mode; the next level follows.
    static constexpr std::array<int, 9> cheatLevels{1, 3, 5, 7, 9, 11, 13, 19, 24};

    static std::shared_ptr<coreType> getInstance();

    // With playLoop false it stops where the main loop's first frame would
    // begin, the loop's own state set, so that tests can play the frames.
    int startUp(bool playLoop = true);
    // startUp up to, not including, the main loop.
    void setUp();
    int reset();
    int setLost();

    int doParticles(int frameTime, int xOff);
    int sortBasePtArray(int lo, int hi, std::shared_ptr<drawable>* array);

    int gameLoop();
    // The loop's own start: tick and the loop state.
    void beginLoop();
    // One pass of the main loop; false once Esc or a close request ends it.
    bool loopShouldRun();
    void runFrame();

    int progressLevel();

    static double shotGetY(drawable* shot);
    int sortShotArray(int lo, int hi);

    std::shared_ptr<messageType> createMessage(const std::string& text, int row, float factor);
    std::shared_ptr<messageType> createMessageImg(const std::string& path, int row);
    int createDeathMessage(const std::string& text);

    int addShot(const std::shared_ptr<shotType>& shot);
    int trySpawnPowerUp(const drawable& source);
    int cheatSad();
    std::shared_ptr<particleGroupType> createParticleGroup(int kind);
    std::shared_ptr<BeamType> getFreeBeam();

    int makeWave();
    int makeMonkWave();
    int makeStarWave();
    int makeQuopWave();

    std::string getRank();
    static std::string getHighScoreRank(int level, int kills);

    int doParticlesSpeedTest(int frameTime, int xOff, int variant);

private:
    // The steps of one frame, in the order runFrame calls them.
    void offerRestart();
    int measureFrameTime();
    void moveFighters(int frameTime);
    void choosePowerUpChance();
    void readToggleKeys();
    void runCheatCommands();
    void shakeScreen(int frameTime);
    void moveSpecial(int frameTime);
    void moveBeams(int frameTime);
    void movePowerUps(int frameTime);
    int moveAliens(int frameTime);
    void moveMessages(int frameTime);
    void moveScoreTable(int frameTime);
    void advanceLevel(int liveAliens);
    void moveShots(int frameTime);
    void drawFighters();
    void drawKillCounts();
    void governFrameRate(int frameTime);
    void drawFrameRate();
    void presentFrame();

    void clearWave();
};

// The program-wide core, created by the start-up before startUp runs.
extern std::shared_ptr<coreType> gameCore;

// The program's start-up from its entry up to the core: the platform, the
// program-wide state that must exist before the window opens, and a new
// gameCore, not yet started.
void startProgram(int argc, char** argv);
// startProgram, then gameCore's startUp: returns when the main loop has ended,
// or, with playLoop false, where its first frame would begin.
int runProgram(int argc, char** argv, bool playLoop = true);
