#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "world/road/TheRoad.h"

// A runtime with one road on its own object: whole cells of 1 at the origin unless a test says otherwise.
class RoadFixture : public ::testing::Test {
protected:
    RoadFixture() { engine::FrameStages::Install(runtime); }
    ~RoadFixture() override { runtime.UnloadScene(); }

    TheRoad* MakeRoad(engine::Vector3 position = {}, float width = 1.0f, float height = 1.0f) {
        engine::Object* object = engine::Object::Create("road");
        object->GetTransform().SetLocalPosition(position);
        auto* road = object->AddComponent<TheRoad>();
        road->CellWidth = width;
        road->CellHeight = height;
        return road;
    }
    // Lays the cells as a load would, then types and draws them.
    static std::vector<std::shared_ptr<RoadPoint>> Lay(TheRoad& road, std::initializer_list<engine::Vector2> cells) {
        std::vector<std::shared_ptr<RoadPoint>> made;
        for (engine::Vector2 cell : cells) {
            made.push_back(std::make_shared<RoadPoint>(cell, &road));
            road.AddPoint(made.back());
        }
        road.ReBuild(true);
        return made;
    }
    static std::shared_ptr<RoadPoint> At(const TheRoad& road, engine::Vector2 cell) { return road.FindPoint(cell); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Step(1.0f / 30.0f);
    }

    engine::Runtime runtime;
    engine::LogCapture log;
};
