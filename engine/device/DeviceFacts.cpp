/*
 * Collects what the game may ask about the Linux machine and hands it out through Device. Small
 * helpers read /proc, /sys, /etc/os-release and system calls, and report an empty text, 0 or a
 * plain default when a source is absent. SystemDeviceFacts fills the number format and application
 * constants when constructed, but the hardware only at the first Hardware call. Device::Facts
 * returns the installed facts if there are any, otherwise one process-wide system instance created
 * on demand.
 */
#include "engine/device/DeviceFacts.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include "engine/device/InstallationId.h"

namespace engine {

namespace {

// What a phone's package manifest would say about this build. The store number is that of the FAKE platform:
// this build runs against stand-ins for every store and phone service.
constexpr const char* kIdentifier = "com.velmora.town";
constexpr const char* kVersion = "1.0";
constexpr const char* kProductName = "Town";
constexpr int32_t kStoreNumber = 12;
constexpr const char* kEngineVersion = "town-engine 1.0";

// Text of nothing but whitespace gives an empty string: begin reaches the end, and the second loop
// stops at begin. The casts matter because isspace is undefined for negative char values.
std::string Trimmed(std::string text) {
    size_t begin = 0;
    while (begin < text.size() && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    size_t end = text.size();
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// A file that is missing or unreadable leaves line empty, so callers test for an empty result
// instead of an error.
std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return Trimmed(line);
}

// The value of the first "key : value" line of a /proc file whose key is `key`.
std::string ProcValue(const char* file, std::string_view key) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(':');
        // Both sides are trimmed because /proc/cpuinfo pads its keys with tabs. Only the first
        // colon splits the line, so a value may contain colons itself.
        if (colon != std::string::npos && Trimmed(line.substr(0, colon)) == key) return Trimmed(line.substr(colon + 1));
    }
    return {};
}

std::string OsReleaseName() {
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);) {
        // Matches only at the start of the line; 12 below is the length of this prefix, and the
        // two must change together.
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        std::string value = line.substr(12);
        // Removes one enclosing pair of double quotes, leaving an unquoted value as it is. The
        // size test keeps a lone quote character from counting as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

// Joins kernel name and release with the distribution's name, separated by " / ". Either half may
// be missing; the separator appears only when both are there, and plain "Linux" remains when
// neither is.
std::string OperatingSystem() {
    std::string text;
    utsname uts{};
    if (::uname(&uts) == 0) text = std::string(uts.sysname) + " " + uts.release;
    const std::string distribution = OsReleaseName();
    if (!distribution.empty()) text += text.empty() ? distribution : " / " + distribution;
    return text.empty() ? "Linux" : text;
}

int32_t MemoryMB() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for a value it cannot tell, which ends up as 0, meaning unknown.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying so the byte count fits even where long has 32 bits: 4194304 pages
    // of 4096 bytes are 17179869184 bytes, or 16384 MB.
    return static_cast<int32_t>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

int32_t ProcessorMHz() {
    // The highest frequency the core can run at; virtual machines often lack it and report the current one.
    const std::string maxKHz = FirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    // The file holds kilohertz: "3600000" becomes 3600.
    if (!maxKHz.empty()) return static_cast<int32_t>(std::strtol(maxKHz.c_str(), nullptr, 10) / 1000);
    // This value is already in megahertz with a fraction, which the cast cuts off. A missing key
    // gives an empty text, which parses as 0.
    return static_cast<int32_t>(std::strtod(ProcValue("/proc/cpuinfo", "cpu MHz").c_str(), nullptr));
}

std::string HostName() {
    char buffer[256] = {};
    // One byte less than the zeroed buffer is offered, so the name is terminated even if it was
    // cut short.
    if (::gethostname(buffer, sizeof buffer - 1) != 0 || !buffer[0]) return "localhost";
    return buffer;
}

}  // namespace

