/*
 * Keeps a catalogue of named items in categories and runs started sounds as voices on a
 * replaceable backend. Categories and voices refer to items by their index in items_, so the calls
 * that renumber or clear items stop all sounds first. Plain, positioned, attached and music sounds
 * all go through Start, which fills a voice slot, starts the backend voice and appends a record.
 * Callers get a slot and generation pair, which Find checks on later calls. Update drives the
 * rest: it advances the backend, follows targets, steps fades and frees voices that have ended.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdint>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"

namespace engine {

// A null backend is replaced here and in SetBackend, so the other methods use backend_ without a
// check.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // The voices hold ids issued by the old backend, so they are stopped while it is still in
    // place.
    StopAll();
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

// ---- catalogue ----

void AudioSystem::AddCategory(std::string name, float volume) {
    // Adding a known name keeps the category and its items and changes only the volume, which also
    // reaches sounds already playing.
    if (FindCategory(name) >= 0) {
        SetCategoryVolume(name, volume);
        return;
    }
    categories_.push_back({std::move(name), std::clamp(volume, 0.0f, 1.0f), {}});
}

int AudioSystem::FindCategory(std::string_view name) const {
    for (size_t i = 0; i < categories_.size(); ++i) {
        if (categories_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool AudioSystem::AddItem(std::string_view category, Item item) {
    int c = FindCategory(category);
    if (c < 0) {
        Log::Error("Audio: no category " + std::string(category) + " for item " + item.name);
        return false;
    }
    // Names are unique across all categories, because Start finds an item by its name alone.
    if (FindItem(item.name)) {
        Log::Error("Audio: the item name " + item.name + " is taken");
        return false;
    }
    // The size before the push is the index the item is about to get, so this has to come before
    // items_ grows.
    categories_[static_cast<size_t>(c)].items.push_back(items_.size());
    items_.push_back(std::move(item));
    return true;
}

float AudioSystem::CategoryVolume(std::string_view name) const {
    int c = FindCategory(name);
    return c < 0 ? 0.0f : categories_[static_cast<size_t>(c)].volume;
}

void AudioSystem::SetCategoryVolume(std::string_view name, float volume) {
    int c = FindCategory(name);
    if (c < 0) {
        Log::Warning("Audio: no category " + std::string(name));
        return;
    }
    categories_[static_cast<size_t>(c)].volume = std::clamp(volume, 0.0f, 1.0f);
    // VolumeOf multiplies in the item volume and the fade, so a sound in mid-fade keeps its place:
    // item 0.8, category 0.5 and fade 0.5 give 0.2.
    for (Voice& v : voices_) {
        if (v.active && v.category == c) backend_->SetVolume(v.backendVoice, VolumeOf(v));
    }
}

size_t AudioSystem::ItemCount(std::string_view category) const {
    int c = FindCategory(category);
    return c < 0 ? 0 : categories_[static_cast<size_t>(c)].items.size();
}

std::string AudioSystem::ItemName(std::string_view category, size_t index) const {
    int c = FindCategory(category);
    if (c < 0) return {};
    const auto& list = categories_[static_cast<size_t>(c)].items;
    return index < list.size() ? items_[list[index]].name : std::string();
}

// The pointer leads into items_, so it must not be kept across a call that adds or removes items.
const AudioSystem::Item* AudioSystem::FindItem(std::string_view name) const {
    for (const Item& item : items_) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

void AudioSystem::RemoveCategory(std::string_view name) {
    int c = FindCategory(name);
    if (c < 0) return;
    // Items are kept by index, so removing one renumbers the rest: every sound stops, as a scene change would.
    StopAll();
    std::vector<Item> kept;
    std::vector<Category> categories;
    for (size_t i = 0; i < categories_.size(); ++i) {
        if (static_cast<int>(i) == c) continue;
        Category copy{categories_[i].name, categories_[i].volume, {}};
        for (size_t item : categories_[i].items) {
            // The size of kept is the item's new index. If A holds items 0 and 2, B holds 1 and B
            // is removed, A ends up holding 0 and 1.
            copy.items.push_back(kept.size());
            kept.push_back(std::move(items_[item]));
        }
        categories.push_back(std::move(copy));
    }
    items_ = std::move(kept);
    categories_ = std::move(categories);
}

void AudioSystem::ClearCatalogue() {
    StopAll();
    items_.clear();
    categories_.clear();
}

// ---- sounds ----

SoundHandle AudioSystem::Play(std::string_view item) {
    return Start(item, PlayKind::Plain, {}, nullptr, 1.0f);
}

SoundHandle AudioSystem::PlayAt(std::string_view item, Vector3 position) {
    return Start(item, PlayKind::AtPoint, position, nullptr, 1.0f);
}

SoundHandle AudioSystem::PlayAttached(std::string_view item, Follow follow) {
    Vector3 position;
    if (follow) {
        // The target is asked once now, so the sound has its place before the first Update. A
        // separate variable keeps whatever a failing follow wrote out of the start position.
        Vector3 at;
        if (follow(at)) {
            position = at;
        } else {
            follow = nullptr;
        }
    }
    return Start(item, PlayKind::Attached, position, std::move(follow), 1.0f);
}

SoundHandle AudioSystem::PlayAttached(std::string_view item, const Object& object) {
    // The lambda outlives this call, so it holds a Ref and asks it each time; a null answer ends
    // the following. The const_cast only serves the Ref's type, as the lambda just reads the
    // position.
    Ref<Object> target(const_cast<Object*>(&object));
    return PlayAttached(item, [target](Vector3& at) {
        Object* o = target.Get();
        if (!o) return false;
        at = o->GetTransform().Position();
        return true;
    });
}

SoundHandle AudioSystem::Start(std::string_view itemName, PlayKind kind, Vector3 position, Follow follow, float fade) {
    const Item* item = FindItem(itemName);
    if (!item) {
        Log::Warning("Audio: no item named " + std::string(itemName));
        return {};
    }
    // FindItem returns a pointer into items_, so subtracting the start of the vector gives the
    // index.
    size_t itemIndex = static_cast<size_t>(item - items_.data());
    int category = 0;
    for (size_t c = 0; c < categories_.size(); ++c) {
        const auto& list = categories_[c].items;
        if (std::find(list.begin(), list.end(), itemIndex) != list.end()) category = static_cast<int>(c);
    }
    // The first inactive slot is reused, and the vector grows only when every voice is active.
    size_t slot = 0;
    while (slot < voices_.size() && voices_[slot].active)
        ++slot;
    if (slot == voices_.size()) voices_.emplace_back();
    Voice& v = voices_[slot];
    // The generation has to survive the reset below. A fresh Voice starts at 1 again, and an old
    // handle with generation 1 would then match the new sound.
    uint32_t generation = v.generation;
    v = Voice();
    v.generation = generation;
    v.active = true;
    v.item = itemIndex;
    v.category = category;
    v.pitch = item->pitch;
    v.fade = fade;
    v.position = position;
    v.follow = std::move(follow);
    // Trimming comes before the index is taken, so that v.record names the entry pushed below.
    TrimRecord();
    v.record = record_.size();
    // VolumeOf reads the voice's item, category and fade, so those are set before this call. Music
    // that fades in has fade 0 here and starts silent.
    v.backendVoice = backend_->Start(item->clip, VolumeOf(v), v.pitch, item->loop);
    record_.push_back(
        {item->name, categories_[static_cast<size_t>(category)].name, VolumeOf(v), v.pitch, kind, position});
    return {static_cast<uint32_t>(slot), v.generation};
}

AudioSystem::Voice* AudioSystem::Find(SoundHandle h) {
    if (!h || h.slot >= voices_.size()) return nullptr;
    Voice& v = voices_[h.slot];
    // An ended sound's slot may be in use again, so the generation must match too: a handle with
    // generation 1 is refused once the slot has moved on to 2.
    return v.active && v.generation == h.generation ? &v : nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(SoundHandle h) const {
    if (!h || h.slot >= voices_.size()) return nullptr;
    const Voice& v = voices_[h.slot];
    return v.active && v.generation == h.generation ? &v : nullptr;
}

float AudioSystem::VolumeOf(const Voice& v) const {
    return items_[v.item].volume * categories_[static_cast<size_t>(v.category)].volume * v.fade;
}

// Frees the slot without touching the backend, so a caller whose sound is still running there
// stops it first. The end handlers are dropped uncalled.
void AudioSystem::Release(Voice& v) {
    v.active = false;
    v.follow = nullptr;
    v.onEnded.clear();
    // A new generation makes every handle to the old sound read as gone.
    ++v.generation;
    // Generation 0 marks an empty handle, so a counter that wraps round skips it.
    if (v.generation == 0) v.generation = 1;
}

bool AudioSystem::IsPlaying(SoundHandle h) const {
    const Voice* v = Find(h);
    // The backend is asked as well, so a sound that has run out reads as not playing even while
    // its voice still waits for Update to free it.
    return v && backend_->IsPlaying(v->backendVoice);
}

void AudioSystem::Stop(SoundHandle h) {
    Voice* v = Find(h);
    if (!v) return;
    backend_->Stop(v->backendVoice);
    Release(*v);
}

void AudioSystem::FadeOut(SoundHandle h, float seconds) {
    Voice* v = Find(h);
    if (!v) return;
    // With no time to fade over, the end state is applied at once, which also avoids dividing by
    // zero below.
    if (seconds <= 0.0f) {
        v->fade = 0.0f;
        v->fadeRate = 0.0f;
        if (v->stopAfterFade) {
            Stop(h);
        } else {
            backend_->SetVolume(v->backendVoice, 0.0f);
        }
        return;
    }
    // The rate is that of a full fade, so a quieter sound is done sooner: 2 seconds gives -0.5 per
    // second, and a sound at fade 0.5 is silent after 1 second.
    v->fadeRate = -1.0f / seconds;
}

void AudioSystem::SetStopAfterFade(SoundHandle h, bool stop) {
    if (Voice* v = Find(h)) v->stopAfterFade = stop;
}

void AudioSystem::StopAll() {
    for (Voice& v : voices_) {
        if (!v.active) continue;
        backend_->Stop(v.backendVoice);
        Release(v);
    }
    music_ = {};
}

float AudioSystem::Pitch(SoundHandle h) const {
    const Voice* v = Find(h);
    return v ? v->pitch : 1.0f;
}

void AudioSystem::SetPitch(SoundHandle h, float pitch) {
    Voice* v = Find(h);
    if (!v) return;
    v->pitch = std::max(0.0f, pitch);
    backend_->SetPitch(v->backendVoice, v->pitch);
    // A voice whose record was trimmed away holds SIZE_MAX and fails this test.
    if (v->record < record_.size()) record_[v->record].pitch = v->pitch;
}

Vector3 AudioSystem::Position(SoundHandle h) const {
    const Voice* v = Find(h);
    return v ? v->position : Vector3();
}

void AudioSystem::SetPosition(SoundHandle h, Vector3 position) {
    // While the sound still follows a target, the next successful follow in Update overwrites this
    // position.
    if (Voice* v = Find(h)) v->position = position;
}

void AudioSystem::Detach(SoundHandle h) {
    if (Voice* v = Find(h)) v->follow = nullptr;
}

int AudioSystem::OnCompletelyPlayed(SoundHandle h, EndedHandler handler) {
    Voice* v = Find(h);
    if (!v || !handler) return 0;
    // Ids start at 1, which leaves 0 to say that nothing was registered.
    int id = nextHandlerId_++;
    v->onEnded.emplace_back(id, std::move(handler));
    return id;
}

void AudioSystem::RemoveCompletelyPlayed(SoundHandle h, int id) {
    Voice* v = Find(h);
    if (!v) return;
    std::erase_if(v->onEnded, [id](const auto& entry) { return entry.first == id; });
}

void AudioSystem::TrimRecord() {
    // A long run must not keep every sound it ever played; tests read far fewer than this.
    constexpr size_t kKeep = 4096;
    // Waiting for twice kKeep makes the costly erase rare: at 8192 entries the oldest 4096 go, and
    // the next trim is 4096 starts away.
    if (record_.size() < 2 * kKeep) return;
    size_t drop = record_.size() - kKeep;
    record_.erase(record_.begin(), record_.begin() + static_cast<std::ptrdiff_t>(drop));
    // Voices index into record_, so they shift with it: 5000 becomes 904, and an index below 4096
    // has lost its entry.
    for (Voice& v : voices_)
        v.record = v.record >= drop ? v.record - drop : SIZE_MAX;
}

// ---- music ----

SoundHandle AudioSystem::PlayMusic(std::string_view itemName, float fade) {
    const Voice* current = Find(music_);
    // StopMusic empties music_, so a negative rate here comes from FadeOut called on the handle.
    // Such music counts as leaving, and the item is started afresh.
    if (current && items_[current->item].name == itemName && current->fadeRate >= 0.0f) return music_;
    const Item* item = FindItem(itemName);
    int musicCategory = FindCategory(kMusicCategory);
    // This check comes before StopMusic, so a wrong name leaves the current music playing.
    if (!item || musicCategory < 0) {
        Log::Warning("Audio: no music item named " + std::string(itemName));
        return {};
    }
    StopMusic(fade);
    music_ = Start(itemName, PlayKind::Music, {}, nullptr, fade > 0.0f ? 0.0f : 1.0f);
    // The voice is looked up again because Start may have grown voices_ and moved it. A fade of 2
    // seconds gives a rate of 0.5 per second.
    if (Voice* v = Find(music_); v && fade > 0.0f) v->fadeRate = 1.0f / fade;
    return music_;
}

void AudioSystem::StopMusic(float fade) {
    if (Voice* v = Find(music_)) {
        // The flag is forced on, since a voice that played on silently could no longer be reached
        // through music_.
        v->stopAfterFade = true;
        FadeOut(music_, fade);
    }
    // The music slot is free at once, while the old voice finishes its fade as an ordinary voice
    // in Update.
    music_ = {};
}

std::string AudioSystem::MusicItem() const {
    const Voice* v = Find(music_);
    return v ? items_[v->item].name : std::string();
}

// ---- frame ----

void AudioSystem::Update(float seconds) {
    // The backend moves first, so a sound that runs out in this step is noticed by the IsPlaying
    // check below in the same call.
    backend_->Advance(seconds);
    // Handlers may start sounds and grow voices_, so the loop goes by index and reads the size
    // again each time.
    for (size_t slot = 0; slot < voices_.size(); ++slot) {
        Voice& v = voices_[slot];
        if (!v.active) continue;
        if (v.follow) {
            Vector3 at = v.position;
            if (v.follow(at)) {
                v.position = at;
            } else {
                v.follow = nullptr;
            }
        }
        if (v.fadeRate != 0.0f) {
            v.fade = std::clamp(v.fade + v.fadeRate * seconds, 0.0f, 1.0f);
            // Reaching either end clears the rate, so later frames skip this block.
            if (v.fade <= 0.0f || v.fade >= 1.0f) v.fadeRate = 0.0f;
            backend_->SetVolume(v.backendVoice, VolumeOf(v));
            // A sound stopped by its fade did not play to its end, so its handlers are not run.
            if (v.fade <= 0.0f && v.stopAfterFade) {
                backend_->Stop(v.backendVoice);
                Release(v);
                continue;
            }
        }
        if (backend_->IsPlaying(v.backendVoice)) continue;
        // Played to its end: free the voice first, so a handler that starts a sound may take this slot.
        SoundHandle handle{static_cast<uint32_t>(slot), v.generation};
        // The handlers are moved out because Release clears the list, and because a handler that
        // starts a sound may reallocate voices_ and leave v dangling.
        auto handlers = std::move(v.onEnded);
        Release(v);
        // The handle was built before Release raised the generation, so it still equals music_ if
        // this was the music. Clearing it before the handlers run lets one of them start the next
        // track.
        if (music_ == handle) music_ = {};
        for (auto& [id, handler] : handlers)
            handler(handle);
    }
}

// Counts voices not yet released, including those faded to silence that play on.
size_t AudioSystem::PlayingCount() const {
    size_t n = 0;
    for (const Voice& v : voices_)
        n += v.active ? 1 : 0;
    return n;
}

AudioSystem& AudioSystem::Main() {
    // Built on the first call and without a backend, so it is silent until SetBackend is given
    // one.
    static AudioSystem system;
    return system;
}

}  // namespace engine
