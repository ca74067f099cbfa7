#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/tutorial/TutorialBase.h"

class Player;

// A tutorial placed in the scene, counted by the registry under its SavegameKey and begun after a load of the
// own profile as AutoStart says. Its normal end is announced by the registry's OnEnd, never by the stop notice.
class Tutorial : public TutorialBase {
public:
    enum class AutoStartType : int32_t { None = 0, EveryTime = 1, Once = 2 };

    static void Describe(engine::ClassBuilder<Tutorial>& c);

    static inline Callback<void(const std::string&)> OnGlobalTutorialBegin;
    static inline Callback<void(const std::string&)> OnGlobalTutorialEnd;
    // The enabled tutorials.
    static std::vector<engine::Ref<Tutorial>>& Existing();

    std::string SavegameKey;
    AutoStartType AutoStart = AutoStartType::None;

    Tutorial() = default;
    Tutorial(const Tutorial& other);

    // Starts it, when it is not playing, as a load of the current profile would.
    void TryBegin();

    // Also while the registry lists it as running.
    bool IsPlaying() const override;
    // Corrects the play count while it runs: a weak play is not counted until it ends.
    void SetIsWeak(bool weak) override;

protected:
    void OnBegin() override;
    void OnStop() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLoaded(Player* player, bool firstLoad);

    Callback<void(Player*, bool)>::Token loaded_;
};

std::optional<int64_t> ReadEnumName(std::type_identity<Tutorial::AutoStartType>, std::string_view name);
