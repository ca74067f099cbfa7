/*
 * Builds a screen of sample controls in code and wires them to small actions. Awake creates a
 * sleeping root, five Build methods each hang one window under it, and after waking the root Awake
 * fills the lists and selects a tab. Element is the base of the placing helpers: Filled, Label,
 * Window and TextButton build on it and share its top-left coordinates. The Build methods leave
 * references in panel_, list_, tabs_, sliders_ and holdLabel_, through which later code and button
 * listeners reach the controls.
 */
#include "app/ControlsDemo.h"

#include <string>

#include "engine/anim/TweenColor.h"
#include "engine/anim/TweenScale.h"
#include "engine/image/Image.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UIImage.h"
#include "gui/controls/AnchorSlider.h"
#include "gui/controls/EnhancedButton.h"
#include "gui/controls/FillSlider.h"
#include "gui/controls/FixedLayoutGroup.h"
#include "gui/controls/HoldButton.h"
#include "gui/controls/PartedSlider.h"
#include "gui/controls/PooledScrollPanel.h"
#include "gui/controls/ScaleSlider.h"
#include "gui/controls/ScrollbarEdgeScaling.h"
#include "gui/controls/SizeSlider.h"
#include "gui/controls/SpriteSlider.h"
#include "gui/controls/SpriteToggle.h"
#include "gui/controls/TiledLayoutGroup.h"
#include "visuals/Easing.h"

REGISTER_CLASS(ControlsDemoRow, PooledScrollPanelItem)
REGISTER_CLASS(ControlsDemo, engine::Behaviour)

using engine::Color;
using engine::Object;
using engine::RectTransform;
using engine::Vector2;

namespace {
// Shared roles keep the windows alike: kWell backs lists and tracks, kRow is a face at rest, and
// kAccent marks the selected tab.
const Color kWindow{0.16f, 0.22f, 0.34f, 1};
const Color kWell{0.08f, 0.11f, 0.18f, 1};
const Color kRow{0.30f, 0.42f, 0.62f, 1};
const Color kRowDark{0.22f, 0.32f, 0.50f, 1};
const Color kAccent{0.95f, 0.65f, 0.20f, 1};
const Color kGreen{0.35f, 0.75f, 0.35f, 1};
const Color kRed{0.85f, 0.25f, 0.25f, 1};
}  // namespace

// Fills the row from its current data. Without a number the label is emptied, so a reused row does
// not keep its former text.
void ControlsDemoRow::OnShow() {
    engine::Text* text = label.Get();
    if (!text) return;
    const int32_t* number = Data().Get<int32_t>();
    text->SetText(number ? "Row " + std::to_string(*number) : "");
    // Odd numbers get the lighter stripe: row 7 takes kRow, while row 8 and a row without data
    // take kRowDark.
    if (engine::UIImage* stripe = image.Get()) stripe->SetColor(number && *number % 2 ? kRow : kRowDark);
}

void ControlsDemo::Awake() {
    // Everything is built asleep and woken at once, so each control wakes with its fields set.
    root_ = Object::Create("Controls", &Owner());
    root_->SetActive(false);
    auto* rect = root_->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    // With anchors on opposite corners the size is an offset from the parent's, so zero fills the
    // parent.
    rect->SetSizeDelta({0, 0});
    BuildPooledList();
    BuildListAndTabs();
    BuildSliders();
    BuildButtons();
    BuildLayouts();
    root_->SetActive(true);
    if (PooledScrollPanel* panel = panel_.Get()) {
        std::vector<AnyValue> rows;
        rows.reserve(1000);
        // The values must be stored as int32_t, the type OnShow asks for; otherwise the rows would
        // have no number to show.
        for (int32_t i = 0; i < 1000; ++i)
            rows.emplace_back(i);
        panel->Set(rows, false);
    }
    Fill(5);
    // This first call also initializes the tabs, so it has to follow BuildListAndTabs.
    SelectTab(0);
}

// Places a rectangle by its distance from the parent's top-left corner, with y counted downwards.
// The interface's own y axis points up, hence the sign change: {15, 45} becomes the anchored
// position (15, -45). Callers that want another anchor or pivot set it afterwards.
RectTransform* ControlsDemo::Element(Object* parent, const std::string& name, Vector2 topLeft, Vector2 size) {
    auto* rect = Object::Create(name, parent)->AddComponent<RectTransform>();
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({topLeft.x, -topLeft.y});
    rect->SetSizeDelta(size);
    return rect;
}

