// The drawing a busy frame does, into the test backend's off-screen target.

#include "platform.h"
#include "testing.h"

#include "../tests/platform/png_fixture.h"

#include <benchmark/benchmark.h>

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

// A full screen of particles: 150,000 points, each its own colour, at half
// alpha, flushed to the target.
void PlotPixels150k(benchmark::State& state)
{
    openTarget();
    struct Particle {
        float x, y;
        int r, g, b;
    };
    std::vector<Particle> particles(150000);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(0.0f, 300.0f), down(0.0f, 500.0f);
    std::uniform_int_distribution<int> channel(0, 255);
    for (Particle& p : particles)
        p = {across(random), down(random), channel(random), channel(random), channel(random)};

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

std::string fontPath()
{
    const std::string beside = "resources/fonts/DejaVuSans.ttf";
    if (std::ifstream(beside).good())
        return beside;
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
