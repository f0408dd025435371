/*
 * Tests the software mixer through the test backend. Sounds load from WAV or Ogg Vorbis files
 * written into a scratch folder and play on channels. testbackend::MixAudio renders a given number
 * of stereo 16-bit frames, whose samples MixedSamples exposes. WAVs are built by hand with a
 * minimal RIFF header and Oggs with the generator's encoder, so each test knows its exact sample
 * values. A ramp whose values reveal their frame index shows which source frame landed in each
 * output frame. QueryChannel reads a channel's sound, position, volume, pause and play state
 * without mixing.
 */
#include "platform.h"
#include "platform/scratch_folder.h"
#include "testing.h"

#include "oggEncoder.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Appends the low `size` bytes of value, least significant first, as RIFF fields are
// little-endian; e.g. 36 with size 4 gives 24 00 00 00.
void putLittleEndian(Bytes& out, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A PCM WAV file; samples are interleaved and 8-bit ones are unsigned.
Bytes wavBytes(int rate, int channels, int bits, const std::vector<int>& samples)
{
    // Data size is samples times bytes per sample, e.g. 100 16-bit samples give 200 bytes. The
    // RIFF size adds the 36 bytes after it: "WAVE", the 24-byte fmt chunk and the 8-byte data
    // header.
    const auto dataSize = static_cast<uint32_t>(samples.size() * bits / 8);
    Bytes out = {'R', 'I', 'F', 'F'};
    putLittleEndian(out, 36 + dataSize, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2);  // PCM
    putLittleEndian(out, channels, 2);
    putLittleEndian(out, rate, 4);
    // Byte rate and block align follow from the other fields; e.g. 44100 Hz mono 16-bit gives
    // 88200 and 2.
    putLittleEndian(out, rate * channels * bits / 8, 4);
    putLittleEndian(out, channels * bits / 8, 2);
    putLittleEndian(out, bits, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLittleEndian(out, dataSize, 4);
    // Through the uint32_t cast a negative 16-bit sample is written as its two's-complement bytes,
    // e.g. -1000 as 18 FC.
    for (int sample : samples) putLittleEndian(out, static_cast<uint32_t>(sample), bits / 8);
    return out;
}

// An Ogg Vorbis file made with the encoder the resource generator uses.
Bytes oggBytes(int rate, int channels, int frames, const std::function<float(int, int)>& sample)
{
    return gen::encodeOggVorbis(rate, channels, frames, sample, 1);
}

// A 440 Hz sine at half full scale, so a decoded peak near 0.5 * 32768 = 16384 is what the Ogg
// tests expect.
float sine(int frame, int rate)
{
    return 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(frame) / static_cast<float>(rate));
}

// Largest absolute sample in [from, to), with `to` clamped to the vector's end; the defaults scan
// everything, and an empty span gives 0.
int peak(const std::vector<int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX)
{
    int most = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        most = std::max(most, std::abs(static_cast<int>(samples[i])));
    return most;
}

constexpr int kRampFrames = 100;

// Frame i of the ramp sounds 10 * (i + 1) on both sides, so the output tells
// which frame was mixed.
int rampValue(int64_t frame)
{
    // Frame 0 gives 10, not 0, so the first frame can be told from silence; frame 99 gives 1000,
    // well inside 16 bits.
    return static_cast<int>(10 * (frame + 1));
}

class MixerTest : public testing::Test {
protected:
    // Each test gets fresh files: ramp.wav holds 100 mono ramp frames and flat.wav 100 stereo
    // frames of -1000. Both are at 44100 Hz, the rate MixerSampleRate reports, so the sample
    // values reach the output unchanged.
    void SetUp() override
    {
        testbackend::Enable();
        std::vector<int> ramp;
        for (int i = 0; i < kRampFrames; ++i) ramp.push_back(rampValue(i));
        folder.write("ramp.wav", wavBytes(44100, 1, 16, ramp));
        folder.write("flat.wav", wavBytes(44100, 2, 16, std::vector<int>(2 * kRampFrames, -1000)));
    }

    // flags goes straight to LoadSound; the tests pass 1 where they want a sound that loops.
    TSoundPtr load(const std::string& name, int flags = 0) { return TAudioDriver::LoadSound(folder.path(name), flags); }

    // Left sample of output frame i of the last mix.
    static int left(int i) { return testbackend::MixedSamples()[2 * static_cast<size_t>(i)]; }

    // Holds this test's generated files; load resolves names inside it.
    ScratchFolder folder;
};

// Mixing 40 frames moves the position to 40. The next 100-frame mix has 60 source frames left, so
// output frame 59 holds source frame 99 and frames from 60 on are silent.
TEST_F(MixerTest, OneShotPlaysFromItsStartAndEnds)
{
    TSoundPtr ramp = load("ramp.wav");
    ASSERT_TRUE(ramp);
    TChannelPtr channel = TAudioDriver::AllocChannel();
    EXPECT_EQ(ramp->Play(channel), channel);

    testbackend::ChannelState state = testbackend::QueryChannel(channel);
    EXPECT_EQ(state.sound, ramp);
    EXPECT_EQ(state.position, 0);
    EXPECT_FLOAT_EQ(state.volume, 1.0f);
    EXPECT_FALSE(state.paused);
    EXPECT_TRUE(state.playing);

    testbackend::MixAudio(40);
    EXPECT_EQ(testbackend::QueryChannel(channel).position, 40);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(left(i), rampValue(i));
        ASSERT_EQ(testbackend::MixedSamples()[2 * i + 1], rampValue(i));  // mono on both sides
    }

    testbackend::MixAudio(100);
    EXPECT_EQ(left(59), rampValue(99));
    EXPECT_EQ(peak(testbackend::MixedSamples(), 2 * 60), 0);
    EXPECT_FALSE(testbackend::QueryChannel(channel).playing);
}