// Takes the leading letters in lower case as the language code, then looks up its number and name.
// "ru_RU.UTF-8" stops at the underscore and gives "ru", Russian. A code missing from the table
// keeps its culture but stays Unknown.
LocaleLanguage LocaleLanguage::Of(std::string_view locale) {
    using L = SystemLanguage;
    struct Entry {
        const char* code;
        L language;
    };
    static constexpr Entry kLanguages[] = {
        {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},        {"be", L::Belarusian},
        {"bg", L::Bulgarian},     {"ca", L::Catalan},       {"cs", L::Czech},         {"da", L::Danish},
        {"nl", L::Dutch},         {"en", L::English},       {"et", L::Estonian},      {"fo", L::Faroese},
        {"fi", L::Finnish},       {"fr", L::French},        {"de", L::German},        {"el", L::Greek},
        {"he", L::Hebrew},        {"iw", L::Hebrew},        {"hu", L::Hungarian},     {"is", L::Icelandic},
        {"id", L::Indonesian},    {"it", L::Italian},       {"ja", L::Japanese},      {"ko", L::Korean},
        {"lv", L::Latvian},       {"lt", L::Lithuanian},    {"no", L::Norwegian},     {"nb", L::Norwegian},
        {"nn", L::Norwegian},     {"pl", L::Polish},        {"pt", L::Portuguese},    {"ro", L::Romanian},
        {"ru", L::Russian},       {"sh", L::SerboCroatian}, {"sr", L::SerboCroatian}, {"hr", L::SerboCroatian},
        {"bs", L::SerboCroatian}, {"sk", L::Slovak},        {"sl", L::Slovenian},     {"es", L::Spanish},
        {"sv", L::Swedish},       {"th", L::Thai},          {"tr", L::Turkish},       {"uk", L::Ukrainian},
        {"vi", L::Vietnamese},
    };
    // Indexed by the enumerator's value, so the order must match SystemLanguage exactly. The
    // assertion below catches a differing count, not two swapped names.
    static constexpr const char* kNames[] = {
        "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
        "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
        "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
        "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
        "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
        "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
        "Unknown",
    };
    static_assert(std::size(kNames) == static_cast<size_t>(L::Unknown) + 1);

    LocaleLanguage result;
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The C locale in any of its spellings has no language; a culture of its own it has not either.
    if (code.empty() || code == "c" || code == "posix") return result;
    result.culture = code;
    // Chinese needs more than the code, so the region in the full text decides: "zh_TW" and
    // "zh_HK" are traditional, anything else simplified.
    if (code == "zh") {
        const bool traditional =
            locale.find("TW") != std::string_view::npos || locale.find("HK") != std::string_view::npos;
        result.language = traditional ? L::ChineseTraditional : L::ChineseSimplified;
    } else {
        for (const Entry& entry : kLanguages)
            if (code == entry.code) result.language = entry.language;
    }
    result.name = kNames[static_cast<size_t>(result.language)];
    return result;
}

LocaleLanguage LocaleLanguage::OfEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable set to "C" still ends the search: the result is then Unknown, even if a later
        // variable names a language.
        if (const char* value = std::getenv(variable); value && *value) return Of(value);
    }
    return Of("");
}

SystemDeviceFacts::SystemDeviceFacts() {
    // A locale of its own, so the process-wide one stays the classic "C" that stored texts rely on.
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    // When the user's locale cannot be loaded, the default "." stays.
    if (user != static_cast<locale_t>(0)) {
        const char* radix = nl_langinfo_l(RADIXCHAR, user);
        // The radix text belongs to the locale object, so it must be copied before freelocale.
        if (radix && *radix) numbers_.decimalSeparator = radix;
        freelocale(user);
    }
    application_.identifier = kIdentifier;
    application_.version = kVersion;
    application_.productName = kProductName;
    application_.storeNumber = kStoreNumber;
}

const HardwareInfo& SystemDeviceFacts::Hardware() const {
    // Runs once even when several threads ask together; the others wait until the fields are
    // filled. Later calls return the same snapshot, so a changed environment or host name goes
    // unnoticed.
    std::call_once(hardwareRead_, [this] {
        hardware_.model = FirstLine("/sys/class/dmi/id/product_name");
        if (hardware_.model.empty()) hardware_.model = "PC";
        hardware_.name = HostName();
        hardware_.kind = "Desktop";
        hardware_.systemMemoryMB = MemoryMB();
        // Linux offers no portable answer for the graphics card's memory; the report shows 0 for unknown.
        hardware_.graphicsMemoryMB = 0;
        hardware_.operatingSystem = OperatingSystem();
        hardware_.processorType = ProcValue("/proc/cpuinfo", "model name");
        hardware_.processorFrequencyMHz = ProcessorMHz();
        // Number, name and culture come from one lookup, so they agree with each other.
        const LocaleLanguage locale = LocaleLanguage::OfEnvironment();
        hardware_.language = locale.name;
        hardware_.systemLanguage = locale.language;
        hardware_.cultureName = locale.culture;
        hardware_.engineVersion = kEngineVersion;
        // Built and started from a checkout: no store installed it.
        hardware_.installerName = "";
        hardware_.installMode = "DeveloperBuild";
        // Reads the stored identifier, or creates and stores it, which is why this call can write
        // to the data folder. Another name here would yield a different identifier.
        hardware_.uniqueIdentifier = InstallationId::Get("udid");
    });
    return hardware_;
}

namespace {
const DeviceFacts& SystemFacts() {
    static const SystemDeviceFacts facts;
    return facts;
}
// Returns a reference to the pointer itself, so Device::Use can assign through it. Null means that
// nothing is installed.
const DeviceFacts*& Installed() {
    static const DeviceFacts* facts = nullptr;
    return facts;
}
}  // namespace

const DeviceFacts& Device::Facts() {
    const DeviceFacts* f = Installed();
    return f ? *f : SystemFacts();
}

// Only the pointer is kept, so the facts must outlive their installation. Handing the returned
// value back to Use undoes the swap, which lets replacements nest.
const DeviceFacts* Device::Use(const DeviceFacts* facts) {
    const DeviceFacts* previous = Installed();
    Installed() = facts;
    return previous;
}

}  // namespace engine
