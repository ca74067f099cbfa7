/*
 * Blends clips onto an object tree through channels, each standing for one property of one object.
 * Reset sets the root, Bind turns a clip's curves into channels and returns a binding number, and
 * each pose is then a Begin, an Add for each clip and an Apply. Where clips share a channel,
 * smooth curves average by weight, while stepped ones take the value of the heaviest clip. A
 * channel also remembers its value from when it was made, which Apply can put back when no clip
 * drives it.
 */
#include "engine/anim/ClipPose.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

using Property = AnimationClip::Property;

namespace {

// Finds the first component, in component order, that is of the named class or derives from it. An
// unknown class name gives null, just like a missing component.
Behaviour* ComponentOfClass(Object& object, const std::string& className) {
    const ClassRegistry& registry = ClassRegistry::Global();
    const ClassInfo* wanted = registry.Find(className);
    if (!wanted) return nullptr;
    for (Behaviour* b : object.Components()) {
        const ClassInfo* info = registry.ClassOfObject(*b);
        if (info && info->DerivesFrom(*wanted)) return b;
    }
    return nullptr;
}

}  // namespace

// Binding numbers given out before this are void, since both lists start again from 0; callers
// have to bind their clips anew.
void ClipPose::Reset(Object* root) {
    root_ = root;
    channels_.clear();
    bindings_.clear();
}

// Clips are told apart by address, and the binding keeps that pointer, so a bound clip must
// outlive it. Binding the same clip again returns the first number and looks nothing up.
int ClipPose::Bind(const AnimationClip& clip) {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].clip == &clip) return static_cast<int>(i);
    if (!root_) return -1;
    Binding binding{&clip, {}};
    // A curve that finds no target still gets an entry, -1, so that entry i belongs to curve i.
    // Add relies on this, so the clip's curves must not be added, removed or reordered once bound.
    for (const AnimationClip::Curve& curve : clip.curves)
        binding.channels.push_back(ChannelFor(curve));
    bindings_.push_back(std::move(binding));
    return static_cast<int>(bindings_.size()) - 1;
}

int ClipPose::ChannelFor(const AnimationClip::Curve& curve) {
    if (curve.kind == Property::Unknown) return -1;
    Object* object = curve.path.empty() ? root_.Get() : root_->Find(curve.path);
    // The path is resolved only here. An object created later under that path is not picked up
    // until the pose is reset and the clip bound again.
    if (!object) return -1;
    Behaviour* component = nullptr;
    if (curve.kind == Property::Enabled) {
        component = ComponentOfClass(*object, curve.component);
        if (!component) return -1;
    } else if (curve.kind == Property::Sprite) {
        component = object->GetComponent<SpriteRenderer>();
        if (!component) return -1;
    }
    for (size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        if (c.object.Get() == object && c.kind == curve.kind && c.component.Get() == component)
            return static_cast<int>(i);
    }
    if (curve.kind >= Property::AnchoredX && curve.kind <= Property::SizeY) {
        component = object->GetComponent<RectTransform>();
        if (!component) return -1;
    }
    Channel channel;
    if (curve.kind == Property::Alpha) channel.color = ColorTarget(ColorTarget::Purpose::Alpha);
    channel.object = object;
    channel.component = component;
    channel.kind = curve.kind;
    // Read works through the channel's object, component and color, so they are filled in first. A
    // sprite has no number to read, so its rest value is kept separately.
    channel.rest = Read(channel);
    if (curve.kind == Property::Sprite) channel.restSprite = static_cast<SpriteRenderer*>(component)->GetSprite();
    channels_.push_back(std::move(channel));
    return static_cast<int>(channels_.size()) - 1;
}

// Records the values as they stand now. Calling it while a pose is applied makes that pose the one
// Apply(true) goes back to.
void ClipPose::CaptureRest() {
    for (Channel& c : channels_) {
        if (!c.object) continue;
        c.rest = Read(c);
        if (c.kind == Property::Sprite && c.component)
            c.restSprite = static_cast<SpriteRenderer*>(c.component.Get())->GetSprite();
    }
}