// Play on a busy channel swaps in the new sound and rewinds to position 0, even when the sound
// played is the same one again.
TEST_F(MixerTest, PlayReplacesWhatTheChannelPlayed)
{
    TSoundPtr ramp = load("ramp.wav");
    TSoundPtr flat = load("flat.wav");
    TChannelPtr channel = ramp->Play();
    ASSERT_TRUE(channel);
    testbackend::MixAudio(50);

    flat->Play(channel);
    testbackend::ChannelState state = testbackend::QueryChannel(channel);
    EXPECT_EQ(state.sound, flat);
    EXPECT_EQ(state.position, 0);
    testbackend::MixAudio(10);
    EXPECT_EQ(left(0), -1000);
    EXPECT_EQ(left(9), -1000);

    ramp->Play(channel);  // again from its beginning
    testbackend::MixAudio(1);
    EXPECT_EQ(left(0), rampValue(0));
}

TEST_F(MixerTest, CueWaitsPausedAtTheStartAndPauseKeepsThePosition)
{
    // Cue leaves the channel paused at position 0, so mixing gives silence and does not advance;
    // repeated SetPaused calls with the same value change nothing.
    TSoundPtr ramp = load("ramp.wav", 1);
    TChannelPtr channel = TAudioDriver::AllocChannel();
    ramp->Cue(channel);
    testbackend::ChannelState state = testbackend::QueryChannel(channel);
    EXPECT_TRUE(state.paused);
    EXPECT_EQ(state.position, 0);
    testbackend::MixAudio(30);
    EXPECT_EQ(peak(testbackend::MixedSamples()), 0);
    EXPECT_EQ(testbackend::QueryChannel(channel).position, 0);

    channel->SetPaused(0);
    channel->SetPaused(0);  // resuming a playing channel changes nothing
    testbackend::MixAudio(30);
    EXPECT_EQ(left(0), rampValue(0));

    channel->SetPaused(1);
    channel->SetPaused(1);
    // Paused after 30 frames, the position holds at 30 through 25 mixed frames, and resuming
    // starts from source frame 30.
    testbackend::MixAudio(25);
    EXPECT_EQ(peak(testbackend::MixedSamples()), 0);
    EXPECT_EQ(testbackend::QueryChannel(channel).position, 30);
    EXPECT_TRUE(testbackend::QueryChannel(channel).paused);

    channel->SetPaused(0);
    testbackend::MixAudio(5);
    EXPECT_EQ(left(0), rampValue(30));
    EXPECT_EQ(testbackend::QueryChannel(channel).position, 35);
}

