/*
 * Answers questions about the running app, such as its store, ad ids, links and keywords, from one
 * shared scene component. That component registers itself when it wakes or is deserialized, or is
 * searched for at first need. Spec getters pass through currentBundle, which picks the entry
 * matching the running identifier and platform; contact and link getters read the manager
 * directly. Without a manager or a matching entry, the text getters return an empty string.
 */
#include "foundation/BundleManager.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/CurrentBundle.h"

REGISTER_CLASS(BundleManager, engine::Behaviour)

engine::Ref<BundleManager> BundleManager::_instance;

void BundleManager::BundleDataSpecs::Describe(engine::ClassBuilder<BundleDataSpecs>& c) {
    c.Field("bundle", &BundleDataSpecs::bundle)
        .Field("platform", &BundleDataSpecs::platform)
        .Field("MarketAppID", &BundleDataSpecs::MarketAppID)
        .Field("EngineAdsID", &BundleDataSpecs::EngineAdsID)
        .Field("GoogleAdsID", &BundleDataSpecs::GoogleAdsID)
        .Field("GoogleAdUnitId", &BundleDataSpecs::GoogleAdUnitId)
        .Field("GoogleInterstitialId", &BundleDataSpecs::GoogleInterstitialId)
        .Field("AdsKeywords", &BundleDataSpecs::AdsKeywords)
        .Field("TapJoySDKKey", &BundleDataSpecs::TapJoySDKKey)
        .Field("PlacementsData", &BundleDataSpecs::PlacementsData)
        .Field("RotatingBundles", &BundleDataSpecs::RotatingBundles);
}

void BundleManager::Describe(engine::ClassBuilder<BundleManager>& c) {
    c.Field("ForcePlatform", &BundleManager::ForcePlatform)
        .Field("bundleList", &BundleManager::bundleList)
        .Field("helpEmail", &BundleManager::helpEmail)
        .Field("privacyLink", &BundleManager::privacyLink)
        .Field("facebookLink", &BundleManager::facebookLink)
        .Field("facebookID", &BundleManager::facebookID)
        .Field("postImage", &BundleManager::postImage);
}

// The first component to register stays the shared one; a later one does not replace it.
void BundleManager::Awake() {
    if (!_instance) _instance = this;
}

// Either hook may come first, and the same test makes the second one harmless.
void BundleManager::OnAfterDeserialize() {
    if (!_instance) _instance = this;
}

BundleManager* BundleManager::instance() {
    if (BundleManager* kept = _instance.Get()) return kept;
    // Searches the scene roots and their children when no instance is kept. A hit is remembered,
    // but a miss is not, so the search repeats at each call until a manager exists.
    for (engine::Object* root : engine::Runtime::Current().Roots()) {
        if (BundleManager* found = root->GetComponentInChildren<BundleManager>()) {
            _instance = found;
            return found;
        }
    }
    return nullptr;
}

// The manager only decides whether the answer can be relied on: without one an error is logged and
// ANDROID is returned, so callers always get a platform.
PlatformType BundleManager::platform() {
    if (instance()) return CurrentBundle::platform();
    engine::Log::Error("Possible wrong platform");
    return PlatformType::ANDROID;
}

const BundleManager::BundleDataSpecs* BundleManager::findBundle(std::string_view /*pName*/) {
    BundleManager* manager = instance();
    // Leaves before platform() is asked, which would otherwise log an error for the same absent
    // manager.
    if (!manager) return nullptr;
    const std::string& running = CurrentBundle::identifier();
    const PlatformType runningPlatform = platform();
    // Identifier and platform must both match, so one identifier may be listed once per platform.
    // The first match wins. The result points into bundleList and must not be kept across a change
    // of that list.
    for (const BundleDataSpecs& spec : manager->bundleList)
        if (spec.bundle == running && spec.platform == runningPlatform) return &spec;
    return nullptr;
}