// Has to run before the first Add of each pose, or the last pose's sums would mix into the new
// one. The stepped value can stay, because a heaviest of 0 marks it as unused.
void ClipPose::Begin() {
    for (Channel& c : channels_) {
        c.sum = c.weight = c.heaviest = 0.0f;
        c.sprite.reset();
    }
}

void ClipPose::Add(int binding, float clipTime, float weight) {
    // Dropping weights of 0 and below keeps each channel's total positive once anything is added,
    // so Apply can divide by it.
    if (binding < 0 || binding >= static_cast<int>(bindings_.size()) || weight <= 0.0f) return;
    const Binding& b = bindings_[binding];
    for (size_t i = 0; i < b.channels.size(); ++i) {
        if (b.channels[i] < 0) continue;
        Channel& c = channels_[b.channels[i]];
        const AnimationClip::Curve& curve = b.clip->curves[i];
        if (!curve.Stepped()) {
            // Values 10 at weight 0.25 and 4 at weight 0.75 sum to 5.5 over a weight of 1, giving
            // 5.5. With both weights at 1 the result is 14 / 2 = 7, so weights need not add up to
            // 1. A clip without a curve for this channel adds no weight and does not pull the
            // value down.
            c.sum += curve.curve.Evaluate(clipTime) * weight;
            c.weight += weight;
            continue;
        }
        // On equal weights the clip added first keeps the channel, so the order of Add calls
        // decides ties.
        if (weight <= c.heaviest) continue;
        const int step = curve.StepAt(clipTime);
        // Leaves heaviest untouched, so a lighter clip that does have a step here can still set
        // the channel.
        if (step < 0) continue;
        c.heaviest = weight;
        if (curve.kind == Property::Sprite) {
            // The step found among the keys also indexes the loaded sprites, so the two lists must
            // line up.
            c.sprite = curve.loadedSprites[step];
        } else {
            c.stepped = curve.curve.Keys()[step].value;
        }
    }
}

void ClipPose::Apply(bool restoreRest) {
    for (Channel& c : channels_) {
        // Channels of destroyed objects are skipped, not removed, because bindings refer to
        // channels by index.
        if (!c.object) continue;
        // Must name the same kinds whose curves report Stepped(): Add fills heaviest for those and
        // weight for the rest, and a mismatch would leave the channel looking idle.
        const bool stepped = c.kind == Property::Active || c.kind == Property::Enabled || c.kind == Property::Sprite;
        const bool animated = stepped ? c.heaviest > 0.0f : c.weight > 0.0f;
        if (animated) {
            Write(c, stepped ? c.stepped : c.sum / c.weight, c.sprite);
        } else if (restoreRest) {
            Write(c, c.rest, c.restSprite);
        }
    }
}

float ClipPose::Read(Channel& c) {
    Object& o = *c.object;
    const Transform& t = o.GetTransform();
    const auto* rect = dynamic_cast<const RectTransform*>(c.component.Get());
    const bool rectKind = c.kind >= Property::AnchoredX && c.kind <= Property::SizeY;
    // The component may have gone since binding; 0 is returned instead of reading through a null
    // pointer.
    if (rectKind && !rect) return 0.0f;
    switch (c.kind) {
        case Property::PositionX:
            return t.LocalPosition().x;
        case Property::PositionY:
            return t.LocalPosition().y;
        case Property::PositionZ:
            return t.LocalPosition().z;
        case Property::ScaleX:
            return t.LocalScale().x;
        case Property::ScaleY:
            return t.LocalScale().y;
        case Property::ScaleZ:
            return t.LocalScale().z;
        case Property::RotationX:
            return t.LocalEulerAngles().x;
        case Property::RotationY:
            return t.LocalEulerAngles().y;
        case Property::RotationZ:
            return t.LocalEulerAngles().z;
        case Property::ColorR:
            return c.color.Get(o).r;
        case Property::ColorG:
            return c.color.Get(o).g;
        case Property::ColorB:
            return c.color.Get(o).b;
        case Property::ColorA:
        // Both read the alpha of the color target; an Alpha channel differs in the purpose its
        // target was made with.
        case Property::Alpha:
            return c.color.Get(o).a;
        case Property::AnchoredX:
            return rect->AnchoredPosition().x;
        case Property::AnchoredY:
            return rect->AnchoredPosition().y;
        case Property::SizeX:
            return rect->SizeDelta().x;
        case Property::SizeY:
            return rect->SizeDelta().y;
        case Property::Active:
            return o.ActiveSelf() ? 1.0f : 0.0f;
        case Property::Enabled:
            return c.component && c.component->Enabled() ? 1.0f : 0.0f;
        case Property::Sprite:
        case Property::Unknown:
            break;
    }
    return 0.0f;
}