TEST_F(MixerTest, LoopingSoundWrapsWithoutAGap)
{
    TSoundPtr ramp = load("ramp.wav", 1);
    TChannelPtr channel = ramp->Play();
    // 250 frames of the 100-frame loop: output frame i must be source frame i mod 100, with no
    // silent frame at either wrap, ending at position 50.
    testbackend::MixAudio(2 * kRampFrames + 50);
    for (int i = 0; i < 2 * kRampFrames + 50; ++i) ASSERT_EQ(left(i), rampValue(i % kRampFrames)) << i;
    const testbackend::ChannelState state = testbackend::QueryChannel(channel);
    EXPECT_TRUE(state.playing);
    EXPECT_EQ(state.position, 50);
}

TEST_F(MixerTest, VolumeActsAtOnceAndStaysForLaterSounds)
{
    TSoundPtr flat = load("flat.wav");
    TSoundPtr ramp = load("ramp.wav");
    TChannelPtr channel = flat->Play();
    testbackend::MixAudio(10);
    EXPECT_EQ(left(9), -1000);

    // -1000 at 0.25 gives -250. The volume belongs to the channel, so the ramp played on it next
    // is quartered too: frame 9's 100 becomes 25.
    channel->SetVolume(0.25f);
    testbackend::MixAudio(10);
    EXPECT_EQ(left(0), -250);
    EXPECT_FLOAT_EQ(testbackend::QueryChannel(channel).volume, 0.25f);

    ramp->Play(channel);
    testbackend::MixAudio(10);
    EXPECT_EQ(left(9), rampValue(9) / 4);

    channel->SetVolume(0.0f);
    testbackend::MixAudio(10);
    EXPECT_EQ(peak(testbackend::MixedSamples()), 0);
}

// Channels are summed: 30000 plus flat's -1000 gives 29000. With loud on both channels the sum of
// 60000 clips to the 16-bit maximum 32767.
TEST_F(MixerTest, ChannelsAddUpAndClip)
{
    folder.write("loud.wav", wavBytes(44100, 1, 16, std::vector<int>(50, 30000)));
    TSoundPtr loud = load("loud.wav");
    TSoundPtr flat = load("flat.wav");
    TChannelPtr a = loud->Play();
    TChannelPtr b = flat->Play();
    testbackend::MixAudio(1);
    EXPECT_EQ(left(0), 29000);
    loud->Play(b);
    testbackend::MixAudio(1);
    EXPECT_EQ(left(0), 32767);
    EXPECT_NE(a, b);
}

TEST_F(MixerTest, ChannelsAreCountedAndStartAtFullVolume)
{
    TSoundPtr ramp = load("ramp.wav");
    EXPECT_EQ(testbackend::AllocatedChannels(), 0);
    TChannelPtr first = TAudioDriver::AllocChannel();
    TChannelPtr second = TAudioDriver::AllocChannel();
    EXPECT_NE(first, second);
    EXPECT_FLOAT_EQ(testbackend::QueryChannel(second).volume, 1.0f);
    EXPECT_FALSE(testbackend::QueryChannel(second).playing);
    TChannelPtr own = ramp->Play();  // no channel given: one of its own
    // Two explicit channels plus the one Play allocates when given none make 3.
    EXPECT_EQ(testbackend::AllocatedChannels(), 3);
    EXPECT_TRUE(testbackend::QueryChannel(own).playing);
    EXPECT_EQ(testbackend::MixerSampleRate(), 44100);
}

