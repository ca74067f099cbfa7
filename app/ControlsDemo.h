#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "gui/controls/GUIList.h"
#include "gui/controls/PooledScrollPanel.h"
#include "gui/controls/PooledScrollPanelItem.h"
#include "gui/controls/Slider.h"
#include "gui/controls/TabItem.h"

// One row of the controls demo's pooled list: it writes its number into its label when shown, striped by parity.
class ControlsDemoRow : public PooledScrollPanelItem {
public:
    engine::Ref<engine::Text> label;
    engine::Ref<engine::UIImage> image;
    void OnShow() override;
    static void Describe(engine::ClassBuilder<ControlsDemoRow>& c) {
        c.Field("label", &ControlsDemoRow::label).Field("image", &ControlsDemoRow::image);
    }
};

// The controls demo (`./town play --scene controls`): builds a window for each of the game's interface controls
// under its own rectangle when it wakes: the pooled list, the list with its tabs, the sliders, the buttons and
// toggles, and the layout groups with an edge-scaled strip.
class ControlsDemo : public engine::Behaviour {
public:
    // Refills the list with that many items.
    void Fill(int count);
    // Runs every slider to the other end of its track.
    void AnimateSliders();
    const std::vector<engine::Ref<Slider>>& Sliders() const { return sliders_; }
    int HoldCount() const { return holds_; }

    static void Describe(engine::ClassBuilder<ControlsDemo>&) {}

protected:
    void Awake() override;

private:
    engine::RectTransform* Element(engine::Object* parent, const std::string& name, engine::Vector2 topLeft,
                                   engine::Vector2 size);
    engine::Object* Window(const std::string& title, engine::Vector2 topLeft, engine::Vector2 size);
    engine::Text* Label(engine::Object* parent, const std::string& text, engine::Vector2 topLeft, engine::Vector2 size,
                        int fontSize = 20);
    engine::Object* Filled(engine::Object* parent, const std::string& name, engine::Vector2 topLeft,
                           engine::Vector2 size, engine::Color color);
    engine::Object* TextButton(engine::Object* parent, const std::string& text, engine::Vector2 topLeft,
                               engine::Vector2 size, std::function<void()> onClick);
    static std::shared_ptr<engine::Sprite> Plain(const std::string& name, engine::Color color);

    void BuildPooledList();
    void BuildListAndTabs();
    void BuildSliders();
    void BuildButtons();
    void BuildLayouts();
    void SelectTab(int32_t category);

    engine::Object* root_ = nullptr;
    engine::Ref<PooledScrollPanel> panel_;
    engine::Ref<GUIList> list_;
    std::vector<engine::Ref<TabItem>> tabs_;
    std::vector<engine::Ref<Slider>> sliders_;
    engine::Ref<engine::Text> holdLabel_;
    int holds_ = 0;
};
