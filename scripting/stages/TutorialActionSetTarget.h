#pragma once

#include <cstdint>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/EnumInfo.h"
#include "scripting/tutorial/TutorialAction.h"

// Chooses the script's target entities: by definition or by instance id, in the order the ids are listed.
// Ordering by place or chance and the automatic re-selection are not built yet: those orders keep the selection
// order, and AutoUpdate is read but not acted on.
class TutorialActionSetTarget : public TutorialAction {
public:
    enum class SortType : uint8_t { ByEntity = 0, ByID = 1, ByCategory = 2 };
    enum class OrderType : uint8_t {
        NoChanged = 0,
        LeftToRight = 1,
        RightToLeft = 2,
        Random = 3,
        Reversed = 4,
        CameraDistance = 5
    };

    SortType Type = SortType::ByEntity;
    std::vector<uint16_t> Data{0};
    OrderType Order = OrderType::NoChanged;
    bool AutoUpdate = false;
    bool OnePerEntry = false;

    // The list cleared and filled with the selection, then ordered.
    static void GetTargets(EntityList& list, SortType type, OrderType order, bool onePerEntry,
                           const std::vector<uint16_t>& data);
    // The selection only: categories select nothing, an id listed twice selects its entities twice.
    static void GetTargets(EntityList& list, SortType type, bool onePerEntry, const std::vector<uint16_t>& data);
    static void SortTargets(EntityList& list, OrderType order);

    static void Describe(engine::ClassBuilder<TutorialActionSetTarget>& c);

protected:
    void Begin() override;
};

ENUM_NAMES(TutorialActionSetTarget::SortType, ByEntity, ByID, ByCategory)
ENUM_NAMES(TutorialActionSetTarget::OrderType, NoChanged, LeftToRight, RightToLeft, Random, Reversed, CameraDistance)
