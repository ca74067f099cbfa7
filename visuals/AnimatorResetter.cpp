/*
 * Captures the pose of the hierarchy below its object at the first enable and writes it back at
 * each disable, unless the object is being destroyed. Beside that it keeps a table of animator
 * parameters and layer states: Save fills it as the last step of a disable, and Restore plays it
 * back at the next enable. The table is built at the first disable that finds an initialised
 * animator, so the first enable has nothing to restore.
 */
#include "visuals/AnimatorResetter.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "visuals/AnimatableSortingOrder.h"

REGISTER_CLASS(AnimatorResetter, engine::Behaviour)

using ParameterType = engine::Animator::ParameterType;

void AnimatorResetter::Describe(engine::ClassBuilder<AnimatorResetter>& c) {
    c.Field("Animator", &AnimatorResetter::Animator);
}

void AnimatorResetter::Awake() {
    if (!Animator) Animator = Owner().GetComponentInChildren<engine::Animator>(true);
}

void AnimatorResetter::OnEnable() {
    if (!cache) {
        cache = Capture(GetTransform());
        // Keeps the hide from moving the object itself back or setting it active again; only what
        // lies below it is restored.
        cache->SkipThis = true;
    }
    Restore();
}

void AnimatorResetter::OnDisable() {
    if (!Animator || !m_Parameters) BuildTable();
    // A hierarchy on its way out is not worth posing.
    if (cache && !Owner().IsDestroying()) {
        Apply(*cache, GetTransform());
        if (Animator) Animator->Rebind();
    }
    Save();
}

void AnimatorResetter::BuildTable() {
    // Leaves the table absent, so that the next disable tries again.
    if (!Animator || !Animator->IsInitialized()) return;
    auto& table = m_Parameters.emplace();
    for (const engine::Animator::ParameterInfo& p : Animator->Parameters()) {
        // A trigger has no field to keep a value in, so it gets no entry.
        if (p.type == ParameterType::Trigger) continue;
        table[p.nameHash].m_Type = p.type;
    }
    // One entry per layer; in Save and Restore the index is the layer number.
    m_LayerStates.assign(static_cast<size_t>(Animator->LayerCount()), AnimatorLayerState{});
}

void AnimatorResetter::Restore() {
    if (!Animator || !m_Parameters) return;
    for (const auto& [hash, value] : *m_Parameters) {
        switch (value.m_Type) {
            case ParameterType::Float:
                Animator->SetFloat(hash, value.m_Float);
                break;
            case ParameterType::Integer:
                Animator->SetInteger(hash, value.m_Int);
                break;
            case ParameterType::Bool:
                Animator->SetBool(hash, value.m_Bool);
                break;
            case ParameterType::Trigger:
                break;
        }
    }
    for (size_t i = 0; i < m_LayerStates.size(); ++i)
        Animator->Play(m_LayerStates[i].m_ShortNameHash, static_cast<int>(i), m_LayerStates[i].m_NormalizedTime);
    // Zero elapsed time, so the states just chosen are evaluated now without moving on.
    Animator->Evaluate(0.0f);
}

void AnimatorResetter::Save() {
    if (!Animator || !m_Parameters) return;
    for (auto& [hash, value] : *m_Parameters) {
        switch (value.m_Type) {
            case ParameterType::Float:
                value.m_Float = Animator->GetFloat(hash);
                break;
            case ParameterType::Integer:
                value.m_Int = Animator->GetInteger(hash);
                break;
            case ParameterType::Bool:
                value.m_Bool = Animator->GetBool(hash);
                break;
            case ParameterType::Trigger:
                break;
        }
    }
    for (size_t i = 0; i < m_LayerStates.size(); ++i) {
        const engine::Animator::StateInfo state = Animator->CurrentState(static_cast<int>(i));
        m_LayerStates[i] = {state.shortNameHash, state.normalizedTime};
    }
}

// Calls itself for each child, so the result is a tree of the same shape as the hierarchy, whose
// entries Apply later matches to children by index.
AnimatorResetter::TransformState AnimatorResetter::Capture(const engine::Transform& transform) {
    const engine::Object& object = transform.Owner();
    TransformState state;
    state.Position = transform.LocalPosition();
    state.Scale = transform.LocalScale();
    state.Rotation = transform.LocalRotation();
    state.Enabled = object.ActiveSelf();
    if (const auto* renderer = object.GetComponent<engine::SpriteRenderer>()) {
        // Tells an object without a renderer from one whose sprite was empty; a renderer added
        // after the capture keeps its sprite.
        state.gotRnd = true;
        state.UsedSprite = renderer->GetSprite();
    }
    // The number is captured rather than the renderer's order, because AnimatableSortingOrder
    // keeps copying it over that order.
    if (const auto* order = object.GetComponent<AnimatableSortingOrder>()) {
        state.gotOrder = true;
        state.Order = order->sortingLayer;
    }
    state.Substates.reserve(object.ChildCount());
    for (size_t i = 0; i < object.ChildCount(); ++i)
        state.Substates.push_back(Capture(object.Child(i)->GetTransform()));
    return state;
}

void AnimatorResetter::Apply(const TransformState& state, engine::Transform& transform) {
    engine::Object& object = transform.Owner();
    if (!state.SkipThis) {
        transform.SetLocalPosition(state.Position);
        transform.SetLocalScale(state.Scale);
        transform.SetLocalRotation(state.Rotation);
        object.SetActive(state.Enabled);
        if (auto* renderer = object.GetComponent<engine::SpriteRenderer>(); renderer && state.gotRnd)
            renderer->SetSprite(state.UsedSprite);
        if (auto* order = object.GetComponent<AnimatableSortingOrder>(); order && state.gotOrder)
            order->sortingLayer = state.Order;
    }
    // A child destroyed since the capture leaves its entry, and every entry past the last child, unused.
    for (size_t i = state.Substates.size(); i-- > 0;)
        if (engine::Object* child = object.Child(i)) Apply(state.Substates[i], child->GetTransform());
}
