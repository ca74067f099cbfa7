/*
 * Shows an item offered for a rewarded video and hands it over once the video was watched. Init
 * fills the icon and count from the record, then puts a listener on the button. A tap starts the
 * video, whose callback grants the item or reports a skip and then closes the dialog.
 */
#include "gui/windows/UIDialogVideo.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "foundation/InvariantNumber.h"
#include "foundation/ItemData.h"
#include "gui/Language.h"
#include "gui/UIDialog.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "screens/hud/SoaringText.h"
#include "services/AdsVelmora.h"

REGISTER_CLASS(UIDialogVideo, UIDialogPart)

void UIDialogVideo::Describe(engine::ClassBuilder<UIDialogVideo>& c) {
    c.Field("Icon", &UIDialogVideo::Icon)
        .Field("CountText", &UIDialogVideo::CountText)
        .Field("WatchButton", &UIDialogVideo::WatchButton)
        .Field("Panel", &UIDialogVideo::Panel);
}

bool UIDialogVideo::Serves(const UIDialogData& record) const {
    return dynamic_cast<const UIDialog::VideoButton*>(&record);
}

void UIDialogVideo::Init(UIDialog& dialog, const std::shared_ptr<const UIDialogData>& record, Action&) {
    auto video = std::dynamic_pointer_cast<const UIDialog::VideoButton>(record);
    if (!video) return;
    const ItemData* definition = video->RecievedItem.Data();
    // An item without a definition or icon name clears the sprite, so no earlier picture stays.
    if (Icon)
        Icon->SetSprite(definition && !definition->Icon().empty() ? engine::RenderAssets::SpriteAt(definition->Icon())
                                                                  : nullptr);
    if (CountText) CountText->SetText("x" + InvariantNumber::Format(video->RecievedItem.Count()));
    if (engine::Button* button = WatchButton.Get()) {
        // Without this a second Init would leave the earlier listener in place, and one tap would
        // ask for two videos.
        button->OnClick().RemoveAllListeners();
        // The video ends after Init has returned: the dialog may be gone by then, so it is looked
        // up again, while the shared record stays alive for AddItem, which takes an address inside
        // it.
        engine::Ref<UIDialog> owner(&dialog);
        button->OnClick().AddListener([owner, video] {
            AdsVelmora::ShowRewardVideo(
                [owner, video](bool watched) {
                    if (watched) {
                        const Player* player = Player::Current();
                        if (PlayerItems* items = player ? player->Items.Get() : nullptr)
                            items->AddItem(&video->RecievedItem, nullptr, PlayerItems::ProcessMethod::NoCheck,
                                           DisplayType::Popup);
                        if (video->OnWatched) video->OnWatched();
                    } else {
                        SoaringText::Show(Language::Get("ads_skipped"), 1.0f);
                    }
                    if (UIDialog* d = owner.Get()) d->Close(false);
                },
                video->ActionID.Value);
        });
    }
    // Readiness is read once, during Init; a video that becomes ready later does not bring the
    // panel up by itself.
    if (Panel) Panel->SetActive(AdsVelmora::RewardVideoReady(video->ActionID));
}
