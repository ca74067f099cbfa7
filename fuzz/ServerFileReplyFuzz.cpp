// The game server's FILE reply is a profile archive, packed with its owner's key: any bytes must unpack
// without a crash, "-" and "+" keep their meanings, and what is kept of a reply is what its archive held whole.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/net/HttpReply.h"
#include "player/SaveSettings.h"
#include "player/zipLoader.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    static engine::ResourceLoader content{TOWN_CONTENT_DIR};
    static engine::ResourceScope contentScope{content};
    quiet.Clear();
    engine::HttpReply reply;
    reply.status = 200;
    reply.bytes.assign(data, data + size);
    reply.text.assign(reply.bytes.begin(), reply.bytes.end());
    // The own profile's cloud copy carries the social id; the seeds are the game's own local saves.
    for (const std::string& owner : {std::string("100200300"), SaveSettings::Sole()}) {
        zipLoader loader;
        loader.working = true;
        const bool ended = loader.TakeFileReply(reply, owner);
        if (reply.text == "+") {
            Require(!ended && !loader.doneNorm);
            continue;
        }
        Require(ended);
        if (reply.text == "-") Require(loader.doneNorm && loader.loaded.Empty());
        if (!loader.doneNorm) Require(loader.loaded.Empty() && !loader.errorText.empty());
    }
    return 0;
}
