#include "gui/StringLocale.h"

#include "gui/Language.h"

std::string StringLocale::Text() const {
    return Language::Get(tag);
}
