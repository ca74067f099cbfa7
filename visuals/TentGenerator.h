#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/time/Random.h"
#include "foundation/Callback.h"

class EntityBase;

namespace engine {
class Asset;
class Material;
class Object;
class ParticleSystem;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

// The construction tent on a site's view: a box of flat sprites laid out over the footprint (roof, two walls of
// panels with overlays, a ground shadow, an inner box, three pegs and, once built, a ribbon with balloons), so that
// one template serves sites of every size. It drops onto the ground when the build is confirmed, fades its ribbon
// in and hops now and then while it waits for the tap, and bursts open on the tap, at which moment the site
// becomes the building.
class TentGenerator : public engine::Behaviour {
public:
    // What a tent asks of the entity it stands for.
    class ITent {
    public:
        virtual ~ITent() = default;
        virtual Callback<void(bool)>::Token OnConfirmAdd(Callback<void(bool)>::Function handler) = 0;
        virtual void OnConfirmRemove(Callback<void(bool)>::Token token) = 0;
        virtual Callback<void()>::Token OnFinalClickAdd(Callback<void()>::Function handler) = 0;
        virtual void OnFinalClickRemove(Callback<void()>::Token token) = 0;
        // Replaces the site by the finished building.
        virtual void Build() = 0;
    };

    // A part that plays its own destruction when the tent bursts open, instead of flying off.
    class ITentPart {
    public:
        virtual ~ITentPart() = default;
        virtual void PlayDestroy(TentGenerator& tent) = 0;
    };

    // The fan of shine rays in degrees, and each ray's own random offset.
    static constexpr float range = 100.0f;
    static constexpr float random = 30.0f;

    // ---- authored ----
    std::shared_ptr<engine::Sprite> TentUp;
    std::shared_ptr<engine::Sprite> TentSideOverlay;
    std::shared_ptr<engine::Sprite> TentSide;
    // Drawn nine-sliced.
    std::shared_ptr<engine::Sprite> TentShadow;
    // The inner box; may be unset.
    engine::Ref<engine::Object> ShadowBox;
    float sideScale = 1.0f;
    std::shared_ptr<engine::Sprite> MiddlePeg;
    std::shared_ptr<engine::Sprite> SidePeg;
    std::shared_ptr<engine::Sprite> RibbonUp;
    std::shared_ptr<engine::Sprite> RibbonSide;
    std::shared_ptr<engine::Sprite> RibbonMain;
    // A bunch of balloons with a sorting group; may be unset.
    engine::Ref<engine::Object> BalloonsPrfab;
    engine::Ref<engine::SpriteRenderer> Shine;
    engine::Ref<engine::SpriteRenderer> ShinePart;
    engine::Ref<engine::SpriteRenderer> BoomEffect;
    std::vector<engine::Ref<engine::ParticleSystem>> DustEffects;

    // ---- built at run time ----
    // The parts are kept by their objects, which fly off and go by themselves once the tent opens.
    std::vector<engine::Ref<engine::Object>> Parts;
    std::vector<engine::Ref<engine::Object>> PartsTop;
    std::vector<engine::Ref<engine::Object>> PartsSide;
    // None until a ribbon was generated.
    std::unique_ptr<std::vector<engine::Ref<engine::SpriteRenderer>>> RibbonParts;
    // False while a resting move is in progress.
    bool waitAnimationFinished = true;
    // An ending started; never cleared.
    bool isAnimated = false;

    TentGenerator() = default;
    // A copy builds its own parts; only the authored fields come along.
    TentGenerator(const TentGenerator& other);

    static void Describe(engine::ClassBuilder<TentGenerator>& c);
    void OnAfterDeserialize();

    // Width, height and depth in world units (one map cell is one unit).
    engine::Vector3 Size() const { return size; }
    // Width and depth rounded up to whole cells, at least one; the height as given. Rebuilds with a ribbon.
    void Size(engine::Vector3 value);
    // Shows or hides the ribbon; on an active tent, showing starts its fade and the resting moves, hiding stops them.
    void RibbonVisible(bool value);
    void Regenerate(bool generateRibbon);

    // One of the values, each as likely; T's default without any.
    template <class T>
    static T Choose(std::initializer_list<T> values) {
        if (values.size() == 0) return T{};
        return values.begin()[engine::Random::Range(0, static_cast<int>(values.size()))];
    }

    void AnimateOpen() { AnimateOpen(nullptr); }
    void AnimateOpen(std::function<void()> onOpen);
    void AnimateClose() { AnimateClose(nullptr, nullptr); }
    // nullTransform: where the tent and its groups go; none for the scene root.
    void AnimateClose(std::function<void()> onOpen, engine::Transform* nullTransform);

    // The outer "BBoard" object after a rebuild, the "holder" that carries every part, and the inner box.
    engine::Transform* Trans() const;
    engine::Transform* Trans3D() const;
    engine::Transform* Insides() const;
    ITent* owner() const;

    // The wall panels along one side for a length and the tent's height.
    static int PanelCount(float length, float height);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Object& MakePart(const std::shared_ptr<engine::Sprite>& sprite, float x, float z, int order);
    engine::Object& MakePart(engine::Object& part, float x, float z);
    engine::Object* MakeInsides(int order);
    engine::Object& MakeBottom(int order);
    engine::Object& MakeSideRight(float px, float pz, const std::shared_ptr<engine::Sprite>& image, float scale,
                                  int order);
    engine::Object& MakeSideLeft(float px, float pz, const std::shared_ptr<engine::Sprite>& image, float scale,
                                 int order);
    engine::Object& MakeTop(const std::shared_ptr<engine::Sprite>& image, int order);
    void GenerateRibbon();

    void OnConfirm(bool confirmed);
    void Debris(engine::Object& part, float life);
    void PlayDust();
    void HideDust();
    bool HoldsTween() const;
    // The inner box's own material, or none without an inner box or its mesh renderer.
    engine::Material* InnerMaterial() const;

    engine::Routine animatePut();
    engine::Routine WaitForDust();
    engine::Routine animateRibbon();
    engine::Routine animateIdle();
    engine::Routine animateOpen(std::function<void()> onOpen);
    engine::Routine animateClose(std::function<void()> onOpen, engine::Ref<engine::Object> nullTransform);
    engine::Routine ShineAnimation();

    engine::Vector3 size;
    engine::Ref<engine::Object> trans_;
    engine::Ref<engine::Object> trans3D_;
    engine::Ref<engine::Object> insides_;
    engine::Ref<EntityBase> entity_;
    ITent* owner_ = nullptr;
    Callback<void(bool)>::Token confirmToken_;
    Callback<void()>::Token finalClickToken_;

    std::shared_ptr<const engine::Asset> tentUpAsset_, tentSideOverlayAsset_, tentSideAsset_, tentShadowAsset_;
    std::shared_ptr<const engine::Asset> middlePegAsset_, sidePegAsset_;
    std::shared_ptr<const engine::Asset> ribbonUpAsset_, ribbonSideAsset_, ribbonMainAsset_;
};