TEST_F(MixerTest, OtherWavFormatsAreConvertedToTheMixer)
{
    // 8-bit mono at half the rate: twice as many frames at the mixer's rate.
    folder.write("low.wav", wavBytes(22050, 1, 8, std::vector<int>(kRampFrames, 255)));
    TSoundPtr low = load("low.wav");
    ASSERT_TRUE(low);
    TChannelPtr channel = low->Play();
    testbackend::MixAudio(2 * kRampFrames - 10);
    EXPECT_TRUE(testbackend::QueryChannel(channel).playing);
    // 8-bit 255 sits near full positive scale, so after conversion to 16 bits output frame 100
    // must be above 30000.
    EXPECT_GT(left(kRampFrames), 30000);
    testbackend::MixAudio(50);
    EXPECT_FALSE(testbackend::QueryChannel(channel).playing);
}

TEST_F(MixerTest, MissingOrCorruptFilesGiveNoSound)
{
    Bytes wav = wavBytes(44100, 1, 16, std::vector<int>(100, 5));
    // 30 bytes end inside the fmt chunk, which runs from byte 12 to byte 35.
    const Bytes truncatedWav(wav.begin(), wav.begin() + 30);
    Bytes ogg = oggBytes(44100, 1, 4410, [](int i, int) { return sine(i, 44100); });
    ASSERT_GT(ogg.size(), 200u);
    // Keeps the first four bytes, the start of an Ogg page, and pads to the original length with
    // one filler byte.
    Bytes damagedOgg(ogg.begin(), ogg.begin() + 4);
    damagedOgg.resize(ogg.size(), 0x5A);
    const std::pair<const char*, Bytes> files[] = {
        {"empty.wav", {}},
        {"text.wav", {'h', 'e', 'l', 'l', 'o'}},
        {"cut.wav", truncatedWav},
        {"damaged.ogg", damagedOgg},
        {"headless.ogg", Bytes(ogg.begin(), ogg.begin() + 40)},
    };
    // Every file must fail to load with a null TSoundPtr, as must a missing path and an empty one.
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        folder.write(name, bytes);
        EXPECT_FALSE(load(name));
    }
    EXPECT_FALSE(load("missing.wav"));
    EXPECT_FALSE(load(""));

    // Playing none on a channel leaves it as it was.
    TChannelPtr channel = TAudioDriver::AllocChannel();
    TSound nothing;
    nothing.Play(channel);
    EXPECT_FALSE(testbackend::QueryChannel(channel).playing);
}

// The Ogg page starting at byte `at`, with `change` applied to it and its
// checksum made right again, so that only the changed values are wrong.
void alterPage(Bytes& ogg, size_t at, const std::function<void(unsigned char* header, unsigned char* body)>& change)
{
    // A page header is 27 fixed bytes plus a segment table whose length is byte 26. The body
    // length is the sum of the segment sizes, e.g. segments of 255 and 10 give a 265-byte body
    // after a 29-byte header.
    const size_t headerLength = 27 + ogg[at + 26];
    size_t bodyLength = 0;
    for (size_t i = 0; i < ogg[at + 26]; ++i) bodyLength += ogg[at + 27 + i];
    change(&ogg[at], &ogg[at + headerLength]);
    // Wraps the altered bytes in an ogg_page so libogg recomputes the CRC in place; a reader then
    // gets past the checksum and meets the absurd value itself.
    ogg_page page{&ogg[at], static_cast<long>(headerLength), &ogg[at + headerLength], static_cast<long>(bodyLength)};
    ogg_page_checksum_set(&page);
}

