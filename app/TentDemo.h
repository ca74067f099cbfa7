#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/EntityBase.h"
#include "foundation/Callback.h"
#include "visuals/TentGenerator.h"

namespace engine {
class Object;
}

// The tent demo (`./town play --scene tent`): a construction site of 3 x 2 cells under the site's own tent.
// "Confirm" drops the tent, "Complete" shows its ribbon and starts its resting moves, and a tap on the finished
// tent bursts it open, leaving the building's picture in its place.
class TentDemo : public engine::Behaviour {
public:
    // The demo's site: no town around it, only the two events and the build a tent asks for.
    class Site : public EntityBase, public TentGenerator::ITent {
    public:
        Callback<void(bool)> OnConfirm;
        Callback<void()> OnFinalClick;
        engine::Ref<TentDemo> demo;

        Callback<void(bool)>::Token OnConfirmAdd(Callback<void(bool)>::Function handler) override;
        void OnConfirmRemove(Callback<void(bool)>::Token token) override;
        Callback<void()>::Token OnFinalClickAdd(Callback<void()>::Function handler) override;
        void OnFinalClickRemove(Callback<void()>::Token token) override;
        void Build() override;
    };

    // The construction site's view template.
    engine::Ref<engine::Object> Template;
    // Width, tent height and depth.
    engine::Vector3 size{3, 2, 2};
    // Shown where the tent stood once it opened.
    engine::Ref<engine::Object> building;
    // Screen pixels around the tent's middle that a tap hits.
    float reach = 120.0f;

    void Confirm();
    void Complete();
    // The player's tap on the finished site; nothing before it is complete.
    void Open();
    TentGenerator* Tent() const { return tent_.Get(); }
    bool IsComplete() const { return complete_; }
    int Builds() const { return builds_; }

    static void Describe(engine::ClassBuilder<TentDemo>& c);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<TentGenerator> tent_;
    engine::Ref<Site> site_;
    bool complete_ = false;
    int builds_ = 0;
};