const BundleManager::BundleDataSpecs* BundleManager::currentBundle() {
    return findBundle(CurrentBundle::identifier());
}

bool BundleManager::isValidID(std::string_view bundleID) {
    return instance() && findBundle(bundleID);
}

bool BundleManager::isAmazon() {
    // Without a matching entry this is false, whatever the running platform is.
    const BundleDataSpecs* spec = currentBundle();
    return spec && spec->platform == PlatformType::AMAZON;
}

// Null means no matching entry, while an empty list means an entry without placements. The list
// still belongs to the entry.
const std::vector<AdsVelmora::AdPlacementData>* BundleManager::adsFullInfo() {
    const BundleDataSpecs* spec = currentBundle();
    return spec ? &spec->PlacementsData : nullptr;
}

namespace {
// The member pointer lets one helper serve the text fields of the spec. It returns a copy, so the
// result outlives changes to the list.
std::string Field(std::string BundleManager::BundleDataSpecs::*member) {
    const BundleManager::BundleDataSpecs* spec = BundleManager::currentBundle();
    return spec ? spec->*member : std::string();
}
// Needs only the manager, so these settings are available even when no entry matches the running
// app.
std::string Setting(std::string BundleManager::*member) {
    const BundleManager* manager = BundleManager::instance();
    return manager ? manager->*member : std::string();
}
}  // namespace

std::string BundleManager::MarketAppID() {
    return Field(&BundleDataSpecs::MarketAppID);
}
std::string BundleManager::EngineAdsID() {
    return Field(&BundleDataSpecs::EngineAdsID);
}
std::string BundleManager::GoogleAdsID() {
    return Field(&BundleDataSpecs::GoogleAdsID);
}
std::string BundleManager::GoogleAdUnitId() {
    return Field(&BundleDataSpecs::GoogleAdUnitId);
}
std::string BundleManager::GoogleInterstitialId() {
    return Field(&BundleDataSpecs::GoogleInterstitialId);
}
std::string BundleManager::TapJoySDKKey() {
    return Field(&BundleDataSpecs::TapJoySDKKey);
}

// Gives nullopt only when no entry matches. The split keeps empty pieces: an empty text yields one
// empty word, and two spaces in a row yield an empty word between their neighbours.
std::optional<std::vector<std::string>> BundleManager::AdsKeywords() {
    const BundleDataSpecs* spec = currentBundle();
    if (!spec) return std::nullopt;
    std::vector<std::string> words;
    // Only a view moves along the text; the words are copied out, so the entry stays unchanged.
    std::string_view rest = spec->AdsKeywords;
    for (;;) {
        const size_t space = rest.find(' ');
        words.emplace_back(rest.substr(0, space));
        // Tested after the word is added, so the piece behind the last space is kept.
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
    return words;
}

std::string BundleManager::forumLink() {
    return Setting(&BundleManager::facebookLink);
}
std::string BundleManager::forumLinkShort() {
    return Setting(&BundleManager::facebookID);
}
std::string BundleManager::PostImage() {
    return Setting(&BundleManager::postImage);
}
std::string BundleManager::HelpEmail() {
    return Setting(&BundleManager::helpEmail);
}
std::string BundleManager::PrivacyLink() {
    return Setting(&BundleManager::privacyLink);
}

bool BundleManager::CanCheckApp(std::string_view bundle) {
    // Only iOS restricts the check to listed bundles. There, no matching entry means a refusal.
    if (platform() != PlatformType::IOS) return true;
    const BundleDataSpecs* spec = currentBundle();
    if (!spec) return false;
    for (const std::string& listed : spec->RotatingBundles)
        if (listed == bundle) return true;
    return false;
}

std::string BundleManager::AppLink() {
    const std::string& id = CurrentBundle::identifier();
    // Depends on a matching entry through isAmazon, so an app without one gets the market link.
    if (isAmazon()) return "amzn://apps/android?p=" + id;
    return "market://details?id=" + id;
}
