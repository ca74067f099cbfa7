#include "engine/core/AnimationStage.h"

#include <exception>
#include <string>

#include "engine/log/Log.h"

namespace engine {

AnimationStage::~AnimationStage() {
    for (Animated* m : members_)
        if (m) m->stageIndex_ = Animated::kNone;
}

void AnimationStage::Add(Animated& member) {
    if (member.stageIndex_ != Animated::kNone) return;
    member.stageIndex_ = static_cast<uint32_t>(members_.size());
    members_.push_back(&member);
    ++count_;
}

void AnimationStage::Remove(Animated& member) {
    const uint32_t index = member.stageIndex_;
    if (index == Animated::kNone || index >= members_.size() || members_[index] != &member) return;
    members_[index] = nullptr;
    member.stageIndex_ = Animated::kNone;
    holes_ = true;
    --count_;
}

void AnimationStage::Run(const FrameTime& time) {
    Compact();
    running_ = true;
    const size_t count = members_.size();
    for (size_t i = 0; i < count; ++i) {
        Animated* m = members_[i];
        if (!m) continue;
        try {
            m->Animate(time);
        } catch (const std::exception& e) {
            Log::Write(LogLevel::Exception, std::string("animation step failed: ") + e.what(),
                       dynamic_cast<const LogContext*>(m));
        } catch (...) {
            Log::Write(LogLevel::Exception, "animation step failed: unknown exception",
                       dynamic_cast<const LogContext*>(m));
        }
    }
    running_ = false;
    Compact();
}

void AnimationStage::Compact() {
    if (!holes_ || running_) return;
    size_t out = 0;
    for (Animated* m : members_) {
        if (!m) continue;
        m->stageIndex_ = static_cast<uint32_t>(out);
        members_[out++] = m;
    }
    members_.resize(out);
    holes_ = false;
}

}  // namespace engine
