/*
 * Builds a tent from flat sprites to the measure of size and plays its landing, its idle hops and
 * its two endings, a burst and a folding away. Regenerate throws out the old parts and lays new
 * ones under a holder inside a billboard, filling the lists the animations later walk. OnEnable
 * binds the tent to the ITent entity of its EntityView, whose confirm and final click start
 * animatePut and animateOpen. The idle routine and the endings share waitAnimationFinished, so
 * that an ending starts between two hops. Each ending calls the site's Build and at last destroys
 * the tent's own object.
 */
#include "visuals/TentGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "visuals/Billboard.h"
#include "visuals/Materials.h"
#include "visuals/ObjectParticle.h"
#include "visuals/TweenScaleMulti.h"
#include "world/EntityView.h"
#include "world/GameCamera.h"
#include "world/Map.h"
#include "world/MapObject.h"

REGISTER_CLASS(TentGenerator, engine::Behaviour)

using engine::Color;
using engine::Vector3;

namespace {

// RibbonVisible starts the two routines under these names; the stops there and in the endings must
// use the same ones to find them.
constexpr const char* kRibbonRoutine = "animateRibbon";
constexpr const char* kIdleRoutine = "animateIdle";
constexpr float kPi = std::numbers::pi_v<float>;

float Dt() {
    return engine::FrameTime::Current().Delta();
}

// Inside the board's sorting group the orders only rank the tent's parts among themselves. Once a
// part leaves the board they would rank it against the whole scene, so the burst clears them.
void SetOrdersToZero(engine::Object& part) {
    for (engine::Renderer* renderer : part.GetComponentsInChildren<engine::Renderer>())
        renderer->SetSortingOrder(0);
    for (engine::SortingGroup* group : part.GetComponentsInChildren<engine::SortingGroup>())
        group->SetSortingOrder(0);
}

}  // namespace

// A copy takes the sprites, templates and size but none of the built state: parts, site binding,
// tokens and animation flags start at their defaults. It therefore has no parts until its own
// Regenerate runs and cannot remove the original's handlers. The asset fields are left out too, so
// the sprites must have been read before copying.
TentGenerator::TentGenerator(const TentGenerator& other)
    : engine::Behaviour(other),
      TentUp(other.TentUp),
      TentSideOverlay(other.TentSideOverlay),
      TentSide(other.TentSide),
      TentShadow(other.TentShadow),
      ShadowBox(other.ShadowBox),
      sideScale(other.sideScale),
      MiddlePeg(other.MiddlePeg),
      SidePeg(other.SidePeg),
      RibbonUp(other.RibbonUp),
      RibbonSide(other.RibbonSide),
      RibbonMain(other.RibbonMain),
      BalloonsPrfab(other.BalloonsPrfab),
      Shine(other.Shine),
      ShinePart(other.ShinePart),
      BoomEffect(other.BoomEffect),
      DustEffects(other.DustEffects),
      size(other.size) {}

// Sprite fields are bound to the asset members, not to the sprites of the same name;
// OnAfterDeserialize turns one into the other. A new sprite field needs an entry in both places.
void TentGenerator::Describe(engine::ClassBuilder<TentGenerator>& c) {
    c.Field("size", &TentGenerator::size)
        .Field("TentUp", &TentGenerator::tentUpAsset_)
        .Field("TentSideOverlay", &TentGenerator::tentSideOverlayAsset_)
        .Field("TentSide", &TentGenerator::tentSideAsset_)
        .Field("TentShadow", &TentGenerator::tentShadowAsset_)
        .Field("ShadowBox", &TentGenerator::ShadowBox)
        .Field("sideScale", &TentGenerator::sideScale)
        .Field("MiddlePeg", &TentGenerator::middlePegAsset_)
        .Field("SidePeg", &TentGenerator::sidePegAsset_)
        .Field("RibbonUp", &TentGenerator::ribbonUpAsset_)
        .Field("RibbonSide", &TentGenerator::ribbonSideAsset_)
        .Field("RibbonMain", &TentGenerator::ribbonMainAsset_)
        .Field("BalloonsPrfab", &TentGenerator::BalloonsPrfab)
        .Field("Shine", &TentGenerator::Shine)
        .Field("ShinePart", &TentGenerator::ShinePart)
        .Field("BoomEffect", &TentGenerator::BoomEffect)
        .Field("DustEffects", &TentGenerator::DustEffects);
}

void TentGenerator::OnAfterDeserialize() {
    // A field without an asset leaves its sprite as it was. The asset is released once read, so a
    // second call changes nothing unless new assets have been filled in.
    const auto read = [](std::shared_ptr<const engine::Asset>& asset, std::shared_ptr<engine::Sprite>& sprite) {
        if (asset) sprite = engine::RenderAssets::SpriteFrom(*asset);
        asset.reset();
    };
    read(tentUpAsset_, TentUp);
    read(tentSideOverlayAsset_, TentSideOverlay);
    read(tentSideAsset_, TentSide);
    read(tentShadowAsset_, TentShadow);
    read(middlePegAsset_, MiddlePeg);
    read(sidePegAsset_, SidePeg);
    read(ribbonUpAsset_, RibbonUp);
    read(ribbonSideAsset_, RibbonSide);
    read(ribbonMainAsset_, RibbonMain);
}

// The object is looked up at each call because Regenerate replaces it; a pointer kept across a
// frame could outlive it. Null when it is gone.
engine::Transform* TentGenerator::Trans() const {
    engine::Object* object = trans_.Get();
    return object ? &object->GetTransform() : nullptr;
}

