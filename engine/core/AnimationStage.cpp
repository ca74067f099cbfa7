/*
 * Steps its members once per Run in joining order and logs the deltas that resting members are
 * owed. Each member stores its own index into members_ and resting_, so the two vectors must stay
 * parallel. Remove leaves a null in place, and Compact closes the gaps outside the walk. A
 * member's restRuns_ says how many runs it has been served, and SettleAt hands it the logged
 * deltas after that.
 */
#include "engine/core/AnimationStage.h"

#include <algorithm>
#include <exception>
#include <span>
#include <string>

#include "engine/log/Log.h"
#include "engine/time/FrameTime.h"

namespace engine {

namespace {
// Every stage of the process, for WakeAll. Kept for the whole process, so a stage torn down at exit still finds it.
std::vector<AnimationStage*>& Stages() {
    static auto* stages = new std::vector<AnimationStage*>();
    return *stages;
}
}  // namespace

AnimationStage::AnimationStage() {
    Stages().push_back(this);
}

AnimationStage::~AnimationStage() {
    for (Animated* m : members_)
        if (m) m->stageIndex_ = Animated::kNone;
    auto& stages = Stages();
    stages.erase(std::find(stages.begin(), stages.end(), this));
}

void AnimationStage::Add(Animated& member) {
    if (member.stageIndex_ != Animated::kNone) return;
    member.stageIndex_ = static_cast<uint32_t>(members_.size());
    members_.push_back(&member);
    resting_.push_back(0);
    ++count_;
}

void AnimationStage::Remove(Animated& member) {
    const uint32_t index = member.stageIndex_;
    // The pointer comparison also turns away a member of another stage, whose index means nothing
    // here.
    if (index == Animated::kNone || index >= members_.size() || members_[index] != &member) return;
    if (resting_[index]) {
        SettleAt(index);
        // The catch-up may have let it go already.
        if (member.stageIndex_ != index) return;
        resting_[index] = 0;
        --restingCount_;
    }
    members_[index] = nullptr;
    member.stageIndex_ = Animated::kNone;
    holes_ = true;
    --count_;
}

bool AnimationStage::IsResting(const Animated& member) const {
    const uint32_t index = member.stageIndex_;
    return index != Animated::kNone && index < members_.size() && members_[index] == &member && resting_[index];
}

uint64_t AnimationStage::RunsDone(uint32_t index) const {
    // Within a run, a member the walk has not reached yet is one step behind.
    return running_ && index > walking_ ? runs_ - 1 : runs_;
}

void AnimationStage::Rest(Animated& member) {
    const uint32_t index = member.stageIndex_;
    if (index == Animated::kNone || index >= members_.size() || members_[index] != &member || resting_[index]) return;
    resting_[index] = 1;
    ++restingCount_;
    // A member that rests during its own step in run 5 has had 5 runs. One the walk has not
    // reached has had 4, so the delta of run 5 will be owed to it.
    member.restRuns_ = RunsDone(index);
}

void AnimationStage::Settle(Animated& member) {
    if (IsResting(member)) SettleAt(member.stageIndex_);
}

void AnimationStage::SettleAt(uint32_t index) {
    Animated& member = *members_[index];
    const uint64_t done = RunsDone(index);
    if (done <= member.restRuns_) return;
    // The first logged delta belongs to run logStart_ + 1. With logStart_ 100, restRuns_ 103 and
    // 106 runs done, the slice skips 3 and takes 3: runs 104 to 106.
    const std::span<const float> owed(deltas_.data() + (member.restRuns_ - logStart_), done - member.restRuns_);
    // Marked as served before the call, so a Settle from inside CatchUp finds nothing owed instead
    // of handing out the same steps again.
    member.restRuns_ = done;
    try {
        member.CatchUp(owed);
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Exception, std::string("animation step failed: ") + e.what(),
                   dynamic_cast<const LogContext*>(&member));
    } catch (...) {
        Log::Write(LogLevel::Exception, "animation step failed: unknown exception",
                   dynamic_cast<const LogContext*>(&member));
    }
}

void AnimationStage::Wake(Animated& member) {
    if (!IsResting(member)) return;
    const uint32_t index = member.stageIndex_;
    SettleAt(index);
    // CatchUp may have removed or woken the member; without this check restingCount_ would be
    // lowered twice.
    if (member.stageIndex_ != index || !resting_[index]) return;
    resting_[index] = 0;
    --restingCount_;
}

void AnimationStage::WakeEvery() {
    for (size_t i = 0; i < members_.size() && restingCount_ > 0; ++i)
        if (members_[i] && resting_[i]) Wake(*members_[i]);
}

void AnimationStage::WakeAll() {
    for (AnimationStage* stage : Stages())
        stage->WakeEvery();
}

void AnimationStage::Run(const FrameTime& time) {
    Compact();
    // A full log is about to be cleared, so each resting member first gets what it is still owed.
    if (restingCount_ > 0 && deltas_.size() >= kLogLength) {
        for (size_t i = 0; i < members_.size(); ++i)
            if (members_[i] && resting_[i]) SettleAt(static_cast<uint32_t>(i));
    }
    if (restingCount_ == 0 || deltas_.size() >= kLogLength) {
        deltas_.clear();
        logStart_ = runs_;
    }
    // The run is counted and its delta logged before the walk, so a step that settles a member
    // already passed can hand over this run's delta too.
    ++runs_;
    deltas_.push_back(time.Delta());
    running_ = true;
    // The count is fixed here, so members that join during the walk wait for the next run.
    const size_t count = members_.size();
    for (size_t i = 0; i < count; ++i) {
        Animated* m = members_[i];
        if (!m || resting_[i]) continue;
        walking_ = i;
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
    // The walk and RunsDone rely on places staying put, so gaps made during a run wait for the
    // Compact at its end.
    if (!holes_ || running_) return;
    size_t out = 0;
    for (size_t i = 0; i < members_.size(); ++i) {
        Animated* m = members_[i];
        if (!m) continue;
        m->stageIndex_ = static_cast<uint32_t>(out);
        // out never passes i, so an entry is overwritten only after it has been read.
        resting_[out] = resting_[i];
        members_[out++] = m;
    }
    members_.resize(out);
    resting_.resize(out);
    holes_ = false;
}

}  // namespace engine
