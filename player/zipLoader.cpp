/*
 * Turns save maps into password-protected archives and back, for the preference store as Base64
 * text and for the game server as raw bytes. Each archive ends with a closing entry, by which
 * LoadZip can tell a whole archive from a cut one. LoadZip fills `loaded` and notes in `walk` how
 * the reading went; Fault turns those notes into a reason, so it speaks of the latest LoadZip. The
 * routines Load and save report through doneNorm and errorText of the loader they are given, which
 * callers read once the request has ended.
 */
#include "player/zipLoader.h"

#include <exception>
#include <random>

#include "engine/archive/ZipReader.h"
#include "engine/archive/ZipWriter.h"
#include "engine/io/PreferenceStore.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Wait.h"
#include "foundation/Base64.h"
#include "foundation/InvariantNumber.h"
#include "player/SaveSettings.h"
#include "player/ServerConfig.h"
#include "player/ServerDataTransfer.h"

namespace {

// Written after all other entries, so finding it last shows that nothing before it is missing.
// LoadZip puts it into `loaded` like any other entry.
constexpr const char* kFixEntry = "_fix";
constexpr const char* kFixText = "fix";

// Removes each ".txt" it meets, not just one at the end: "a.txt.txt" becomes "a" and "x.txt.bak"
// becomes "x.bak".
std::string WithoutTxt(std::string name) {
    for (size_t at = name.find(".txt"); at != std::string::npos; at = name.find(".txt", at))
        name.erase(at, 4);
    return name;
}

}  // namespace

std::vector<uint8_t> zipLoader::getZip(const std::string& ownerKey, const SaveMap& map) {
    engine::ZipWriter writer(SaveSettings::Password(ownerKey));
    for (const auto& [key, text] : map)
        if (!writer.Add(key, text)) break;
    if (!writer.Failed()) writer.Add(kFixEntry, kFixText);
    std::vector<uint8_t> bytes = writer.Finish();
    // Asked again because finishing the archive can fail too. The empty result stands for failure
    // alone, as even an empty map yields an archive with the closing entry.
    if (writer.Failed()) {
        engine::Log::Error("Save archive not written: " + writer.Error());
        return {};
    }
    return bytes;
}

bool zipLoader::saveToPref(const std::string& ownerKey, const SaveMap& map, const std::string& prefKey) {
    const std::vector<uint8_t> bytes = getZip(ownerKey, map);
    if (bytes.empty()) return false;
    const std::string text = Base64::Encode(bytes);
    try {
        // A refusing store has said so in its own error line; a second would only repeat it.
        return engine::PreferenceStore::Current().TrySetString(prefKey, text);
    } catch (const std::exception& e) {
        engine::Log::Error("Save not stored under " + prefKey + ": " + e.what());
    }
    return false;
}

bool zipLoader::LoadZip(std::span<const uint8_t> bytes, const std::string& ownerKey) {
    engine::ZipReader reader(bytes, SaveSettings::Password(ownerKey));
    walk = {};
    // A map that held "_fix" itself has an entry of that name in its middle: only the last entry closes.
    std::string last;
    bool lastFailed = false;
    std::string text;
    while (reader.Next()) {
        // A failed entry is judged one step late: if another header follows it, the bytes went on
        // and the entry was damaged. A failed last entry may merely have been cut off, which is
        // decided after the loop.
        if (lastFailed || reader.Skipped()) walk.damaged = true;
        last = reader.Name();
        lastFailed = !reader.Read(text);
        if (lastFailed) {
            // Only the first limit that was passed is kept as the reason; the walk goes on to the
            // following entries.
            if (reader.OverLimit() && walk.overLimit.empty()) walk.overLimit = reader.Error();
            continue;
        }
        ++walk.entriesRead;
        loaded.Set(WithoutTxt(last), std::move(text));
    }
    if (!walk.overLimit.empty()) {
        walk.damaged = true;
        engine::Log::Error("Save archive not read whole: " + walk.overLimit);
    }
    // Compared with the name as stored, before WithoutTxt changes it.
    const bool closing = last == kFixEntry;
    walk.cutShort = !reader.Closed();
    if (reader.Closed()) {
        // Bytes that end with the archive's end record were written whole, so the walk must get there.
        walk.reachedEnd = reader.Error().empty() && closing && !lastFailed;
    } else {
        // Cut off while the closing entry was open (older builds) or while an earlier one was written; an
        // entry that failed although a header follows it was damaged, not cut.
        walk.reachedEnd = reader.StoppedAt() == kFixEntry || (reader.StoppedAt().empty() && closing);
        if (lastFailed && !reader.StoppedAt().empty()) walk.damaged = true;
    }
    return true;
}

