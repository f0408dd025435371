/*
 * Checks the keyboard and close-request state kept by the platform layer. It first drives that
 * state directly through the test backend, then pushes real SDL key and quit events, which
 * pumpEvents or PresentFrame translate. Each fixture's SetUp calls testbackend::Enable, so every
 * test starts with no key held. IsKeyHeld reports whether a virtual key is down; TakeKeyHits
 * returns the count of fresh presses and zeroes it; CloseRequested reports a request once. The SDL
 * fixture also starts SDL's event subsystem before each test and quits it after.
 */
#include "internal.h"
#include "platform.h"
#include "testing.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { testbackend::Enable(); }
};

}  // namespace

// Auto-repeats keep the key held but add no hit, so press plus two repeats gives 1. After a
// release, press, release, press counts 2 new hits.
TEST_F(InputTest, HitsCountPressesAndIgnoreAutoRepeat)
{
    EXPECT_EQ(IsKeyHeld(70), 0);
    testbackend::PressKey(70);
    testbackend::RepeatKey(70);
    testbackend::RepeatKey(70);
    EXPECT_EQ(IsKeyHeld(70), 1);
    EXPECT_EQ(TakeKeyHits(70), 1);
    EXPECT_EQ(TakeKeyHits(70), 0) << "taking the hits zeroes them";
    EXPECT_EQ(IsKeyHeld(70), 1) << "taking hits does not release";

    testbackend::ReleaseKey(70);
    EXPECT_EQ(IsKeyHeld(70), 0);
    testbackend::PressKey(70);
    testbackend::ReleaseKey(70);
    testbackend::PressKey(70);
    EXPECT_EQ(TakeKeyHits(70), 2);
    EXPECT_EQ(TakeKeyHits(71), 0) << "keys are counted apart";

    // The test expects these codes, 0 included, to be ignored entirely: pressing one neither holds
    // it nor counts a hit.
    for (int key : {-1, 0, 256, 100000}) {
        testbackend::PressKey(key);
        EXPECT_EQ(IsKeyHeld(key), 0) << key;
        EXPECT_EQ(TakeKeyHits(key), 0) << key;
    }
}

TEST_F(InputTest, ClearKeyStatesReleasesEveryKeyAndDropsItsHits)
{
    testbackend::PressKey(KEY_LEFT);
    testbackend::PressKey(81);
    // Clears the held state and pending hits of every key at once, not just the two pressed here.
    ClearKeyStates();
    EXPECT_EQ(IsKeyHeld(KEY_LEFT), 0);
    EXPECT_EQ(IsKeyHeld(81), 0);
    EXPECT_EQ(TakeKeyHits(81), 0);
    // A fresh press of 81 yields exactly 1, so the hit from before the clear was dropped, not kept
    // underneath.
    testbackend::PressKey(81);
    EXPECT_EQ(TakeKeyHits(81), 1);

    testbackend::PressKey(KEY_ESCAPE);
    testbackend::Enable();
    EXPECT_EQ(IsKeyHeld(KEY_ESCAPE), 0) << "Enable starts with no key held";
}

TEST_F(InputTest, CloseIsReportedOnce)
{
    // CloseRequested reads and clears one flag, so a second call without a new request gives 0.
    EXPECT_EQ(CloseRequested(), 0);
    testbackend::RequestClose();
    EXPECT_EQ(CloseRequested(), 1);
    EXPECT_EQ(CloseRequested(), 0);
}

// The window's own events, fed through SDL's queue.
class SdlKeyEvents : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // ASSERT in SetUp stops the test if SDL's event queue cannot start, since send and
        // pumpEvents both need it.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    // Balances the SDL_InitSubSystem call in SetUp for each test.
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // Builds a key event as SDL delivers one: type and state both follow `down`, the repeat flag
    // marks auto-repeat, and the keysym carries the scancode and its key in the current layout.
    // The event only waits in SDL's queue until events are pumped.
    static void send(SDL_Scancode code, bool down, bool repeat = false)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = code;
        event.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&event);
    }
};

TEST_F(SdlKeyEvents, PhysicalKeysMapToVirtualKeyCodes)
{
    struct Case {
        SDL_Scancode code;
        int key;
    };
    // Each physical scancode is paired with the virtual code the platform layer must report;
    // Return and keypad Enter share one code.
    const Case cases[] = {
        {SDL_SCANCODE_A, 65},      {SDL_SCANCODE_Z, 90},      {SDL_SCANCODE_0, 48},      {SDL_SCANCODE_1, 49},
        {SDL_SCANCODE_9, 57},      {SDL_SCANCODE_LEFT, 37},   {SDL_SCANCODE_UP, 38},     {SDL_SCANCODE_RIGHT, 39},
        {SDL_SCANCODE_DOWN, 40},   {SDL_SCANCODE_SPACE, 32},  {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_KP_ENTER, 13},
        {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_LCTRL, 162}, {SDL_SCANCODE_RCTRL, 163}, {SDL_SCANCODE_EQUALS, 187},
        {SDL_SCANCODE_MINUS, 189}, {SDL_SCANCODE_F1, 112},    {SDL_SCANCODE_F12, 123},
    };
    // Pumping after each send lets every case check the press, its single hit and the release,
    // leaving the key up for the next case.
    for (const Case& c : cases) {
        send(c.code, true);
        platform_internal::pumpEvents();
        EXPECT_EQ(IsKeyHeld(c.key), 1) << SDL_GetScancodeName(c.code);
        EXPECT_EQ(TakeKeyHits(c.key), 1) << SDL_GetScancodeName(c.code);
        send(c.code, false);
        platform_internal::pumpEvents();
        EXPECT_EQ(IsKeyHeld(c.key), 0) << SDL_GetScancodeName(c.code);
    }
}

TEST_F(SdlKeyEvents, AutoRepeatAddsNoHitAndTwinKeysHoldTogether)
{
    send(SDL_SCANCODE_F, true);
    send(SDL_SCANCODE_F, true, true);
    send(SDL_SCANCODE_F, true, true);
    PresentFrame();  // presenting pumps the events
    EXPECT_EQ(TakeKeyHits(70), 1);
    EXPECT_EQ(IsKeyHeld(70), 1);

    // Enter and keypad Enter are both 13: one let go while the other is
    // down leaves 13 held, and the second press is no new hit.
    send(SDL_SCANCODE_RETURN, true);
    send(SDL_SCANCODE_KP_ENTER, true);
    send(SDL_SCANCODE_RETURN, false);
    platform_internal::pumpEvents();
    EXPECT_EQ(IsKeyHeld(KEY_ENTER), 1);
    EXPECT_EQ(TakeKeyHits(KEY_ENTER), 1);
    send(SDL_SCANCODE_KP_ENTER, false);
    platform_internal::pumpEvents();
    // 13 reads released only once both twins are up, so held state must follow each physical key,
    // not just the last event for 13.
    EXPECT_EQ(IsKeyHeld(KEY_ENTER), 0);
}

TEST_F(SdlKeyEvents, QuitEventIsACloseRequest)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // SDL_QUIT goes through the same once-only flag as testbackend::RequestClose.
    platform_internal::pumpEvents();
    EXPECT_EQ(CloseRequested(), 1);
    EXPECT_EQ(CloseRequested(), 0);
}
