// Arbitrary bytes as a sound file (WAV, or Ogg Vorbis when they start like
// one), loaded by the mixer and played on the hand-run mixer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzTarget.h"
#include "platform.h"
#include "testing.h"

namespace {

TChannelPtr channel;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzTarget::start();
    channel = TAudioDriver::AllocChannel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testbackend::ClearDebugLog();
    const std::string path = fuzzTarget::writeInput("input.snd", data, size);
    // Looping sounds take the rewind path when they end inside the mix.
    const int flags = size > 0 ? data[size - 1] & 1 : 0;
    const TSoundPtr sound = TAudioDriver::LoadSound(path, flags);
    if (!sound) {
        return 0;
    }
    sound->Play(channel);
    // A few blocks: enough to reach the end of the short inputs and loop.
    testbackend::MixAudio(3000);
    channel->SetPaused(1);
    testbackend::MixAudio(100);
    channel->SetPaused(0);
    testbackend::MixAudio(3000);
    const testbackend::ChannelState state = testbackend::QueryChannel(channel);
    if (state.position < 0) {
        fuzzTarget::fail("channel position " + std::to_string(state.position));
    }
    return 0;
}