engine::Transform* TentGenerator::Trans3D() const {
    engine::Object* object = trans3D_.Get();
    return object ? &object->GetTransform() : nullptr;
}

engine::Transform* TentGenerator::Insides() const {
    engine::Object* object = insides_.Get();
    return object ? &object->GetTransform() : nullptr;
}

// owner_ is a bare pointer to the same object that entity_ tracks, so it may be used only while
// entity_ still answers.
TentGenerator::ITent* TentGenerator::owner() const {
    // The site may have gone without the tent hearing of it.
    return entity_.Get() ? owner_ : nullptr;
}

// ---- the layout ----

void TentGenerator::Size(Vector3 value) {
    // The footprint is rounded up to whole units of at least 1, while the height is taken as it
    // is: (2.3, 1.5, 0) becomes (3, 1.5, 1). The tent is rebuilt at once, ribbon included.
    size = {std::max(std::ceil(value.x), 1.0f), value.y, std::max(std::ceil(value.z), 1.0f)};
    Regenerate(true);
}

// How many panels a wall is split into: no more than one per two units of length, and roughly as
// wide as high. Length 5 at height 1.5 gives min(2, 3) = 2; length 6 at height 4 gives min(3, 2) =
// 2, since 1.5 rounds to 2. Anything below 1 becomes 1, so the caller can divide by it.
int TentGenerator::PanelCount(float length, float height) {
    // The minimum is taken before converting, so that a flat or negative height (an infinite or negative quotient)
    // never becomes a whole number; std::rint takes halves to even.
    const float count = std::fmin(std::floor(length * 0.5f), std::rint(length / height));
    return count >= 1.0f ? static_cast<int>(count) : 1;
}

void TentGenerator::Regenerate(bool generateRibbon) {
    engine::SpriteRenderer* shine = Shine.Get();
    // The shine was hung under the old holder by the last build and would be destroyed with it; it
    // is taken out here and hung under the new holder further down.
    if (shine) shine->Owner().SetParent(nullptr, false);
    if (engine::Object* old = trans_.Get()) engine::DestroyNow(old);
    if (engine::Object* old = trans3D_.Get()) engine::DestroyNow(old);

    const float x = size.x, y = size.y, z = size.z;
    engine::Object* holder = engine::Object::Create("holder");
    // While the parts are made, both references name the holder, because MakePart and MakeInsides
    // hang whatever they make under trans_. The board takes over trans_ only at the end.
    trans_ = holder;
    trans3D_ = holder;
    // Only room to grow, not the number of parts made: a 3 by 2 footprint reserves 6 for the top
    // and 10 for the sides, while MakeTop adds a single roof.
    const size_t topCapacity = static_cast<size_t>(std::ceil(x) * std::ceil(z));
    const size_t sideCapacity = static_cast<size_t>((std::ceil(x) + std::ceil(z)) * 2.0f);
    PartsTop.clear();
    PartsTop.reserve(topCapacity);
    PartsSide.clear();
    PartsSide.reserve(sideCapacity);
    Parts.clear();
    Parts.reserve(topCapacity + sideCapacity);

    // The insides stay out of Parts: the endings tint them and destroy them on their own instead
    // of letting them fly or fade.
    engine::Object* inner = MakeInsides(0);
    insides_ = inner;
    MakeBottom(-10);

    // With a size of (5, 1.5, 3) the x wall gets 2 panels of 2.5, starting at 0 and 2.5, and the z
    // wall 1 panel of 3. The steps add up to the exact length, so no gap is left at the corner.
    const int countX = PanelCount(x, y);
    const int countZ = PanelCount(z, y);
    const float stepX = x / static_cast<float>(countX);
    const float stepZ = z / static_cast<float>(countZ);
    // Both walls use the wider step as overlay height, so that the overlays hang equally deep
    // round the corner: 3 for steps of 2.5 and 3. Only the y scale is replaced below; the width
    // from MakeSideRight and MakeSideLeft stays.
    const float overlayHeight = std::max(stepX, stepZ);
    for (int i = 0; i < countX; ++i) {
        MakeSideRight(stepX * static_cast<float>(i), 0, TentSide, stepX, 1);
        engine::Transform& overlay =
            MakeSideRight(stepX * static_cast<float>(i), 0, TentSideOverlay, stepX, 2).GetTransform();
        const Vector3 s = overlay.LocalScale();
        overlay.SetLocalScale({s.x, overlayHeight, s.z});
    }
    for (int i = 0; i < countZ; ++i) {
        MakeSideLeft(0, stepZ * static_cast<float>(i), TentSide, stepZ, 1);
        engine::Transform& overlay =
            MakeSideLeft(0, stepZ * static_cast<float>(i), TentSideOverlay, stepZ, 2).GetTransform();
        const Vector3 s = overlay.LocalScale();
        overlay.SetLocalScale({s.x, overlayHeight, s.z});
    }
    MakeTop(TentUp, 3);

    // The parts were laid out from corner (0, 0) to (x, z). The half turn flips both axes and the
    // shift by half the size then centres the tent on its own position: for 4 by 2, local (0, 0)
    // comes to (+2, +1) and local (4, 2) to (-2, -1).
    engine::Transform& holderTransform = holder->GetTransform();
    holderTransform.SetLocalEulerAngles({0, 180, 0});
    holderTransform.SetPosition(GetTransform().Position() + Vector3(x * 0.5f, 0, z * 0.5f));

    // Pegs stand 0.1 outside three of the corners; the one at (x, z) gets none. The middle peg's
    // order 21 puts it above the ribbon (10 to 12) and below the balloons (30).
    Billboard::ApplyBillboardRotation(MakePart(MiddlePeg, -0.1f, -0.1f, 21).GetTransform(), nullptr, false, false,
                                      true);
    Billboard::ApplyBillboardRotation(MakePart(SidePeg, x + 0.1f, -0.1f, 0).GetTransform(), nullptr, false, false,
                                      true);
    Billboard::ApplyBillboardRotation(MakePart(SidePeg, -0.1f, z + 0.1f, 0).GetTransform(), nullptr, true, true, true);

    // This has to come before trans_ is switched to the board, since the ribbon's parts are hung
    // under trans_ like the others.
    if (generateRibbon) GenerateRibbon();
    if (shine) shine->Owner().SetParent(holder, false);

    engine::Object* board = engine::Object::Create("BBoard");
    board->AddComponent<Billboard>();
    board->SetParent(&Owner(), false);
    board->GetTransform().SetLocalPosition({});
    holder->SetParent(board, true);
    board->GetTransform().SetLocalScale(Vector3::One());
    board->AddComponent<engine::SortingGroup>();
    // From here on the holder is what the tweens squash and the landing moves, while the board
    // around it carries the sorting group and is the point from which Debris measures its throw.
    trans3D_ = holder;
    trans_ = board;

    if (shine) shine->GetTransform().SetPosition(board->GetTransform().Position());
    // The dust is stretched over the footprint: its local x takes the tent's width and its local y
    // the depth.
    for (const engine::Ref<engine::ParticleSystem>& dust : DustEffects) {
        if (engine::ParticleSystem* effect = dust.Get()) effect->GetTransform().SetLocalScale({x, z, 1});
    }
    // The game always runs: the ribbon waits hidden for the end of the build.
    RibbonVisible(false);
}

