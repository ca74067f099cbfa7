#pragma once

#include <string>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"

// The rewarded-video manager. Until the advertising arrives only the per-build placement record and the
// shown-video event are here, so that the build configuration can hold each build's placements and the
// rewards for a video can be wired.
class AdsVelmora {
public:
    // After every rewarded video: whether it was watched to its end, its type and its placement.
    static inline Callback<void(bool, const std::string&, const std::string&)> OnVideoShown;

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
};
