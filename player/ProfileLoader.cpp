/*
 * Offers to replace the own profile with the copy on the server and lets the player try it first.
 * A login leads through ReturnProfileInfo and CheckProfileTime to a dialog; accepting it runs
 * Preview, which saves, subscribes, loads the server copy and then asks whether to keep it.
 * DoReplace saves the loaded state, RemindLater asks again, and DoRevert loads the local save
 * back. Subscribe and Unsubscribe bracket the preview and hold its save veto, load handler and
 * counter.
 */
#include "player/ProfileLoader.h"

#include <cstdio>

#include "engine/log/Log.h"
#include "engine/routine/Wait.h"
#include "engine/time/CalendarClock.h"
#include "foundation/Extensions.h"
#include "gui/UIDialog.h"
#include "services/SocialManager.h"

REGISTER_CLASS(ProfileLoader, engine::Behaviour)

void ProfileLoader::Describe(engine::ClassBuilder<ProfileLoader>& c) {
    c.Field("DialogTitle", &ProfileLoader::DialogTitle)
        .Field("LoadMessage", &ProfileLoader::LoadMessage)
        .Field("LoadConfirm", &ProfileLoader::LoadConfirm)
        .Field("LoadRefuse", &ProfileLoader::LoadRefuse)
        .Field("LoadFailedMessage", &ProfileLoader::LoadFailedMessage)
        .Field("LoadFailedOK", &ProfileLoader::LoadFailedOK)
        .Field("PreviewModeMessage", &ProfileLoader::PreviewModeMessage)
        .Field("PreviewModeReplace", &ProfileLoader::PreviewModeReplace)
        .Field("PreviewModeAskLater", &ProfileLoader::PreviewModeAskLater)
        .Field("PreviewModeCancel", &ProfileLoader::PreviewModeCancel);
}

namespace {

std::string TextOf(const StringLocale& text) {
    return text.Text().value_or(std::string());
}

}  // namespace

void ProfileLoader::Awake() {
    login_ = SocialManager::OnLogin.Subscribe([this](bool loggedIn) { ReturnProfileInfo(loggedIn); });
}

void ProfileLoader::OnDestroy() {
    SocialManager::OnLogin.Unsubscribe(login_);
    // A loader destroyed in mid-preview would otherwise leave behind its save veto and an OnLoaded
    // handler that captures this.
    Unsubscribe();
}

void ProfileLoader::ReturnProfileInfo(bool loggedIn) {
    Player* current = Player::Current();
    if (!loggedIn || !current) return;
    // The answer may come after this loader is gone, so the callback holds a Ref and checks it.
    engine::Ref<ProfileLoader> self(this);
    current->CheckUploadedProfile([self](std::optional<Player::CloudInfo> info) {
        if (ProfileLoader* loader = self.Get()) loader->CheckProfileTime(info);
    });
}

std::string ProfileLoader::ShortDateTime(int64_t localTicks) {
    const engine::ticks::Civil c = engine::ticks::ToCivil(localTicks);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", c.year, c.month, c.day, c.hour, c.minute);
    return text;
}

void ProfileLoader::CheckProfileTime(std::optional<Player::CloudInfo> info) {
    Player* current = Player::Current();
    if (!info || !current || PreviewActive()) return;
    // The offer is skipped only when the local profile is not new, was saved no earlier than the
    // server's copy and has at least its level. A local level 8 against 10 on the server is
    // offered even if the local save is later.
    if (!current->IsNewProfile && info->SaveTime <= current->LastSave && current->level() >= info->Level) return;
    levelOnServer = info->Level;
    engine::Ref<ProfileLoader> self(this);
    UIDialog::ShowQueued(
        TextOf(DialogTitle),
        LoadMessage.InsertData({std::to_string(info->Level), ShortDateTime(info->SaveTime)}).value_or(std::string()),
        {std::make_shared<UIDialogButton::ButtonBlue>(TextOf(LoadConfirm),
                                                      [self] {
                                                          if (ProfileLoader* loader = self.Get()) loader->DoLoad();
                                                      }),
         std::make_shared<UIDialogButton::ButtonRed>(TextOf(LoadRefuse))});
}