// Callers pick the order to layer the flat pieces: the shadow at -10, walls 1, overlays 2, roof 3,
// ribbon 10 to 12. animateClose later gathers the parts by this same number.
engine::Object& TentGenerator::MakePart(const std::shared_ptr<engine::Sprite>& sprite, float x, float z, int order) {
    engine::Object* part = engine::Object::Create("part");
    auto* renderer = part->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSharedMaterial(Materials::Get(MaterialType::Sprite));
    renderer->SetSortingOrder(order);
    return MakePart(*part, x, z);
}

// Being listed in Parts is what lets the endings find a part, so anything hung on the tent that
// should fly off or fade must come through here. trans_ must be set. The part starts at height 0
// and callers raise it afterwards.
engine::Object& TentGenerator::MakePart(engine::Object& part, float x, float z) {
    part.SetParent(trans_.Get(), false);
    part.GetTransform().SetLocalPosition({x, 0, z});
    Parts.emplace_back(&part);
    return part;
}

// Without a template there are no insides; insides_ then stays empty and the endings skip the
// tint.
engine::Object* TentGenerator::MakeInsides(int order) {
    engine::Object* templ = ShadowBox.Get();
    if (!templ) return nullptr;
    engine::Object* inner = engine::Object::Instantiate(*templ);
    if (auto* renderer = inner->GetComponent<engine::Renderer>()) renderer->SetSortingOrder(order);
    inner->SetParent(trans_.Get(), false);
    // The template may wait inactive beside the tent.
    inner->SetActive(true);
    engine::Transform& t = inner->GetTransform();
    // Set a little past the middle and kept slightly smaller than the walls: a size of (4, 2, 2)
    // gives position (2.08, 1.04, 1.04) and scale (3.7, 1.65, 1.8).
    t.SetLocalPosition(size * 0.52f);
    t.SetLocalScale(size * 0.95f - Vector3(0.1f, 0.25f, 0.1f));
    return inner;
}

engine::Object& TentGenerator::MakeBottom(int order) {
    engine::Object& part = MakePart(TentShadow, 0, 0, order);
    engine::Transform& t = part.GetTransform();
    // The move comes before the turn, while the part's axes still match the holder's. The height
    // of 0.05 lifts the shadow just off the ground.
    t.Translate({size.x * 0.5f, 0.05f, size.z * 0.5f});
    t.Rotate({90, 0, 0});
    auto* renderer = part.GetComponent<engine::SpriteRenderer>();
    // A sliced sprite is stretched by its size and not by scale, which keeps its border from
    // widening with the tent. The extra 0.5 lets the shadow reach 0.25 past each wall.
    renderer->SetDrawMode(engine::SpriteRenderer::DrawMode::Sliced);
    renderer->SetSize({size.x + 0.5f, size.z + 0.5f});
    return part;
}

// A panel of the wall along x. It is centred on its step, so a step of 2.5 starting at 2.5 puts it
// at 3.75, and stands at height size.y, the line about which animateClose later swings it.
// PartsSide holds walls and overlays alike, so they fold together.
engine::Object& TentGenerator::MakeSideRight(float px, float pz, const std::shared_ptr<engine::Sprite>& image,
                                             float scale, int order) {
    engine::Object& part = MakePart(image, px, pz, order);
    engine::Transform& t = part.GetTransform();
    t.Translate({scale * 0.5f, size.y, 0});
    t.Rotate({0, Choose({180.0f}), 0});
    t.SetLocalScale({sideScale * scale, size.y, sideScale * scale});
    PartsSide.emplace_back(&part);
    return part;
}

// The same panel for the wall along z: the half step goes into z and a quarter turn makes it face
// sideways.
engine::Object& TentGenerator::MakeSideLeft(float px, float pz, const std::shared_ptr<engine::Sprite>& image,
                                            float scale, int order) {
    engine::Object& part = MakePart(image, px, pz, order);
    engine::Transform& t = part.GetTransform();
    t.Translate({0, size.y, scale * 0.5f});
    t.Rotate({0, Choose({90.0f}), 0});
    t.SetLocalScale({sideScale * scale, size.y, sideScale * scale});
    PartsSide.emplace_back(&part);
    return part;
}

