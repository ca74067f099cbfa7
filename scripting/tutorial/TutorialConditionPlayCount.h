#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "foundation/Callback.h"
#include "foundation/EnumInfo.h"
#include "scripting/tutorial/TutorialCondition.h"

class Tutorial;

// Waits until another scene tutorial's play count meets a rule. While the target runs its count is in flux, so
// the stage waits for the target's end and judges the count that end announces.
class TutorialConditionPlayCount : public TutorialCondition {
public:
    enum class ConditionType : int32_t { NotPlayed = 0, Played = 1, ExactValue = 2, MoreThan = 3, LessThan = 4 };

    engine::Ref<Tutorial> Target;
    ConditionType Type = ConditionType::NotPlayed;
    int16_t Count = 0;

    static void Describe(engine::ClassBuilder<TutorialConditionPlayCount>& c);

    bool CheckCondition(int32_t count) const;

protected:
    void Begin() override;
    void End() override;
    void OnStageDestroy() override;

private:
    void OnTutorialEnd(Tutorial* tutorial, int32_t count);

    Callback<void(Tutorial*, int32_t)>::Token endToken_;
};

ENUM_NAMES(TutorialConditionPlayCount::ConditionType, NotPlayed, Played, ExactValue, MoreThan, LessThan)
