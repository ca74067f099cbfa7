/*
 * Gives a test a real HTTP or HTTPS peer in its own process, with replies it can script and a log
 * of what arrived. The test adds routes, calls Start and points its client at Base, while httplib
 * runs the handlers on its own threads. A handler first records the request, then lets the
 * scripted answer take over, and builds its normal reply if that did not happen. One mutex guards
 * the request log, the stored archives and the cloud figures, so the test can read or seed them
 * while the server runs. Stop first wakes the handlers that are held back and then joins the
 * listening thread.
 */
#pragma once

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <unistd.h>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// An HTTP(S) server on 127.0.0.1 that a test starts itself, on a free port, and that stops and joins when the test
// ends. It never listens on any other address.
//
// Every POST is recorded with its fields in the order they arrived and its file parts. Routes are added before
// Start; ServeProfiles adds the game server's profile endpoint, which answers like the real peer: it checks the
// signature "code" with the host name and salt it was given, keeps uploaded archives per user id in memory, and
// answers FILE, SAVE, PROFILE, CLOUD and DROP. `answer` makes every route answer otherwise.
class LoopbackServer {
public:
    // AsUsual leaves the reply to the route. Minus and Plus send that single character as a
    // successful text reply, and Never holds the request open until Stop.
    enum class Answer { AsUsual, Status500, Minus, Plus, Never };

    struct Part {
        std::string name;
        std::string fileName;
        std::string contentType;
        std::string content;
    };
    // One request as the handlers saw it. The query is put together again from httplib's parsed
    // parameters, so its values are already decoded and its order can differ from the one sent.
    struct Received {
        std::string method;
        std::string path;
        std::string query;
        std::vector<std::pair<std::string, std::string>> fields;
        std::vector<Part> files;

        // Gives the first field of that name. A missing field and one sent empty both come back as
        // an empty string; FieldNames tells them apart.
        std::string Field(const std::string& name) const {
            for (const auto& [n, v] : fields)
                if (n == name) return v;
            return {};
        }
        std::vector<std::string> FieldNames() const {
            std::vector<std::string> names;
            for (const auto& field : fields)
                names.push_back(field.first);
            return names;
        }
    };
    // The figures a CLOUD request is answered with. They come from SetCloud alone; a SAVE does not
    // change them.
    struct CloudCopy {
        int64_t serverNow = 0;
        int64_t saveTime = 0;
        int32_t level = 0;
    };

    // Atomic because the test may switch it while handler threads read it. It is looked at after a
    // request is recorded, so overridden requests still show up in Requests.
    std::atomic<Answer> answer{Answer::AsUsual};

    explicit LoopbackServer(bool https = false) {
        if (!https) {
            server_ = std::make_unique<httplib::Server>();
            return;
        }
        // The certificate and key must exist before the SSL server is built from them. A set cert_
        // is also what makes Base say https.
        MakeCertificate();
        server_ = std::make_unique<httplib::SSLServer>(cert_, key_);
    }
    // Stop comes first so that no handler is still using the members when they go. OpenSSL counts
    // references, so the frees here give up this object's own hold on the certificate and key.
    ~LoopbackServer() {
        Stop();
        if (cert_) X509_free(cert_);
        if (key_) EVP_PKEY_free(key_);
        if (!caFile_.empty()) std::filesystem::remove(caFile_);
    }
    // The route handlers capture this, so the object has to stay at one address.
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Direct access for special routes. A handler added here is neither recorded nor subject to
    // `answer` unless it arranges that itself.
    httplib::Server& Routes() { return *server_; }

    // Adds a GET route that answers the bytes with the content type (and honours `answer`).
    void Serve(const std::string& path, std::string bytes, std::string contentType = "application/octet-stream") {
        // httplib matches the path as a regular expression, so characters such as a dot have their
        // pattern meaning.
        server_->Get(path, [this, bytes = std::move(bytes), contentType = std::move(contentType)](
                               const httplib::Request& request, httplib::Response& response) {
            Record("GET", request, {}, {});
            if (Overridden(response)) return;
            response.set_content(bytes, contentType.c_str());
        });
    }