void ProfileLoader::DoLoad() {
    Player* current = Player::Current();
    if (!current || subscribed_) return;
    // The routine runs on the player, not on this object, so Preview checks its Ref to the loader
    // after each wait.
    current->StartRoutine(Preview(current));
}

engine::Routine ProfileLoader::Preview(Player* current) {
    engine::Ref<ProfileLoader> self(this);
    engine::Ref<Player> player(current);
    // Save comes before Subscribe registers the veto, so that ReloadLocal can bring this state
    // back; Subscribe comes before Load so that OnLoaded hears the preview's load.
    current->Save();
    beforePreview_ = Player::param;
    Subscribe();
    engine::RoutineHandle load = current->Load(current->UserId(), false);
    co_await engine::Wait::For(load);
    if (!self || !player) co_return;
    if (player->Loaded()) {
        co_await engine::Wait::Seconds(5.0f);
        if (self) ShowReplaceDialog();
        co_return;
    }
    ReloadLocal();
    co_await engine::Wait::Seconds(3.0f);
    if (self)
        UIDialog::ShowQueued(TextOf(DialogTitle), TextOf(LoadFailedMessage),
                             {std::make_shared<UIDialogButton::ButtonDefault>(TextOf(LoadFailedOK))});
}

void ProfileLoader::ShowReplaceDialog() {
    engine::Ref<ProfileLoader> self(this);
    auto run = [self](void (ProfileLoader::*what)()) {
        return [self, what] {
            if (ProfileLoader* loader = self.Get()) (loader->*what)();
        };
    };
    UIDialog::Show(
        TextOf(DialogTitle), TextOf(PreviewModeMessage),
        {std::make_shared<UIDialogButton::ButtonBlue>(TextOf(PreviewModeReplace), run(&ProfileLoader::DoReplace)),
         std::make_shared<UIDialogButton::ButtonDefault>(TextOf(PreviewModeAskLater), run(&ProfileLoader::RemindLater),
                                                         true),
         std::make_shared<UIDialogButton::ButtonRed>(TextOf(PreviewModeCancel), run(&ProfileLoader::DoRevert))});
}

void ProfileLoader::DoReplace() {
    // The veto is lifted before Save, which is to keep the loaded profile.
    Unsubscribe();
    if (Player* current = Player::Current()) current->Save();
}

// The preview stays subscribed while the 15 seconds run, so its veto remains registered until the
// player replaces or reverts.
void ProfileLoader::RemindLater() {
    Player* current = Player::Current();
    if (!current) return;
    engine::Ref<ProfileLoader> self(this);
    Extensions::CallTimeout(
        engine::Ref<engine::Behaviour>(current),
        [self] {
            if (ProfileLoader* loader = self.Get()) loader->ShowReplaceDialog();
        },
        15.0f);
}

void ProfileLoader::DoRevert() {
    ReloadLocal();
}

void ProfileLoader::ReloadLocal() {
    // Unsubscribing before the load keeps OnLoaded from raising the local profile to the server's
    // level.
    Unsubscribe();
    Player::param = beforePreview_;
    if (Player* current = Player::Current()) current->Load(std::nullopt, false);
}

void ProfileLoader::Subscribe() {
    // The flag keeps the previewing_ count balanced: a repeated Subscribe or Unsubscribe changes
    // nothing.
    if (subscribed_) return;
    subscribed_ = true;
    ++previewing_;
    veto_ = Player::SubscribeCanSave("cloud preview", &ProfileLoader::DisabeSaves);
    loaded_ = Player::OnLoaded.Subscribe([this](Player* player, bool firstLoad) { OnLoaded(player, firstLoad); });
}

void ProfileLoader::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    --previewing_;
    Player::UnsubscribeCanSave(veto_);
    Player::OnLoaded.Unsubscribe(loaded_);
}

void ProfileLoader::OnLoaded(Player* player, bool) {
    // Another player's load (a friend's town) leaves the preview as it is.
    if (!player || !player->IsCurrent()) return;
    // Only a profile that loads at level 1 is lifted: with 10 announced by the server, 1 becomes
    // 10 while 3 stays 3.
    if (player->level() == 1 && player->level() < levelOnServer) player->level(levelOnServer);
}
