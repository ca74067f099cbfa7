/*
 * Takes one tent from setup to opening. Start creates a Site, hands it to an instance of the
 * template as its entity and keeps the instance's tent. Confirm and Open then raise the site's two
 * callbacks, to which handlers are added through the ITent methods, while Build counts the call
 * and shows the building. Complete has to come before Open, which does nothing until then.
 */
#include "app/TentDemo.h"

#include <utility>

#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "foundation/Extensions.h"
#include "world/EntityView.h"

REGISTER_CLASS(TentDemo, engine::Behaviour)

void TentDemo::Describe(engine::ClassBuilder<TentDemo>& c) {
    c.Field("Template", &TentDemo::Template)
        .Field("size", &TentDemo::size)
        .Field("building", &TentDemo::building)
        .Field("reach", &TentDemo::reach)
        .Operation("Confirm", &TentDemo::Confirm)
        .Operation("Complete", &TentDemo::Complete)
        .Operation("Open", &TentDemo::Open);
}

Callback<void(bool)>::Token TentDemo::Site::OnConfirmAdd(Callback<void(bool)>::Function handler) {
    return OnConfirm.Subscribe(std::move(handler));
}

void TentDemo::Site::OnConfirmRemove(Callback<void(bool)>::Token token) {
    OnConfirm.Unsubscribe(token);
}

Callback<void()>::Token TentDemo::Site::OnFinalClickAdd(Callback<void()>::Function handler) {
    return OnFinalClick.Subscribe(std::move(handler));
}

void TentDemo::Site::OnFinalClickRemove(Callback<void()>::Token token) {
    OnFinalClick.Unsubscribe(token);
}

void TentDemo::Site::Build() {
    // The site refers back to its demo by a Ref, and a build without a living demo is ignored. The
    // count rises even if no building is assigned.
    TentDemo* owner = demo.Get();
    if (!owner) return;
    ++owner->builds_;
    if (engine::Object* built = owner->building.Get()) built->SetActive(true);
}

void TentDemo::Start() {
    engine::Object* templ = Template.Get();
    if (!templ) {
        engine::Log::Error("The tent demo has no template", this);
        return;
    }
    Site* site = engine::DataObject::Create<Site>("site");
    site->demo = this;
    site_ = site;
    engine::Object* view = engine::Object::Instantiate(*templ);
    // The view is switched off while its position and entity are set, so both are in place when it
    // is activated again.
    view->SetActive(false);
    view->GetTransform().SetPosition(GetTransform().Position());
    if (auto* entityView = view->GetComponent<EntityView>()) entityView->Entity = site;
    view->SetActive(true);
    tent_ = view->GetComponent<TentGenerator>();
    if (TentGenerator* tent = tent_.Get()) tent->Size(size);
}

void TentDemo::OnDestroy() {
    // Start created the site separately from the view, so the demo destroys it itself.
    if (Site* site = site_.Get()) engine::DestroyNow(site);
}

void TentDemo::Confirm() {
    if (Site* site = site_.Get()) Extensions::Execute(site->OnConfirm, true);
}

void TentDemo::Complete() {
    // Later calls return here, so the ribbon is requested only once.
    if (complete_) return;
    complete_ = true;
    if (TentGenerator* tent = tent_.Get()) tent->RibbonVisible(true);
}

void TentDemo::Open() {
    Site* site = site_.Get();
    if (complete_ && site) Extensions::Execute(site->OnFinalClick);
}

void TentDemo::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    TentGenerator* tent = tent_.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!tent || !camera) return;
    // Aims at half the tent's height, not its base: with size.y = 2, one unit up.
    const engine::Vector3 middle = tent->GetTransform().Position() + engine::Vector3(0, size.y * 0.5f, 0);
    const engine::Vector3 screen = camera->WorldToScreenPoint(middle);
    const engine::Vector3 pointer = engine::Input::MousePosition();
    const float dx = pointer.x - screen.x, dy = pointer.y - screen.y;
    // Compares squares to avoid a root. With reach 120 the limit is 14400, so an offset of 72 by
    // 96 pixels still just counts as a hit.
    if (dx * dx + dy * dy <= reach * reach) Open();
}