// The roof is a single sprite laid flat over the middle of the footprint. After the turn about x
// its own y axis runs along the depth, which is why size.z goes into the y scale.
engine::Object& TentGenerator::MakeTop(const std::shared_ptr<engine::Sprite>& image, int order) {
    engine::Object& part = MakePart(image, size.x * 0.5f, size.z * 0.5f, order);
    engine::Transform& t = part.GetTransform();
    t.Translate({0, size.y, 0});
    t.Rotate({90, 0, 0});
    t.SetLocalScale({size.x, size.z, 1});
    PartsTop.emplace_back(&part);
    return part;
}

void TentGenerator::GenerateRibbon() {
    const float x = size.x, y = size.y, z = size.z;
    auto ribbon = std::make_unique<std::vector<engine::Ref<engine::SpriteRenderer>>>();
    // Each piece enters two lists: Parts through MakePart, and this one, through which the ribbon
    // is hidden, coloured and thrown off.
    const auto keep = [&](engine::Object& part) {
        ribbon->emplace_back(part.GetComponent<engine::SpriteRenderer>());
        return &part.GetTransform();
    };
    engine::Transform* t = keep(MakePart(RibbonSide, x * 0.5f, 0, 10));
    t->SetLocalScale({1, y + 0.1f, 1});
    t = keep(MakePart(RibbonSide, 0, z * 0.5f, 10));
    t->Rotate({0, -90, 0});
    t->SetLocalScale({1, y + 0.1f, 1});
    // The upper strips lie 0.1 above the roof and the main piece 0.15, so that they do not share a
    // plane with it. The scale of -1 mirrors the strips.
    t = keep(MakePart(RibbonUp, x * 0.5f, z, 11));
    t->Translate({0, y + 0.1f, 0});
    t->Rotate({90, 180, 0});
    t->SetLocalScale({-1, z * 0.5f, 1});
    t = keep(MakePart(RibbonUp, x, z * 0.5f, 11));
    t->Translate({0, y + 0.1f, 0});
    t->Rotate({-90, 90, 0});
    t->SetLocalScale({-1, x * 0.5f, 1});
    engine::Object& main = MakePart(RibbonMain, x * 0.5f, z * 0.5f, 12);
    keep(main);
    main.GetTransform().Translate({0, y + 0.15f, 0});
    main.AddComponent<Billboard>();

    if (engine::Object* balloons = BalloonsPrfab.Get()) {
        // One bunch in front of the middle of each of the two walls, 0.45 outside it.
        const float places[2][2] = {{x * 0.5f, -0.45f}, {-0.45f, z * 0.5f}};
        for (const auto& place : places) {
            engine::Object& bunch = MakePart(*engine::Object::Instantiate(*balloons), place[0], place[1]);
            bunch.SetActive(true);
            engine::Transform& bt = bunch.GetTransform();
            Billboard::ApplyBillboardRotation(bt, nullptr, false, false, true);
            bt.SetLocalScale(Vector3::One());
            if (auto* group = bunch.GetComponentInChildren<engine::SortingGroup>(true)) group->SetSortingOrder(30);
            // The search includes inactive children. Only the bunch's sprites join the ribbon
            // list, so they hide and fade with it, while the bunch itself is listed in Parts.
            for (engine::SpriteRenderer* renderer : bunch.GetComponentsInChildren<engine::SpriteRenderer>(true))
                ribbon->emplace_back(renderer);
        }
    }
    RibbonParts = std::move(ribbon);
}

// Without a ribbon nothing happens, and the idle hops do not start either. On an inactive tent the
// sprites are still switched, but no routine is started or stopped.
void TentGenerator::RibbonVisible(bool value) {
    if (!RibbonParts) return;
    for (const engine::Ref<engine::SpriteRenderer>& part : *RibbonParts) {
        if (engine::SpriteRenderer* renderer = part.Get()) renderer->Owner().SetActive(value);
    }
    if (!Owner().ActiveInHierarchy()) return;
    if (value) {
        StartRoutine(kRibbonRoutine, animateRibbon());
        StartRoutine(kIdleRoutine, animateIdle());
    } else {
        StopRoutine(kRibbonRoutine);
        StopRoutine(kIdleRoutine);
        // A hop cut short would otherwise hold every ending back for good.
        waitAnimationFinished = true;
    }
}

// ---- the binding ----

void TentGenerator::OnEnable() {
    // Binding needs an EntityView whose entity is already set by the time the tent is enabled. A
    // missing entity and one that is not an ITent both end as a null cast, and the tent stays
    // unbound.
    EntityView* view = GetComponent<EntityView>();
    if (!view) return;
    EntityBase* entity = view->Entity.Get();
    ITent* tent = dynamic_cast<ITent*>(entity);
    if (!tent) return;
    entity_ = entity;
    owner_ = tent;
    confirmToken_ = tent->OnConfirmAdd([this](bool confirmed) { OnConfirm(confirmed); });
    finalClickToken_ = tent->OnFinalClickAdd([this] { AnimateOpen(); });
    HideDust();
}

// The handlers hold this, so they must be taken off while the site still lives. If it has gone
// there is nothing to remove them from, and only the tokens are cleared. entity_ and owner_ are
// kept.
void TentGenerator::OnDisable() {
    if (ITent* tent = owner()) {
        tent->OnConfirmRemove(confirmToken_);
        tent->OnFinalClickRemove(finalClickToken_);
    }
    confirmToken_ = {};
    finalClickToken_ = {};
}