    // A POST route that records what arrived and answers the text.
    void Accept(const std::string& path, std::string reply) {
        server_->Post(path,
                      [this, reply = std::move(reply)](const httplib::Request& request, httplib::Response& response,
                                                       const httplib::ContentReader& reader) {
                          // The body is read to its end before any answer is chosen, so even a
                          // request that is then held back has been recorded with its fields.
                          ReadPost(request, reader);
                          if (Overridden(response)) return;
                          response.set_content(reply, "text/plain");
                      });
    }

    // The profile endpoint at `path`, signed with hostName + salt.
    void ServeProfiles(const std::string& path, std::string hostName, std::string salt) {
        // Handlers read this text without the lock, so it must be set before Start. There is one
        // text for the whole server: a second call with other values changes the check for earlier
        // profile routes too.
        saltText_ = std::move(hostName) + std::move(salt);
        server_->Post(path, [this](const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& reader) {
            Received received = ReadPost(request, reader);
            if (Overridden(response)) return;
            Profiles(received, response);
        });
    }

    void Start() {
        // One request per connection: a connection the client keeps open would hold up Stop.
        server_->set_keep_alive_max_count(1);
        // Binding happens on the calling thread, so the port is known before the listening thread
        // exists and Base can be used once Start returns.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // httplib's stop acts on a running server, so Start waits for that state; otherwise a Stop
        // straight afterwards could pass unnoticed and the join would hang.
        while (!server_->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // May be called more than once, since a joined thread is no longer joinable; the destructor
    // relies on this after an explicit Stop. It also does no harm when Start was never called.
    void Stop() {
        {
            // The flag is set under the mutex that the held handlers wait with, so none can miss
            // the wake-up between its check and its sleep. This must come before the join, because
            // the listening thread waits for its running handlers to finish.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" (or https).
    std::string Base() const { return std::string(cert_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_); }
    // The PEM file of the certificate that an https server presents.
    const std::string& CaFile() const { return caFile_; }

    // Returns a copy taken under the lock, so the test can walk through it while handlers go on
    // adding requests.
    std::vector<Received> Requests() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    size_t RequestCount() {
        std::lock_guard lock(mutex_);
        return received_.size();
    }
    // The archive the server holds for the user id; empty when none.
    std::string Archive(const std::string& userId) {
        // An archive stored with no bytes looks the same here as no archive; HasArchive tells the
        // two apart.
        std::lock_guard lock(mutex_);
        auto found = archives_.find(userId);
        return found == archives_.end() ? std::string() : found->second;
    }
    void SetArchive(const std::string& userId, std::string bytes) {
        std::lock_guard lock(mutex_);
        archives_[userId] = std::move(bytes);
    }
    bool HasArchive(const std::string& userId) {
        std::lock_guard lock(mutex_);
        return archives_.count(userId) > 0;
    }
    void SetCloud(const std::string& userId, CloudCopy copy) {
        std::lock_guard lock(mutex_);
        clouds_[userId] = copy;
    }
    // Requests whose "code" did not match.
    int BadSignatures() const { return badSignatures_; }

    // MD5 of the text as lower-case hex, for tests that check a signature themselves.
    static std::string Md5(const std::string& text) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
        static const char* kHex = "0123456789abcdef";
        std::string hex;
        for (unsigned int i = 0; i < length; ++i) {
            // Each byte gives its high half first, so 0xA7 becomes "a7" and the 16-byte digest
            // becomes 32 characters.
            hex += kHex[digest[i] >> 4];
            hex += kHex[digest[i] & 15];
        }
        return hex;
    }

private:
    // Undoes form encoding: "a+b%21" becomes "a b!". A percent sign with fewer than two characters
    // after it is kept as it stands, so "50%" is unchanged.
    static std::string Decode(const std::string& text) {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '+') {
                out += ' ';
            } else if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    }

    Received ReadPost(const httplib::Request& request, const httplib::ContentReader& reader) {
        std::vector<std::pair<std::string, std::string>> fields;
        std::vector<Part> files;
        if (request.is_multipart_form_data()) {
            // httplib calls the first function at the start of a part and the second for each
            // piece of its content. A large part can arrive in several pieces, so they are
            // appended to the part opened last.
            reader(
                [&](const httplib::MultipartFormData& part) {
                    files.push_back({part.name, part.filename, part.content_type, {}});
                    return true;
                },
                [&](const char* data, size_t length) {
                    files.back().content.append(data, length);
                    return true;
                });
            // Parts without a file name are the text fields.
            std::vector<Part> onlyFiles;
            for (auto& part : files) {
                if (part.fileName.empty())
                    fields.emplace_back(part.name, part.content);
                else
                    onlyFiles.push_back(std::move(part));
            }
            files = std::move(onlyFiles);
        } else {
            std::string body;
            reader([&](const char* data, size_t length) {
                body.append(data, length);
                return true;
            });
            size_t start = 0;
            while (start < body.size()) {
                size_t end = body.find('&', start);
                if (end == std::string::npos) end = body.size();
                // The body is split before it is decoded, so an encoded & or = stays inside its
                // value. For example, "a=1%262&b" gives a with "1&2" and b with an empty value.
                const std::string pair = body.substr(start, end - start);
                const size_t eq = pair.find('=');
                fields.emplace_back(Decode(pair.substr(0, eq)),
                                    eq == std::string::npos ? std::string() : Decode(pair.substr(eq + 1)));
                start = end + 1;
            }
        }
        return Record("POST", request, std::move(fields), std::move(files));
    }

    // Stores the request and returns a separate copy, which the handler can use without the lock.
    // The mutex is released on return; Overridden and Profiles take it themselves, and it cannot
    // be locked twice by one thread.
    Received Record(const std::string& method, const httplib::Request& request,
                    std::vector<std::pair<std::string, std::string>> fields, std::vector<Part> files) {
        Received received{method, request.path, {}, std::move(fields), std::move(files)};
        for (const auto& [name, value] : request.params) {
            if (!received.query.empty()) received.query += '&';
            received.query += name + "=" + value;
        }
        std::lock_guard lock(mutex_);
        received_.push_back(received);
        return received;
    }

    // True means that the scripted answer has settled the response and the handler must return
    // without adding its own.
    bool Overridden(httplib::Response& response) {
        switch (answer.load()) {
            case Answer::AsUsual:
                return false;
            case Answer::Status500:
                response.status = 500;
                response.set_content("server error", "text/plain");
                return true;
            case Answer::Minus:
                response.set_content("-", "text/plain");
                return true;
            case Answer::Plus:
                response.set_content("+", "text/plain");
                return true;
            case Answer::Never: {
                std::unique_lock lock(mutex_);
                // Waiting releases the mutex, so other requests and the test's own queries go on
                // meanwhile. Once stopping_ is set it stays set, and later requests pass straight
                // through.
                wake_.wait(lock, [this] { return stopping_; });
                return true;
            }
        }
        return false;
    }

    void Profiles(const Received& received, httplib::Response& response) {
        // The signature: the mode, then every value present in the order of the parameter numbers.
        static const char* kOrder[] = {"NONE",       "userID", "MODE",  "FOLDER",   "Bundle",   "Platform",
                                       "AppVersion", "URL",    "Level", "EntityID", "FriendID", "Data"};
        // Names are compared with their case, so the field "mode" does not match "MODE" in the
        // list and is signed once, at the front. With mode FILE and userID 7 the hashed text is
        // "FILE7" followed by the host name and salt. Fields outside the list, "code" among them,
        // do not enter the text.
        const std::string mode = received.Field("mode");
        std::string signedText = mode;
        for (const char* name : kOrder)
            for (const auto& [n, v] : received.fields)
                if (n == name) signedText += v;
        // This comes before any lookup, so a request with a wrong code can neither read nor change
        // what is stored.
        if (received.Field("code") != Md5(signedText + saltText_)) {
            ++badSignatures_;
            response.status = 403;
            response.set_content("bad code", "text/plain");
            return;
        }
        const std::string user = received.Field("userID");
        // Held until the reply is built, because the branches below use iterators and references
        // into the maps that another handler could erase.
        std::lock_guard lock(mutex_);
        if (mode == "FILE") {
            auto found = archives_.find(user);
            if (found == archives_.end())
                response.set_content("-", "text/plain");
            else
                response.set_content(found->second, "application/octet-stream");
        } else if (mode == "SAVE") {
            // The part named "file" replaces the user's whole archive. Without such a part the old
            // archive stays, and the reply is still "ok".
            for (const auto& part : received.files)
                if (part.name == "file") archives_[user] = part.content;
            response.set_content("ok", "text/plain");
        } else if (mode == "PROFILE") {
            // The reply is a relative path, not the archive: user 7 gets "profiles/7.dat", or an
            // empty body when nothing is stored.
            response.set_content(archives_.count(user) ? "profiles/" + user + ".dat" : "", "text/plain");
        } else if (mode == "CLOUD") {
            auto found = clouds_.find(user);
            if (found == clouds_.end()) {
                response.set_content("-", "text/plain");
            } else {
                const CloudCopy& c = found->second;
                // Colon-separated in this order: a copy with serverNow 100, saveTime 90 and level
                // 3 is sent as "100:90:3".
                response.set_content(
                    std::to_string(c.serverNow) + ":" + std::to_string(c.saveTime) + ":" + std::to_string(c.level),
                    "text/plain");
            }
        } else if (mode == "DROP") {
            // Both erasures accept an unknown user, so dropping twice also answers "ok".
            archives_.erase(user);
            clouds_.erase(user);
            response.set_content("ok", "text/plain");
        } else {
            response.status = 400;
            response.set_content("unknown mode", "text/plain");
        }
    }

    // A self-signed certificate for 127.0.0.1 that is its own authority, written to a temporary PEM file.
    void MakeCertificate() {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        // X.509 counts versions from zero, so 2 means version 3, which the extensions below
        // require.
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        // The start lies a minute in the past, so a small difference between clocks does not make
        // the certificate not yet valid. It runs out after a day.
        X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 24 * 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // The issuer is the subject itself, which lets a client that loads this one file as its
        // authority verify the server.
        X509_set_issuer_name(cert_, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert_, cert_, nullptr, nullptr, 0);
        // A client that connects by IP address checks it against the alternative names, so the
        // common name alone would not do. The other two entries let the certificate act as an
        // authority and sign itself.
        for (auto [nid, value] :
             {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"},
              std::pair{NID_key_usage, "critical,digitalSignature,keyCertSign"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            X509_add_ext(cert_, extension, -1);
            // X509_add_ext stores a copy, so the extension made here is still ours to free.
            X509_EXTENSION_free(extension);
        }
        // Signing comes last because the signature covers all the fields and extensions set above.
        X509_sign(cert_, key_, EVP_sha256());
        // The process id and the object's address keep the files of servers that live at the same
        // time apart, in one test process or in several.
        caFile_ =
            (std::filesystem::temp_directory_path() / ("loopback-ca-" + std::to_string(::getpid()) + "-" +
                                                       std::to_string(reinterpret_cast<uintptr_t>(this)) + ".pem"))
                .string();
        std::FILE* file = std::fopen(caFile_.c_str(), "w");
        PEM_write_X509(file, cert_);
        std::fclose(file);
    }

    std::unique_ptr<httplib::Server> server_;
    X509* cert_ = nullptr;
    EVP_PKEY* key_ = nullptr;
    std::string caFile_;
    std::thread thread_;
    int port_ = 0;
    // Guards stopping_, received_, archives_ and clouds_.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::vector<Received> received_;
    std::map<std::string, std::string> archives_;
    std::map<std::string, CloudCopy> clouds_;
    std::string saltText_;
    // Atomic because Profiles raises it before taking the mutex and BadSignatures reads it without
    // one.
    std::atomic<int> badSignatures_{0};
};

}  // namespace testsupport
