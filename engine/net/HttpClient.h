#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

// The HTTP client: requests run side by side on one transfer set that the frame polls once, right after input
// (Runtime's network step), so no frame ever waits for the network. Main thread only.
//
// Addresses: http:// and https:// (certificate and host name always verified, against `caFile` when it is set,
// else the system's trust store); any other scheme is refused. At most five redirects are followed, never from
// https:// down to http://. Each request has a limit over the whole exchange in real time, and one on the size of
// its reply body (kDefaultMaxReplyBytes, 16 MiB, unless the options say otherwise): a longer reply is cut off at
// the limit and fails with the error "reply larger than the limit of 16 MiB (address)", its bytes dropped.
//
// The client writes no log line: callers report failures in their own words. Error texts name an address, if at
// all, by scheme, host and path, never by its query, which may carry tokens.
class HttpClient {
public:
    static constexpr float kDefaultTimeLimit = 10.0f;
    // Profiles, pictures and configuration are all far smaller; a reply past this is no reply of ours.
    static constexpr size_t kDefaultMaxReplyBytes = size_t{16} << 20;

    struct Options {
        // Seconds of real time for the whole exchange.
        float timeLimit = kDefaultTimeLimit;
        // A PEM file of the authorities that https:// servers are checked against; empty for the system's.
        std::string caFile;
        // Bytes of the reply body at most.
        size_t maxReplyBytes = kDefaultMaxReplyBytes;
    };
    using Fields = std::vector<std::pair<std::string, std::string>>;
    struct FilePart {
        std::string field;
        std::string fileName;
        std::string contentType;
        std::vector<uint8_t> bytes;
    };

    HttpClient() = delete;

    // A POST of URL-encoded text fields in their order.
    static HttpRequest Post(std::string_view url, const Fields& fields, const Options& options);
    static HttpRequest Post(std::string_view url, const Fields& fields) { return Post(url, fields, Options{}); }
    // A POST of multipart form data: the text fields in their order, then the file part.
    static HttpRequest PostMultipart(std::string_view url, const Fields& fields, const FilePart& file,
                                     const Options& options);
    static HttpRequest Get(std::string_view url, const Options& options);
    static HttpRequest Get(std::string_view url) { return Get(url, Options{}); }
    // A GET whose bytes are decoded as a PNG or JPEG picture; other bytes give the error "not a picture".
    static HttpRequest GetPicture(std::string_view url, const Options& options);

    // Moves every exchange on without waiting and completes those that ended. The runtime's network step.
    static void Poll();
    // Exchanges under way.
    static size_t Running();
    // Cancels every exchange under way (shutdown).
    static void CancelAll();

    // The address as an error text may show it: scheme, host (and port) and path, without query or fragment.
    static std::string SafeAddress(std::string_view url);
};

}  // namespace engine
