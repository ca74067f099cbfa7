#include "gui/windows/WindowBackground.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Graphic.h"
#include "gui/GUIManager.h"
#include "gui/windows/ShowHidePanel.h"

REGISTER_CLASS(WindowBackground, engine::Behaviour)

void WindowBackground::Describe(engine::ClassBuilder<WindowBackground>& c) {
    c.Field("solidBackground", &WindowBackground::solidBackground)
        .Field("vignetteBackground", &WindowBackground::vignetteBackground)
        .Field("clickArea", &WindowBackground::clickArea)
        .Field("speed", &WindowBackground::speed);
}

void WindowBackground::Awake() {
    trans = &Owner();
    instance_ = this;
}

void WindowBackground::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void WindowBackground::Show(const engine::Behaviour* window, Mode mode) {
    if (WindowBackground* background = Instance()) background->SetMode(window ? &window->Owner() : nullptr, mode);
}

void WindowBackground::Show(Mode mode) {
    if (WindowBackground* background = Instance()) background->SetMode(nullptr, mode);
}

void WindowBackground::Hide() {
    Show(Mode::Transparent);
}

void WindowBackground::SetMode(engine::Object* target, Mode mode) {
    if (ShowHidePanel* solid = solidBackground.Get()) solid->SetVisible(Has(mode, Mode::Solid), speed);
    if (ShowHidePanel* vignette = vignetteBackground.Get()) vignette->SetVisible(Has(mode, Mode::Vignette), speed);
    if (engine::Graphic* area = clickArea.Get()) area->SetEnabled(Has(mode, Mode::Clickable));
    engine::Object* layer = trans.Get();
    if (!target || !layer) return;
    layer->SetParent(target->Parent());
    // A target first among its siblings asks for -1, which the engine takes as the first place: the layer still
    // draws before the target.
    layer->SetSiblingIndex(target->SiblingIndex() - 1);
}

void WindowBackground::OnPointerClick(engine::PointerEventData& /*data*/) {
    // Popups alone keep the background; a farm mode other than Normal closes even when no window is open.
    if (!GUIManager::AnyWindowsOpened(true, false, true)) return;
    GUIManager::CloseAllWindows(false);
    Hide();
}
