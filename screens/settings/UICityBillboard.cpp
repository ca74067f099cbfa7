/*
 * Carries a typed town name from the input field to the town's name sign. Opening binds the two
 * buttons and closing unbinds them; OK runs RenameCity, which looks up the sign through the
 * current player's entities and then closes the window.
 */
#include "screens/settings/UICityBillboard.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntitiesController.h"
#include "gui/GUIManager.h"
#include "player/Player.h"
#include "world/EntityCityBillboard.h"

REGISTER_CLASS(UICityBillboard, WindowBase)

void UICityBillboard::Describe(engine::ClassBuilder<UICityBillboard>& c) {
    c.Field("closeButton", &UICityBillboard::closeButton)
        .Field("okButton", &UICityBillboard::okButton)
        .Field("inputField", &UICityBillboard::inputField);
    c.Operation("RenameCity", &UICityBillboard::RenameCity);
}

void UICityBillboard::Show() {
    GUIManager::OpenWindow<UICityBillboard>();
}

void UICityBillboard::OnOpen() {
    // The listeners hold a Ref and not the bare pointer, so a tap that arrives after the window is
    // gone does nothing.
    engine::Ref<UICityBillboard> self(this);
    if (engine::Button* close = closeButton.Get()) {
        close->OnClick().AddListener([self] {
            if (UICityBillboard* window = self.Get()) window->Close();
        });
    }
    if (engine::Button* ok = okButton.Get()) {
        ok->OnClick().AddListener([self] {
            if (UICityBillboard* window = self.Get()) window->RenameCity();
        });
    }
    WindowBase::OnOpen();
}

void UICityBillboard::OnClose() {
    // OnOpen adds listeners each time, so without this a second opening would make one tap on OK
    // rename twice.
    for (engine::Button* button : {closeButton.Get(), okButton.Get()})
        if (button) button->OnClick().RemoveAllListeners();
    WindowBase::OnClose();
}

void UICityBillboard::RenameCity() {
    const engine::InputField* field = inputField.Get();
    Player* own = Player::Current();
    EntitiesController* town = own ? own->Entities.Get() : nullptr;
    EntityCityBillboard* sign = town ? town->GetEntity<EntityCityBillboard>() : nullptr;
    // The sign decides what it takes; the window closes either way.
    if (field && sign) sign->SetCityName(field->GetText());
    Close();
}
