#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "scripting/tutorial/ITutorialStageController.h"
#include "scripting/tutorial/TutorialBase.h"

// What a stage kind changed beyond its own run, kept per root controller and undone when that root stops.
// One entry and one subscription per root; the entry leaves the table before its undo runs, so the undo may
// use the table again. A root that is gone is dropped at the next use, without an undo on a dead root.
//
//     static RootTable<std::vector<engine::Ref<EntityBase>>> hidden{[](ITutorialStageController*, auto& list) {
//         for (auto& e : list) Show(e);
//     }};
//     hidden.At(Root()).push_back(entity);
template <class T>
class RootTable {
public:
    using Undo = std::function<void(ITutorialStageController* root, T& entry)>;

    // alsoOnRelease: the undo also runs when a controller root releases (every stop that runs), not only on its
    // stop notice.
    explicit RootTable(Undo undo, bool alsoOnRelease = false) : undo_(std::move(undo)), alsoOnRelease_(alsoOnRelease) {}
    RootTable(const RootTable&) = delete;
    RootTable& operator=(const RootTable&) = delete;
    ~RootTable() {
        for (Entry& entry : entries_)
            Unsubscribe(entry);
    }

    // The root's entry, made (and the root watched) when it has none. The root must be present.
    T& At(ITutorialStageController* root) {
        if (T* found = Find(root)) return *found;
        Entry& entry = entries_.emplace_back();
        entry.root = root;
        entry.stop = root->OnStopEvent().Subscribe([this, root](ITutorialStageController*) { Fire(root); });
        if (alsoOnRelease_) {
            if (auto* controller = dynamic_cast<TutorialBase*>(root))
                entry.release =
                    controller->OnReleaseEvent().Subscribe([this, root](ITutorialStageController*) { Fire(root); });
        }
        return entry.value;
    }
    // The root's entry; none when it has none.
    T* Find(ITutorialStageController* root) {
        Prune();
        auto at = Locate(root);
        return at == entries_.end() ? nullptr : &at->value;
    }
    bool Contains(ITutorialStageController* root) { return Find(root) != nullptr; }
    // Takes the root's entry out without undoing it.
    void Remove(ITutorialStageController* root) {
        Prune();
        auto at = Locate(root);
        if (at == entries_.end()) return;
        Unsubscribe(*at);
        entries_.erase(at);
    }
    // Every entry of a live root, in the order the roots came: for a kind whose effect another root may hold too.
    template <class F>
    void ForEach(F&& visit) {
        Prune();
        for (Entry& entry : entries_)
            visit(entry.root.Get(), entry.value);
    }
    size_t Size() {
        Prune();
        return entries_.size();
    }

private:
    struct Entry {
        engine::Ref<ITutorialStageController> root;
        T value{};
        ITutorialStageController::StopEvent::Token stop;
        TutorialBase::ReleaseEvent::Token release;
    };

    typename std::vector<Entry>::iterator Locate(ITutorialStageController* root) {
        return std::find_if(entries_.begin(), entries_.end(), [root](const Entry& e) { return e.root.Get() == root; });
    }
    void Prune() {
        std::erase_if(entries_, [](const Entry& e) { return !e.root; });
    }
    static void Unsubscribe(Entry& entry) {
        ITutorialStageController* root = entry.root.Get();
        if (!root) return;
        root->OnStopEvent().Unsubscribe(entry.stop);
        if (auto* controller = dynamic_cast<TutorialBase*>(root))
            controller->OnReleaseEvent().Unsubscribe(entry.release);
    }
    void Fire(ITutorialStageController* root) {
        Prune();
        auto at = Locate(root);
        if (at == entries_.end()) return;
        Entry taken = std::move(*at);
        entries_.erase(at);
        Unsubscribe(taken);
        undo_(root, taken.value);
    }

    Undo undo_;
    bool alsoOnRelease_;
    std::vector<Entry> entries_;
};
