#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/TextMesh.h"

// One text written into a world text mesh and its duplicates (the coin count over a farm and its shadow
// copies). A text that did not change writes nothing, so the meshes are not rasterised again.
class TextMeshWithDuplicate : public engine::Behaviour {
public:
    engine::Ref<engine::TextMesh> textMeshOriginal;
    std::vector<engine::Ref<engine::TextMesh>> duplicates;

    const std::optional<std::string>& text() const { return _currentText; }
    // Nothing when the text equals the current one (byte for byte; two missing texts are equal); otherwise the
    // original first, then each duplicate in order. A missing text shows as an empty one.
    void SetText(std::optional<std::string> value);

    static void Describe(engine::ClassBuilder<TextMeshWithDuplicate>& c);

private:
    std::optional<std::string> _currentText = std::string();
};
