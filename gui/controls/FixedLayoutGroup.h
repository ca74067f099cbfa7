#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

// Puts each child exactly on an authored anchor, in position and rotation; children beyond the anchors all sit
// on the last one.
class FixedLayoutGroup : public engine::LayoutGroup {
public:
    std::vector<engine::Ref<engine::RectTransform>> Positions;

    void CalculateLayoutInputVertical() override {}
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override;

    static void Describe(engine::ClassBuilder<FixedLayoutGroup>& c);

protected:
    void OnRectTransformDimensionsChange() override;
};
