/*
 * Exercises the snd module through the test audio backend. Each test starts the program, resets
 * snd, writes and loads ten short effects and two long looping sounds, then calls initialize.
 * Channel state is read back through QueryChannel. The tests cover channel allocation, the
 * rotation of effects, the window for hit sounds, the fade-out countdowns of the looping sounds
 * and the music channel.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "base/snd.h"
#include "gameHarness.h"
#include "tempFiles.h"

namespace {

// A short mono 16-bit WAV of its own, so these tests need no game resources.
std::string writeWav(const std::string& name, int frames)
{
    const std::string path = tempFiles::path("snd_" + name + ".wav");
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t rate = 22050;
    out.write("RIFF", 4);
    // The RIFF size counts 36 bytes (WAVE tag, 24-byte fmt chunk, data header) plus the samples:
    // 2000 frames give 4036.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    // Format chunk: 16 bytes, PCM, one channel, the rate, rate * 2 bytes a second, 2-byte blocks,
    // 16 bits a sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    // A sawtooth repeating every 50 samples, from 0 up to 49 * 400 = 19600, below the signed
    // 16-bit limit.
    for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i % 50) * 400));
    return path;
}

class SndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gameHarness::startProgram();
        snd::resetState();
        // Both looping sounds are set before initialize, which cues them on their channels.
        for (int i = 0; i < 10; ++i) effects.push_back(TAudioDriver::LoadSound(writeWav(std::to_string(i), 2000), 0));
        snd::envSound = TAudioDriver::LoadSound(writeWav("env", 20000), 1);
        snd::beamWeaponSound = TAudioDriver::LoadSound(writeWav("cannon", 20000), 1);
        snd::initialize();
    }

    static testbackend::ChannelState state(const TChannelPtr& channel) { return testbackend::QueryChannel(channel); }

    std::vector<TSoundPtr> effects;
};

TEST_F(SndTest, InitializeGivesEveryUseAChannelOfItsOwnAndCuesTheLoops)
{
    // The effect channels, the first beam channel and the three loop channels must all exist and
    // all differ.
    std::vector<TChannelPtr> all(snd::channels.begin(), snd::channels.end());
    all.insert(all.end(), {snd::beamChannels[0], snd::damageChannel, snd::envChannel, snd::beamWeaponChannel});
    for (size_t i = 0; i < all.size(); ++i) {
        ASSERT_TRUE(all[i]);
        for (size_t j = 0; j < i; ++j) EXPECT_NE(all[i], all[j]);
    }
    EXPECT_EQ(snd::musicChannel, nullptr);
    for (const TChannelPtr& loop : {snd::envChannel, snd::beamWeaponChannel}) {
        EXPECT_TRUE(state(loop).paused);
        EXPECT_EQ(state(loop).position, 0);
    }
    EXPECT_EQ(state(snd::envChannel).sound, snd::envSound);
    EXPECT_EQ(state(snd::beamWeaponChannel).sound, snd::beamWeaponSound);
}

TEST_F(SndTest, EffectsRotateOverEightChannelsAndAnEmptySoundUsesItsTurn)
{
    // Nine plays wrap round to channel 0; the null sound only logs but still uses channel 1's
    // turn, so effects[9] lands on channel 2 and nextChannel moves to 3.
    for (int i = 0; i < 9; ++i) snd::Play(effects[i]);
    EXPECT_EQ(state(snd::channels[0]).sound, effects[8]) << "the ninth cuts off the first";
    EXPECT_EQ(state(snd::channels[1]).sound, effects[1]);
    snd::Play(nullptr);
    EXPECT_EQ(state(snd::channels[1]).sound, effects[1]);
    EXPECT_EQ(testbackend::DebugLog().back(), "Played null sound!");
    snd::Play(effects[9]);
    EXPECT_EQ(state(snd::channels[2]).sound, effects[9]);
    EXPECT_EQ(snd::nextChannel, 3);
}

TEST_F(SndTest, HitSoundsAreLetThroughAtMostEvery90ms)
{
    struct request {
        int clock;
        bool heard;
    };
    // From lastDamageTime 0: 50 is too early, 90 is heard, 140 is 50 ms on, 190 is 100, 279 is 89
    // and 280 is 90, so a gap of exactly 90 ms is enough.
    const request requests[] = {{50, false}, {90, true}, {140, false}, {190, true}, {279, false}, {280, true}};
    // Index of the last heard request; -1 expects an empty channel and lastDamageTime still 0.
    int heard = -1;
    for (size_t i = 0; i < std::size(requests); ++i) {
        SCOPED_TRACE(requests[i].clock);
        testbackend::SetClock(requests[i].clock);
        snd::playPlayerDamage(effects[i]);
        if (requests[i].heard) heard = static_cast<int>(i);
        EXPECT_EQ(state(snd::damageChannel).sound, heard < 0 ? nullptr : effects[heard]);
        EXPECT_EQ(snd::lastDamageTime, heard < 0 ? 0 : requests[heard].clock);
    }

    // An empty sound is not heard but still restarts the window.
    testbackend::SetClock(400);
    // 400 is 120 ms after the hit at 280, so the window is open and only the empty sound keeps it
    // from being heard.
    snd::playPlayerDamage(nullptr);
    EXPECT_EQ(snd::lastDamageTime, 400);
    EXPECT_EQ(testbackend::DebugLog().back(), "Played null sound!");
}

TEST_F(SndTest, BeamHitSoundFadesOverAHundredFramesAndResumesWhereItPaused)
{
    snd::playPlayerEnvSound();
    EXPECT_FALSE(state(snd::envChannel).paused);
    snd::checkPlayerEnvSound();
    EXPECT_EQ(state(snd::envChannel).volume, 1.0f);
    // Moves playback on, so the paused position is above 0 and a rewind on resume would show.
    testbackend::MixAudio(500);
    for (int countdown = 99; countdown >= 1; --countdown) {
        snd::checkPlayerEnvSound();
        ASSERT_EQ(state(snd::envChannel).volume, static_cast<float>(countdown / 100.0));
        ASSERT_FALSE(state(snd::envChannel).paused);
    }
    snd::checkPlayerEnvSound();
    EXPECT_TRUE(state(snd::envChannel).paused) << "paused in the 100th frame after the keep-alive";
    const int64_t stoppedAt = state(snd::envChannel).position;
    EXPECT_GT(stoppedAt, 0);

    snd::playPlayerEnvSound();
    EXPECT_FALSE(state(snd::envChannel).paused);
    EXPECT_EQ(state(snd::envChannel).position, stoppedAt);
    EXPECT_EQ(state(snd::envChannel).volume, 1.0f);
}

TEST_F(SndTest, SecondKeepAliveInAFrameChangesNothing)
{
    snd::playPlayerEnvSound();
    snd::checkPlayerEnvSound();
    snd::checkPlayerEnvSound();
    snd::playPlayerEnvSound();
    snd::playPlayerEnvSound();
    // Keep-alives after the checks put the countdown back at 100, however many come.
    EXPECT_EQ(snd::envCountdown, 100);

    // Both fighters' cannons: the first call of the frame sets the volume.
    snd::playPlayerBeamWeaponSound(0.4f);
    snd::playPlayerBeamWeaponSound(0.8f);
    EXPECT_EQ(state(snd::beamWeaponChannel).volume, 0.4f);
}

TEST_F(SndTest, CannonSoundFadesFromPointNineWhateverItsVolume)
{
    // The first two checks keep 0.3; from countdown 18 the volume becomes countdown / 20, jumping
    // to 0.9 and falling by 0.05 a frame.
    snd::playPlayerBeamWeaponSound(0.3f);
    EXPECT_FALSE(state(snd::beamWeaponChannel).paused);
    snd::checkPlayerEnvSound();
    snd::checkPlayerEnvSound();
    EXPECT_EQ(state(snd::beamWeaponChannel).volume, 0.3f) << "kept at the countdowns 20 and 19";
    for (int countdown = 18; countdown >= 1; --countdown) {
        snd::checkPlayerEnvSound();
        ASSERT_EQ(state(snd::beamWeaponChannel).volume, static_cast<float>(countdown / 20.0));
    }
    EXPECT_FALSE(state(snd::beamWeaponChannel).paused);
    snd::checkPlayerEnvSound();
    EXPECT_TRUE(state(snd::beamWeaponChannel).paused) << "paused in the 20th frame after the keep-alive";
}

TEST_F(SndTest, MusicGetsAChannelOfItsOwn)
{
    snd::music = TAudioDriver::LoadSound(writeWav("music", 20000), 1);
    // AllocatedChannels counts the backend's channels, so playMusic must add exactly one.
    const int before = testbackend::AllocatedChannels();
    snd::playMusic();
    EXPECT_EQ(testbackend::AllocatedChannels(), before + 1);
    EXPECT_EQ(state(snd::musicChannel).sound, snd::music);
    EXPECT_FALSE(state(snd::musicChannel).paused);
}

}  // namespace
