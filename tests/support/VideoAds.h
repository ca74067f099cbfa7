#pragma once

#include "services/AdsVelmora.h"
#include "services/UIWatchAdStarsButton.h"

namespace testsupport {

// The advertising stand-in as a new run finds it: no video ready, the network there, no video asked for and no
// star video started.
inline void ResetVideoAds() {
    AdsVelmora::videoReady = false;
    AdsVelmora::networkAvailable = true;
    AdsVelmora::ClearRequests();
    UIWatchAdStarsButton::VideoStarted = false;
}

}  // namespace testsupport
