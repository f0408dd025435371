// Start-up, the program's arguments and the seeded generator behind chance.
#include "internal.h"
#include "platform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

std::string ApplicationTitle = "Zarnivox";

namespace {

std::vector<std::string> arguments;

// splitmix64: one 64-bit state, a full period of 2^64 and a good spread even
// for neighbouring seeds, which matters because the game seeds with the clock.
class SplitMix64 {
public:
    void seed(uint64_t value) { state_ = value; }
    uint64_t next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

private:
    uint64_t state_ = 0;
};

SplitMix64 generator;

std::string executablePath()
{
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return {};
    return std::string(buffer.data(), static_cast<size_t>(length));
}

}  // namespace

// ---------------------------------------------------------------- start-up

void StartPlatform(int argc, char** argv)
{
    arguments.clear();
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");

    // argv[0] may be relative to the folder we are about to leave, so the
    // program's path comes from the kernel when it can.
    const std::string exe = executablePath();
    if (!exe.empty()) {
        if (arguments.empty()) arguments.emplace_back();
        arguments[0] = exe;
        const std::string folder = exe.substr(0, exe.find_last_of('/') + 1);
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            std::fprintf(stderr, "Cannot change to the program's folder %s\n", folder.c_str());
    }
}

void StopPlatform()
{
    platform_internal::shutdownGraphics();
    platform_internal::shutdownAudio();
    platform_internal::stopBackend();
}

const std::vector<std::string>& ProgramArguments()
{
    return arguments;
}

// ---------------------------------------------------------------- chance

void SeedRandom(int seed)
{
    generator.seed(static_cast<uint64_t>(static_cast<int64_t>(seed)));
}

namespace platform_internal {

int generatedInt(int a, int b)
{
    const int64_t low = std::min(a, b);
    const int64_t span = static_cast<int64_t>(std::max(a, b)) - low + 1;  // up to 2^32
    // Multiply-shift maps 64 random bits onto the span; its bias is below 2^-32.
    const auto offset =
        static_cast<uint64_t>((static_cast<unsigned __int128>(generator.next()) * static_cast<uint64_t>(span)) >> 64);
    return static_cast<int>(low + static_cast<int64_t>(offset));
}

double generatedReal(double a, double b)
{
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    const double unit = static_cast<double>(generator.next() >> 11) * 0x1.0p-53;  // [0, 1)
    const double value = low + (high - low) * unit;
    // Rounding can land on the upper bound, which is never to be returned.
    if (value >= high && high > low) return std::nextafter(high, low);
    return value;
}

std::string resolvePath(const std::string& path)
{
    std::string resolved = path;
    std::replace(resolved.begin(), resolved.end(), '\\', '/');
    return resolved;
}

}  // namespace platform_internal
