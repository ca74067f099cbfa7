// The game server's PROFILE reply is the profile's address, kept as the text it is: any bytes must be kept
// whole after a success and dropped after an error.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/net/HttpReply.h"
#include "player/ServerDataTransfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::HttpReply reply;
    reply.status = 200;
    reply.bytes.assign(data, data + size);
    reply.text.assign(reply.bytes.begin(), reply.bytes.end());
    if (ServerDataTransfer::ProfileAnswer(reply) != reply.text) std::abort();
    reply.status = 500;
    reply.error = "HTTP 500 (http://game.test/lantern-vale/profiles/index.php)";
    if (!ServerDataTransfer::ProfileAnswer(reply).empty()) std::abort();
    return 0;
}