void TentGenerator::OnConfirm(bool confirmed) {
    if (confirmed) StartRoutine(animatePut());
}

// ---- the animations ----

void TentGenerator::AnimateOpen(std::function<void()> onOpen) {
    // One flag guards both endings and neither routine clears it, so the first to start wins; the
    // later call is dropped together with its callback.
    if (isAnimated) return;
    isAnimated = true;
    StartRoutine(animateOpen(std::move(onOpen)));
}

void TentGenerator::AnimateClose(std::function<void()> onOpen, engine::Transform* nullTransform) {
    if (isAnimated) return;
    isAnimated = true;
    // The target is kept as a reference because more than a second passes before the routine uses
    // it, and it may be gone by then.
    engine::Ref<engine::Object> target = nullTransform ? &nullTransform->Owner() : nullptr;
    StartRoutine(animateClose(std::move(onOpen), std::move(target)));
}

void TentGenerator::Debris(engine::Object& part, float life) {
    auto* debris = part.AddComponent<ObjectParticle>();
    debris->Life = life;
    const float spinX = engine::Random::Range(-270.0f, 270.0f);
    const float spinY = engine::Random::Range(-270.0f, 270.0f);
    const float spinZ = engine::Random::Range(-270.0f, 270.0f);
    debris->AngleSpeed = {spinX, spinY, spinZ};
    // The part is thrown away from the tent's middle at four times its distance and always
    // upwards: one standing (1, 0, 0.5) off flies at (4, 9, 2). Its world position must therefore
    // be final before the call.
    const Vector3 from = trans_.Get() ? trans_->GetTransform().Position() : GetTransform().Position();
    debris->Speed = (part.GetTransform().Position() - from) * 4.0f + Vector3(0, 9, 0);
    debris->Gravity = {0, -10, 0};
}

void TentGenerator::PlayDust() {
    for (const engine::Ref<engine::ParticleSystem>& dust : DustEffects) {
        if (engine::ParticleSystem* effect = dust.Get()) {
            effect->Owner().SetActive(true);
            effect->Play();
        }
    }
}

void TentGenerator::HideDust() {
    for (const engine::Ref<engine::ParticleSystem>& dust : DustEffects) {
        if (engine::ParticleSystem* effect = dust.Get()) effect->Owner().SetActive(false);
    }
}

// A missing holder, a missing tween and a finished one all count as no tween, so the loops waiting
// on this also end when a rebuild takes the holder away.
bool TentGenerator::HoldsTween() const {
    engine::Object* holder = trans3D_.Get();
    auto* tween = holder ? holder->GetComponent<TweenScaleMulti>() : nullptr;
    return tween && tween->Enabled();
}

engine::Material* TentGenerator::InnerMaterial() const {
    engine::Object* inner = insides_.Get();
    auto* renderer = inner ? inner->GetComponent<engine::MeshRenderer>() : nullptr;
    return renderer ? &renderer->OwnMaterial() : nullptr;
}

engine::Routine TentGenerator::animatePut() {
    engine::Transform* holder = Trans3D();
    if (!holder) co_return;
    const engine::Ref<engine::Object> held = &holder->Owner();
    const Vector3 init = holder->LocalPosition();
    float time = 0.0f;
    do {
        // The height over the resting place starts near 0.49, is 0.4 at time 0.38 and about 0.0002
        // at time 1, slow in the middle and fast at the end. Time runs threefold, so the fall
        // takes a third of a second.
        const float fall = (time - 0.38f) * 1.497f;
        holder->SetLocalPosition(init + Vector3(0, (0.8f - fall * fall * fall) * 0.5f, 0));
        time += Dt() * 3.0f;
        co_await engine::Wait::NextFrame();
        // A rebuild while it falls takes the holder away.
        if (!held) co_return;
    } while (time < 1.0f);
    PlayDust();
    // The last frame drawn is still a little above the ground, so the exact place is set before
    // the squash on landing.
    holder->SetLocalPosition(init);
    holder->SetLocalScale(Vector3::One());
    TweenScaleMulti::Begin(holder->Owner(), 0.5f, Vector3::One(), {{1.3f, 0.6f, 1.3f}, {0.9f, 1.2f, 0.9f}, {1, 1, 1}});
    StartRoutine(WaitForDust());
}

// Both endings wait for this before destroying the tent, so the dust effects must be ones that
// stop by themselves. With no effects it ends after one frame.
engine::Routine TentGenerator::WaitForDust() {
    co_await engine::Wait::NextFrame();
    const auto playing = [this] {
        for (const engine::Ref<engine::ParticleSystem>& dust : DustEffects) {
            if (engine::ParticleSystem* effect = dust.Get(); effect && effect->IsPlaying()) return true;
        }
        return false;
    };
    while (playing())
        co_await engine::Wait::NextFrame();
    HideDust();
}

engine::Routine TentGenerator::animateRibbon() {
    float time = 0.0f;
    const auto paint = [this](Color color) {
        if (!RibbonParts) return;
        for (const engine::Ref<engine::SpriteRenderer>& part : *RibbonParts) {
            if (engine::SpriteRenderer* renderer = part.Get()) renderer->SetColor(color);
        }
    };
    // Time doubles as the alpha, so the ribbon fades in over one second from fully clear. The last
    // white makes it exactly opaque, as the loop stops short of 1.
    do {
        paint({1, 1, 1, time});
        time += Dt();
        co_await engine::Wait::NextFrame();
    } while (time < 1.0f);
    paint(Color::White());
}

