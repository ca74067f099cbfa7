#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"

class EntityBase;

// The construction tent on a site's view. While enabled it follows its view's entity through ITent: a confirmed
// build puts the tent up, the unpacking opens it, and at the end of the opening the tent has the entity build
// and leaves the scene. Until the generated scaffold and its animations come, the put-up and the opening are only
// counted, and tests end the opening with FinishOpening.
class TentGenerator : public engine::Behaviour {
public:
    // What a tent asks of the entity it stands for.
    class ITent {
    public:
        virtual ~ITent() = default;
        virtual Callback<void(bool)>::Token OnConfirmAdd(Callback<void(bool)>::Function handler) = 0;
        virtual void OnConfirmRemove(Callback<void(bool)>::Token token) = 0;
        virtual Callback<void()>::Token OnFinalClickAdd(Callback<void()>::Function handler) = 0;
        virtual void OnFinalClickRemove(Callback<void()>::Token token) = 0;
        virtual void Build() = 0;
    };

    // The footprint along x and z and the height.
    engine::Vector3 Size() const { return size_; }
    void Size(engine::Vector3 size) { size_ = size; }
    bool RibbonVisible() const { return ribbonVisible_; }
    void RibbonVisible(bool visible) { ribbonVisible_ = visible; }

    int PutUpCount() const { return putUpCount_; }
    bool IsOpening() const { return opening_; }
    // The end of the opening: the entity builds, and the tent goes.
    void FinishOpening();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ITent* Tent() const;

    engine::Vector3 size_;
    bool ribbonVisible_ = false;
    int putUpCount_ = 0;
    bool opening_ = false;
    engine::Ref<EntityBase> entity_;
    Callback<void(bool)>::Token confirmToken_;
    Callback<void()>::Token finalClickToken_;
};
