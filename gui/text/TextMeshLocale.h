#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/TextMesh.h"
#include "foundation/AnyValue.h"
#include "gui/text/LanguageReciever.h"

// A world text mesh that shows a key in the current language. With values the key's text is a composite format
// (CompositeFormat) over them: "{0:F2} coins". Without values the text is shown as it stands, braces included.
class TextMeshLocale : public LanguageReciever {
public:
    const std::string& LocaleTag() const { return _tag; }

    // Stores the key and the values and shows them.
    void Localize(std::string key, std::vector<AnyValue> values = {});
    // Stores the values and shows them.
    void UpdateData(std::vector<AnyValue> values);
    void ChangedLanguage(LanguageCode code) override;

    static void Describe(engine::ClassBuilder<TextMeshLocale>& c);

protected:
    void OnEnable() override;

private:
    void reWrite();

    std::string _tag;
    std::vector<AnyValue> data;
    engine::Ref<engine::TextMesh> _text;
};

// Authored loose values: a JSON number, text, true or false, or null.
namespace engine {
template <>
struct FieldCodec<AnyValue> {
    static constexpr FieldKind Kind = FieldKind::Value;
    static bool Read(AnyValue& out, const DataValue& value, FillContext& context);
};
}  // namespace engine
