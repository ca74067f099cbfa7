#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/ClassInfo.h"
#include "foundation/ISerializable.h"
#include "foundation/JsonObject.h"

class Player;

// A piece of saved per-player state: a behaviour on one child object of the player that writes itself as one
// JSON object under its short name and reads itself back in two passes. Every concrete kind declares the class
// constants NameShort (its key in the save map) and NameFull (the name of the child object that holds it, also
// used in error texts) with DescribeNames.
class PlayerStored : public engine::Behaviour, public ISerializable<JsonObject> {
public:
    // The owning player, set when the player gathers or adds the part.
    engine::Ref<::Player> Player;

    template <class T>
    static void DescribeNames(engine::ClassBuilder<T>& c) {
        c.Constant("NameShort", std::string(T::NameShort)).Constant("NameFull", std::string(T::NameFull));
    }
    // A kind's constants; the empty text for a kind that declares none.
    static const std::string& NameShortOf(const engine::ClassInfo& kind);
    static const std::string& NameFullOf(const engine::ClassInfo& kind);

    virtual const std::string& GetNameShort() const;
    virtual const std::string& GetNameFull() const;
    // Whether the part writes itself in a save: by default while its player is the one shown.
    virtual bool CanSave();
    // The text of Serialize added to `out`; false, with nothing added, when Serialize gives none. A part with
    // much to save writes its text straight into `out` instead of building the tree first.
    virtual bool SerializeText(std::string& out);
    // When the player is enabled or disabled.
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    // The first load pass, before any part's Deserialize; `data` is none when the profile has no text for it.
    virtual void BeforeDeserialize(const JsonObjectPtr& /*data*/) {}

private:
    const engine::ClassInfo* Kind() const;
};
