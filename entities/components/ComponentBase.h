#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/time/FrameTime.h"
#include "entities/components/ComponentCastError.h"
#include "entities/components/ComponentUpdate.h"
#include "entities/components/iComponent.h"
#include "entities/components/iComponentData.h"
#include "entities/components/iComponentSettings.h"
#include "foundation/Callback.h"
#include "foundation/Database.h"
#include "foundation/DatabaseEntry.h"
#include "foundation/Extensions.h"

// A component kind: one shared object per kind serves every entity. It keeps every live data object of its kind
// in `Objects` and, as its class's ComponentUpdate declaration asks, in the per-frame and per-second lists, which
// Update walks from the last registered to the first. TSettings derives from ComponentSettingsBase, TData from
// ComponentDataBase<kind class, TSettings>.
//
// The kinds are shared by every registry, and a friend's town starts a second one, which calls Init again. So the
// registration steps are built, and OnInit run, once per kind object, and a data object is never listed twice:
// otherwise each further start would update every data object once more per frame.
template <class TSettings, class TData>
class ComponentBase : public engine::DataObject, public iComponent {
public:
    std::vector<TData*> Objects;
    std::vector<TData*> listUpdateSecond;
    std::vector<TData*> listUpdateFrame;
    // The registration steps that Subscribe and Unsubscribe run, built by Init.
    Callback<void(TData*)> subscriptor;
    Callback<void(TData*)> unsubscriptor;
    // The database holding this kind; authored.
    engine::Ref<Database<>> owner;
    // Every settings object of this kind, of all definitions; authored.
    std::vector<engine::Ref<TSettings>> _existingSettings;
    engine::Ref<TSettings> DefaultSettings;
    // Frame time gathered towards the next per-second update.
    float timer = 0.0f;

    ComponentBase() = default;
    ComponentBase(const ComponentBase&) = delete;
    ComponentBase& operator=(const ComponentBase&) = delete;

    // Destroying the kind destroys its settings, the last first.
    ~ComponentBase() override {
        for (size_t i = _existingSettings.size(); i > 0; --i) {
            if (TSettings* settings = _existingSettings[i - 1].Get()) {
                settings->Destroy();
                engine::DestroyNow(settings);
            }
        }
    }

    void OnCreate() override {}

    void Init() final {
        if (initialised_) return;
        initialised_ = true;
        AddSteps(Objects, kInObjects);
        const ComponentUpdate* declaration = FindDeclaration();
        if (!declaration) return;
        if (HasFlag(declaration->events, UpdateEvent::PerFrame)) AddSteps(listUpdateFrame, kInFrameList);
        if (HasFlag(declaration->events, UpdateEvent::PerSecond)) AddSteps(listUpdateSecond, kInSecondList);
        OnInit();
    }

    void Update() final {
        // Downwards with the count read once: a data object may leave during its own update without another
        // being skipped or run twice, and one that joins during the walk waits for the next frame.
        // What left while a town was leaving goes before the walk; a kind is not updated while one leaves.
        Sweep();
        const size_t frameCount = listUpdateFrame.size();
        for (size_t i = frameCount; i > 0; --i) {
            if (i - 1 < listUpdateFrame.size()) listUpdateFrame[i - 1]->UpdateFrame();
        }
        timer += engine::FrameTime::Current().Delta();
        if (timer >= 1.0f) {
            // The whole gathered time goes out once and the rest is dropped, so a long frame never runs the
            // per-second work twice.
            const float delta = timer;
            const size_t secondCount = listUpdateSecond.size();
            for (size_t i = secondCount; i > 0; --i) {
                if (i - 1 < listUpdateSecond.size()) listUpdateSecond[i - 1]->UpdateSecond(delta);
            }
            timer = 0.0f;
        }
        OnUpdate();
    }

    void ForceUpdate() final {
        timer = 1.0f;
        Update();
    }

    iComponentSettings* DuplicateSettings(iComponentSettings* /*settings*/, DatabaseEntry<>* definition) final {
        return MakeSettings(definition, definition ? definition->Owner() : nullptr);
    }
    iComponentSettings* MakeSettings(DatabaseEntry<>* definition, Database<>* database) final {
        return MakeSettings(definition, database, definition ? std::to_string(definition->id) : std::string("def"));
    }
    TSettings* MakeSettings(DatabaseEntry<>* definition, Database<>* database, const std::string& name) {
        TSettings* settings = engine::DataObject::Create<TSettings>();
        InitSettings(settings, definition, database, name);
        if (definition) {
            if (iComponentSettings* defaults = GetDefaults()) defaults->OnGUIChanged();
        }
        return settings;
    }
    TSettings* InitSettings(TSettings* settings, DatabaseEntry<>* definition, Database<>* /*database*/,
                            const std::string& name) {
        settings->Init(this, definition);
        settings->SetName(name + "_" + std::string(NameShort()));
        _existingSettings.emplace_back(settings);
        return settings;
    }
    void RemoveSettings(iComponentSettings* settings) final {
        std::erase_if(_existingSettings, [settings](const engine::Ref<TSettings>& s) {
            return s.Get() != nullptr && static_cast<iComponentSettings*>(s.Get()) == settings;
        });
    }

