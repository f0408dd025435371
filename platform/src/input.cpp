// Keyboard and window close, in Windows virtual-key codes.
//
// Held state follows the physical keys; a hit is a change from up to down,
// so auto-repeat never counts.

#include "internal.h"
#include "platform.h"

#include <SDL.h>

#include <array>

namespace {

// Valid virtual keys are 1 to 255, so 0 can stand for "no key" in VirtualKeys and is ignored
// everywhere.
constexpr int keyCount = 256;

// Physical keys down per virtual key: Enter and keypad Enter share 13, and a
// key stays held while either is down.
std::array<int, keyCount> downCount{};
// Up-to-down changes per virtual key since the last TakeKeyHits; bumped only when downCount leaves
// 0.
std::array<int, keyCount> hits{};
// Last seen state per physical key, so a repeated down or an up without a down changes nothing.
std::array<bool, SDL_NUM_SCANCODES> scancodeDown{};
// Set by SDL_QUIT or requestClose; cleared when CloseRequested reads it and by resetInput.
bool closeRequested = false;

// Every entry point checks this before indexing the arrays.
bool validKey(int key)
{
    return key > 0 && key < keyCount;
}

// Stops at zero: after releaseKey has zeroed a key that is still physically down, its later key-up
// does nothing.
void keyUp(int key)
{
    if (validKey(key) && downCount[key] > 0) --downCount[key];
}

// The specific virtual key and, for the modifiers, the generic one as well.
struct VirtualKeys {
    // 0 when the scancode has no mapping.
    int key = 0;
    // 0 for keys without a generic code; validKey then skips it in onKeyEvent's loop.
    int generic = 0;
};

// The ranges rely on SDL numbering A to Z, 1 to 9, F1 to F12 and keypad 1 to 9 consecutively, e.g.
// SDL_SCANCODE_C is A + 2, giving 65 + 2 = 67. SDL numbers 0 after 9, so 0 gets its own case
// below.
VirtualKeys toVirtualKeys(SDL_Scancode code)
{
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return {65 + (code - SDL_SCANCODE_A)};
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return {49 + (code - SDL_SCANCODE_1)};
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return {112 + (code - SDL_SCANCODE_F1)};
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) return {97 + (code - SDL_SCANCODE_KP_1)};
    switch (code) {
    case SDL_SCANCODE_0: return {48};
    case SDL_SCANCODE_RETURN: return {KEY_ENTER};
    case SDL_SCANCODE_KP_ENTER: return {KEY_ENTER};
    case SDL_SCANCODE_ESCAPE: return {KEY_ESCAPE};
    case SDL_SCANCODE_BACKSPACE: return {8};
    case SDL_SCANCODE_TAB: return {9};
    case SDL_SCANCODE_SPACE: return {KEY_SPACE};
    case SDL_SCANCODE_MINUS: return {KEY_MINUS};
    case SDL_SCANCODE_EQUALS: return {KEY_EQUALS};
    case SDL_SCANCODE_LEFTBRACKET: return {219};
    case SDL_SCANCODE_RIGHTBRACKET: return {221};
    case SDL_SCANCODE_BACKSLASH: return {220};
    case SDL_SCANCODE_NONUSBACKSLASH: return {226};
    case SDL_SCANCODE_SEMICOLON: return {186};
    case SDL_SCANCODE_APOSTROPHE: return {222};
    case SDL_SCANCODE_GRAVE: return {192};
    case SDL_SCANCODE_COMMA: return {188};
    case SDL_SCANCODE_PERIOD: return {190};
    case SDL_SCANCODE_SLASH: return {191};
    case SDL_SCANCODE_CAPSLOCK: return {20};
    case SDL_SCANCODE_PRINTSCREEN: return {44};
    case SDL_SCANCODE_SCROLLLOCK: return {145};
    case SDL_SCANCODE_PAUSE: return {19};
    case SDL_SCANCODE_INSERT: return {45};
    case SDL_SCANCODE_HOME: return {36};
    case SDL_SCANCODE_PAGEUP: return {33};
    case SDL_SCANCODE_DELETE: return {46};
    case SDL_SCANCODE_END: return {35};
    case SDL_SCANCODE_PAGEDOWN: return {34};
    case SDL_SCANCODE_LEFT: return {KEY_LEFT};
    case SDL_SCANCODE_UP: return {KEY_UP};
    case SDL_SCANCODE_RIGHT: return {KEY_RIGHT};
    case SDL_SCANCODE_DOWN: return {KEY_DOWN};
    case SDL_SCANCODE_NUMLOCKCLEAR: return {144};
    case SDL_SCANCODE_KP_DIVIDE: return {111};
    case SDL_SCANCODE_KP_MULTIPLY: return {106};
    case SDL_SCANCODE_KP_MINUS: return {109};
    case SDL_SCANCODE_KP_PLUS: return {107};
    case SDL_SCANCODE_KP_0: return {96};
    case SDL_SCANCODE_KP_PERIOD: return {110};
    case SDL_SCANCODE_APPLICATION: return {93};
    // Modifiers count on both codes, so with both Ctrl keys down downCount[17] is 2, and releasing
    // one leaves the generic key held.
    case SDL_SCANCODE_LCTRL: return {KEY_LCONTROL, 17};
    case SDL_SCANCODE_RCTRL: return {KEY_RCONTROL, 17};
    case SDL_SCANCODE_LSHIFT: return {160, 16};
    case SDL_SCANCODE_RSHIFT: return {161, 16};
    case SDL_SCANCODE_LALT: return {164, 18};
    case SDL_SCANCODE_RALT: return {165, 18};
    case SDL_SCANCODE_LGUI: return {91};
    case SDL_SCANCODE_RGUI: return {92};
    default: return {};
    }
}

