// What every fuzz target shares: the headless test backend and a private
// folder for the files it hands to the loaders, removed when the run ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzTarget {

// The test backend (no window, no sound device, captured debug log) and a
// fresh temporary folder of this process. Call once, from LLVMFuzzerInitialize.
void start();

// For a target that works inside its private folder: the paths libFuzzer is
// given (corpus folders, inputs, where crashes go, by default the working
// folder) made absolute first, so they still mean what the caller meant.
void keepPathsAbsolute(int* argc, char*** argv);

// The private folder, without a trailing slash.
const std::string& folder();

// Writes the bytes to <folder>/<name>, replacing what was there; the path.
std::string writeInput(const std::string& name, const uint8_t* data, size_t size);

// Stops the run with a message: libFuzzer keeps the input that did it.
[[noreturn]] void fail(const std::string& what);

}  // namespace fuzzTarget
