#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "services/AdTag.h"

// The rewarded-video manager. Until the advertising arrives only the per-build placement record and the
// shown-video event are here, so that the build configuration can hold each build's placements and the
// rewards for a video can be wired.
class AdsVelmora {
public:
    // After every rewarded video: whether it was watched to its end, its type and its placement.
    static inline Callback<void(bool, const std::string&, const std::string&)> OnVideoShown;
    // A rewarded video became ready; until a provider is wired only tests raise it.
    static inline Callback<void()> OnVideoReady;
    // Whether the device reaches the network; until the network check is wired tests decide it.
    static inline bool networkAvailable = true;

    // Until a provider is wired no video is ready unless a test says so, and a video asked for waits in the
    // record below for a test to finish it with an outcome.
    static inline bool videoReady = false;
    static bool RewardVideoReady(const AdTag& tag) {
        (void)tag;
        return videoReady;
    }
    static bool RewardVideoReady(std::string_view tag) { return RewardVideoReady(AdTag(tag)); }
    struct VideoRequest {
        std::function<void(bool)> completion;
        std::string tag;
    };
    static void ShowRewardVideo(std::function<void(bool)> completion, const std::string& tag) {
        requests_.push_back({std::move(completion), tag});
    }
    static const std::vector<VideoRequest>& Requests() { return requests_; }
    // Ends the oldest request with the outcome; false when none waits.
    static bool FinishVideo(bool watched) {
        if (requests_.empty()) return false;
        VideoRequest request = std::move(requests_.front());
        requests_.erase(requests_.begin());
        if (request.completion) request.completion(watched);
        return true;
    }
    static void ClearRequests() { requests_.clear(); }

    // One provider placement of a build, handed to the provider's wrapper unchanged.
    struct AdPlacementData {
        std::string providerName;       // the provider wrapper's key, "GoogleAds"
        std::string companyID;          // the network's application id
        std::string placementID;        // the network's placement or ad unit id
        std::string requestParameters;  // keywords separated by single spaces
        float expectedCPM = 0;          // expected revenue per thousand shows: the base of the provider weights

        static void Describe(engine::ClassBuilder<AdPlacementData>& c) {
            c.Field("providerName", &AdPlacementData::providerName)
                .Field("companyID", &AdPlacementData::companyID)
                .Field("placementID", &AdPlacementData::placementID)
                .Field("requestParameters", &AdPlacementData::requestParameters)
                .Field("expectedCPM", &AdPlacementData::expectedCPM);
        }
    };

private:
    static inline std::vector<VideoRequest> requests_;
};
