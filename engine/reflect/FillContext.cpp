/*
 * Carries the state of one load: the path to the value being read, the error count and two queues
 * of postponed work. Readers open a Step for each member or element they enter, and messages take
 * their path from the Steps open at that moment. Finish comes last and runs the deferred work
 * before the after-load hooks.
 */
#include "engine/reflect/FillContext.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/DataValue.h"
#include "engine/reflect/SceneLoader.h"

namespace engine {

FillContext::FillContext(std::string source, const ClassRegistry* registry)
    : source_(std::move(source)), registry_(registry ? registry : &ClassRegistry::Global()) {}

// Remembers the path length before extending it. From "stats", member "hp" gives "stats.hp", and
// the destructor cuts back to 5 characters; Steps must therefore end in reverse order of their
// creation.
FillContext::Step::Step(FillContext& context, std::string_view member)
    : context_(context), length_(context.path_.size()) {
    if (!context_.path_.empty()) context_.path_ += '.';
    context_.path_ += member;
}

FillContext::Step::Step(FillContext& context, size_t index) : context_(context), length_(context.path_.size()) {
    context_.path_ += '[';
    context_.path_ += std::to_string(index);
    context_.path_ += ']';
}

FillContext::Step::~Step() {
    context_.path_.resize(length_);
}

FillContext::Place FillContext::Here(const DataValue* at) const {
    return {location_, path_, at ? at->Line() : 0};
}

std::string FillContext::Describe(std::string_view problem, const DataValue* at) const {
    return Describe(Here(at), problem);
}

std::string FillContext::Describe(const Place& place, std::string_view problem) const {
    std::string text = source_;
    if (place.line > 0) text += ":" + std::to_string(place.line);
    text += ": ";
    if (!place.location.empty()) text += place.location + ": ";
    if (!place.path.empty()) text += "field '" + place.path + "': ";
    text += problem;
    return text;
}

void FillContext::ErrorAt(const Place& place, std::string_view problem) {
    // Reference fields compare the error count before and after resolving, so a failure that is
    // logged but not counted would pass as success.
    ++errors_;
    Log::Error(Describe(place, problem));
}

ReferenceResolver& FillContext::Resolver() const {
    return resolver_ ? *resolver_ : SceneLoader::Current().ContentResolver();
}

void FillContext::Error(std::string_view problem, const DataValue* at) {
    ++errors_;
    Log::Error(Describe(problem, at));
}

void FillContext::Warning(std::string_view problem, const DataValue* at) {
    // Leaves the error count alone, so an unknown field does not make a read fail.
    Log::Warning(Describe(problem, at));
}

void FillContext::UnknownField(const DataValue& at) {
    if (warnUnknown_) Warning("no such field", &at);
}

const ClassInfo* FillContext::FindClass(std::string_view name) const {
    return registry_->Find(name);
}

const ClassInfo* FillContext::ClassOf(std::type_index type) const {
    return registry_->ClassOf(type);
}

void FillContext::Defer(std::function<void()> work) {
    deferred_.push_back(std::move(work));
}

void FillContext::QueueAfterLoad(void (*hook)(void*), void* object) {
    afterLoad_.emplace_back(hook, object);
}

void FillContext::Finish() {
    // Deferred work may defer more (a template that holds references of its own), so walk by index.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before the call, because work that defers more can reallocate the vector and
        // destroy the function while it runs.
        auto work = std::move(deferred_[i]);
        work();
    }
    deferred_.clear();
    for (size_t i = 0; i < afterLoad_.size(); ++i) {
        auto [hook, object] = afterLoad_[i];
        // A hook that throws becomes a counted error, and the hooks after it still run.
        try {
            hook(object);
        } catch (const std::exception& e) {
            Error(std::string("the after-load hook failed: ") + e.what());
        } catch (...) {
            Error("the after-load hook failed");
        }
    }
    afterLoad_.clear();
}

}  // namespace engine
