#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/Callback.h"
#include "gui/controls/GUIList.h"
#include "gui/windows/WindowBase.h"
#include "screens/hud/CheckBoxButton.h"

// The congratulation for a new level: the level, its coin and gem reward and everything it brings. Each level the
// experience bar passes queues an opening of its own behind the other windows and popups, so two levels at once
// show the window twice. Closing it plays the level's held-back reward display and, while the share box is
// ticked, posts the level to the social network.
class UILevelUpInterface : public WindowBase {
public:
    static constexpr const char* kNewText = "New";
    static constexpr int kNewTextSize = 20;
    static constexpr int kCapacityTextSize = 25;

    engine::Ref<engine::Button> takeButton;
    // Logs in to the social network.
    engine::Ref<engine::Button> fbButton;
    // The share box; its parent object shows and hides with it.
    engine::Ref<CheckBoxButton> checkBoxButton;
    // What the level brings.
    engine::Ref<GUIList> newItemPanel;
    engine::Ref<engine::Text> levelText;
    // The coin and gem reward.
    engine::Ref<GUIList> rewardItems;

    // The level shown last; the share posts it.
    static inline int32_t _currentLevel = 0;

    // Queues the opening for the level: it waits for drags and popups but not for input restrictions, since a
    // level can be reached in the middle of a scripted step.
    void OpenLevelUpWindow(int32_t level);
    void Init(int32_t level);
    // The login button before a login, the ticked share box after it; neither below the social network's level.
    void AdjustFacebookButton();
    void ShareWithFriend();

    static void Describe(engine::ClassBuilder<UILevelUpInterface>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnOpen() override {}
    void OnClose() override;

private:
    void Login();
    void FillRewards(int32_t level);
    void FillNews(int32_t level);

    Callback<void(int32_t)>::Token levelUpToken_;
};
