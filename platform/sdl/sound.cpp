// The sound card, fed by the mixer from SDL's audio thread.
#include "internal.h"

#include <SDL.h>
#include <dlfcn.h>

#include <string>

namespace {

bool subsystemStarted = false;

void audioCallback(void*, Uint8* stream, int length)
{
    platform_internal::mixFrames(reinterpret_cast<int16_t*>(stream), length / (2 * static_cast<int>(sizeof(int16_t))));
}

void silentAlsaError(const char*, int, const char*, int, const char*, ...)
{
}

// Without a sound card ALSA prints its search on stderr while SDL looks for a
// device. The game is just silent then, which the debug log says; the handler
// is set in the library SDL itself loads, when it is there at all.
void quietenAlsa()
{
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    // Kept loaded for the run, so the handler stays in place.
    if (auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(silentAlsaError);
}

}  // namespace

namespace platform_internal {

uint32_t openSoundDevice()
{
    quietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        WriteDebugLog(std::string("No sound: ") + SDL_GetError());
        return 0;
    }
    subsystemStarted = true;
    SDL_AudioSpec wanted{};
    wanted.freq = mixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = mixBlockFrames;
    wanted.callback = audioCallback;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        WriteDebugLog(std::string("No sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted = false;
        return 0;
    }
    SDL_PauseAudioDevice(device, 0);
    return device;
}

void closeSoundDevice(uint32_t device)
{
    SDL_CloseAudioDevice(device);
    if (subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted = false;
    }
}

}  // namespace platform_internal
