#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/net/HttpReply.h"
#include "engine/routine/Routine.h"
#include "player/MessageArgs.h"
#include "player/SaveMap.h"

// Packs a save map into the password-protected save archive and unpacks one. One loader serves one pack or
// unpack and is then dropped.
//
// The archive: one entry per key in map order, named by the key and holding its text as UTF-8 without a
// byte-order mark, then the entry "_fix" holding "fix"; deflated and protected by traditional zip encryption
// with the password of the owner key (SaveSettings::Password). That encryption only keeps a casual reader
// out: it proves nothing about who wrote a profile, and nothing may rely on it for integrity.
class zipLoader {
public:
    static constexpr float LOADING_TIMEOUT = 10.0f;

    // How the last unpack's walk went: what tells a whole save from a damaged one, since the entries that
    // arrived look the same either way.
    struct Walk {
        // Entries whose data was read.
        int32_t entriesRead = 0;
        // The walk got to the closing "_fix" entry, the last one the writer puts in. Its data may be cut off:
        // older builds took the archive's bytes while that entry was still open.
        bool reachedEnd = false;
        // An entry before the end could not be read, or a damaged header was passed over.
        bool damaged = false;
        // The bytes stop before the archive's end record.
        bool cutShort = false;
        // An entry would have inflated past the reader's limits: the reader's error line, else empty.
        std::string overLimit;
    };

    // The entries read from an archive, by name.
    SaveMap loaded;
    // A server exchange is under way.
    bool working = false;
    // The transport error of the last server exchange.
    std::string errorText;
    // The last unpack or server exchange ended normally.
    bool doneNorm = false;
    Walk walk;

    // The archive of the map; empty, with an error line, when it cannot be written (never a damaged one).
    static std::vector<uint8_t> getZip(const std::string& ownerKey, const SaveMap& map);
    // Stores the archive's Base64 text under the preference key. False, with nothing stored, when the archive
    // cannot be written or the store refuses the write.
    static bool saveToPref(const std::string& ownerKey, const SaveMap& map, const std::string& prefKey);

    // Unpacks into `loaded` without emptying it first. Every ".txt" is taken out of entry names, a later entry
    // replaces an earlier one of the same name, an entry that cannot be read is skipped and the reading ends
    // at the first entry that cannot be reached (a cut-off archive, another owner key, bytes that are no
    // archive), keeping what was read; `walk` tells how far it got. Always true.
    bool LoadZip(std::span<const uint8_t> bytes, const std::string& ownerKey);
    // Why the last unpack cannot stand for the whole map that was packed, empty when it can: "the archive
    // cannot be read (a wrong password or damaged bytes)", "cut short before its end", or the reader's error
    // for an entry past its inflate limits (engine::ZipReader).
    std::string Fault() const;

    // Reads the preference key's archive. A missing key gives an empty map with `doneNorm` false; otherwise
    // the text is decoded as standard Base64, else without its padding, and unpacked, with `doneNorm` true.
    // A text that neither decoder takes throws Base64::FormatError to the caller.
    const SaveMap& loadFromPref(const std::string& ownerKey, const std::string& prefKey);
    // The FILE exchange: posts the signed request for the owner key to the address with a fresh "?rid=" (so no
    // cache answers it) and unpacks the reply with the owner key. A transport error fills `errorText`; "-" (no
    // profile) gives an empty map with `doneNorm` true; "+" ends the routine at once with `working` still true.
    // The routine keeps the loader alive while it runs.
    static engine::Routine Load(std::shared_ptr<zipLoader> loader, std::string address, std::string ownerKey);
    // What Load makes of the FILE reply, by the rules above; false for "+", which ends the exchange at once.
    // An archive that inflates past the reader's limits fails like a transport error: `errorText` names the
    // limit and nothing of it is kept.
    bool TakeFileReply(const engine::HttpReply& reply, const std::string& ownerKey);
    // The SAVE exchange: posts the signed request with the map's archive as the file part "file" ("file.dat",
    // application/octet-stream). `doneNorm` tells whether the server took it; `errorText` why not.
    static engine::Routine save(std::shared_ptr<zipLoader> loader, std::string address, std::string ownerKey,
                                SaveMap map, MessageArgs parameters);

    // Unpacks a standard Base64 text; throws Base64::FormatError for anything else.
    const SaveMap& Decode(const std::string& base64, const std::string& ownerKey);
};
