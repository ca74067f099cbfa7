/*
 * Exercises the SDL side of the engine (drawing, window, input and sound) without a real screen or
 * speaker. Drawing tests fill a DrawList, hand it to a Drawer and read pixels back from a captured
 * Image. Input tests give SDL events to an SdlInput, directly through Translate or by way of SDL's
 * queue and Poll, and call Input::BeginFrame before they query the static Input state. That state
 * and the environment variables belong to the whole process, so tests that press keys or type
 * reset Input at both ends.
 */
#include <gtest/gtest.h>

#include "tests/support/ToneFile.h"

#include <SDL.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlMixerBackend.h"
#include "engine/sdl/SdlOffscreen.h"
#include "engine/sdl/SdlWindow.h"

using namespace engine;

namespace {

// Tests never need a real display or speaker: SDL's stand-in drivers serve.
const bool kDrivers = [] {
    // The last argument 0 keeps a driver that is already set, so the environment can still choose
    // another one. The lambda runs during static initialization, before a test starts SDL.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

void Quad(DrawList& list, const Texture* texture, float x0, float y0, float x1, float y1, Color32 color,
          BlendMode blend = BlendMode::Normal) {
    list.Begin(texture, blend);
    int v = list.AddVertex({x0, y0, color, 0, 0});
    list.AddVertex({x1, y0, color, 1, 0});
    list.AddVertex({x1, y1, color, 1, 1});
    list.AddVertex({x0, y1, color, 0, 1});
    // Only the first index is passed on, so the four corners must be added one directly after
    // another, in order round the rectangle.
    list.AddQuad(v);
}

std::string WriteTone(float seconds) {
    return testsupport::WriteTone("sdl", seconds, 22050);
}

}  // namespace

TEST(SdlOffscreenTest, DrawsFlatAndTexturedTrianglesInListOrder) {
    ASSERT_TRUE(kDrivers);
    SdlOffscreen screen(64, 32);
    ASSERT_TRUE(screen.Valid());
    Image checker(2, 1);
    // Only the non-zero channels are written; the exact colours checked below rely on the rest of
    // a new Image being zero.
    checker.At(0, 0)[0] = 255, checker.At(0, 0)[3] = 255;  // red, then blue
    checker.At(1, 0)[2] = 255, checker.At(1, 0)[3] = 255;
    Texture texture("checker", checker);
    // Stretched over 32 pixels, each texel covers 16: red from x = 32 to 47, blue from 48 to 63.
    // Smoothing would mix the two around the middle; point sampling keeps both colours pure.
    texture.SetFilter(Texture::Filter::Point);
    DrawList list;
    Quad(list, nullptr, 0, 0, 32, 32, {0, 255, 0, 255});
    Quad(list, &texture, 32, 0, 64, 32, {255, 255, 255, 255});
    Quad(list, nullptr, 24, 8, 40, 24, {255, 255, 255, 128});  // half-transparent white over both
    screen.Drawer().Clear({0, 0, 0, 255});
    screen.Drawer().Draw(list);
    Image shot = screen.Capture();
    auto px = [&](int x, int y) { return Color32(shot.At(x, y)[0], shot.At(x, y)[1], shot.At(x, y)[2], 255); };
    EXPECT_EQ(px(4, 4), Color32(0, 255, 0));
    EXPECT_EQ(px(36, 4), Color32(255, 0, 0));
    EXPECT_EQ(px(60, 4), Color32(0, 0, 255));
    // This pixel lies in the green square and under the white one. Red becomes 255 * 128 / 255 =
    // 128, while green is 255 in both and stays so.
    Color32 blended = px(28, 16);
    EXPECT_NEAR(blended.r, 128, 2);
    EXPECT_NEAR(blended.g, 255, 2);
    // The two flat quads have no texture, so the checker is the only entry.
    EXPECT_EQ(screen.Drawer().CachedTextures(), 1u);
    // After two frame ends with no draw between them the texture must be gone. The test does not
    // tell whether one would be enough.
    screen.Drawer().EndFrame(0);
    screen.Drawer().EndFrame(0);
    EXPECT_EQ(screen.Drawer().CachedTextures(), 0u);
}

TEST(SdlOffscreenTest, AdditiveBlendAddsLight) {
    SdlOffscreen screen(8, 8);
    DrawList list;
    Quad(list, nullptr, 0, 0, 8, 8, {100, 50, 0, 255});
    // The sums are 100 + 100 = 200, 50 + 100 = 150 and 0 + 100 = 100. None reaches 255, so
    // clamping cannot hide a wrong result, and normal blending would leave 100 in every channel.
    Quad(list, nullptr, 0, 0, 8, 8, {100, 100, 100, 255}, BlendMode::Additive);
    screen.Drawer().Clear({0, 0, 0, 255});
    screen.Drawer().Draw(list);
    Image shot = screen.Capture();
    EXPECT_NEAR(shot.At(4, 4)[0], 200, 2);
    EXPECT_NEAR(shot.At(4, 4)[1], 150, 2);
    EXPECT_NEAR(shot.At(4, 4)[2], 100, 2);
}

TEST(SdlWindowTest, DummyDriverIsNoDisplayButStillOpensAWindow) {
    std::string why;
    EXPECT_FALSE(SdlWindow::DisplayAvailable(&why));
    EXPECT_NE(why.find("dummy"), std::string::npos);
    SdlWindow window;
    ASSERT_TRUE(window.Open({360, 640, "test", true, false, true}));
    window.BeginFrame();
    window.Drawer().Clear({10, 20, 30, 255});
    window.Present();
    Image shot = window.Screenshot();
    ASSERT_EQ(shot.Width(), 360);
    // The clear colour has three different components, so swapped red and blue would give 10 here.
    EXPECT_EQ(shot.At(100, 100)[2], 30);
    window.Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SdlInputTest, MouseTouchAndBackKeyBecomeGameInput) {
    Input::Reset();
    SdlInput input;
    input.SetFrame(720, 1280, 360, 640);  // the window is half the game's size
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 40;
    // The result tells whether to quit: false for ordinary events, true for SDL_QUIT at the end of
    // this test.
    EXPECT_FALSE(input.Translate(e));
    e.button.which = SDL_TOUCH_MOUSEID;  // the copy SDL makes of a touch is not a second press
    input.Translate(e);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The window point (100, 40) doubles to (200, 80), and y is then counted from the bottom edge:
    // 1280 - 80.
    EXPECT_EQ(Input::MousePosition(), Vector3(200, 1280 - 80, 0));
    SDL_Event up = e;
    up.type = SDL_MOUSEBUTTONUP;
    // The copied event still carries the touch id, so it is cleared to make this a real mouse's
    // release.
    up.button.which = 0;
    input.Translate(up);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 123456789;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.75f;
    input.Translate(f);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    input.Translate(k);
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // SDL's finger ids can be large; the game gets a small one, starting at 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // SDL gives finger positions as fractions of the window: 0.25 * 720 = 180, and 0.75 * 1280 =
    // 960 from the top is 320 from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(180, 320));
    EXPECT_TRUE(Input::GetKeyDown(Input::Key::Back));
    SDL_Event q{};
    q.type = SDL_QUIT;
    EXPECT_TRUE(input.Translate(q));
    Input::Reset();
}

TEST(SdlInputTest, TheWindowsFocusChangesAreKeptInOrderForTheRuntime) {
    SdlInput input;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_FALSE(input.Translate(e));
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    input.Translate(e);
    // Both changes must come out, not just the final state, or the runtime would miss that focus
    // was lost at all. Taking them empties the list.
    EXPECT_EQ(input.TakeFocusChanges(), (std::vector<bool>{false, true}));
    EXPECT_TRUE(input.TakeFocusChanges().empty());
}

TEST(SdlInputTest, EventsQueuedThroughSdlReachTheFrame) {
    // Starting video also starts SDL's event queue. SDL counts these calls, so the quit at the end
    // balances this one.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    Input::Reset();
    SdlInput input;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_AC_BACK;
    // SDL_PushEvent copies the event, so the same variable can be changed and pushed again.
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    EXPECT_FALSE(input.Poll());
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Input::Key::Back));
    Input::BeginFrame();
    // Press and release came in through one Poll, yet the release is still reported in the second
    // frame, so a quick tap is not lost.
    EXPECT_TRUE(Input::GetKeyUp(Input::Key::Back));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(input.Poll());
    Input::Reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SdlMixerTest, NoDeviceMeansSilenceWithOneInfoLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_EQ(SdlMixerBackend::Open(), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_TRUE(log.Contains("the game runs silently"));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SdlMixerTest, DummyDevicePlaysToTheEndAndPitchShortensIt) {
    // Set here again so that the test does not depend on what an earlier one left in the variable.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = SdlMixerBackend::Open();
    ASSERT_NE(backend, nullptr);
    AudioSystem audio(std::move(backend));
    EXPECT_TRUE(audio.Audible());
    audio.AddCategory("SFX");
    audio.AddItem("SFX", {"beep", AudioClip::Load(WriteTone(0.15f))});
    int ended = 0;
    SoundHandle h = audio.Play("beep");
    audio.SetPitch(h, 1.5f);
    audio.OnCompletelyPlayed(h, [&](SoundHandle) { ++ended; });
    EXPECT_TRUE(audio.IsPlaying(h));
    auto start = std::chrono::steady_clock::now();
    // A tone of 0.15 seconds at pitch 1.5 lasts about 0.1 seconds. The three-second limit makes a
    // missing end fail the test instead of hanging it.
    while (ended == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        audio.Update(0.01f);
    }
    EXPECT_EQ(ended, 1);
    SoundHandle again = audio.Play("beep");
    audio.Stop(again);
    // Stopping must show at once, with no Update in between.
    EXPECT_FALSE(audio.IsPlaying(again));
}

