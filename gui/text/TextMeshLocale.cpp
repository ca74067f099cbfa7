/*
 * Shows the text of a key on a world mesh and keeps it in step with the language. Localize,
 * UpdateData, enabling and a language change all end in reWrite, which fetches the text, formats
 * it when there are values and hands it to the mesh. The codec lets the values be authored as
 * loose JSON.
 */
#include "gui/text/TextMeshLocale.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "gui/Language.h"
#include "gui/text/CompositeFormat.h"

REGISTER_CLASS(TextMeshLocale, LanguageReciever)

namespace engine {
bool FieldCodec<AnyValue>::Read(AnyValue& out, const DataValue& value, FillContext& context) {
    if (value.IsNull()) {
        out = AnyValue();
    } else if (value.IsBool()) {
        out = AnyValue(value.BoolValue());
    } else if (value.IsNumber()) {
        // An integer is kept as one instead of turning into a floating-point value, so formatting
        // can tell them apart.
        out = value.IsInteger() ? AnyValue(value.IntegerValue()) : AnyValue(value.NumberValue());
    } else if (value.IsText()) {
        out = AnyValue(std::string(value.TextValue()));
    } else {
        context.Error("expected a number, a text, true, false or null, found " + detail::FoundText(value), &value);
        // A list or an object is refused, and out keeps its earlier value.
        return false;
    }
    return true;
}
}  // namespace engine

void TextMeshLocale::Describe(engine::ClassBuilder<TextMeshLocale>& c) {
    c.Field("_tag", &TextMeshLocale::_tag).Field("data", &TextMeshLocale::data).Field("_text", &TextMeshLocale::_text);
}

void TextMeshLocale::Localize(std::string key, std::vector<AnyValue> values) {
    _tag = std::move(key);
    data = std::move(values);
    reWrite();
}

void TextMeshLocale::UpdateData(std::vector<AnyValue> values) {
    data = std::move(values);
    reWrite();
}

// The code is not needed, as reWrite asks Language for the text by key.
void TextMeshLocale::ChangedLanguage(LanguageCode) {
    reWrite();
}

void TextMeshLocale::OnEnable() {
    LanguageReciever::OnEnable();
    // The language may have changed while this was disabled, so the mesh is written again.
    reWrite();
}

void TextMeshLocale::reWrite() {
    // Without a key the mesh keeps the text it has.
    if (_tag.empty()) return;
    // Searched for only while no mesh is held; the one found is remembered.
    if (!_text) _text = Owner().GetComponentInChildren<engine::TextMesh>();
    engine::TextMesh* mesh = _text.Get();
    if (!mesh) return;
    std::string text = Language::Get(_tag);
    if (!data.empty()) {
        std::string formatted;
        // Formatted into a string of its own, so that a failure leaves the plain text to be shown.
        if (CompositeFormat::Format(text, data, formatted)) {
            text = std::move(formatted);
        } else {
            engine::Log::Error("the text of " + _tag + " is no format for its " + std::to_string(data.size()) +
                               " values; it is shown unformatted");
        }
    }
    mesh->SetText(std::move(text));
}
