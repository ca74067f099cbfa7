#pragma once

#include <chrono>
#include <thread>

#include "../entities/FarmFixture.h"
#include "engine/display/Screen.h"
#include "engine/platform/FrameStages.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "tests/support/GoldenPicture.h"
#include "tests/support/TutorialRun.h"

// The starting town drawn off screen at half the phone's size, for pictures of what stands over it.
class MainSceneShot : public FarmFixture {
protected:
    static constexpr int kWidth = 360, kHeight = 640;

    MainSceneShot() : FarmFixture(Town::Main) {
        // The pictures are of what stands over the town, not of the first tutorial's welcome.
        testsupport::QuietFirstSteps();
        engine::Screen::SetSize(kWidth, kHeight);
        engine::FrameStages::Install(*runtime, &drawer, &list);
    }
    ~MainSceneShot() override { engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

    // The farm views read their decorations in the background; every frame waits for them, so the picture does
    // not depend on how fast the reads were.
    void Frame() {
        for (int wait = 0; wait < 5000 && EntityFarmView::LoadsReading() > 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        FarmFixture::Frames(1);
    }
    void Settle(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    void ExpectPicture(const char* golden, const char* name) {
        ExpectMatchesGolden(ShootOffscreen(list, kWidth, kHeight), golden, name);
    }

    engine::SceneDrawer drawer;
    engine::DrawList list;
};