// Drops auto-repeat so a held key never adds hits, and rejects scancodes outside SDL's range
// before they index scancodeDown.
void onKeyEvent(const SDL_KeyboardEvent& event)
{
    const SDL_Scancode code = event.keysym.scancode;
    if (event.repeat || code < 0 || code >= SDL_NUM_SCANCODES) return;
    const bool down = event.type == SDL_KEYDOWN;
    // Same state as before, such as an up after clearAll forgot a key that was down.
    if (scancodeDown[code] == down) return;
    scancodeDown[code] = down;
    const VirtualKeys keys = toVirtualKeys(code);
    for (int key : {keys.key, keys.generic}) {
        if (down)
            platform_internal::keyDown(key);
        else
            keyUp(key);
    }
}

// Forgetting scancodeDown too makes a key that is still down ignore its up and count a hit on its
// next down.
void clearAll()
{
    downCount.fill(0);
    hits.fill(0);
    scancodeDown.fill(false);
}

}  // namespace

namespace platform_internal {

void pumpEvents()
{
    // Tests may feed real SDL events once they start SDL's event queue.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event event;
    // Drains the whole queue each call.
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: onKeyEvent(event.key); break;
        case SDL_QUIT:
            // Also what SDL sends on SIGINT and SIGTERM.
            closeRequested = true;
            break;
        default: break;
        }
    }
}

void keyDown(int key)
{
    if (!validKey(key)) return;
    // Compares the count before the increment: Enter down goes 0 to 1 and adds a hit, keypad Enter
    // then goes 1 to 2 without one, and releasing Enter leaves 1, still held.
    if (downCount[key]++ == 0) ++hits[key];
}

void releaseKey(int key)
{
    // Zeroes the count whatever number of physical keys is down; scancodeDown is untouched.
    if (validKey(key)) downCount[key] = 0;
}

void requestClose()
{
    closeRequested = true;
}

void resetInput()
{
    clearAll();
    // Unlike ClearKeyStates, this also forgets a pending close.
    closeRequested = false;
}

}  // namespace platform_internal

int IsKeyHeld(int key)
{
    return validKey(key) && downCount[key] > 0 ? 1 : 0;
}

// Reads and zeroes: three presses between calls give 3, then 0.
int TakeKeyHits(int key)
{
    if (!validKey(key)) return 0;
    const int taken = hits[key];
    hits[key] = 0;
    return taken;
}

void ClearKeyStates()
{
    // Keys still down count as released until pressed again.
    clearAll();
}

int CloseRequested()
{
    // Read-and-clear, so each close request is reported once.
    const bool requested = closeRequested;
    closeRequested = false;
    return requested ? 1 : 0;
}