void ClipPose::Write(Channel& c, float v, const std::shared_ptr<Sprite>& sprite) {
    Object& o = *c.object;
    Transform& t = o.GetTransform();
    // Replaces one axis and keeps the other two as the object has them now, so separate X, Y and Z
    // channels written one after another add up to a full vector.
    auto vector = [v](Vector3 old, int axis) {
        (axis == 0 ? old.x : axis == 1 ? old.y : old.z) = v;
        return old;
    };
    auto color = [&](int channel) {
        Color old = c.color.Get(o);
        (channel == 0 ? old.r : channel == 1 ? old.g : channel == 2 ? old.b : old.a) = v;
        c.color.Set(o, old);
    };
    switch (c.kind) {
        case Property::PositionX:
        case Property::PositionY:
        case Property::PositionZ:
            // The axis is the distance from PositionX, 1 for PositionY and 2 for PositionZ, so the
            // enum must keep the three together in that order. Scale, rotation and the color
            // channels depend on the same layout.
            t.SetLocalPosition(
                vector(t.LocalPosition(), static_cast<int>(c.kind) - static_cast<int>(Property::PositionX)));
            break;
        case Property::ScaleX:
        case Property::ScaleY:
        case Property::ScaleZ:
            t.SetLocalScale(vector(t.LocalScale(), static_cast<int>(c.kind) - static_cast<int>(Property::ScaleX)));
            break;
        case Property::RotationX:
        case Property::RotationY:
        case Property::RotationZ:
            t.SetLocalEulerAngles(
                vector(t.LocalEulerAngles(), static_cast<int>(c.kind) - static_cast<int>(Property::RotationX)));
            break;
        case Property::ColorR:
        case Property::ColorG:
        case Property::ColorB:
        case Property::ColorA:
            color(static_cast<int>(c.kind) - static_cast<int>(Property::ColorR));
            break;
        case Property::Alpha:
            c.color.SetAlpha(o, v);
            break;
        case Property::AnchoredX:
        case Property::AnchoredY:
        case Property::SizeX:
        case Property::SizeY: {
            auto* rect = static_cast<RectTransform*>(c.component.Get());
            if (!rect) break;
            const bool size = c.kind == Property::SizeX || c.kind == Property::SizeY;
            Vector2 value = size ? rect->SizeDelta() : rect->AnchoredPosition();
            (c.kind == Property::AnchoredX || c.kind == Property::SizeX ? value.x : value.y) = v;
            if (size) {
                rect->SetSizeDelta(value);
            } else {
                rect->SetAnchoredPosition(value);
            }
            break;
        }
        case Property::Active:
            // Above 0.5 counts as on, so keys of 0 and 1 give off and on. The comparison keeps
            // SetActive from being called on each pose when nothing changes.
            if (o.ActiveSelf() != (v > 0.5f)) o.SetActive(v > 0.5f);
            break;
        case Property::Enabled:
            if (c.component && c.component->Enabled() != (v > 0.5f)) c.component->SetEnabled(v > 0.5f);
            break;
        case Property::Sprite:
            // A null sprite is written like any other, so a channel whose rest had no sprite goes
            // back to showing none.
            if (auto* renderer = static_cast<SpriteRenderer*>(c.component.Get());
                renderer && renderer->GetSprite() != sprite)
                renderer->SetSprite(sprite);
            break;
        case Property::Unknown:
            break;
    }
}

}  // namespace engine
