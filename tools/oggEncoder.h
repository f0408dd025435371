// Ogg Vorbis encoding, shared by the resource generator and the mixer's tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gen {

// sample(frame, channel) gives each sample from -1 to 1. A fixed serial keeps
// the file the same every run. Throws std::runtime_error if libvorbisenc
// refuses the settings.
std::vector<uint8_t> encodeOggVorbis(int rate, int channels, int frames, const std::function<float(int, int)>& sample,
                                     int serial, const std::string& title = "");

}  // namespace gen
