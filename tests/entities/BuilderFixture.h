#pragma once

#include <string>
#include <vector>

#include "../support/BubblesKit.h"
#include "../support/LanguageStart.h"
#include "JobQueueFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/time/Random.h"
#include "entities/buildings/EntityBuilder.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/EntityBuildData.h"
#include "gui/Bubbles.h"
#include "gui/UIDialog.h"
#include "gui/markers/BubbleGroup.h"
#include "gui/markers/ConfirmBubble.h"
#include "tests/support/Dialog.h"
#include "visuals/TentGenerator.h"
#include "world/GameCamera.h"
#include "world/Map.h"
#include "world/MapObject.h"

// Construction sites in the placements town, for a level 5 player with taps allowed. The workshop (2 x 2 cells)
// is the building: its pack costs 250 coins, takes 120 s and finishes for 20 coins and 2 planks; tests change
// the pack to the case they need.
class BuilderFixture : public JobQueueFixture {
protected:
    BuilderFixture() {
        ResetSiteShared();
        testsupport::StartLanguage();
        if (!Bubbles::Instance()) testsupport::MakeSceneBubbles();
        Player::Current()->level(5);
        testsupport::AddDialog();
        // The starting coins go, so every test gives what it pays.
        OwnItems().RemoveItem(kCoin, Owned(kCoin), nullptr, DisplayType::Hidden);
        MapObject::onMapObjectSelect.Subscribe([](MapObject*) { return true; });
        // The town's camera, for the ground point under the pointer, and the map.
        engine::Object* camera = engine::Object::Create("Camera");
        camera->SetActive(false);
        camera->GetTransform().SetEulerAngles({30, 225, 0});
        camera->AddComponent<engine::Camera>();
        auto* game = camera->AddComponent<GameCamera>();
        game->Pos4x3 = game->Pos2x1 = {18.4f, 15, 18.9f};
        camera->SetActive(true);
        engine::Object::Create("Map")->AddComponent<Map>();
        // The map's start-up: it is in Normal mode from the third frame on.
        Frames(3);
        EntityBuilder::OnGlobalConfirm.Subscribe(
            [this](EntityBuilder*, bool confirmed) { events.push_back(confirmed ? "confirm" : "decline"); });
        EntityBuilder::OnGlobalBuilt.Subscribe([this](EntityBase* entity, bool built) {
            events.push_back((built ? "built " : "not built ") + entity->name());
        });
        EntityBuilder::OnGlobalUnpack.Subscribe([this](EntityBuilder*) { events.push_back("unpack"); });
    }
    ~BuilderFixture() override { ResetSiteShared(); }

    static void ResetSiteShared() {
        EntityBuilder::OnGlobalPlaced.Clear();
        EntityBuilder::OnGlobalConfirm.Clear();
        EntityBuilder::OnGlobalBuilt.Clear();
        EntityBuilder::OnGlobalUnpack.Clear();
        Map::BeforeDragCancel.Clear();
        Map::BeforeDragEnd.Clear();
        MapObject::onMapObjectSelect.Clear();
        GameCamera::currentRestrictions = GameCamera::Restrictions::None;
        engine::Input::Reset();
        testsupport::CloseDialog();
    }

    static EntityData* Workshop() { return Named("workshop"); }
    static EntityBuildData& WorkshopPack() { return Workshop()->shopPacks.front(); }
    static void Give(int32_t id, double count) {
        OwnItems().AddItem(id, count, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    }
    static void Tap(EntityBuilder* site) {
        ASSERT_NE(site->MapObject(), nullptr);
        site->MapObject()->OnTap();
    }
    // The confirm and cancel pair over the dragged site, or none.
    static ConfirmBubble* Pair(EntityBuilder* site) {
        const BubbleGroup* group = site ? Bubbles::Get(site->BubbleNode(), "Confirm") : nullptr;
        const std::vector<ConfirmBubble*> pairs =
            group ? group->GetBubbles<ConfirmBubble>() : std::vector<ConfirmBubble*>{};
        return pairs.empty() ? nullptr : pairs.front();
    }
    // The player taps a button of the pair over the dragged site.
    static void ConfirmDrag(EntityBuilder* site) { TapPair(site, &ConfirmBubble::confirmButton); }
    static void CancelDrag(EntityBuilder* site) { TapPair(site, &ConfirmBubble::cancelButton); }
    static void TapPair(EntityBuilder* site, engine::Ref<BubbleButton> ConfirmBubble::*button) {
        ConfirmBubble* pair = Pair(site);
        ASSERT_NE(pair, nullptr) << "no confirmation over the site";
        BubbleButton* tapped = (pair->*button).Get();
        ASSERT_NE(tapped, nullptr);
        tapped->OnTap();
    }
    // The pointer over that ground point.
    static void PointAt(engine::Vector3 ground) {
        const engine::Vector3 screen = GameCamera::Instance()->Camera()->WorldToScreenPoint(ground);
        engine::Input::MoveTo({screen.x, screen.y});
        engine::Input::BeginFrame();
    }
    // A dragged workshop site, paid for and confirmed, with a pack of `time` seconds and no finishing price.
    EntityBuilder* Confirmed(int32_t time) {
        WorkshopPack().time = time;
        WorkshopPack().FinalizePrice.clear();
        Give(kCoin, 250);
        EntityBuilder* site = EntityBuilder::CreateDraggable(Workshop(), true);
        ConfirmDrag(site);
        return site;
    }
    // The site's building time passes.
    EntityBuilder* Completed(int32_t time = 60) {
        EntityBuilder* site = Confirmed(time);
        Pass(time);
        return site;
    }
    static std::vector<EntityBase*> Workshops() {
        std::vector<EntityBase*> found;
        for (const auto& entity : Own().GetEntities()) {
            if (entity && entity->EntityDataActual() == Workshop()) found.push_back(entity.Get());
        }
        return found;
    }
    static std::vector<EntityBuilder*> Sites() { return Own().GetEntities<EntityBuilder>(); }
    // Whether the tent shows its ribbon: none before one was made.
    static bool RibbonShown(const TentGenerator& tent) {
        if (!tent.RibbonParts || tent.RibbonParts->empty()) return false;
        for (const auto& part : *tent.RibbonParts) {
            if (!part || !part->Owner().ActiveSelf()) return false;
        }
        return true;
    }
    // Frames of 0.02 s until the object has gone; false when it still stands after `limit` of them.
    bool FramesUntilGone(const engine::Ref<engine::Object>& object, int limit = 600) {
        for (int i = 0; i < limit && object; ++i)
            Frames(1);
        return !object;
    }

    std::vector<std::string> events;

private:
    // The tents' hops, rays and debris draw from it.
    engine::SeededRandom random_{45};
    engine::RandomScope randomScope_{random_};
};
