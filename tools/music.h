// The music: a text score, synthesised as a seamless loop and encoded as Ogg Vorbis.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace gen {

// Drum sounds share the note numbers' space below every pitch.
enum Drum { Kick = -1, Snare = -2, HiHat = -3, OpenHat = -4 };

struct NoteEvent {
    int step;                // sixteenths from the start of the loop
    int length;              // sixteenths
    std::vector<int> notes;  // MIDI note numbers, or drums
};

struct Score {
    double tempo = 120;                                    // quarter notes a minute
    int steps = 0;                                         // length of the loop in sixteenths
    std::map<std::string, std::vector<NoteEvent>> tracks;  // by instrument
};

// Throws SourceError, naming the line, when the score is malformed.
Score readScore(const std::filesystem::path& file);

// Interleaved stereo samples of exactly one pass of the loop.
std::vector<float> renderScore(const Score& score);

void generateMusic(const std::filesystem::path& score, const std::filesystem::path& outFile);

}  // namespace gen