Object* ControlsDemo::Filled(Object* parent, const std::string& name, Vector2 topLeft, Vector2 size, Color color) {
    RectTransform* rect = Element(parent, name, topLeft, size);
    // The new image has no sprite, just a colour; callers fetch it again with GetComponent when
    // they need more.
    rect->Owner().AddComponent<engine::UIImage>()->SetColor(color);
    return &rect->Owner();
}

engine::Text* ControlsDemo::Label(Object* parent, const std::string& text, Vector2 topLeft, Vector2 size,
                                  int fontSize) {
    RectTransform* rect = Element(parent, "Label", topLeft, size);
    auto* label = rect->Owner().AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::TextRenderer::Alignment::MiddleCenter);
    // Labels lie on top of buttons and tabs, so they must let the pointer through to the control
    // beneath.
    label->SetRaycastTarget(false);
    return label;
}

Object* ControlsDemo::Window(const std::string& title, Vector2 topLeft, Vector2 size) {
    Object* window = Filled(root_, title, topLeft, size, kWindow);
    // The title takes the heights from 4 to 34, which is why the visible contents of the windows
    // start at 40 or lower.
    engine::Text* label = Label(window, title, {0, 4}, {size.x, 30}, 22);
    label->Owner().AddComponent<engine::Outline>()->SetEffectColor({0, 0, 0, 1});
    return window;
}

Object* ControlsDemo::TextButton(Object* parent, const std::string& text, Vector2 topLeft, Vector2 size,
                                 std::function<void()> onClick) {
    Object* button = Filled(parent, text, topLeft, size, kRow);
    button->AddComponent<engine::Button>()->OnClick().AddListener(std::move(onClick));
    // The label covers the whole face, so its text is centred on the button.
    Label(button, text, {0, 0}, size, 18);
    return button;
}

// Makes a small sprite of one colour for controls that swap, fill or stretch a sprite. The result
// is opaque, whatever the alpha of the given colour.
std::shared_ptr<engine::Sprite> ControlsDemo::Plain(const std::string& name, Color color) {
    engine::Image pixels(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = pixels.At(x, y);
            // Channels must lie between 0 and 1 to fit a byte, and the fraction is cut off: 0.35 *
            // 255 = 89.25 becomes 89.
            p[0] = static_cast<uint8_t>(color.r * 255);
            p[1] = static_cast<uint8_t>(color.g * 255);
            p[2] = static_cast<uint8_t>(color.b * 255);
            p[3] = 255;
        }
    // The pixels are moved into the texture, so the image must be finished before this line.
    auto texture = std::make_shared<engine::Texture>(name, std::move(pixels));
    return std::make_shared<engine::Sprite>(name, texture, engine::Rect(0, 0, 4, 4));
}

// Builds a scrolling view with one model row and two pinned rows. The data is not set here: Awake
// hands it to panel_ after the controls have woken.
void ControlsDemo::BuildPooledList() {
    Object* window = Window("Pooled list", {20, 20}, {330, 430});
    RectTransform* view = Element(window, "View", {15, 45}, {300, 370});
    view->Owner().AddComponent<engine::UIImage>()->SetColor(kWell);
    view->Owner().AddComponent<engine::RectMask2D>();
    auto* scroll = view->Owner().AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    auto* content = Object::Create("Content", &view->Owner())->AddComponent<RectTransform>();
    // The content hangs from the top edge of the view and takes its full width; its height starts
    // at zero.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    scroll->SetContent(content);

    RectTransform* rowRect = Element(&content->Owner(), "Row", {0, 0}, {300, 30});
    // Replaces Element's corner with the top centre and a middle pivot. The pinned rows below use
    // the same setting, so both kinds line up.
    rowRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rowRect->SetPivot({0.5f, 0.5f});
    auto* row = rowRect->Owner().AddComponent<ControlsDemoRow>();
    row->image = rowRect->Owner().AddComponent<engine::UIImage>();
    // OnShow writes the text, so the label starts empty.
    row->label = Label(&rowRect->Owner(), "", {0, 0}, {300, 30}, 18);

    auto* panel = view->Owner().AddComponent<PooledScrollPanel>();
    panel->ElementPrefab = &rowRect->Owner();
    panel->Scroller = scroll;
    panel->ShowTimeout = 0;
    panel->ViewSizeOffsets = {0, 1};
    for (int i = 0; i < 2; ++i) {
        // The forced rows stand in the first slots; the panel only shows and hides them.
        RectTransform* pinned = Element(&content->Owner(), "Pinned", {0, 0}, {300, 30});
        pinned->SetAnchors({0.5f, 1}, {0.5f, 1});
        pinned->SetPivot({0.5f, 0.5f});
        // With the pivot in the middle, a row 30 high has its centre 15 below its top edge: the
        // first stands at -15, the second at -45.
        pinned->SetAnchoredPosition({0, -15.0f - 30.0f * static_cast<float>(i)});
        pinned->Owner().AddComponent<engine::UIImage>()->SetColor(kAccent);
        Label(&pinned->Owner(), i == 0 ? "Pinned: newest" : "Pinned: best", {0, 0}, {300, 30}, 18);
        pinned->Owner().SetActive(false);
        panel->ForcedItems.emplace_back(&pinned->Owner());
    }
    panel_ = panel;
}