engine::Routine TentGenerator::animateIdle() {
    while (true) {
        waitAnimationFinished = false;
        engine::Object* holder = trans3D_.Get();
        if (!holder) co_return;
        const engine::Ref<engine::Object> held = holder;
        // The upper bound is left out, as with the index drawn in animateOpen, so this is an even
        // choice between a hop and a sway.
        if (engine::Random::Range(1, 3) == 2) {
            TweenScaleMulti::Begin(*holder, 0.15f, Vector3::One(), {{1, 1, 1}, {1.05f, 0.95f, 1.05f}});
            while (HoldsTween())
                co_await engine::Wait::NextFrame();
            if (!held) co_return;
            TweenScaleMulti::Begin(*holder, 0.3f, Vector3::One(),
                                   {{1.05f, 0.95f, 1.05f}, {0.9f, 1.15f, 0.9f}, {0.95f, 1.1f, 0.95f}});
            engine::Transform& t = holder->GetTransform();
            const Vector3 base = t.LocalPosition();
            // Half a sine wave: up to 0.8 at time 0.5 and down again, in about 0.67 seconds. The
            // base is set afterwards because the last step rarely falls exactly on time 1.
            for (float time = 0.0f; time <= 1.0f;) {
                t.SetLocalPosition(base + Vector3(0, std::sin(time * kPi) * 0.8f, 0));
                time += Dt() * 1.5f;
                co_await engine::Wait::NextFrame();
                if (!held) co_return;
            }
            t.SetLocalPosition(base);
            TweenScaleMulti::Begin(*holder, 0.6f, Vector3::One(),
                                   {{1.05f, 0.95f, 1.05f}, {1.09f, 0.88f, 1.09f}, {0.98f, 1.05f, 0.98f}, {1, 1, 1}});
            while (HoldsTween())
                co_await engine::Wait::NextFrame();
        } else {
            // The sway is not waited for: it does not move the holder, and its one second is over
            // before the pause of at least two.
            TweenScaleMulti::Begin(
                *holder, 1.0f, Vector3::One(),
                {{1, 1, 1}, {0.98f, 1.1f, 0.98f}, {0.97f, 1.12f, 0.97f}, {1.02f, 0.93f, 1.02f}, {1, 1, 1}});
        }
        waitAnimationFinished = true;
        // While this pause lasts the flag is true, which is the moment at which an ending may stop
        // the loop with the holder back on its base.
        co_await engine::Wait::Seconds(engine::Random::Range(2.0f, 4.0f));
    }
}

