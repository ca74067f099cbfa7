#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Never destroyed: a scene still standing when the program exits destroys its bodies after the statics are gone.
std::vector<Rigidbody2D*>& Physics2D::Bodies() {
    static auto* bodies = new std::vector<Rigidbody2D*>;
    return *bodies;
}

RoutineSignal& Physics2D::Stepped() {
    static RoutineSignal signal;
    return signal;
}

void Physics2D::Add(Rigidbody2D& body) {
    auto& list = Bodies();
    if (std::find(list.begin(), list.end(), &body) == list.end()) list.push_back(&body);
}

void Physics2D::Remove(Rigidbody2D& body) {
    std::erase(Bodies(), &body);
}

int Physics2D::RunFixedSteps(float frameDelta) {
    return World().Advance(
        frameDelta,
        [] {
            for (Rigidbody2D* b : Bodies())
                b->WriteToTransform();
            Stepped().Fire();
        },
        [] {
            for (Rigidbody2D* b : Bodies())
                b->ReadFromTransform();
        });
}

}  // namespace engine
