/*
 * Times a non-blocking TCP connect to learn whether a host answers. The constructor starts the
 * attempt and may already end it; otherwise each IsDone call checks the socket until a result is
 * in. Either way Finish records the outcome, and once done_ is set, socket_ is -1.
 */
#include "engine/phone/TcpPing.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/log/Log.h"

namespace engine {

TcpPing::TcpPing(const std::string& address, int port) : start_(std::chrono::steady_clock::now()) {
    sockaddr_storage target{};
    socklen_t length = 0;
    if (port < 1 || port > 65535) {
        Log::Error("The ping port " + std::to_string(port) + " is not a port number");
        done_ = true;
        return;
    }
    auto* v4 = reinterpret_cast<sockaddr_in*>(&target);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&target);
    if (inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        length = sizeof(sockaddr_in);
    } else if (inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        length = sizeof(sockaddr_in6);
    } else {
        // A name would have to be looked up first, which blocks; the ping takes addresses only.
        Log::Error("The ping address is not an IP address");
        done_ = true;
        return;
    }
    socket_ = ::socket(target.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        Finish(errno);
        return;
    }
    // A non-blocking connect normally returns EINPROGRESS, which leaves the ping open for IsDone;
    // any other error ends it here.
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&target), length) == 0) {
        Finish(0);
    } else if (errno != EINPROGRESS) {
        Finish(errno);
    }
}

TcpPing::~TcpPing() {
    if (socket_ >= 0) ::close(socket_);
}

void TcpPing::Finish(int error) {
    done_ = true;
    // Other errors leave time_ at -1. The time runs until this call, so a reply after 5 ms first
    // noticed at 16 ms reads 16.
    if (error == 0 || error == ECONNREFUSED) {
        const auto elapsed = std::chrono::steady_clock::now() - start_;
        time_ = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    if (socket_ >= 0) ::close(socket_);
    // Keeps the destructor from closing the same descriptor number again, which may by then belong
    // to another file.
    socket_ = -1;
}

bool TcpPing::IsDone() {
    if (done_) return true;
    pollfd entry{socket_, POLLOUT, 0};
    // The zero timeout makes poll return at once; no event yet, or a failed poll, means asking
    // again next time.
    if (::poll(&entry, 1, 0) <= 0) return false;
    int error = 0;
    socklen_t size = sizeof error;
    // A failed connect also wakes poll, so SO_ERROR tells the two apart: 0 means connected,
    // otherwise it is the connect's error.
    if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
    Finish(error);
    return true;
}

}  // namespace engine
