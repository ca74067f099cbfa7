/*
 * Runs HTTP exchanges side by side on one curl multi handle, without blocking the caller. Prepare
 * builds the transfer from the address and options, the calling method adds the body or the
 * picture flag, and Start puts it into the set. From then on Poll drives it: Collect gathers the
 * bytes, Finish turns curl's result into the reply, and Release frees the handles and marks the
 * state done. The state is shared between the request object and the set, because curl keeps raw
 * pointers to it. Nothing here is locked, so calls belong on one thread.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

// Shared by the HttpRequest and, while the exchange runs, by the transfer set. Curl holds its raw
// address as private data and as the write target, so it must neither move nor die before Release
// has let go of the easy handle.
struct HttpRequest::State {
    CURL* easy = nullptr;
    curl_mime* mime = nullptr;
    // The encoded form fields of Post. Curl reads them in place during the transfer, so the string
    // must stay unchanged until the handle is released.
    std::string body;
    std::string safeAddress;
    float timeLimit = HttpClient::kDefaultTimeLimit;
    size_t maxReplyBytes = HttpClient::kDefaultMaxReplyBytes;
    // The body grew past maxReplyBytes, so the transfer was ended.
    bool tooLarge = false;
    bool picture = false;
    // Set by Release once Finish has filled the reply, or by Prepare for a refused address. A
    // cancelled exchange is done too, with no error text set.
    bool done = false;
    HttpReply reply;
};

namespace {

using State = HttpRequest::State;

// The one transfer set of the process; what is still in it at exit is let go with it.
class Transfers {
public:
    // The global set-up must come before any other curl call, which is why Prepare touches Get()
    // before making its first handle.
    Transfers() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    // Easy handles have to leave the set before the set itself is cleaned up. Release also marks
    // each state done, so a request object that outlives this set finds nothing to cancel and does
    // not reach back into it.
    ~Transfers() {
        for (auto& state : running_)
            Release(*state);
        running_.clear();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }
    Transfers(const Transfers&) = delete;
    Transfers& operator=(const Transfers&) = delete;

    static Transfers& Get() {
        static Transfers transfers;
        return transfers;
    }

    void Add(std::shared_ptr<State> state) {
        curl_multi_add_handle(multi_, state->easy);
        running_.push_back(std::move(state));
        Runtime& runtime = Runtime::Current();
        // The first exchange hooks polling into the frame; a hook that is already there is kept.
        if (!runtime.HasNetworkHook()) runtime.SetNetworkHook(&HttpClient::Poll);
    }

    void Poll() {
        if (running_.empty()) return;
        int still = 0;
        curl_multi_perform(multi_, &still);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            State* state = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &state);
            // Copied out now, since the message is no longer valid once Release removes its handle
            // from the set.
            const CURLcode result = message->data.result;
            auto found = std::find_if(running_.begin(), running_.end(),
                                      [&](const std::shared_ptr<State>& s) { return s.get() == state; });
            if (found == running_.end()) continue;
            // Holds the state alive past the erase, which may drop the set's share of it. Finish
            // has to run before Release, as it still asks the easy handle for the status.
            std::shared_ptr<State> kept = *found;
            running_.erase(found);
            Finish(*kept, result);
            Release(*kept);
        }
    }

    void Cancel(State& state) {
        auto found = std::find_if(running_.begin(), running_.end(),
                                  [&](const std::shared_ptr<State>& s) { return s.get() == &state; });
        if (found == running_.end()) return;
        std::shared_ptr<State> kept = *found;
        running_.erase(found);
        Release(*kept);
    }

    void CancelAll() {
        auto all = std::move(running_);
        running_.clear();
        for (auto& state : all)
            Release(*state);
    }

    size_t Running() const { return running_.size(); }

private:
    // The order matters: the handle leaves the set, then is cleaned up, and the form data it reads
    // from is freed last. The pointers are nulled, so a second call does no harm.
    void Release(State& state) {
        if (state.easy) {
            curl_multi_remove_handle(multi_, state.easy);
            curl_easy_cleanup(state.easy);
            state.easy = nullptr;
        }
        if (state.mime) {
            curl_mime_free(state.mime);
            state.mime = nullptr;
        }
        state.done = true;
    }

    // Gives the shortest text that reads back as the same float, independent of locale: 10.0f
    // becomes "10" and 2.5f becomes "2.5".
    static std::string Seconds(float seconds) {
        char buffer[32];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, seconds).ptr;
        return std::string(buffer, end);
    }

    // Whole multiples of 1048576 print as MiB and the rest as bytes: 16777216 gives "16 MiB", 1000
    // gives "1000 bytes".
    static std::string Size(size_t bytes) {
        if (bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
        return std::to_string(bytes) + " bytes";
    }

    static bool LooksLikePicture(const std::vector<uint8_t>& bytes) {
        static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        if (bytes.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), bytes.begin())) return true;
        return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
    }

    // The size limit is tested first, because a transfer ended by Collect arrives here as a plain
    // write error. The remaining checks go from transport failure to HTTP status to picture, so
    // the first that applies names the error. Status and body stay readable beside such an error,
    // for example the page sent with a 404; the status is 0 when no response came.
    static void Finish(State& state, CURLcode result) {
        HttpReply& reply = state.reply;
        long status = 0;
        curl_easy_getinfo(state.easy, CURLINFO_RESPONSE_CODE, &status);
        reply.status = static_cast<int32_t>(status);
        // curl's own error buffer may quote the address; its fixed texts never do.
        if (state.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            reply.bytes.clear();
            reply.bytes.shrink_to_fit();
            reply.error =
                "reply larger than the limit of " + Size(state.maxReplyBytes) + " (" + state.safeAddress + ")";
            return;
        }
        reply.text.assign(reply.bytes.begin(), reply.bytes.end());
        if (result == CURLE_OPERATION_TIMEDOUT)
            reply.error = "timed out after " + Seconds(state.timeLimit) + " s (" + state.safeAddress + ")";
        else if (result != CURLE_OK)
            reply.error = std::string(curl_easy_strerror(result)) + " (" + state.safeAddress + ")";
        else if (reply.status >= 400)
            reply.error = "HTTP " + std::to_string(reply.status) + " (" + state.safeAddress + ")";
        else if (state.picture) {
            // The decoder reports damaged pictures itself; bytes that are no picture at all stay quiet.
            if (LooksLikePicture(reply.bytes)) reply.picture = Image::Decode(reply.bytes);
            // Covers both bytes without a picture signature and a picture whose decoding failed.
            if (!reply.picture) reply.error = "not a picture";
        }
    }

    CURLM* multi_ = nullptr;
    std::vector<std::shared_ptr<State>> running_;
};

// Curl's write callback, called once per arriving chunk. The stored size never passes the limit,
// so the subtraction cannot wrap: with a limit of 10 and 8 bytes held, a chunk of 2 fits and a
// chunk of 3 ends the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<State*>(user);
    // Answering fewer bytes than were handed ends the transfer with a write error.
    if (size * count > state->maxReplyBytes - state->reply.bytes.size()) {
        state->tooLarge = true;
        return 0;
    }
    state->reply.bytes.insert(state->reply.bytes.end(), reinterpret_cast<uint8_t*>(data),
                              reinterpret_cast<uint8_t*>(data) + size * count);
    return size * count;
}

std::string SchemeOf(std::string_view url) {
    const size_t colon = url.find("://");
    if (colon == std::string_view::npos) return {};
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

// Makes the transfer of a request, or answers a finished state with the refusal.
std::shared_ptr<State> Prepare(std::string_view url, const HttpClient::Options& options) {
    auto state = std::make_shared<State>();
    state->safeAddress = HttpClient::SafeAddress(url);
    state->timeLimit = options.timeLimit;
    state->maxReplyBytes = options.maxReplyBytes;
    const std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https") {
        state->reply.error = "refused address scheme \"" + scheme + "\"";
        state->done = true;
        return state;
    }
    Transfers::Get();  // curl's global set-up comes before the first handle
    CURL* easy = curl_easy_init();
    state->easy = easy;
    // A string_view need not end in a zero byte, which curl expects. Curl copies the address, so
    // this local may go when the function returns.
    const std::string address(url);
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, state.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, state.get());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Curl takes 0 as no limit at all, so the value is kept at 1 ms or more: 2.5 s gives 2500,
    // while 0.0004 s rounds to 0 and becomes 1.
    const long limitMs = std::max(1L, std::lround(static_cast<double>(options.timeLimit) * 1000.0));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limitMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limitMs);
    // A reply that announces its length is refused before any of it arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxReplyBytes));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, scheme == "https" ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
    return state;
}

HttpRequest Start(std::shared_ptr<State> state) {
    if (!state->done) Transfers::Get().Add(state);
    return HttpRequest(std::move(state));
}

}  // namespace

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        // Without this the old exchange would run on in the set with no one to read its reply. The
        // self-check keeps a self-move from cancelling its own exchange.
        Cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

HttpRequest::~HttpRequest() {
    Cancel();
}

// A request without a state, such as one that was moved from, counts as done and answers with an
// empty reply.
bool HttpRequest::Done() const {
    return !state_ || state_->done;
}

const HttpReply& HttpRequest::Reply() const {
    static const HttpReply kNone;
    return state_ ? state_->reply : kNone;
}

void HttpRequest::Cancel() {
    if (state_ && !state_->done) Transfers::Get().Cancel(*state_);
}

// Names and values are percent-encoded, so separators inside them cannot split a field: {"a", "1
// 2"} and {"b", "x&y"} become "a=1%202&b=x%26y".
HttpRequest HttpClient::Post(std::string_view url, const Fields& fields, const Options& options) {
    auto state = Prepare(url, options);
    if (state->done) return HttpRequest(std::move(state));
    for (const auto& [name, value] : fields) {
        if (!state->body.empty()) state->body += '&';
        char* n = curl_easy_escape(state->easy, name.data(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(state->easy, value.data(), static_cast<int>(value.size()));
        state->body += n;
        state->body += '=';
        state->body += v;
        curl_free(n);
        curl_free(v);
    }
    curl_easy_setopt(state->easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(state->body.size()));
    // Curl does not copy this buffer, so it is set after the last append and lives in the state
    // rather than in a local.
    curl_easy_setopt(state->easy, CURLOPT_POSTFIELDS, state->body.c_str());
    return Start(std::move(state));
}

// Curl copies the names and data into its parts, so the caller's fields and file may go once this
// returns. The form itself stays ours and is freed in Release.
HttpRequest HttpClient::PostMultipart(std::string_view url, const Fields& fields, const FilePart& file,
                                      const Options& options) {
    auto state = Prepare(url, options);
    if (state->done) return HttpRequest(std::move(state));
    state->mime = curl_mime_init(state->easy);
    for (const auto& [name, value] : fields) {
        curl_mimepart* part = curl_mime_addpart(state->mime);
        curl_mime_name(part, name.c_str());
        curl_mime_data(part, value.data(), value.size());
    }
    curl_mimepart* part = curl_mime_addpart(state->mime);
    curl_mime_name(part, file.field.c_str());
    curl_mime_filename(part, file.fileName.c_str());
    curl_mime_type(part, file.contentType.c_str());
    curl_mime_data(part, reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    curl_easy_setopt(state->easy, CURLOPT_MIMEPOST, state->mime);
    return Start(std::move(state));
}

HttpRequest HttpClient::Get(std::string_view url, const Options& options) {
    auto state = Prepare(url, options);
    if (state->done) return HttpRequest(std::move(state));
    curl_easy_setopt(state->easy, CURLOPT_HTTPGET, 1L);
    return Start(std::move(state));
}

HttpRequest HttpClient::GetPicture(std::string_view url, const Options& options) {
    auto state = Prepare(url, options);
    if (state->done) return HttpRequest(std::move(state));
    // Tells Finish to decode the body, which happens inside the Poll that completes the exchange.
    state->picture = true;
    curl_easy_setopt(state->easy, CURLOPT_HTTPGET, 1L);
    return Start(std::move(state));
}

void HttpClient::Poll() {
    Transfers::Get().Poll();
}

size_t HttpClient::Running() {
    return Transfers::Get().Running();
}

void HttpClient::CancelAll() {
    Transfers::Get().CancelAll();
}

std::string HttpClient::SafeAddress(std::string_view url) {
    const size_t cut = url.find_first_of("?#");
    std::string_view kept = url.substr(0, cut);
    // Credentials before the host ("user:password@") are left out too.
    const size_t scheme = kept.find("://");
    if (scheme != std::string_view::npos) {
        const size_t hostStart = scheme + 3;
        const size_t pathStart = kept.find('/', hostStart);
        const size_t at = kept.substr(0, pathStart).rfind('@');
        if (at != std::string_view::npos && at >= hostStart)
            return std::string(kept.substr(0, hostStart)) + std::string(kept.substr(at + 1));
    }
    return std::string(kept);
}

}  // namespace engine
