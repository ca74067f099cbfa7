#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "gui/Icons.h"

// The bubbles over map objects. For now only the icon table: one picture per icon kind, at the kind's position.
class Bubbles : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<const engine::Asset>> Icons;

    // The picture of the kind in the table of the one bubbles object; none without that object or that entry.
    static std::shared_ptr<engine::Sprite> GetSprite(::Icons kind);
    static Bubbles* Instance() { return instance_.Get(); }

    static void Describe(engine::ClassBuilder<Bubbles>& c) { c.Field("Icons", &Bubbles::Icons); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<Bubbles> instance_;
};