// The order matters: passing a limit also marks the walk as damaged, so the exact reason has to be
// asked for first. The closing entry counts in entriesRead, so the archive of an empty map has one
// entry and no fault.
std::string zipLoader::Fault() const {
    constexpr const char* kUnreadable = "the archive cannot be read (a wrong password or damaged bytes)";
    if (!walk.overLimit.empty()) return walk.overLimit;
    if (walk.entriesRead == 0 || walk.damaged) return kUnreadable;
    if (walk.reachedEnd) return {};
    return walk.cutShort ? "cut short before its end" : kUnreadable;
}

const SaveMap& zipLoader::loadFromPref(const std::string& ownerKey, const std::string& prefKey) {
    working = false;
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (!store.HasKey(prefKey)) {
        loaded.Clear();
        // Tells a missing key from a stored archive that holds nothing; both give an empty map.
        doneNorm = false;
        return loaded;
    }
    const std::string text = store.GetString(prefKey);
    std::vector<uint8_t> bytes;
    try {
        bytes = Base64::Decode(text);
    } catch (const Base64::FormatError&) {
        // Text that fails the strict decoding still gets a lenient one, so that readable entries
        // can be recovered; what was lost shows up in Fault.
        bytes = Base64::DecodeLenient(text);
    }
    LoadZip(bytes, ownerKey);
    doneNorm = true;
    return loaded;
}

const SaveMap& zipLoader::Decode(const std::string& base64, const std::string& ownerKey) {
    // No lenient attempt here: a format error goes to the caller, and since it is thrown before
    // LoadZip runs, `loaded` and the flags keep their earlier values.
    LoadZip(Base64::Decode(base64), ownerKey);
    doneNorm = true;
    working = false;
    return loaded;
}

namespace {

// A fresh number in [0, 1] for each request, written in invariant form.
std::string RequestMark() {
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    return InvariantNumber::Format(unit(generator));
}

}  // namespace

// The parameters are taken by value because the routine outlives the call that starts it; the
// shared pointer keeps the loader alive across the wait.
engine::Routine zipLoader::Load(std::shared_ptr<zipLoader> loader, std::string address, std::string ownerKey) {
    loader->working = true;
    loader->loaded.Clear();
    loader->errorText.clear();
    MessageArgs parameters;
    parameters.Set(StoreParamName::userID, ownerKey);
    engine::HttpRequest request = engine::HttpClient::Post(
        address + "?rid=" + RequestMark(), ServerDataTransfer::makeRequest(ServerModeName::FILE, parameters),
        ServerConfig::RequestOptions());
    co_await engine::Wait::Until([&] { return request.Done(); });
    // On false the routine ends with `working` still true.
    if (!loader->TakeFileReply(request.Reply(), ownerKey)) co_return;
    loader->working = false;
}

bool zipLoader::TakeFileReply(const engine::HttpReply& reply, const std::string& ownerKey) {
    doneNorm = false;
    if (!reply.Ok()) {
        errorText = reply.error;
        loaded.Clear();
    } else if (reply.text == "-") {
        loaded.Clear();
        // "-" is a valid answer for an empty profile: doneNorm is true with an empty map, while a
        // transport error leaves it false and fills errorText.
        doneNorm = true;
    } else if (reply.text == "+") {
        // "+" delivers no profile and no error text: doneNorm stays false, and `loaded` is still
        // empty from the start of Load.
        return false;
    } else {
        LoadZip(reply.bytes, ownerKey);
        // Says that a reply came and was walked, not that it was whole; damaged or cut bytes set
        // it too, and Fault tells them apart.
        doneNorm = true;
        // A reply past the inflate limits is no profile of ours: a part of it must not stand for the whole.
        if (!walk.overLimit.empty()) {
            errorText = walk.overLimit;
            loaded.Clear();
            doneNorm = false;
        }
    }
    return true;
}

// ownerKey only selects the archive's password here. Unlike Load, this routine adds no userID to
// the form, so the field is sent only if the caller's parameters hold it.
engine::Routine zipLoader::save(std::shared_ptr<zipLoader> loader, std::string address, std::string ownerKey,
                                SaveMap map, MessageArgs parameters) {
    loader->doneNorm = false;
    loader->errorText.clear();
    engine::HttpClient::FilePart file;
    file.field = "file";
    file.fileName = "file.dat";
    file.contentType = "application/octet-stream";
    file.bytes = getZip(ownerKey, map);
    // Nothing is sent without an archive, so a failed write cannot replace the profile on the
    // server with an empty file.
    if (file.bytes.empty()) {
        loader->errorText = "the archive could not be written";
        co_return;
    }
    engine::HttpRequest request =
        engine::HttpClient::PostMultipart(address, ServerDataTransfer::makeRequest(ServerModeName::SAVE, parameters),
                                          file, ServerConfig::RequestOptions());
    co_await engine::Wait::Until([&] { return request.Done(); });
    if (request.Reply().Ok())
        loader->doneNorm = true;
    else
        loader->errorText = request.Reply().error;
}
