/*
 * Plays a timeline on scene objects by turning the current time into object activity and poses.
 * BuildRuns keeps one Run per track of the asset, holding what the track drives and its pose
 * state; Awake builds them, applies the authored bindings in order and may start playback. While
 * playing, Animate advances time_, applies the end rule and calls Evaluate, which drives each
 * bound run. Evaluate and SetBinding go through BuildRuns first, since a run points straight at
 * its track in the asset.
 */
#include "engine/anim/TimelineDirector.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/time/FrameTime.h"

namespace engine {

ENGINE_REGISTER_CLASS(TimelineDirector, Behaviour)

TimelineDirector::TimelineDirector(const TimelineDirector& other)
    : Behaviour(other),
      Animated(other),
      asset_(other.asset_),
      playOnAwake_(other.playOnAwake_),
      endRule_(other.endRule_),
      bindings_(other.bindings_) {
    // A copy is bound as the original is now: what code bound joins what was authored, and the copy's wake binds
    // it, turned to the copy's own objects where it pointed into the original's tree.
    for (const Run& run : other.runs_) {
        if (!run.track || !run.bound) continue;
        bool authored = false;
        for (const Binding& b : other.bindings_)
            authored = authored || (b.track == run.track->name && b.target == run.bound);
        // Awake applies bindings in order and the last accepted one for a track stands. If a track
        // was authored to X and code bound Y, the copy sets X, then Y.
        if (!authored) bindings_.push_back({run.track->name, run.bound});
    }
}

void TimelineDirector::Describe(ClassBuilder<TimelineDirector>& c) {
    c.Field("asset", &TimelineDirector::asset_)
        .Field("playOnAwake", &TimelineDirector::playOnAwake_)
        .Field("endRule", &TimelineDirector::endRule_)
        .Field("bindings", &TimelineDirector::bindings_);
}

void TimelineDirector::OnLiveChanged(bool live) {
    Owner().GetRuntime().Animation().Follow(*this, live);
}

void TimelineDirector::Awake() {
    BuildRuns();
    if (const TimelineAsset* asset = asset_.Get()) {
        for (const Binding& b : bindings_) {
            const Track* track = asset->TrackNamed(b.track);
            if (!track) {
                Log::Error("timeline " + asset->Name() + " has no track " + b.track, this);
                continue;
            }
            SetBinding(track, b.target.Get());
        }
    }
    if (playOnAwake_ && asset_) Play();
}

// time_ and playing_ are left alone, so a director that is playing goes on in the new asset from
// the same time.
void TimelineDirector::SetAsset(TimelineAsset* asset) {
    asset_ = asset;
    BuildRuns();
}

void TimelineDirector::BuildRuns() {
    const TimelineAsset* asset = asset_.Get();
    // The count is compared as well as the pointer, so three runs are rebuilt when the same asset
    // now has four tracks.
    if (asset == runsFor_ && runs_.size() == (asset ? asset->tracks.size() : 0)) return;
    std::vector<Run> old = std::move(runs_);
    runs_.clear();
    runsFor_ = asset;
    if (!asset) return;
    for (const Track& t : asset->tracks) {
        // A new run has posed false, so a binding carried over still gets its pose reset at the
        // next evaluation.
        Run run;
        run.track = &t;
        // A track of the same name in the new asset keeps what was bound to it.
        for (const Run& o : old)
            if (o.track && o.track->name == t.name) run.bound = o.bound;
        runs_.push_back(std::move(run));
    }
}

// Tracks are matched by address, so a copied Track or one of another asset is not found. The
// result lasts until the next rebuild.
TimelineDirector::Run* TimelineDirector::RunOf(const Track* track) {
    BuildRuns();
    for (Run& r : runs_)
        if (r.track == track) return &r;
    return nullptr;
}

std::vector<TimelineDirector::Output> TimelineDirector::Outputs() const {
    std::vector<Output> out;
    if (const TimelineAsset* asset = asset_.Get())
        for (const Track& t : asset->tracks)
            out.push_back({&t, t.name, t.bindingClass});
    return out;
}

Trackable* TimelineDirector::GetBinding(const Track* source) const {
    for (const Run& r : runs_)
        if (r.track == source) return r.bound.Get();
    return nullptr;
}

bool TimelineDirector::Accepts(const Track& track, Trackable* target) const {
    // Null is accepted, which is how a binding is cleared.
    if (!target) return true;
    const std::string& cls = track.bindingClass;
    auto* object = dynamic_cast<Object*>(target);
    if (cls == "Object" || cls.empty()) return object != nullptr;
    const ClassRegistry& registry = ClassRegistry::Global();
    const ClassInfo* wanted = registry.Find(cls);
    // A class the registry does not know refuses every target but null.
    if (!wanted) return false;
    auto isWanted = [&](const Behaviour& b) {
        const ClassInfo* info = registry.ClassOfObject(b);
        return info && info->DerivesFrom(*wanted);
    };
    if (auto* behaviour = dynamic_cast<Behaviour*>(target)) return isWanted(*behaviour);
    // An animation track may be bound to the object that has the component.
    if (object && track.kind == TimelineAsset::TrackKind::Animation)
        for (const Behaviour* b : object->Components())
            if (isWanted(*b)) return true;
    return false;
}

bool TimelineDirector::SetBinding(const Track* source, Trackable* target) {
    Run* run = RunOf(source);
    if (!run) {
        Log::Error("the timeline has no such track", this);
        return false;
    }
    if (!Accepts(*source, target)) {
        auto* context = dynamic_cast<LogContext*>(target);
        Log::Error("track " + source->name + " takes a binding of class " + source->bindingClass + ", not " +
                       (context ? context->LogName() : std::string("that")),
                   this);
        return false;
    }
    run->bound = target;
    // The pose was set up for the earlier target and must be reset for the new one.
    run->posed = false;
    return true;
}

void TimelineDirector::Play(TimelineAsset* asset) {
    SetAsset(asset);
    Play();
}

void TimelineDirector::Play() {
    BuildRuns();
    if (!asset_) return;
    // Set before evaluating, so that a Stop called by code that runs during the first frame takes
    // effect.
    playing_ = true;
    time_ = 0.0;
    Evaluate();
}

void TimelineDirector::Stop() {
    if (!playing_) return;
    // Cleared first, so callbacks see the director stopped and may start it again.
    playing_ = false;
    RaiseStopped();
}

void TimelineDirector::Animate(const FrameTime& frame) {
    if (!playing_ || !asset_) return;
    time_ += frame.Delta();
    const double duration = Duration();
    if (time_ >= duration) {
        switch (endRule_) {
            case EndRule::Loop:
                // At duration 2, a time of 2.1 wraps to 0.1. A zero duration is kept from fmod,
                // which would give NaN.
                time_ = duration > 0.0 ? std::fmod(time_, duration) : 0.0;
                break;
            case EndRule::Hold:
                time_ = duration;
                break;
            case EndRule::None:
                time_ = duration;
                // The last frame is driven before the callbacks, and the return follows them at
                // once because a callback may have restarted or destroyed the director.
                Evaluate();
                playing_ = false;
                RaiseStopped();
                return;
        }
    }
    Evaluate();
}

void TimelineDirector::Evaluate() {
    BuildRuns();
    const float t = static_cast<float>(time_);
    for (Run& run : runs_) {
        Trackable* target = run.bound.Get();
        if (!target) continue;
        auto* object = dynamic_cast<Object*>(target);
        if (!object)
            if (auto* behaviour = dynamic_cast<Behaviour*>(target)) object = &behaviour->Owner();
        if (!object) continue;
        const Track& track = *run.track;
        if (track.kind == TimelineAsset::TrackKind::Activation) {
            bool covered = false;
            for (const auto& clip : track.clips)
                covered = covered || clip.Covers(t);
            if (object->ActiveSelf() != covered) object->SetActive(covered);
            continue;
        }
        if (!run.posed) {
            run.pose.Reset(object);
            run.posed = true;
        }
        for (const auto& clip : track.clips) {
            const AnimationClip* animation = clip.animation.Get();
            // The last clip that began holds its end pose until the next one begins.
            if (!animation || t < clip.start) continue;
            const int binding = run.pose.Bind(*animation);
            run.pose.Begin();
            // Clips that have begun are applied one by one in list order, each at full weight. For
            // a clip starting at 2 and lasting 1, time 5 gives min(3, 1) = 1, its end.
            const float local = std::min(t - clip.start, clip.duration);
            run.pose.Add(binding, animation->WrapTime(local, animation->wrapMode), 1.0f);
            run.pose.Apply(false);
        }
    }
}

int TimelineDirector::AddStopped(Stopped callback) {
    return stopped_.Add(std::move(callback));
}

bool TimelineDirector::RemoveStopped(int handle) {
    return stopped_.Remove(handle);
}

void TimelineDirector::RaiseStopped() {
    // A callback may destroy the director; the handle then empties and the remaining callbacks are
    // skipped.
    Ref<TimelineDirector> alive(this);
    stopped_.CallWhile([&] { return bool(alive); }, *this);
}

}  // namespace engine
