/*
 * Builds a profile with three clicker timers and two seen groups, last saved ten seconds before
 * the fixture's present, stores it in slot 0 and overwrites the clicker test's data file with that
 * slot's text.
 */
#include <fstream>

#include "tests/player/PlayerFixture.h"

namespace {
class GenClickerFixture : public PlayerFixture {};
TEST_F(GenClickerFixture, Write) {
    SaveMap map = Profile("4", "clickers");
    map.Set("cms", R"({"t":)" + LastHeader(calendar.LocalTicks() - 60 * engine::ticks::kPerSecond) +
                       R"(,"c":[{"i":1,"t":42.5},{"i":2,"t":-3},{"i":5,"t":12}],"gi":[{"i":2},{"i":5}]})");
    map.Set("last", LastHeader(calendar.LocalTicks() - 10 * engine::ticks::kPerSecond));
    StoreProfile(0, map);
    std::ofstream(std::string(TOWN_FIXTURES_DIR) + "/player/data_0_clickers.txt") << Slot(0);
}
}  // namespace