void ControlsDemo::BuildListAndTabs() {
    Object* window = Window("List and tabs", {370, 20}, {330, 430});
    RectTransform* listRect = Element(window, "List", {15, 45}, {300, 250});
    listRect->Owner().AddComponent<engine::UIImage>()->SetColor(kWell);
    auto* column = listRect->Owner().AddComponent<engine::VerticalLayoutGroup>();
    // Items are stretched to the column's width but keep their own height. Seven items, the
    // largest fill offered, need 7 * 28 + 6 * 4 + 10 = 230 of the 250 available.
    column->SetChildForceExpand(true, false);
    column->SetSpacing(4);
    column->SetPadding({5, 5, 5, 5});

    // The model item belongs to the window and not to the list, so the column does not lay it out,
    // and it sleeps so that it is not seen.
    RectTransform* itemRect = Element(window, "Item", {0, 0}, {290, 28});
    itemRect->Owner().SetActive(false);
    itemRect->Owner().AddComponent<engine::UIImage>()->SetColor(kRow);
    itemRect->Owner().AddComponent<engine::LayoutElement>()->SetPreferredHeight(28);
    itemRect->Owner().AddComponent<GUIItem>();
    Label(&itemRect->Owner(), "", {0, 0}, {290, 28}, 18);
    auto* list = listRect->Owner().AddComponent<GUIList>();
    list->prefab = &itemRect->Owner();
    list_ = list;

    int x = 15;
    for (int count : {5, 3, 7}) {
        // The count is captured by value, because the loop variable is gone when the button is
        // clicked.
        TextButton(window, "Fill " + std::to_string(count), {static_cast<float>(x), 305}, {95, 34},
                   [this, count] { Fill(count); });
        // Buttons 95 wide with a gap of 8 stand at 15, 118 and 221; the tabs below use the same
        // columns.
        x += 103;
    }
    for (int i = 0; i < 3; ++i) {
        Object* tab = Filled(window, "Tab" + std::to_string(i), {15.0f + 103.0f * i, 355}, {95, 55}, kRow);
        auto* button = tab->AddComponent<engine::Button>();
        Label(tab, "Tab " + std::to_string(i + 1), {0, 10}, {95, 40}, 18);
        // The negative y lifts the badge 8 above the tab, and 65 + 30 = 95 sets it flush with the
        // tab's right edge.
        Object* badge = Filled(tab, "Badge", {65, -8}, {30, 24}, kRed);
        engine::Text* count = Label(badge, "", {0, 0}, {30, 24}, 16);
        auto* item = tab->AddComponent<TabItem>();
        // Set while the root still sleeps, so the tab item wakes with its button, counter and icon
        // in place.
        item->myButton = button;
        item->CountOfNew = count;
        item->icon = tab->GetComponent<engine::UIImage>();
        tabs_.emplace_back(item);
    }
}

// Replaces the list's contents. The old items are cleared first, so going from 7 to 3 leaves no
// surplus, and an item the list does not supply is skipped.
void ControlsDemo::Fill(int count) {
    GUIList* list = list_.Get();
    if (!list) return;
    list->Clear();
    for (int i = 0; i < count; ++i) {
        GUIItem* item = list->GetItem(i, true);
        if (!item) continue;
        item->Init();
        if (auto* text = item->Owner().GetComponentInChildren<engine::Text>())
            text->SetText("Item " + std::to_string(i + 1) + " of " + std::to_string(count));
    }
}

