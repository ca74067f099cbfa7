#pragma once

#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/buildings/VCPackBase.h"
#include "foundation/Callback.h"
#include "foundation/GameVersion.h"
#include "player/Player.h"

// A behaviour of the main scene that fixes a profile once, when it was saved by an older version of the game
// than the one running: it listens to the player's version change while it is enabled. `VCReactor<>` reacts
// to one authored target version; `VCReactor<T>` holds a list of packs, each applied once per version step.
template <class T = void>
class VCReactor;

// The plain form: reacts when the save is older than TargetVersion and the running game is at least that.
template <>
class VCReactor<void> : public engine::Behaviour {
public:
    GameVersion TargetVersion;

    VCReactor() = default;
    VCReactor(const VCReactor& other) : engine::Behaviour(other), TargetVersion(other.TargetVersion) {}

    static void Describe(engine::ClassBuilder<VCReactor>& c) {
        c.Field("TargetVersion", &VCReactor::TargetVersion).Abstract();
    }

    void CallVersionChanged(Player* player, GameVersion saved) {
        if (saved < TargetVersion && GameVersion::Current() >= TargetVersion) OnVersionChanged(player);
    }

protected:
    void OnEnable() override {
        token_ = Player::OnVersionChanged.Subscribe(
            [this](Player* player, GameVersion saved) { CallVersionChanged(player, saved); });
    }
    void OnDisable() override { Player::OnVersionChanged.Unsubscribe(token_); }
    virtual void OnVersionChanged(Player* /*player*/) {}

private:
    Callback<void(Player*, GameVersion)>::Token token_;
};

// The pack form: every pack introduced after the version the player's profile was saved by, and not after the
// running version, is applied, each once, in the order authored.
template <class T>
class VCReactor : public engine::Behaviour {
    static_assert(std::is_base_of_v<VCPackBase, T>, "a reactor's packs are VCPackBase records");

public:
    std::vector<T> Packs;

    VCReactor() = default;
    VCReactor(const VCReactor& other) : engine::Behaviour(other), Packs(other.Packs) {}

    static void Describe(engine::ClassBuilder<VCReactor>& c) { c.Field("Packs", &VCReactor::Packs).Generic(); }

    // The event's version is not consulted: the player's loaded version is, which is what the player raises
    // the event with.
    void CallVersionChanged(Player* player, GameVersion /*saved*/) {
        OnVersionChanged();
        if (!player) return;
        for (T& pack : Packs) {
            if (player->VersionCurrent() >= pack.UpdateTo && player->VersionLoaded < pack.UpdateTo)
                ApplyPack(player, pack);
        }
    }

protected:
    void OnEnable() override {
        token_ = Player::OnVersionChanged.Subscribe(
            [this](Player* player, GameVersion saved) { CallVersionChanged(player, saved); });
    }
    void OnDisable() override { Player::OnVersionChanged.Unsubscribe(token_); }
    virtual void OnVersionChanged() {}
    virtual void ApplyPack(Player* /*player*/, T& /*pack*/) {}

private:
    Callback<void(Player*, GameVersion)>::Token token_;
};