engine::Routine TentGenerator::animateOpen(std::function<void()> onOpen) {
    while (!waitAnimationFinished)
        co_await engine::Wait::NextFrame();
    StopRoutine(kIdleRoutine);
    engine::Material* inMat = InnerMaterial();

    constexpr int count = 3;
    std::vector<float> angles;
    angles.reserve(count);
    // Three directions spread evenly over range, +range/2, 0 and -range/2, each shifted by up to
    // random. Every ray below draws one and removes it, so no two share a direction.
    for (int n = count - 1; n >= 0; --n)
        angles.push_back(range / (count - 1) * static_cast<float>(n) - range / 2 +
                         engine::Random::Range(-random, random));
    engine::Ref<engine::SpriteRenderer> rays[count];
    GameCamera* gameCamera = GameCamera::Instance();
    engine::Camera* camera = gameCamera ? gameCamera->Camera() : nullptr;
    // Without a ray template the references stay empty and the loops over them pass by. A ray
    // starts fully clear, so it can be switched on before its turn comes.
    for (int k = count - 1; k >= 0; --k) {
        engine::SpriteRenderer* templ = ShinePart.Get();
        if (!templ) break;
        engine::Object* copy = engine::Object::Instantiate(templ->Owner());
        auto* ray = copy->GetComponent<engine::SpriteRenderer>();
        copy->SetParent(&Owner(), false);
        engine::Transform& t = copy->GetTransform();
        t.SetLocalPosition({});
        Billboard::ApplyBillboardRotation(t, camera, false, false, true);
        const int pick = engine::Random::Range(0, static_cast<int>(angles.size()));
        t.Rotate({0, 0, angles[static_cast<size_t>(pick)]});
        angles.erase(angles.begin() + pick);
        if (ray) ray->SetColor({1, 1, 1, 0});
        copy->SetActive(true);
        rays[k] = ray;
    }

    const Color colour0 = inMat ? inMat->GetColor() : Color::White();
    const Color clear{1, 1, 1, 0};
    float time = 0.0f;
    do {
        // The power of 0.2 makes the swelling sudden: about half is reached at time 0.03, and the
        // full (1.2, 1.4, 1.2) at time 1.
        if (engine::Transform* holder = Trans3D())
            holder->SetLocalScale(Vector3::One() + Vector3(0.2f, 0.4f, 0.2f) * std::pow(time, 0.2f));
        // inMat is a bare pointer into the insides' renderer, held across frames, so insides_ is
        // asked again before each use.
        if (inMat && insides_) inMat->SetColor(Color::Lerp(colour0, Color::White(), time));
        for (int k = count - 1; k >= 0; --k) {
            engine::SpriteRenderer* ray = rays[k].Get();
            if (!ray) continue;
            // The rays start a quarter of a second apart: ray 0 is full at time 0.25, ray 2 starts
            // at 0.5 and is full at 0.75. Past full they grow at a tenth of the rate, so ray 0
            // reaches 1 + 3 * 0.1 = 1.3 at time 1.
            const float a = time * (count + 1) - static_cast<float>(k);
            const float t = std::min(1.0f, a) + (std::max(a, 1.0f) - 1.0f) * 0.1f;
            ray->SetColor(Color::Lerp(clear, Color::White(), t));
            // A ray not yet started stands at width 0 and its full height, never at a height divided by zero.
            const float started = std::max(t, 0.0f);
            // A ray widens from 0 to 2 while it shrinks in height from 15 to 3; after that only
            // the width goes on growing.
            ray->GetTransform().SetLocalScale({2.0f * started, 3.0f / (std::min(1.0f, started) * 0.8f + 0.2f), 1});
        }
        time += Dt();
        co_await engine::Wait::NextFrame();
    } while (time <= 1.0f);

    for (int k = count - 1; k >= 0; --k) {
        if (engine::SpriteRenderer* ray = rays[k].Get()) engine::Destroy(&ray->Owner());
    }
    if (engine::Transform* board = Trans()) board->SetLocalScale(Vector3::One());
    for (const engine::Ref<engine::Object>& kept : Parts) {
        engine::Object* part = kept.Get();
        if (!part) continue;
        // Each part is taken out of the tent before it is thrown, so that it can outlive the
        // tent's object. A part with an ITentPart of its own decides itself how it goes.
        part->SetParent(nullptr, true);
        SetOrdersToZero(*part);
        if (auto* own = part->GetComponent<ITentPart>())
            own->PlayDestroy(*this);
        else
            Debris(*part, engine::Random::Range(1.3f, 2.0f));
    }
    // The tent leaves its parent before the site builds, so that it is not taken along if that
    // parent goes.
    Owner().SetParent(nullptr, true);
    // The site goes as it builds; whatever it does, this tent finishes its burst.
    const engine::Ref<TentGenerator> self = this;
    if (ITent* site = owner()) site->Build();
    if (onOpen) onOpen();
    // Build and the callback run outside code that may destroy the tent; no member may be touched
    // until self has been asked.
    if (!self) co_return;
    if (engine::Object* inner = insides_.Get()) engine::Destroy(inner);
    engine::SpriteRenderer* boom = BoomEffect.Get();
    engine::SpriteRenderer* shine = Shine.Get();
    if (boom) boom->Owner().SetActive(true);
    if (shine) shine->Owner().SetActive(true);
    PlayDust();
    const engine::Ref<engine::SpriteRenderer> boomRef = boom, shineRef = shine;
    // Starting at 1 shows the shine near its peak, at scale 3.4; it swells to 4 and shrinks to 0
    // at pi. The boom grows from 0 to 10 at time 2, opaque until 1.5 and faded out by 2.
    time = 1.0f;
    while (time <= kPi) {
        if (engine::SpriteRenderer* b = boomRef.Get()) {
            b->GetTransform().SetLocalScale(Vector3::One() * std::log2(std::sqrt(time - 1.0f) + 1.0f) * 10.0f);
            b->SetColor({1, 1, 1, 2.0f - 2.0f * (time - 1.0f)});
        }
        if (engine::SpriteRenderer* s = shineRef.Get()) {
            engine::Transform& st = s->GetTransform();
            st.SetLocalScale(Vector3::One() * std::sin(time) * 4.0f);
            st.Rotate({0, 0, Dt() * 30.0f});
        }
        time += Dt();
        co_await engine::Wait::NextFrame();
    }
    co_await StartRoutine(WaitForDust());
    engine::Destroy(&Owner());
}

