/*
 * Keeps the list of enabled language receivers and passes each language change on to them, then to
 * the callback.
 */
#include "gui/text/LanguageReciever.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"

REGISTER_CLASS(LanguageReciever, engine::Behaviour)

void LanguageReciever::OnEnable() {
    existing.emplace_back(this);
    listed_ = true;
}

void LanguageReciever::OnDisable() {
    // The flag lets a walk over an older copy of the list skip this receiver.
    listed_ = false;
    std::erase_if(existing, [this](const engine::Ref<LanguageReciever>& r) { return r.Get() == this || !r; });
}

void LanguageReciever::OnChangedLanguage(LanguageCode code) {
    // A copy, since a receiver's ChangedLanguage may enable or disable others and so alter the
    // list in mid-walk.
    const std::vector<engine::Ref<LanguageReciever>> walk = existing;
    for (const engine::Ref<LanguageReciever>& receiver : walk) {
        LanguageReciever* live = receiver.Get();
        if (live && live->listed_) static_cast<__ILanguageReciever*>(live)->ChangedLanguage(code);
    }
    Extensions::Execute(OnLanguageChanged, code);
}
