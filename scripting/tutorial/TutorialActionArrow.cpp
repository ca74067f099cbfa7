/*
 * Turns the stage's settings into calls on the pointer service FloatingGUI and completes within
 * Begin. Begin takes the root controller as the pointer's owner and clears what that owner showed
 * before; Show then reads the controller's target lists and chooses the calls by mode. The lists
 * must be filled by the time the stage begins: they are read once, and a mode that finds no usable
 * target shows nothing.
 */
#include "scripting/tutorial/TutorialActionArrow.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "gui/markers/FloatingGUI.h"
#include "visuals/Easing.h"

REGISTER_CLASS(TutorialActionArrow, TutorialAction)

namespace {

// Half a unit above an entity's ground point, grown with its size.
constexpr engine::Vector3 kOverEntity{0.0f, 0.5f, 0.0f};
constexpr int kWipePoints = 5;

// The first entry that is still there.
template <class T>
T* FirstOf(const std::vector<engine::Ref<T>>* list) {
    // A null list counts as an empty one, so Show can pass on what the controller returned
    // unchecked.
    if (list) {
        for (const engine::Ref<T>& entry : *list)
            if (T* present = entry.Get()) return present;
    }
    return nullptr;
}

// The wipe's i-th point: x and z swing from corner to corner while y falls, before the side scales it.
engine::Vector3 WipeOffset(int i) {
    const float u = static_cast<float>(i) * std::numbers::pi_v<float>;
    const float turn = u - std::numbers::pi_v<float> / 4.0f;
    // For i = 0 the angle is -45 degrees, giving about (0.71, 1, -0.71); for i = 1 it is 135,
    // giving (-0.71, 0.81, 0.71). Over the five points y goes from 1 down to -0.81.
    return {std::cos(turn), std::cos(u / 5.0f), std::sin(turn)};
}

}  // namespace

void TutorialActionArrow::Describe(engine::ClassBuilder<TutorialActionArrow>& c) {
    c.Constant("Name", "Misc/Arrow")
        .Constant("Description", "Shows an arrow, a hand path or a frame over the targets.")
        .Field("ArrowMode", &TutorialActionArrow::ArrowMode)
        .Field("Side", &TutorialActionArrow::Side)
        .Field("Padding", &TutorialActionArrow::Padding)
        .Field("ArrowRotation", &TutorialActionArrow::ArrowRotation);
}

// Returns the stage itself so the call can be chained; Padding stays as it was, so a frame's
// margins are set apart.
TutorialActionArrow* TutorialActionArrow::Set(Mode mode, engine::Vector3 side, float rotation) {
    ArrowMode = mode;
    Side = side;
    ArrowRotation = rotation;
    return this;
}

void TutorialActionArrow::Begin() {
    const auto* owner = dynamic_cast<const engine::Trackable*>(Root());
    // Without a root the pointer would belong to the camera and outlive every tutorial.
    if (owner) {
        // Hiding comes before every mode, which is why Mode::Hide has an empty case in Show.
        FloatingGUI::Hide(owner);
        Show(owner);
    }
    // Comes last because completing can begin the next stage inside this call; if that is another
    // arrow stage, showing afterwards would replace its pointer with this one.
    Complete();
}

void TutorialActionArrow::Show(const engine::Trackable* owner) {
    const EntityList* entities = Targets();
    const ObjectList* interface = UITargets();
    EntityBase* entity = FirstOf(entities);
    engine::Object* firstUI = FirstOf(interface);
    engine::Transform* ui = firstUI ? &firstUI->GetTransform() : nullptr;
    const auto eachEntity = [&](auto&& visit) {
        if (entities)
            for (const auto& target : *entities)
                if (EntityBase* present = target.Get()) visit(*present);
    };
    const auto eachUI = [&](auto&& visit) {
        if (interface)
            for (const auto& target : *interface)
                if (engine::Object* present = target.Get()) visit(present->GetTransform());
    };
    switch (ArrowMode) {
        case Mode::FirstEntity:
            if (entity) FloatingGUI::ArrowShow(owner, entity, Side, ArrowRotation);
            break;
        case Mode::FirstUI:
            if (ui) FloatingGUI::ArrowShow(owner, ui, Side, ArrowRotation);
            break;
        case Mode::UI2Entity:
            if (ui) FloatingGUI::HandBegin(owner, ui, &Easing::easeInOutBack);
            eachEntity([&](EntityBase& e) { FloatingGUI::HandAppend(owner, &e, &Easing::easeInOutCirc, kOverEntity); });
            break;
        case Mode::Entity2UI:
            if (entity) FloatingGUI::HandBegin(owner, entity->ViewObjectTransform(), &Easing::easeInOutBack);
            eachUI([&](engine::Transform& t) { FloatingGUI::HandAppend(owner, &t, nullptr); });
            break;
        case Mode::Hide:
            break;
        case Mode::UIs:
            eachUI([&](engine::Transform& t) { FloatingGUI::HandAppend(owner, &t, &Easing::easeInOutBack); });
            break;
        case Mode::Entities:
            eachEntity([&](EntityBase& e) { FloatingGUI::HandAppend(owner, &e, &Easing::easeInOutCirc, kOverEntity); });
            break;
        case Mode::SwapClear:
            if (ui) FloatingGUI::HandBegin(owner, ui, &Easing::easeInOutBack);
            if (entity) {
                // Side is a size here, not an offset: with (2, 1, 2) the first two points are
                // about (1.41, 1, -1.41) and (-1.41, 0.81, 1.41).
                for (int i = 0; i < kWipePoints; ++i)
                    FloatingGUI::HandAppend(owner, entity, &Easing::easeInOutCirc,
                                            engine::Vector3::Scale(WipeOffset(i), Side));
            }
            break;
        case Mode::FrameUI:
            if (ui) FloatingGUI::FrameShow(owner, ui, Side, Padding, ArrowRotation);
            break;
        case Mode::FrameEntity:
            if (entity) FloatingGUI::FrameShow(owner, entity, Side, Padding, ArrowRotation);
            break;
    }
}
