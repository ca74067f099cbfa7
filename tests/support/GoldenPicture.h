#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/image/Image.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/SdlOffscreen.h"

// The frame's draw list as the software renderer draws it, on black.
inline engine::Image ShootOffscreen(const engine::DrawList& list, int width, int height) {
    engine::SdlOffscreen screen(width, height);
    screen.Drawer().Clear({0, 0, 0, 255});
    screen.Drawer().Draw(list);
    return screen.Capture();
}

// Compares a drawn picture with a committed one, with a small tolerance: a font library's hinting may move a
// glyph's edge by a shade without failing, while a misplaced sprite or a wrong colour changes far more pixels than
// that. With TOWN_UPDATE_GOLDEN set it writes the committed picture instead. On a mismatch the drawn picture is
// kept in the temporary folder under `name`.
inline void ExpectMatchesGolden(const engine::Image& shot, const std::string& golden, const std::string& name) {
    if (std::getenv("TOWN_UPDATE_GOLDEN")) {
        ASSERT_TRUE(shot.SavePng(golden));
        GTEST_SKIP() << "wrote " << golden;
    }
    const std::string actual = (std::filesystem::temp_directory_path() / (name + ".actual.png")).string();
    auto expected = engine::Image::Load(golden);
    if (!expected) {
        shot.SavePng(actual);
        FAIL() << "no golden picture at " << golden << "; this run drew " << actual;
    }
    ASSERT_EQ(expected->Width(), shot.Width());
    ASSERT_EQ(expected->Height(), shot.Height());
    int differing = 0;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            const uint8_t* a = shot.At(x, y);
            const uint8_t* b = expected->At(x, y);
            for (int c = 0; c < 4; ++c) {
                if (std::abs(a[c] - b[c]) > 24) {
                    ++differing;
                    break;
                }
            }
        }
    if (differing > shot.Width() * shot.Height() / 200) {
        shot.SavePng(actual);
        FAIL() << differing << " pixels differ from " << golden << "; this run drew " << actual;
    }
}