// Brings the tabs in line with the chosen category. Each tab's callback leads back here, so a
// click updates the former tab as well as the new one.
void ControlsDemo::SelectTab(int32_t category) {
    // Starting badges, read by tab index, so there must be one for each of the three tabs built.
    const int badges[] = {3, 0, 12};
    for (size_t i = 0; i < tabs_.size(); ++i) {
        TabItem* tab = tabs_[i].Get();
        if (!tab) continue;
        const bool active = static_cast<int32_t>(i) == category;
        // A tab gets its callback and starting badge once; later selections only reset it.
        if (!tab->IsInitialized())
            tab->Init(nullptr, badges[i], active, static_cast<int32_t>(i), [this](int32_t cat) { SelectTab(cat); });
        else
            tab->Reset(active, active ? 0 : -1);  // opening a tab clears its badge
        if (auto* image = tab->GetComponent<engine::UIImage>()) image->SetColor(active ? kAccent : kRow);
    }
}

// Builds six rows, each with a name, a dark track and a different kind of slider. The cases differ
// in what the slider drives; the starting value and the entry in sliders_ are common to them.
void ControlsDemo::BuildSliders() {
    Object* window = Window("Sliders", {20, 470}, {330, 400});
    const char* names[] = {"Anchor", "Fill", "Parted", "Scale", "Size", "Sprite"};
    const float values[] = {0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.5f};
    for (int i = 0; i < 6; ++i) {
        // Rows are 46 apart, from 45 to 275, which leaves room for the button at 330.
        const float top = 45.0f + 46.0f * static_cast<float>(i);
        Label(window, names[i], {10, top}, {80, 30}, 18);
        // The track is 22 high beside a label of 30, so an offset of 4 centres it.
        Object* track = Filled(window, std::string(names[i]) + "Track", {95, top + 4}, {220, 22}, kWell);
        Object* holder = Object::Create(std::string(names[i]) + "Slider", track);
        // Each case must set this, as it is used without a test after the switch; the default case
        // takes the sixth row.
        Slider* slider = nullptr;
        switch (i) {
            case 0: {
                auto* s = holder->AddComponent<Velmora::SDK::GUI::AnchorSlider>();
                RectTransform* fill = Element(track, "Fill", {0, 0}, {0, 0});
                // The fill is tied to the track's opposite corners instead of Element's fixed
                // corner; with zero size and offset it covers the track.
                fill->SetAnchors({0, 0}, {1, 1});
                fill->SetSizeDelta({0, 0});
                fill->SetAnchoredPosition({0, 0});
                fill->Owner().AddComponent<engine::UIImage>()->SetColor(kGreen);
                s->Image = fill;
                slider = s;
                break;
            }
            case 1: {
                auto* s = holder->AddComponent<Velmora::SDK::GUI::FillSlider>();
                RectTransform* fill = Element(track, "Fill", {0, 0}, {220, 22});
                auto* image = fill->Owner().AddComponent<engine::UIImage>();
                // The green comes from the sprite's pixels, since the image's own colour is not
                // set.
                image->SetSprite(Plain("fill", kGreen));
                image->SetType(engine::UIImage::Type::Filled);
                s->fillImage = image;
                slider = s;
                break;
            }
            case 2: {
                auto* s = holder->AddComponent<Velmora::SDK::GUI::PartedSlider>();
                auto* row = track->AddComponent<engine::HorizontalLayoutGroup>();
                // Widths are left to the parts' layout elements, which are what the slider is
                // given; the height is stretched to the track.
                row->SetChildForceExpand(false, true);
                Object* full = Filled(track, "Full", {0, 0}, {10, 22}, kGreen);
                Object* empty = Filled(track, "Empty", {0, 0}, {10, 22}, kWell);
                s->fillPart = full->AddComponent<engine::LayoutElement>();
                s->emptyPart = empty->AddComponent<engine::LayoutElement>();
                slider = s;
                break;
            }
            case 3: {
                auto* s = holder->AddComponent<Velmora::SDK::GUI::ScaleSlider>();
                RectTransform* fill = Element(track, "Fill", {0, 0}, {220, 22});
                fill->Owner().AddComponent<engine::UIImage>()->SetColor(kGreen);
                s->fillRect = fill;
                slider = s;
                break;
            }
            case 4: {
                auto* s = holder->AddComponent<Velmora::SDK::GUI::SizeSlider>();
                RectTransform* fill = Element(track, "Fill", {0, 0}, {220, 22});
                fill->Owner().AddComponent<engine::UIImage>()->SetColor(kGreen);
                s->Image = fill;
                slider = s;
                break;
            }
            default: {
                auto* s = holder->AddComponent<Velmora::SDK::GUI::SpriteSlider>();
                auto* sprite = Object::Create("SpriteFill", track)->AddComponent<engine::SpriteRenderer>();
                sprite->SetSprite(Plain("sprite", kGreen));
                sprite->SetDrawMode(engine::SpriteRenderer::DrawMode::Sliced);
                s->targetSprite = sprite;
                // The range runs from nothing to the whole track, 220 by 22. The height is the
                // same at both ends, so only the width differs.
                s->minSize = {0, 22};
                s->maxSize = {220, 22};
                slider = s;
                break;
            }
        }
        // Set after the case has connected its target, so that the slider has something to show
        // the value on.
        slider->SetValue(values[i]);
        sliders_.emplace_back(slider);
    }
    TextButton(window, "Animate", {95, 330}, {150, 40}, [this] { AnimateSliders(); });
}