TEST_F(MixerTest, AbsurdHeadersGiveNoSoundAndSaySo)
{
    // Long enough for pages of its own between the first and the last.
    const Bytes ogg = oggBytes(44100, 1, 3 * 44100, [](int i, int) { return sine(i, 44100); });
    Bytes slowOgg = ogg;  // the identification header's rate, little-endian at body offset 12
    alterPage(slowOgg, 0, [](unsigned char*, unsigned char* body) {
        body[12] = 1;
        body[13] = body[14] = body[15] = 0;
    });
    Bytes endlessOgg = ogg;  // the last page's granule position: 2^62 samples in
    const std::string capture = "OggS";
    // find_end gives the start of the last capture pattern, i.e. the final page.
    const size_t lastPage =
        std::find_end(endlessOgg.begin(), endlessOgg.end(), capture.begin(), capture.end()) - endlessOgg.begin();
    alterPage(endlessOgg, lastPage, [](unsigned char* header, unsigned char*) {
        // The granule position is header bytes 6 to 13, little-endian, so only the most
        // significant byte is nonzero.
        for (int i = 0; i < 8; ++i) header[6 + i] = i == 7 ? 0x40 : 0;
    });
    const std::pair<const char*, Bytes> files[] = {
        // The sample-rate conversion would want gigabytes.
        {"one hertz.wav", wavBytes(1, 1, 8, std::vector<int>(4000, 128))},
        {"no samples.wav", wavBytes(44100, 1, 16, {})},
        {"eleven minutes.wav", wavBytes(4000, 1, 8, std::vector<int>(11 * 60 * 4000, 128))},
        {"one hertz.ogg", slowOgg},
        {"endless.ogg", endlessOgg},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        testbackend::ClearDebugLog();
        folder.write(name, bytes);
        EXPECT_FALSE(load(name));
        const auto& log = testbackend::DebugLog();
        // rfind at position 0 tests for a prefix. Each rejection must log exactly one line naming
        // the path, followed by a reason.
        EXPECT_TRUE(log.size() == 1 && log[0].rfind("No sound from " + folder.path(name) + ": ", 0) == 0)
            << "log: " << testing::PrintToString(log);
    }
}

// The largest block SDL is asked for while installed; SDL's own functions do the work.
class LargestSdlAllocation {
public:
    // Saves SDL's allocator and installs wrappers that record each requested size, then forward.
    // The lambdas capture nothing, so they convert to the plain function pointers SDL takes; this
    // is why the saved functions and the maximum are static members.
    LargestSdlAllocation()
    {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        SDL_SetMemoryFunctions([](size_t size) { return note(size), malloc_(size); },
                               [](size_t count, size_t size) { return note(count * size), calloc_(count, size); },
                               [](void* block, size_t size) { return note(size), realloc_(block, size); }, free_);
        // Reset after installing, so only requests made while this object lives count.
        largest_ = 0;
    }
    // Restores the saved functions; blocks allocated meanwhile came from those same functions, so
    // free_ still releases them.
    ~LargestSdlAllocation() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    static size_t largest() { return largest_; }

private:
    // For calloc the recorded size is count * size.
    static void note(size_t size) { largest_ = std::max(largest_, size); }
    static inline SDL_malloc_func malloc_;
    static inline SDL_calloc_func calloc_;
    static inline SDL_realloc_func realloc_;
    static inline SDL_free_func free_;
    static inline size_t largest_ = 0;
};

TEST_F(MixerTest, AWavClaimingMoreThanItHoldsCostsOnlyWhatItHolds)
{
    std::vector<int> ramp;
    for (int i = 0; i < kRampFrames; ++i) ramp.push_back(rampValue(i));
    Bytes wav = wavBytes(44100, 1, 16, ramp);
    // The data chunk's length (after "data" at 36) claims 256 MB.
    wav[40 + 3] = 0x10;
    folder.write("claims.wav", wav);
    TSoundPtr sound;
    {
        LargestSdlAllocation watch;
        sound = load("claims.wav");
        // Loading must ask SDL for under 1 MiB at once. The sound must then play exactly its 100
        // real frames and end.
        EXPECT_LT(LargestSdlAllocation::largest(), size_t{1} << 20)
            << "bytes asked for a " << wav.size() << "-byte file";
    }
    ASSERT_TRUE(sound);
    TChannelPtr channel = sound->Play();
    testbackend::MixAudio(kRampFrames + 10);
    EXPECT_EQ(left(0), rampValue(0));
    EXPECT_EQ(left(kRampFrames - 1), rampValue(kRampFrames - 1));
    EXPECT_EQ(left(kRampFrames), 0);
    EXPECT_FALSE(testbackend::QueryChannel(channel).playing);
}

