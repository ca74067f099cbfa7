/*
 * Answers launches and pings from values a test has set and records both, timing pings by unscaled
 * frame time instead of a real network.
 */
#include "engine/phone/FakePhoneDevice.h"

#include "engine/time/FrameTime.h"

namespace engine {

namespace {

class ScriptedPing final : public PhonePing {
public:
    // The due time is fixed here, so changing pingAnswersAfter later leaves this ping alone: 0.5
    // at time 2.0 is due at 2.5.
    ScriptedPing(std::optional<double> after, int replyTime)
        : answerAt_(after ? std::optional<double>(FrameTime::Current().UnscaledTime() + *after) : std::nullopt),
          replyTime_(replyTime) {}
    bool IsDone() override {
        if (!done_ && answerAt_ && FrameTime::Current().UnscaledTime() >= *answerAt_) done_ = true;
        return done_;
    }
    // Stays -1 past the due time until IsDone is called, which alone sets done_.
    int Time() const override { return done_ ? replyTime_ : -1; }

private:
    std::optional<double> answerAt_;
    int replyTime_;
    bool done_ = false;
};

}  // namespace

bool FakePhoneDevice::Launch(const std::string& applicationId, std::string& error) {
    return LaunchAmong(installed, notLaunchable, applicationId, error, launched);
}

std::unique_ptr<PhonePing> FakePhoneDevice::Ping(const std::string& address) {
    pinged.push_back(address);
    return std::make_unique<ScriptedPing>(pingAnswersAfter, pingReplyTime);
}

}  // namespace engine
