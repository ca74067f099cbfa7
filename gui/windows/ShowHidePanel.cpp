/*
 * Fades an image by running a tween whose value is written to the image's alpha. Awake has to run
 * first, since it finds the image and the tween, records the alpha to return to and connects the
 * two. Each fade then starts from the tween's current value, so a show and a hide can interrupt
 * each other without a jump.
 */
#include "gui/windows/ShowHidePanel.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/UIImage.h"
#include "foundation/Extensions.h"
#include "visuals/FloatLinearTweener.h"

REGISTER_CLASS(ShowHidePanel, engine::Behaviour)

void ShowHidePanel::Describe(engine::ClassBuilder<ShowHidePanel>& c) {
    c.Field("Image", &ShowHidePanel::Image).Field("Alpha", &ShowHidePanel::Alpha);
}

void ShowHidePanel::Awake() {
    if (!Image) Image = GetComponent<engine::UIImage>();
    if (!Alpha) Alpha = GetComponent<FloatLinearTweener>();
    if (!Alpha) Alpha = Owner().AddComponent<FloatLinearTweener>();
    engine::UIImage* image = Image.Get();
    if (!image) {
        engine::Log::Error("The panel has no image to fade", this);
        return;
    }
    // Read before the next line can zero it; otherwise a panel that starts disabled would take 0
    // as its shown alpha and never become visible.
    visibleAlpha = image->Alpha();
    if (!image->Enabled()) image->SetAlpha(0.0f);
    // The tween starts at the alpha on screen, because the first fade takes its start from the
    // tween's value.
    Alpha->from = Alpha->value = image->Alpha();
    Alpha->onApplyValue.Clear();
    // Only the alpha moves; the authored colour stays.
    Alpha->onApplyValue.Subscribe([target = engine::Ref<engine::UIImage>(image)](float alpha) {
        if (engine::UIImage* i = target.Get()) i->SetAlpha(alpha);
    });
}

void ShowHidePanel::SetVisible(bool isVisible, float speed) {
    if (isVisible)
        DoShow(speed);
    else
        DoHide(speed);
}

void ShowHidePanel::DoShow(float speed) {
    FloatLinearTweener* tween = Alpha.Get();
    if (!Image || !tween) return;
    Image->SetEnabled(true);
    // A hide interrupted at alpha 0.4 turns back from 0.4, not from 0.
    tween->from = tween->value;
    tween->to = visibleAlpha;
    // A hide under way must not disable the image once this show has begun.
    tween->onFinished.Clear();
    tween->forwardSpeed = tween->reverseSpeed = speed;
    tween->ResetToBeginning();
    tween->PlayForward();
}

void ShowHidePanel::DoHide(float speed) {
    FloatLinearTweener* tween = Alpha.Get();
    if (!Image || !tween) return;
    Image->SetEnabled(true);
    tween->from = tween->value;
    tween->to = 0.0f;
    tween->forwardSpeed = tween->reverseSpeed = speed;
    // Drops the handler of an earlier hide, so that two hides in a row raise OnHidden once.
    tween->onFinished.Clear();
    tween->onFinished.Subscribe([self = engine::Ref<ShowHidePanel>(this)](bool) {
        ShowHidePanel* panel = self.Get();
        if (!panel) return;
        // The image is disabled before OnHidden is raised, so listeners find the panel already
        // hidden.
        if (engine::UIImage* image = panel->Image.Get()) image->SetEnabled(false);
        Extensions::Execute(panel->OnHidden);
    });
    tween->ResetToBeginning();
    tween->PlayForward();
}
