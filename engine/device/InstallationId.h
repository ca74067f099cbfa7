#pragma once

#include <string>
#include <string_view>

namespace engine {

// Identifiers that stand for one installation of the game on this machine, where a phone would report its own.
// Each is 32 random hexadecimal digits made on first use and kept in the data folder under "ids/", so it
// survives runs but never reveals an identifier of the system or the person.
class InstallationId {
public:
    // The identifier stored under that name, made and stored first when missing or damaged. When it cannot be
    // stored (an error line says why) the new one still serves this run.
    static std::string Get(std::string_view name);
};

}  // namespace engine