void ControlsDemo::AnimateSliders() {
    for (const engine::Ref<Slider>& slider : sliders_) {
        // Sends each slider to the far end from its present value: one at 0.2 goes to 1, one at
        // 0.5 or above goes to 0. Once they have arrived, another press turns them back.
        if (slider) slider->SetAnimated(slider->Value() < 0.5f ? 1.0f : 0.0f, 1.0f, Easing::easeInOutSine);
    }
}

// Builds three button types, a hold counter and two toggles. The controls keep their own state,
// except for the number of holds, which is counted in holds_.
void ControlsDemo::BuildButtons() {
    Object* window = Window("Buttons and toggles", {370, 470}, {330, 400});
    const int types[] = {0, 1, 9};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "EnhancedType" + std::to_string(types[i]);
        Object* face = Filled(window, name, {15, 45.0f + 52.0f * static_cast<float>(i)}, {300, 44}, kRow);
        Label(face, i == 2 ? "Type 9 (not in the settings)" : "Type " + std::to_string(types[i]), {0, 0}, {300, 44},
              18);
        auto* button = face->AddComponent<EnhancedButton>();
        button->buttonType = types[i];
        // The tweeners and starting values are lists with one entry each. The starting colour
        // repeats the face's own fill, so the two must change together.
        button->scaleTweener.emplace_back(face->AddComponent<engine::TweenScale>());
        button->colorTweener.emplace_back(face->AddComponent<engine::TweenColor>());
        button->startScale = {{1, 1, 1}};
        button->startColor = {kRow};
        button->startMaterial = {nullptr};
    }
    Object* hold = Filled(window, "Hold", {15, 210}, {140, 50}, kAccent);
    Label(hold, "Hold me", {0, 0}, {140, 50}, 18);
    auto* holdButton = hold->AddComponent<HoldButton>();
    // The label is created after this listener, so it is looked up through holdLabel_ when the
    // button fires; the count rises even if the label is gone.
    holdButton->onClick.AddListener([this] {
        ++holds_;
        if (engine::Text* label = holdLabel_.Get()) label->SetText("Held: " + std::to_string(holds_));
    });
    holdLabel_ = Label(window, "Held: 0", {165, 210}, {150, 50}, 20);

    // Both toggles share these sprites, but the second gets no passive one, which lets the two
    // ways of showing the off state stand side by side.
    const std::shared_ptr<engine::Sprite> on = Plain("on", kGreen);
    const std::shared_ptr<engine::Sprite> off = Plain("off", {0.4f, 0.4f, 0.4f, 1});
    for (int i = 0; i < 2; ++i) {
        const bool withPassive = i == 0;
        Object* cell = Filled(window, withPassive ? "ToggleSwap" : "ToggleDim",
                              {15.0f + 155.0f * static_cast<float>(i), 280}, {145, 90}, kWell);
        // White leaves the sprite's own colours untinted.
        Object* picture = Filled(cell, "Picture", {45, 10}, {55, 45}, Color::White());
        auto* image = picture->GetComponent<engine::UIImage>();
        image->SetSprite(on);
        Label(cell, withPassive ? "two sprites" : "dims", {0, 58}, {145, 28}, 16);
        auto* toggle = cell->AddComponent<SpriteToggle>();
        toggle->image = image;
        toggle->activeSprite = on;
        if (withPassive) toggle->passiveSprite = off;
        // The listener keeps a tracked reference, so a click after the toggle is gone does
        // nothing.
        engine::Ref<SpriteToggle> ref(toggle);
        cell->AddComponent<engine::Button>()->OnClick().AddListener([ref] {
            if (ref) ref->SetActive(!ref->Active());
        });
        // Comes after the image and sprites are set, so that the off state is applied to them from
        // the start.
        toggle->SetActive(false);
    }
}

