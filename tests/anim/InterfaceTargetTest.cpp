/*
 * Checks that tweens and clips reach the properties of interface elements: a group's alpha, a
 * graphic's colour, and a rectangle's position and size. Elements are made under one canvas;
 * tweens are then begun with zero duration and read at once, while the clip is played and stepped
 * through the runtime.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/TweenAlpha.h"
#include "engine/anim/TweenColor.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

class InterfaceTargetTest : public ::testing::Test {
protected:
    Runtime runtime;
    Object* canvas = Object::Create("Canvas");
    InterfaceTargetTest() { canvas->AddComponent<Canvas>(); }
    Object* Element(const char* name) {
        Object* o = Object::Create(name, canvas);
        o->AddComponent<RectTransform>();
        return o;
    }
};

TEST_F(InterfaceTargetTest, AlphaTweensPreferACanvasGroupThenAGraphic) {
    Object* window = Element("Window");
    auto* group = window->AddComponent<CanvasGroup>();
    auto* image = window->AddComponent<UIImage>();
    // A duration of zero applies the target value straight away, without a runtime step. The group
    // takes the alpha and the image beside it keeps its own.
    TweenAlpha::Begin(*window, 0.0f, 0.25f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);
    EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);

    Object* icon = Element("Icon");
    auto* label = icon->AddComponent<Text>();
    label->SetColor(Color::Red());
    // With no group present the label's colour is used, and just its alpha changes: red stays red.
    TweenAlpha::Begin(*icon, 0.0f, 0.5f);
    EXPECT_EQ(label->GetColor(), Color(1, 0, 0, 0.5f));
    // A colour tween replaces alpha too, so the 0.5 left by the alpha tween goes back to 1.
    TweenColor::Begin(*icon, 0.0f, Color::Blue());
    EXPECT_EQ(label->GetColor(), Color::Blue());
}

TEST_F(InterfaceTargetTest, ClipsMoveAndSizeARectangleAndFadeItsGroup) {
    Object* panel = Element("Panel");
    Object* body = Element("Body");
    // Element puts new objects under the canvas. The clip's path "Body" is looked up from the
    // player's object, so the body has to move under the panel.
    body->SetParent(panel, false);
    auto* rect = body->GetComponent<RectTransform>();
    auto* group = body->AddComponent<CanvasGroup>();
    auto* clip = DataObject::Create<AnimationClip>("Show");
    clip->length = 1.0f;
    for (const char* property : {"anchoredPosition.y", "sizeDelta.x", "alpha"}) {
        AnimationClip::Curve c;
        c.path = "Body";
        c.property = property;
        // A quarter of the way along, the two rectangle curves give 25 and the alpha curve 0.25.
        c.curve = AnimationCurve::Linear(0, 0, 1, std::string(property) == "alpha" ? 1.0f : 100.0f);
        clip->curves.push_back(c);
    }
    clip->Prepare();
    auto* player = panel->AddComponent<ClipPlayer>();
    player->AddClip(*clip);
    player->Play("Show");
    runtime.Step(0.25f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 25.0f);
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, 25.0f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);
}

}  // namespace
