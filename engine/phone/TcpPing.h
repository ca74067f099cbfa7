#pragma once

#include <chrono>
#include <string>

#include "engine/phone/PhoneDevice.h"

namespace engine {

// A ping that needs no privileges: a TCP connection attempt to an IP address at a port, never waiting. The
// host answering at all is what counts, so an accepted connection and a refused one are both a reply, timed
// from the attempt; an unreachable network or host is a failed ping. The connection is closed at once.
class TcpPing final : public PhonePing {
public:
    TcpPing(const std::string& address, int port);
    ~TcpPing() override;
    TcpPing(const TcpPing&) = delete;
    TcpPing& operator=(const TcpPing&) = delete;

    bool IsDone() override;
    int Time() const override { return time_; }

private:
    void Finish(int error);

    std::chrono::steady_clock::time_point start_;
    int socket_ = -1;
    bool done_ = false;
    int time_ = -1;
};

}  // namespace engine