TEST(SdlInputTest, TypedTextBackspaceAndEnterReachTheFrameAndTextEntryFollowsTheWish) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    Input::Reset();
    SdlInput input;
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The two bytes after the h are one accented letter in UTF-8, so the text must pass through as
    // bytes, unsplit. snprintf keeps it within SDL's fixed-size array and terminates it.
    std::snprintf(t.text.text, sizeof t.text.text, "%s", "h\xC3\xA9");
    input.Translate(t);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_BACKSPACE;
    input.Translate(k);
    k.key.keysym.sym = SDLK_RETURN;
    input.Translate(k);
    Input::BeginFrame();
    EXPECT_EQ(Input::TypedText(), "h\xC3\xA9");
    EXPECT_TRUE(Input::GetKeyDown(Input::Key::Backspace));
    EXPECT_TRUE(Input::GetKeyDown(Input::Key::Enter));
    // Backspace must not be taken for Back, which Escape and SDLK_AC_BACK press.
    EXPECT_FALSE(Input::GetKeyDown(Input::Key::Back));
    // Typed text lasts for one frame only.
    Input::BeginFrame();
    EXPECT_EQ(Input::TypedText(), "");
    // The platform's text entry runs only while something wants text.
    Input::SetTextEntryWanted(true);
    // Poll carries the wish over to SDL, so it is called after each change of it.
    input.Poll();
    EXPECT_TRUE(SDL_IsTextInputActive());
    Input::SetTextEntryWanted(false);
    input.Poll();
    EXPECT_FALSE(SDL_IsTextInputActive());
    Input::Reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
