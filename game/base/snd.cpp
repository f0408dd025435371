#include "base/snd.h"

#include "base/clockTicks.h"
#include "base/toFloat.h"

#include <cstdint>

std::array<TChannelPtr, snd::CHANNEL_COUNT> snd::channels;
int snd::nextChannel = 0;
std::array<TChannelPtr, 1> snd::beamChannels;
int snd::nextBeamChannel = 0;
TChannelPtr snd::damageChannel;
int snd::damageInterval = 90;
int snd::lastDamageTime = 0;
TSoundPtr snd::envSound;
TChannelPtr snd::envChannel;
int snd::envCountdown = 0;
int snd::envCountdownMax = 100;
TSoundPtr snd::beamWeaponSound;
TChannelPtr snd::beamWeaponChannel;
int snd::beamWeaponCountdown = 0;
int snd::beamWeaponCountdownMax = 20;
TSoundPtr snd::music;
TChannelPtr snd::musicChannel;

namespace {

// Takes the next channel of a pool without asking whether it still sounds, so
// a new sound may cut off an old one. An empty sound uses up its turn too.
template <size_t N>
void playRotating(const TSoundPtr& sound, std::array<TChannelPtr, N>& pool, int& next)
{
    if (sound) {
        sound->Play(pool[next]);
    } else {
        WriteDebugLog("Played null sound!");
    }
    next = (next + 1) % static_cast<int>(N);
}

TChannelPtr allocCued(const TSoundPtr& sound)
{
    TChannelPtr channel = TAudioDriver::AllocChannel();
    // A looping sound that failed to load leaves its channel silent.
    if (sound) sound->Cue(channel);
    return channel;
}

// A countdown over its maximum, as the sound's volume.
float fraction(int countdown, int max)
{
    return toFloat(static_cast<double>(countdown) / max);
}

}  // namespace

void snd::loadSounds()
{
    channels = {};
    beamChannels = {};
    envSound = TAudioDriver::LoadSound("resources\\snd\\Orlenkamp\\new_radio9.wav", 1);
    beamWeaponSound = TAudioDriver::LoadSound("resources\\snd\\Carpassing.wav", 1);
    // Loaded even when the music is switched off.
    music = TAudioDriver::LoadSound("resources\\snd\\01 - Vexamund - Angustia.ogg", 1);
}

void snd::initialize()
{
    for (auto& channel : channels) channel = TAudioDriver::AllocChannel();
    for (auto& channel : beamChannels) channel = TAudioDriver::AllocChannel();
    damageChannel = TAudioDriver::AllocChannel();
    // Both looping effects stay paused at their start until their first keep-alive.
    envChannel = allocCued(envSound);
    beamWeaponChannel = allocCued(beamWeaponSound);
}

void snd::playMusic()
{
    musicChannel = TAudioDriver::AllocChannel();
    if (music) music->Play(musicChannel);
}

void snd::Play(const TSoundPtr& sound)
{
    playRotating(sound, channels, nextChannel);
}

void snd::playBeam(const TSoundPtr& sound)
{
    playRotating(sound, beamChannels, nextBeamChannel);
}

void snd::playPlayerDamage(const TSoundPtr& sound)
{
    const int now = MillisecondClock();
    // Compared unsigned: as a signed int a clock at 2^31 or more would read as
    // long before the start, and no hit would sound for the next 24 days.
    if (elapsedMs(lastDamageTime, now) < static_cast<uint32_t>(damageInterval)) return;
    lastDamageTime = now;
    if (sound) {
        sound->Play(damageChannel);
    } else {
        WriteDebugLog("Played null sound!");
    }
}

void snd::playPlayerEnvSound()
{
    if (!envChannel) return;
    if (envCountdown <= 0) envChannel->SetPaused(0);
    // A second keep-alive in the same frame finds the countdown at its maximum.
    if (envCountdown < envCountdownMax) {
        envChannel->SetVolume(1.0f);
        envCountdown = envCountdownMax;
    }
}

void snd::playPlayerBeamWeaponSound(float volume)
{
    if (!beamWeaponChannel) return;
    if (beamWeaponCountdown <= 0) beamWeaponChannel->SetPaused(0);
    if (beamWeaponCountdown < beamWeaponCountdownMax) {
        beamWeaponChannel->SetVolume(volume);
        beamWeaponCountdown = beamWeaponCountdownMax;
    }
}

void snd::checkPlayerEnvSound()
{
    // The fades count frames, not milliseconds.
    if (envCountdown > 0) {
        envChannel->SetVolume(fraction(envCountdown, envCountdownMax));
        --envCountdown;
    } else if (envChannel) {
        envChannel->SetPaused(1);
    }

    if (beamWeaponCountdown > 0) {
        // At 20 and 19 the cannon keeps the volume its keep-alive gave it.
        if (beamWeaponCountdown < beamWeaponCountdownMax - 1) {
            beamWeaponChannel->SetVolume(fraction(beamWeaponCountdown, beamWeaponCountdownMax));
        }
        --beamWeaponCountdown;
    } else if (beamWeaponChannel) {
        beamWeaponChannel->SetPaused(1);
    }
}

void snd::resetState()
{
    channels = {};
    nextChannel = 0;
    beamChannels = {};
    nextBeamChannel = 0;
    damageChannel.reset();
    lastDamageTime = 0;
    envSound.reset();
    envChannel.reset();
    envCountdown = 0;
    beamWeaponSound.reset();
    beamWeaponChannel.reset();
    beamWeaponCountdown = 0;
    music.reset();
    musicChannel.reset();
}
