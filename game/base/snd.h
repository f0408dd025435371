// The sound manager: static state over the platform's sound channels.
#pragma once

#include <array>

#include "platform.h"

class snd {
public:
    static constexpr int CHANNEL_COUNT = 8;

    static std::array<TChannelPtr, CHANNEL_COUNT> channels;
    static int nextChannel;
    static std::array<TChannelPtr, 1> beamChannels;
    static int nextBeamChannel;
    static TChannelPtr damageChannel;
    static int damageInterval;
    static int lastDamageTime;
    static TSoundPtr envSound;
    static TChannelPtr envChannel;
    static int envCountdown;
    static int envCountdownMax;
    static TSoundPtr beamWeaponSound;
    static TChannelPtr beamWeaponChannel;
    static int beamWeaponCountdown;
    static int beamWeaponCountdownMax;
    static TSoundPtr music;
    static TChannelPtr musicChannel;

    // Program start, before the window: the three looping sounds.
    static void loadSounds();
    static void initialize();
    static void playMusic();
    static void Play(const TSoundPtr& sound);
    static void playPlayerDamage(const TSoundPtr& sound);
    static void playPlayerEnvSound();
    static void playPlayerBeamWeaponSound(float volume);
    static void checkPlayerEnvSound();
    static void playBeam(const TSoundPtr& sound);

    // Back to the program-start state; tests only.
    static void resetState();
};
