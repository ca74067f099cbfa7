#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/TextMesh.h"
#include "foundation/Callback.h"
#include "gui/text/LanguageReciever.h"
#include "world/EntityCityBillboard.h"
#include "world/IEntityView.h"

// The town's name on its sign in the world. A short name fills one line; a long one of several words is wrapped
// at a smaller size.
class CityBillboard : public LanguageReciever, public IEntityView {
public:
    // The longest part of a name the sign lays out; a friend's town name comes from outside and may be any length.
    static constexpr size_t kMaxShownCharacters = 64;

    struct Layout {
        std::string text;
        float characterSize = 0.0f;
    };

    engine::Ref<engine::TextMesh> text;
    engine::Ref<EntityCityBillboard> Owner;
    // The size of a name wrapped onto several lines.
    float DefaultCharacterSize = 0.12f;
    // The largest size of a one-line name.
    float MaxCharacterSize = 0.25f;

    void Init(EntityBase* entity, EntityData* definition) override;
    void Deinit() override;
    // Only the default name follows the language; a name the player gave stays.
    void ChangedLanguage(LanguageCode code) override;
    void SetNameForBillboard(const std::string& name);

    // How a name is laid out: its first kMaxShownCharacters characters, on one line or wrapped at 8.
    static Layout LayoutName(const std::string& name, float defaultCharacterSize, float maxCharacterSize);

    static void Describe(engine::ClassBuilder<CityBillboard>& c);

protected:
    // A sign taken down before its entity leaves the entity's event.
    void OnDestroy() override { Deinit(); }

private:
    Callback<void(const std::string&)>::Token nameToken_;
};
