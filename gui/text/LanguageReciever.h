#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/Callback.h"
#include "gui/LanguageCode.h"

// What the language service tells of a change.
class __ILanguageReciever {
public:
    virtual ~__ILanguageReciever() = default;
    virtual void ChangedLanguage(LanguageCode code) = 0;
};

// A behaviour that follows the language: it takes part while it is enabled, in the order of enabling.
class LanguageReciever : public engine::Behaviour, public __ILanguageReciever {
public:
    // The receivers that are enabled now, in the order they were enabled.
    static const std::vector<engine::Ref<LanguageReciever>>& Existing() { return existing; }
    // Raised after every receiver has been told, with the new language.
    static inline Callback<void(LanguageCode)> OnLanguageChanged;

    // Tells every enabled receiver, in list order, then raises OnLanguageChanged. The walk goes over the list
    // as it stood when the change began: a receiver disabled or destroyed since is skipped, and one enabled
    // meanwhile is not told, since it rendered when it was enabled.
    static void OnChangedLanguage(LanguageCode code);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<engine::Ref<LanguageReciever>> existing;
    bool listed_ = false;
};
