#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Trackable.h"
#include "engine/log/Log.h"

namespace engine {

class Runtime;

// Authored data without a place in the scene (settings objects, definitions, kind lists). The
// runtime owns each one until it is destroyed; code holds them through Ref, which reads as none
// (and compares equal to nullptr) once the data object is destroyed.
class DataObject : public Trackable, public LogContext {
public:
    DataObject() = default;
    DataObject(const DataObject&) = default;
    DataObject& operator=(const DataObject&) = delete;
    ~DataObject() override = default;

    // A new data object of the class, owned by the current runtime.
    template <class T, class... Args>
    requires std::is_base_of_v<DataObject, T>
    static T* Create(std::string name = {}, Args&&... args) {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        made->SetName(std::move(name));
        return static_cast<T*>(Adopt(std::move(made)));
    }
    // Hands one made elsewhere (a class factory) to the current runtime.
    static DataObject* Adopt(std::unique_ptr<DataObject> data);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string LogName() const override { return name_; }
    bool IsDestroyPending() const { return destroyPending_; }
    Runtime& GetRuntime() const { return *runtime_; }

private:
    friend class Runtime;
    std::string name_;
    Runtime* runtime_ = nullptr;
    size_t ownerIndex_ = 0;
    bool destroyPending_ = false;
};

}  // namespace engine
