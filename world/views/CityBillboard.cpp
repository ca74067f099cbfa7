/*
 * Writes a town's name on a text mesh and keeps it up to date. Init binds the sign to its entity,
 * draws the present name and listens for new ones; a language change can redraw it too. Each
 * redraw goes through SetNameForBillboard, which takes text and size from LayoutName, a function
 * of its arguments alone. Deinit ends the listening, which must happen before the sign goes
 * because the handler captures it.
 */
#include "world/views/CityBillboard.h"

#include <algorithm>
#include <vector>

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(CityBillboard, LanguageReciever)

void CityBillboard::Describe(engine::ClassBuilder<CityBillboard>& c) {
    c.Field("text", &CityBillboard::text)
        .Field("DefaultCharacterSize", &CityBillboard::DefaultCharacterSize)
        .Field("MaxCharacterSize", &CityBillboard::MaxCharacterSize);
}

namespace {

// Lengths count characters, not the bytes of their UTF-8 form.
size_t Characters(std::string_view text) {
    // Bytes after the first in a UTF-8 character have the form 10xxxxxx and are skipped, so a
    // two-byte letter counts once.
    return static_cast<size_t>(
        std::ranges::count_if(text, [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

std::string FirstCharacters(const std::string& text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cut falls where the next character begins, so none is split: for "abc" and a count
        // of 2, it comes before c and leaves "ab".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) return text.substr(0, i);
    }
    return text;
}

std::vector<std::string> SplitAtSpaces(const std::string& text) {
    // Starting with one empty piece keeps back() valid for any text. Two spaces in a row give an
    // empty piece between them.
    std::vector<std::string> pieces(1);
    for (char ch : text) {
        if (ch == ' ') {
            pieces.emplace_back();
        } else {
            pieces.back() += ch;
        }
    }
    return pieces;
}

}  // namespace

CityBillboard::Layout CityBillboard::LayoutName(const std::string& fullName, float defaultCharacterSize,
                                                float maxCharacterSize) {
    const std::string name = FirstCharacters(fullName, kMaxShownCharacters);
    const size_t n = Characters(name);
    Layout layout;
    if (n > 7 && name.find(' ') != std::string::npos) {
        layout.characterSize = defaultCharacterSize;
        const std::vector<std::string> pieces = SplitAtSpaces(name);
        // Two words take one line each, whatever their lengths, and get no trailing space.
        if (pieces.size() == 2) {
            layout.text = pieces[0] + "\r\n" + pieces[1];
            return layout;
        }
        // Each piece keeps a space after it, the last one too.
        size_t line = 0;
        for (const std::string& piece : pieces) {
            const size_t length = Characters(piece);
            // The count includes the space after each piece. In "Old Town Hill", Old brings line
            // to 4, Town just fits with 4 + 4 = 8 and brings it to 9, and Hill moves to the next
            // line.
            if (8 < length + line) {
                layout.text += "\r\n" + piece + " ";
                line = length + 1;
            } else {
                layout.text += piece + " ";
                line += length + 1;
            }
        }
        return layout;
    }
    // The size shrinks as the name grows, to keep its width about even: 4 characters give 0.2, and
    // 2 would give 0.4 but stop at the maximum. An empty name must not reach the division.
    layout.characterSize = n == 0 ? maxCharacterSize : std::min(0.8f / static_cast<float>(n), maxCharacterSize);
    layout.text = name;
    return layout;
}

void CityBillboard::Init(EntityBase* entity, EntityData*) {
    // An entity of another kind gives null here, and the sign stays unbound.
    Owner = dynamic_cast<EntityCityBillboard*>(entity);
    EntityCityBillboard* owner = Owner.Get();
    if (!owner) return;
    // Dropping the old token keeps a repeated Init on the same entity from leaving two handlers.
    owner->OnNameChanged.Unsubscribe(nameToken_);
    // A load raises the empty name of a town without one: the sign keeps the default name then.
    nameToken_ = owner->OnNameChanged.Subscribe([this](const std::string& name) {
        EntityCityBillboard* shown = Owner.Get();
        SetNameForBillboard(name.empty() && shown ? shown->CityName() : name);
    });
    // The event reports later changes only, so the present name is drawn directly.
    SetNameForBillboard(owner->CityName());
}

void CityBillboard::Deinit() {
    if (EntityCityBillboard* owner = Owner.Get()) owner->OnNameChanged.Unsubscribe(nameToken_);
    nameToken_ = {};
}

void CityBillboard::ChangedLanguage(LanguageCode) {
    EntityCityBillboard* owner = Owner.Get();
    if (owner && owner->IsDefaultName()) SetNameForBillboard(owner->CityName());
}

void CityBillboard::SetNameForBillboard(const std::string& name) {
    engine::TextMesh* mesh = text.Get();
    if (!mesh) return;
    const Layout layout = LayoutName(name, DefaultCharacterSize, MaxCharacterSize);
    // A friend's town name is shown as it was typed: markup in it is text, not colour.
    mesh->EditSettings().richText = false;
    mesh->SetCharacterSize(layout.characterSize);
    mesh->SetText(layout.text);
}
