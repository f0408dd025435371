// The drawing a busy frame does, into the test backend's off-screen target.

#include "platform.h"
#include "testing.h"

#include "../tests/platform/png_fixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>

namespace {

void openTarget()
{
    testbackend::Enable();
    OpenGraphicsWindow(300, 500, 0, 60, 0);
    SetClearColor(128, 128, 128);
    SetBlendMode(3);
    ClearBackBuffer();
}

constexpr int targetPixels = 300 * 500;

// The clear of every frame: 600 KB of grey.
void ClearBackBuffer600KB(benchmark::State& state)
{
    openTarget();
    for (auto _ : state) {
        ClearBackBuffer();
        benchmark::DoNotOptimize(testbackend::ReadPixel(299, 499));
    }
    state.SetBytesProcessed(state.iterations() * targetPixels * 4);
}
BENCHMARK(ClearBackBuffer600KB)->Unit(benchmark::kMicrosecond);

// For scale: the same 600 KB filled by a plain loop.
void PlainFill600KB(benchmark::State& state)
{
    std::vector<uint32_t> pixels(targetPixels);
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), 0xFF808080u);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * targetPixels * 4);
}
BENCHMARK(PlainFill600KB)->Unit(benchmark::kMicrosecond);

struct Particle {
    float x, y;
    int r, g, b;
};

// 150,000 points spread over the window, each its own colour.
std::vector<Particle> screenOfParticles()
{
    std::vector<Particle> particles(150000);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(0.0f, 300.0f), down(0.0f, 500.0f);
    std::uniform_int_distribution<int> channel(0, 255);
    for (Particle& p : particles) p = {across(random), down(random), channel(random), channel(random), channel(random)};
    return particles;
}

// A full screen of particles: 150,000 points, each its own colour, at half
// alpha, flushed to the target.
void PlotPixels150k(benchmark::State& state)
{
    openTarget();
    const std::vector<Particle> particles = screenOfParticles();

    SetDrawAlpha(0.5f);
    for (auto _ : state) {
        for (const Particle& p : particles) {
            SetDrawColor(p.r, p.g, p.b);
            PlotPixel(p.x, p.y);
        }
        benchmark::DoNotOptimize(testbackend::ReadPixel(0, 0));  // flushes the batch
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(particles.size()));
}
BENCHMARK(PlotPixels150k)->Unit(benchmark::kMillisecond);

// For scale: the same points blended at half alpha by a plain scalar loop
// straight into a 300 x 500 picture, with no batch and no clipping.
void PlainBlend150k(benchmark::State& state)
{
    const std::vector<Particle> particles = screenOfParticles();
    std::vector<uint32_t> pixels(targetPixels, 0xFF808080u);
    const unsigned a = 128, ia = 255 - a;
    for (auto _ : state) {
        for (const Particle& p : particles) {
            uint32_t& dst = pixels[static_cast<int>(p.y) * 300 + static_cast<int>(p.x)];
            const unsigned r = p.r * a / 255 + ((dst >> 16) & 0xFF) * ia / 255;
            const unsigned g = p.g * a / 255 + ((dst >> 8) & 0xFF) * ia / 255;
            const unsigned b = p.b * a / 255 + (dst & 0xFF) * ia / 255;
            dst = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(particles.size()));
}
BENCHMARK(PlainBlend150k)->Unit(benchmark::kMillisecond);

std::string fontPath()
{
    const std::string beside = "resources/fonts/DejaVuSans.ttf";
    if (std::ifstream(beside).good()) return beside;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// 60 pictures at fractional positions and a few lines of text, presented and
// cleared like a game frame.
void FrameOfPicturesAndText(benchmark::State& state)
{
    openTarget();
    std::vector<uint32_t> pixels(30 * 30);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (i % 7 == 0) ? 0 : 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    const std::string path = fixtures::tempPath("bench.png");
    fixtures::writeArgbPng(path, 30, 30, pixels);
    const TImagePtr image = TImage::Load(path);
    std::remove(path.c_str());
    SetDrawFont(TImageFont::Load(fontPath(), 15, 4));
    if (!image) {
        state.SkipWithError("no picture");
        return;
    }

    for (auto _ : state) {
        SetDrawAlpha(1.0f);
        for (int i = 0; i < 60; ++i)
            DrawImageAt(image, static_cast<float>(i % 10) * 28.3f, static_cast<float>(i / 10) * 61.7f + 0.5f);
        SetDrawAlpha(0.7f);
        DrawString("Level 12", 118, 242);
        DrawString("Promotion to Lieutenant", 58, 258);
        DrawString("Kills: 1234", 200, 470);
        PresentFrame();
        ClearBackBuffer();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FrameOfPicturesAndText)->Unit(benchmark::kMicrosecond);

}  // namespace
