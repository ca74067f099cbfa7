#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/PlatformType.h"
#include "services/AdsVelmora.h"

// The authored settings of every build of the game, one entry per pair of application identifier and store,
// and the entry of the running build. It lives in the first scene for the whole run.
class BundleManager : public engine::Behaviour {
public:
    // The settings of one build.
    struct BundleDataSpecs {
        std::string bundle;  // the application identifier
        PlatformType platform = PlatformType::NONE;
        std::string MarketAppID;
        std::string EngineAdsID;
        std::string GoogleAdsID;
        std::string GoogleAdUnitId;
        std::string GoogleInterstitialId;
        std::string AdsKeywords;  // separated by single spaces
        std::string TapJoySDKKey;
        std::vector<AdsVelmora::AdPlacementData> PlacementsData;
        // The maker's other games whose installation may be tested on IOS.
        std::vector<std::string> RotatingBundles;

        static void Describe(engine::ClassBuilder<BundleDataSpecs>& c);
    };

    // When not NONE, the platform the build claims whatever store it came from.
    PlatformType ForcePlatform = PlatformType::NONE;
    std::vector<BundleDataSpecs> bundleList;
    std::string helpEmail;
    // The privacy page the settings window opens.
    std::string privacyLink;
    std::string facebookLink;
    std::string facebookID;
    std::string postImage;

    static void Describe(engine::ClassBuilder<BundleManager>& c);

    // The manager: the one kept, else the first live one in the loaded scene (kept from then on).
    static BundleManager* instance();

    // The running build's platform; ANDROID, with an error line, when there is no manager to say.
    static PlatformType platform();
    // The entry of the running build (its identifier on its platform), whatever name is passed.
    static const BundleDataSpecs* findBundle(std::string_view pName);
    static const BundleDataSpecs* currentBundle();
    static bool isValidID(std::string_view bundleID);
    static bool isAmazon();

    // The running build's values: "" (nothing for the lists) when it has no entry.
    static const std::vector<AdsVelmora::AdPlacementData>* adsFullInfo();
    static std::string MarketAppID();
    static std::string EngineAdsID();
    static std::string GoogleAdsID();
    static std::string GoogleAdUnitId();
    static std::string GoogleInterstitialId();
    static std::string TapJoySDKKey();
    // Split at every single space, so two spaces in a row give an empty keyword between them.
    static std::optional<std::vector<std::string>> AdsKeywords();

    // The manager's values: "" when there is no manager.
    static std::string forumLink();
    static std::string forumLinkShort();
    static std::string PostImage();
    static std::string HelpEmail();
    static std::string PrivacyLink();

    // Whether the installation of another of the maker's games may be tested: on IOS only for the listed ones.
    static bool CanCheckApp(std::string_view bundle);
    // The store page of the running build: the Amazon store's for an AMAZON entry, else the Android store's.
    static std::string AppLink();

    void OnAfterDeserialize();
    void OnBeforeSerialize() {}

protected:
    void Awake() override;

private:
    static engine::Ref<BundleManager> _instance;
};
