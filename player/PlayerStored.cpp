/*
 * Finds a stored part's save key and holder name among the constants registered for its class, and
 * gives the default save behaviour. The member getters look up the object's concrete class in the
 * global registry, then share ConstantOf with the static lookups.
 */
#include "player/PlayerStored.h"

#include "engine/reflect/ClassRegistry.h"
#include "foundation/MiniJson.h"
#include "player/Player.h"

REGISTER_CLASS(PlayerStored, engine::Behaviour)

namespace {

const std::string& ConstantOf(const engine::ClassInfo* kind, const char* name) {
    // Callers get a reference, so the fallback text has to be static; a null kind and a missing
    // constant both end here.
    static const std::string kNone;
    const std::string* value = kind ? kind->Constant<std::string>(name) : nullptr;
    return value ? *value : kNone;
}

}  // namespace

const std::string& PlayerStored::NameShortOf(const engine::ClassInfo& kind) {
    return ConstantOf(&kind, "NameShort");
}

const std::string& PlayerStored::NameFullOf(const engine::ClassInfo& kind) {
    return ConstantOf(&kind, "NameFull");
}

const engine::ClassInfo* PlayerStored::Kind() const {
    return engine::ClassRegistry::Global().ClassOfObject(*this);
}

const std::string& PlayerStored::GetNameShort() const {
    return ConstantOf(Kind(), "NameShort");
}

const std::string& PlayerStored::GetNameFull() const {
    return ConstantOf(Kind(), "NameFull");
}

bool PlayerStored::SerializeText(std::string& out) {
    const JsonObjectPtr written = Serialize();
    if (!written) return false;
    MiniJson::Serialize(*written, out);
    return true;
}

bool PlayerStored::CanSave() {
    return Player && Player.Get() == Player::Active();
}
