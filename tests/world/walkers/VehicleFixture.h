#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/log/Log.h"
#include "world/walkers/BezierPath.h"
#include "world/walkers/Helicopter.h"
#include "world/walkers/IVehicleMoveReactor.h"
#include "world/walkers/PathData.h"
#include "world/walkers/Vehicle.h"

namespace vehicletest {

// Notes every call of a drive, in order, under its own name.
class Reactor : public engine::Behaviour, public IVehicleMoveReactor {
public:
    std::vector<std::string>* heard = nullptr;
    std::string tag;
    std::vector<engine::Vector3> previous;
    std::vector<engine::Vector3> points;
    engine::Transform* lastParent = nullptr;

    void PathBegin(const PathData&) override { Note("begin"); }
    void PathDone(const PathData&) override { Note("done"); }
    void OnMove(engine::Transform* parent, engine::Vector3 prev, engine::Vector3 current, engine::Quaternion) override {
        lastParent = parent;
        previous.push_back(prev);
        points.push_back(current);
        Note("move");
    }

private:
    void Note(const char* what) {
        if (heard) heard->push_back(tag + " " + what);
    }
};

// A runtime of its own with frames of an eighth of a second, which sum without rounding.
class VehicleFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.125f;

    VehicleFixture() {
        Vehicle::Vehicles.clear();
        Helicopter::Loaded = false;
    }
    ~VehicleFixture() override {
        runtime.UnloadScene();
        Vehicle::Vehicles.clear();
        Helicopter::Loaded = false;
        Helicopter::OnLoaded.Clear();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Step(kFrame);
    }

    // A route through the points, its nodes under the route's object.
    static BezierPath* Route(const std::vector<engine::Vector3>& points, engine::Object* parent = nullptr,
                             const std::vector<float>& yaws = {}) {
        engine::Object* object = engine::Object::Create("route", parent);
        auto* path = object->AddComponent<BezierPath>();
        for (size_t i = 0; i < points.size(); ++i) {
            engine::Object* node = engine::Object::Create("node " + std::to_string(i), object);
            node->GetTransform().SetPosition(points[i]);
            if (i < yaws.size()) node->GetTransform().SetEulerAngles({0.0f, yaws[i], 0.0f});
            path->Nodes.emplace_back(node);
        }
        return path;
    }

    // A vehicle of the kind, made once its routes are set, as a template copy would be.
    template <class T = Vehicle>
    static T* MakeVehicle(BezierPath* in, BezierPath* out = nullptr, BezierPath* hurried = nullptr,
                          engine::Object* parent = nullptr) {
        engine::Object* object = engine::Object::Create("vehicle", parent);
        object->SetActive(false);
        T* vehicle = object->AddComponent<T>();
        vehicle->PathIn = in;
        vehicle->PathOut = out;
        vehicle->PathSpeedUp = hurried;
        return vehicle;
    }
    static void Make(Vehicle& vehicle) { vehicle.engine::Behaviour::Owner().SetActive(true); }

    // Frames until the vehicle is home (or the limit); the frames it took.
    int DriveHome(Vehicle& vehicle, int limit = 200) {
        int frames = 0;
        while (!vehicle.Available && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    engine::Runtime runtime;
    engine::LogCapture log;
};

}  // namespace vehicletest
