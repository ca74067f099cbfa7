#include "engine/device/DeviceFacts.h"

#include <langinfo.h>
#include <locale.h>

namespace engine {

SystemDeviceFacts::SystemDeviceFacts() {
    // A locale of its own, so the process-wide one stays the classic "C" that stored texts rely on.
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) return;
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    if (radix && *radix) numbers_.decimalSeparator = radix;
    freelocale(user);
}

namespace {
const DeviceFacts& SystemFacts() {
    static const SystemDeviceFacts facts;
    return facts;
}
const DeviceFacts*& Installed() {
    static const DeviceFacts* facts = nullptr;
    return facts;
}
}  // namespace

const DeviceFacts& Device::Facts() {
    const DeviceFacts* f = Installed();
    return f ? *f : SystemFacts();
}

const DeviceFacts* Device::Use(const DeviceFacts* facts) {
    const DeviceFacts* previous = Installed();
    Installed() = facts;
    return previous;
}

}  // namespace engine
