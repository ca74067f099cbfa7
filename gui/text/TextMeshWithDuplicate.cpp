/*
 * Writes one text to an original mesh and to its duplicates, so that they show the same.
 */
#include "gui/text/TextMeshWithDuplicate.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TextMeshWithDuplicate, engine::Behaviour)

void TextMeshWithDuplicate::Describe(engine::ClassBuilder<TextMeshWithDuplicate>& c) {
    c.Field("textMeshOriginal", &TextMeshWithDuplicate::textMeshOriginal)
        .Field("duplicates", &TextMeshWithDuplicate::duplicates);
}

void TextMeshWithDuplicate::SetText(std::optional<std::string> value) {
    // An equal value writes nothing, even if a mesh was changed elsewhere. No value and an empty
    // text count as different, though both show as empty.
    if (value == _currentText) return;
    _currentText = std::move(value);
    const std::string shown = _currentText.value_or("");
    if (engine::TextMesh* original = textMeshOriginal.Get()) original->SetText(shown);
    for (const engine::Ref<engine::TextMesh>& duplicate : duplicates)
        if (engine::TextMesh* mesh = duplicate.Get()) mesh->SetText(shown);
}