engine::Routine TentGenerator::animateClose(std::function<void()> onOpen, engine::Ref<engine::Object> nullTransform) {
    // The map object stops taking clicks and loses its selection first, so the player cannot act
    // on the site while the tent folds.
    if (auto* entity = dynamic_cast<EntityBase*>(owner())) {
        if (auto* data = entity->GetData<ComponentMapObjectData>()) {
            if (MapObject* object = data->mapObject.Get()) object->IsClickable(false);
        }
        if (Map* map = Map::instance()) map->DeselectCurrentMapObject(nullptr);
    }
    while (!waitAnimationFinished)
        co_await engine::Wait::NextFrame();
    StopRoutine(kIdleRoutine);
    engine::Material* inMat = InnerMaterial();
    if (engine::Object* holder = trans3D_.Get())
        TweenScaleMulti::Begin(*holder, 1.0f, Vector3::One(), {{1, 1, 1}, {1.05f, 0.85f, 1.05f}});
    const Color colour0 = inMat ? inMat->GetColor() : Color::White();
    float time = 0.0f;
    do {
        if (inMat && insides_) inMat->SetColor(Color::Lerp(colour0, Color::White(), time));
        time += Dt();
        co_await engine::Wait::NextFrame();
    } while (time < 1.0f);

    engine::Object* target = nullTransform.Get();
    if (engine::Object* inner = insides_.Get()) engine::Destroy(inner);
    Owner().SetParent(target, true);
    const engine::Ref<TentGenerator> self = this;
    if (ITent* site = owner()) site->Build();
    if (onOpen) onOpen();
    if (!self) co_return;
    // Asked again, since Build or the callback may have removed the target; with none, the pieces
    // go to the top of the scene.
    target = nullTransform.Get();
    if (RibbonParts) {
        for (const engine::Ref<engine::SpriteRenderer>& part : *RibbonParts) {
            engine::SpriteRenderer* renderer = part.Get();
            if (!renderer) continue;
            renderer->Owner().SetParent(target, true);
            Debris(renderer->Owner(), engine::Random::Range(1.3f, 2.0f));
        }
    }
    PlayDust();
    StartRoutine(ShineAnimation());
    if (engine::Object* holder = trans3D_.Get())
        TweenScaleMulti::Begin(*holder, 0.3f, Vector3::One(),
                               {{1.05f, 0.95f, 1.05f}, {0.9f, 1.15f, 0.9f}, {0.95f, 1.1f, 0.95f}});
    for (const engine::Ref<engine::Object>& kept : PartsTop) {
        engine::Object* roof = kept.Get();
        if (!roof) continue;
        // An inactive roof is destroyed outright: a particle component on it would not run and so
        // could not end it.
        if (roof->ActiveInHierarchy()) {
            roof->SetParent(nullptr, true);
            Debris(*roof, engine::Random::Range(2.5f, 3.0f));
        } else {
            engine::Destroy(roof);
        }
    }
    // The parts gather by sorting order, each group sorting as one; the shadow stays below. A part without a
    // sprite renderer of its own (a balloon bunch, whose sprites flew off with the ribbon) joins no group.
    std::vector<std::pair<int, std::vector<engine::Object*>>> groups;
    for (const engine::Ref<engine::Object>& kept : Parts) {
        engine::Object* part = kept.Get();
        auto* renderer = part ? part->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!renderer) continue;
        const int order = renderer->SortingOrder();
        auto found = std::find_if(groups.begin(), groups.end(), [order](const auto& g) { return g.first == order; });
        if (found == groups.end()) {
            groups.emplace_back(order, std::vector<engine::Object*>{});
            found = groups.end() - 1;
        }
        found->second.push_back(part);
    }
    std::vector<engine::Ref<engine::Object>> groupObjects;
    for (const auto& [order, members] : groups) {
        // This leaves out the shadow at -10, which stays under the holder.
        if (order < -1) continue;
        Vector3 centre;
        for (engine::Object* member : members)
            centre += member->GetTransform().Position();
        // The group stands at the mean of its members, and is placed before they join it. A group
        // is only created together with its first member, so the division is never by zero.
        centre = centre * (1.0f / static_cast<float>(members.size()));
        engine::Object* group = engine::Object::Create(std::to_string(order));
        group->SetParent(target, false);
        group->GetTransform().SetPosition(centre);
        group->AddComponent<engine::SortingGroup>()->SetSortingOrder(order);
        groupObjects.emplace_back(group);
        for (engine::Object* member : members)
            member->SetParent(group, true);
    }
    if (engine::Object* holder = trans3D_.Get()) {
        TweenScaleMulti::Begin(*holder, 0.6f, Vector3::One(),
                               {{1.05f, 0.95f, 1.05f}, {1.09f, 0.88f, 1.09f}, {0.98f, 1.05f, 0.98f}, {1, 1, 1}});
        // The walls start to fold only after this last wobble has settled.
        while (HoldsTween())
            co_await engine::Wait::NextFrame();
    }

    if (engine::Transform* board = Trans()) board->SetLocalScale(Vector3::One());
    float angle = 0.0f;
    time = 0.0f;
    do {
        // The walls swing through 90 degrees in about 0.56 seconds, slowly at first: 22 degrees at
        // half time. angle holds the share already turned, so each frame adds only the difference.
        // The lower bound of 0 matters at the end, where rounding can make the cosine slightly
        // negative and its power not a number.
        time = std::min(1.0f, time + Dt() * 1.8f);
        const float v = std::pow(std::max(0.0f, std::cos(time * kPi / 2.0f)), 0.8f);
        for (const engine::Ref<engine::Object>& kept : PartsSide) {
            if (engine::Object* side = kept.Get()) side->GetTransform().Rotate({(1.0f - v - angle) * 90.0f, 0, 0});
        }
        angle = 1.0f - v;
        co_await engine::Wait::NextFrame();
    } while (time < 1.0f);

    for (const engine::Ref<engine::Object>& kept : Parts) {
        engine::Object* part = kept.Get();
        if (!part) continue;
        // Hidden parts are destroyed directly, because their particle would not run and the wait
        // below lasts until every part is gone.
        if (part->ActiveInHierarchy())
            part->AddComponent<ObjectParticle>()->Life = engine::Random::Range(0.8f, 1.4f);
        else
            engine::Destroy(part);
    }
    co_await StartRoutine(WaitForDust());
    // The groups stand outside the tent: once their parts have faded they go too, rather than stay for good.
    const auto fading = [this] {
        return std::any_of(Parts.begin(), Parts.end(),
                           [](const engine::Ref<engine::Object>& part) { return part.Get() != nullptr; });
    };
    while (fading())
        co_await engine::Wait::NextFrame();
    for (const engine::Ref<engine::Object>& group : groupObjects) {
        if (engine::Object* object = group.Get()) engine::Destroy(object);
    }
    engine::Destroy(&Owner());
}

// Runs beside animateClose, which does not wait for it. The shine grows to scale 4 at half time
// and back to nearly 0 at pi seconds, then is hidden and not destroyed. It is asked for again
// after every frame, before the next step uses it.
engine::Routine TentGenerator::ShineAnimation() {
    const engine::Ref<engine::SpriteRenderer> shine = Shine;
    if (!shine) co_return;
    shine->Owner().SetActive(true);
    float time = 0.0f;
    do {
        time += Dt();
        engine::Transform& t = shine->GetTransform();
        t.SetLocalScale(Vector3::One() * std::sin(time) * 4.0f);
        t.Rotate({0, 0, Dt() * 30.0f});
        co_await engine::Wait::NextFrame();
        if (!shine) co_return;
    } while (time < kPi);
    shine->Owner().SetActive(false);
}