// One sample at twice the mixer's rate is less than one frame once converted.
TEST_F(MixerTest, AWavShorterThanOneMixerFrameLoadsSilent)
{
    folder.write("blip.wav", wavBytes(88200, 1, 16, {1000}));
    TSoundPtr sound = load("blip.wav");
    ASSERT_TRUE(sound);
    TChannelPtr channel = sound->Play();
    testbackend::MixAudio(10);
    EXPECT_EQ(peak(testbackend::MixedSamples()), 0);
    EXPECT_FALSE(testbackend::QueryChannel(channel).playing);
}

TEST_F(MixerTest, OggPlaysLoopsAndEnds)
{
    constexpr int kFrames = 22050;
    // The left channel carries the sine and the right is silent, so the peaks show the channels
    // are kept apart.
    folder.write("tone.ogg", oggBytes(44100, 2, kFrames, [](int i, int c) { return c == 0 ? sine(i, 44100) : 0.0f; }));
    TSoundPtr once = load("tone.ogg");
    TSoundPtr looped = load("tone.ogg", 1);
    ASSERT_TRUE(once);
    ASSERT_TRUE(looped);

    TChannelPtr channel = once->Play();
    testbackend::MixAudio(4410);
    EXPECT_EQ(testbackend::QueryChannel(channel).position, 4410);
    const std::vector<int16_t> mixed = testbackend::MixedSamples();
    int leftPeak = 0, rightPeak = 0;
    for (size_t i = 0; i < mixed.size(); i += 2) {
        leftPeak = std::max(leftPeak, std::abs(static_cast<int>(mixed[i])));
        rightPeak = std::max(rightPeak, std::abs(static_cast<int>(mixed[i + 1])));
    }
    // Vorbis is lossy, so the left peak is checked only to within 3000 of 16384 and the silent
    // right side only to stay below 2000.
    EXPECT_NEAR(leftPeak, 16384, 3000);
    EXPECT_LT(rightPeak, 2000);

    testbackend::MixAudio(kFrames);
    EXPECT_FALSE(testbackend::QueryChannel(channel).playing);

    looped->Play(channel);
    // 22050 frames reach the wrap and 1000 more follow it, leaving the looped sound at position
    // 1000.
    testbackend::MixAudio(kFrames + 1000);
    const testbackend::ChannelState state = testbackend::QueryChannel(channel);
    EXPECT_TRUE(state.playing);
    EXPECT_EQ(state.position, 1000);
    // Samples from index 2 * 22050 on belong to the output frames after the wrap.
    EXPECT_GT(peak(testbackend::MixedSamples(), 2 * kFrames), 8000);  // sounding after the wrap

    channel->SetPaused(1);
    testbackend::MixAudio(500);
    EXPECT_EQ(testbackend::QueryChannel(channel).position, 1000);
    channel->SetPaused(0);
    testbackend::MixAudio(500);
    EXPECT_EQ(testbackend::QueryChannel(channel).position, 1500);
}

TEST_F(MixerTest, OggAtAnotherRateIsResampled)
{
    constexpr int kFrames = 11025;  // half a second at 22050 Hz
    folder.write("low.ogg", oggBytes(22050, 1, kFrames, [](int i, int) { return sine(i, 22050); }));
    TSoundPtr low = load("low.ogg");
    ASSERT_TRUE(low);
    TChannelPtr channel = low->Play();
    // 11025 frames at 22050 Hz last about 22050 frames at 44100: still playing after 20050, ended
    // after 4000 more.
    testbackend::MixAudio(2 * kFrames - 2000);
    EXPECT_TRUE(testbackend::QueryChannel(channel).playing);
    EXPECT_NEAR(peak(testbackend::MixedSamples()), 16384, 3000);
    testbackend::MixAudio(4000);
    EXPECT_FALSE(testbackend::QueryChannel(channel).playing);
}

}  // namespace