void ControlsDemo::BuildLayouts() {
    // Spans both columns, 330 + 20 + 330 = 680, and stands 20 below the windows that end at 470 +
    // 400 = 870.
    Object* window = Window("Layout groups", {20, 890}, {680, 370});
    Label(window, "Tiled", {10, 45}, {80, 30}, 18);
    RectTransform* tiled = Element(window, "Tiled", {95, 40}, {300, 40});
    tiled->Owner().AddComponent<TiledLayoutGroup>();
    const Color parts[] = {kAccent, kGreen, kAccent};
    const float preferred[] = {40, 45, 40};
    for (int i = 0; i < 3; ++i) {
        Object* part = Filled(&tiled->Owner(), "Part", {0, 0}, {10, 40}, parts[i]);
        auto* element = part->AddComponent<engine::LayoutElement>();
        element->SetPreferredWidth(preferred[i]);
        // Only the middle part may grow. The preferred widths add up to 125 of the 300 available,
        // which leaves 175 to give out.
        if (i == 1) element->SetFlexibleWidth(1);
    }

    Label(window, "Fixed", {10, 100}, {80, 30}, 18);
    RectTransform* fixed = Element(window, "Fixed", {95, 90}, {560, 110});
    fixed->Owner().AddComponent<engine::UIImage>()->SetColor(kWell);
    auto* group = fixed->Owner().AddComponent<FixedLayoutGroup>();
    for (int i = 0; i < 3; ++i) {
        // The marks step right and down, (60, 30), (240, 50) and (420, 70), and turn by 0, 20 and
        // 40 degrees, so differences in place and angle can be told apart.
        RectTransform* anchor = Element(&fixed->Owner(), "Anchor", {60.0f + 180.0f * i, 30.0f + 20.0f * i}, {4, 4});
        anchor->GetTransform().SetLocalEulerAngles({0, 0, 20.0f * i});
        // The marks are children of the group too; ignoring layout keeps them from being placed as
        // if they were items.
        anchor->Owner().AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
        group->Positions.emplace_back(anchor);
    }
    // Four children meet three positions; the one without a position of its own is red.
    for (int i = 0; i < 4; ++i) {
        RectTransform* child = Element(&fixed->Owner(), "Child", {0, 0}, {40, 40});
        child->SetPivot({0.5f, 0.5f});
        child->Owner().AddComponent<engine::UIImage>()->SetColor(i < 3 ? kGreen : kRed);
    }

    Label(window, "Edge scaling", {10, 215}, {660, 30}, 18);
    RectTransform* view = Element(window, "Strip", {20, 250}, {640, 100});
    view->Owner().AddComponent<engine::UIImage>()->SetColor(kWell);
    view->Owner().AddComponent<engine::RectMask2D>();
    auto* scroll = view->Owner().AddComponent<engine::ScrollRect>();
    scroll->SetVertical(false);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    // Fifteen tiles of 70, with 10 between them and at both ends, take 15 * 80 + 10 = 1210, well
    // over the 640 shown, so the strip can scroll.
    RectTransform* content = Element(&view->Owner(), "Content", {0, 0}, {15 * 80 + 10, 100});
    scroll->SetContent(content);
    for (int i = 0; i < 15; ++i) {
        RectTransform* tile = Element(&content->Owner(), "Tile", {10.0f + 80.0f * i + 35, 50}, {70, 70});
        tile->SetPivot({0.5f, 0.5f});
        // With the pivot in the middle, the position names the tile's centre: 10 + 35 = 45 across
        // for the first and 1165 for the last. Half of the strip's height, 50, centres it
        // vertically.
        tile->SetAnchoredPosition({10.0f + 80.0f * i + 35, -50});
        tile->Owner().AddComponent<engine::UIImage>()->SetColor(i % 2 ? kRow : kAccent);
        auto* scaling = tile->Owner().AddComponent<ScrollbarEdgeScaling>();
        scaling->OwnerView = scroll;
        scaling->Edge = {0, 80};
    }
}
