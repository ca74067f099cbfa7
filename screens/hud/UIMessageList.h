#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/controls/GUIList.h"

// The HUD's short message feed (items received as messages, boosters applied): at most MaxItems cells show, and
// a new message takes the place of the oldest.
class UIMessageList : public engine::Behaviour {
public:
    int32_t MaxItems = 3;
    // Cells of UIMessageListItem.
    engine::Ref<GUIList> Items;
    // Played with every message.
    engine::Ref<engine::ParticleSystem> Effect;

    // The scene's list; none before one woke.
    static UIMessageList* instance() { return instance_.Get(); }

    // Icons are sprite asset paths; nothing without a list in the scene.
    static void Show(const std::string& text, const std::string& icon, const std::string& targetIcon = {});
    void ShowItem(const std::string& text, const std::string& icon, const std::string& targetIcon);

    static void Describe(engine::ClassBuilder<UIMessageList>& c);

protected:
    void Awake() override;

private:
    static inline engine::Ref<UIMessageList> instance_;
};