    std::unique_ptr<iComponentData> MakeData(EntityBase* entity) final {
        auto data = std::make_unique<TData>();
        data->Init(entity, this);
        return data;
    }

    void Subscribe(iComponentData* data) final {
        TData* typed = OwnData(data);
        if (!typed) return;
        // One made while a town leaves may stand at the address of one that left: the swept lists come first.
        Sweep();
        Extensions::Execute(subscriptor, typed);
    }
    void Unsubscribe(iComponentData* data) final {
        TData* typed = OwnData(data);
        if (!typed) return;
        Extensions::Execute(unsubscriptor, typed);
        if (leaving_ > 0) left_.push_back(typed);
    }
    void BeginLeaving() final { ++leaving_; }
    void EndLeaving() final {
        if (leaving_ > 0 && --leaving_ == 0) Sweep();
    }

    // The default settings, named "def_" and the short name, with no definition; made on first use.
    iComponentSettings* GetDefaults() final {
        if (!DefaultSettings) DefaultSettings = MakeSettings(nullptr, owner.Get(), "def");
        return DefaultSettings.Get();
    }
    std::vector<iComponentSettings*> GetSettings() final {
        std::vector<iComponentSettings*> list;
        for (const engine::Ref<TSettings>& settings : _existingSettings) {
            if (settings) list.push_back(settings.Get());
        }
        return list;
    }

    Database<>* Owner() const { return owner.Get(); }
    // Whether Init has built the registration steps.
    bool IsInitialised() const { return initialised_; }

    static void Describe(engine::ClassBuilder<ComponentBase>& c) {
        c.Field("owner", &ComponentBase::owner).Field("_existingSettings", &ComponentBase::_existingSettings);
        // Lets a database bind loaded settings to the kind whose class they are.
        c.Constant("SettingsClass", std::type_index(typeid(TSettings)));
        c.Generic();
    }

protected:
    virtual void OnInit() {}
    virtual void OnUpdate() {}

private:
    // Bits of TData::kindLists_: which of this kind's lists the data object is in.
    static constexpr uint8_t kInObjects = 1;
    static constexpr uint8_t kInFrameList = 2;
    static constexpr uint8_t kInSecondList = 4;

    void AddSteps(std::vector<TData*>& list, uint8_t bit) {
        subscriptor.Subscribe([&list, bit](TData* data) {
            if (data->kindLists_ & bit) return;
            data->kindLists_ = static_cast<uint8_t>(data->kindLists_ | bit);
            data->listedAs_ = data;
            data->leaveKind_ = &ComponentBase::LeaveAll;
            list.push_back(data);
        });
        unsubscriptor.Subscribe([this, &list, bit](TData* data) {
            if (!(data->kindLists_ & bit)) return;
            data->kindLists_ = static_cast<uint8_t>(data->kindLists_ & ~bit);
            // While a town leaves, Sweep takes them all out at once.
            if (leaving_ > 0) return;
            if (auto it = std::find(list.begin(), list.end(), data); it != list.end()) list.erase(it);
        });
    }

    // The data objects that left since the leaving began go from every list in one pass each, the others
    // keeping their order. They are matched by address only, as some may be gone by now.
    void Sweep() {
        if (left_.empty()) return;
        std::sort(left_.begin(), left_.end());
        for (std::vector<TData*>* list : {&Objects, &listUpdateFrame, &listUpdateSecond}) {
            std::erase_if(*list,
                          [this](TData* listed) { return std::binary_search(left_.begin(), left_.end(), listed); });
        }
        left_.clear();
    }

    // A data object that goes without leaving (its entity deleted outright) must not stay listed, or the next
    // Update would reach freed memory. Matched by address only: the object is no longer a TData by then.
    static void LeaveAll(engine::Trackable* kind, const void* data) {
        auto* self = dynamic_cast<ComponentBase*>(kind);
        if (!self) return;
        for (std::vector<TData*>* list : {&self->Objects, &self->listUpdateFrame, &self->listUpdateSecond}) {
            std::erase_if(*list, [data](TData* listed) { return static_cast<const void*>(listed) == data; });
        }
    }

    const ComponentUpdate* FindDeclaration() const {
        const engine::ClassInfo* info = engine::ClassRegistry::Global().ClassOfObject(*this);
        return info ? info->template Annotation<ComponentUpdate>(true) : nullptr;
    }

    TData* OwnData(iComponentData* data) const {
        if (!data) return nullptr;
        auto* typed = dynamic_cast<TData*>(data);
        if (!typed)
            throw ComponentCastError("Kind " + std::string(NameShort()) +
                                     " was given data of another kind: " + std::string(data->NameShort()));
        return typed;
    }

    bool initialised_ = false;
    // Open BeginLeaving calls, and the data objects that left since the first of them.
    int32_t leaving_ = 0;
    std::vector<TData*> left_;
};
