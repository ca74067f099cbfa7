/*
 * Holds the members in a vector, which gives their order, and adds a hash index from key to
 * position once there are kIndexFrom of them. Lookups and changes by key go through IndexOf, so
 * whatever shifts positions in the vector must also bring the index up to date. Conversion to and
 * from text is left to MiniJson.
 */
#include "foundation/JsonObject.h"

#include <iterator>

#include "foundation/JsonFormatter.h"
#include "foundation/MiniJson.h"

JsonObject::JsonObject(std::initializer_list<Member> members) {
    for (const auto& [key, value] : members)
        Set(key, value);
}

size_t JsonObject::IndexOf(std::string_view key) const {
    // An empty index means that none is built and the members are scanned. Once it has entries it
    // must cover every member, because a miss in it is final.
    if (!index_.empty()) {
        auto it = index_.find(key);
        return it == index_.end() ? kMissing : it->second;
    }
    for (size_t i = 0; i < members_.size(); ++i)
        if (members_[i].first == key) return i;
    return kMissing;
}

// The pointer leads into the vector, so adding or removing a member can invalidate it.
const AnyValue* JsonObject::Find(std::string_view key) const {
    const size_t i = IndexOf(key);
    return i == kMissing ? nullptr : &members_[i].second;
}

AnyValue* JsonObject::Find(std::string_view key) {
    const size_t i = IndexOf(key);
    return i == kMissing ? nullptr : &members_[i].second;
}

bool JsonObject::TryGetValue(std::string_view key, AnyValue& value) const {
    const AnyValue* found = Find(key);
    if (!found) return false;
    value = *found;
    return true;
}

const AnyValue& JsonObject::operator[](std::string_view key) const {
    // One shared null serves every missing key, so a caller that must tell a missing key from a
    // null member needs Find or ContainsKey.
    static const AnyValue none;
    const AnyValue* found = Find(key);
    return found ? *found : none;
}

AnyValue JsonObject::Get(std::string_view key, const AnyValue& fallback) const {
    const AnyValue* found = Find(key);
    return found && !found->IsNone() ? *found : fallback;
}

void JsonObject::Set(std::string key, AnyValue value) {
    const size_t i = IndexOf(key);
    if (i != kMissing) {
        members_[i].second = std::move(value);
        return;
    }
    Append(std::move(key), std::move(value));
}

bool JsonObject::Add(std::string key, AnyValue value) {
    if (IndexOf(key) != kMissing) return false;
    Append(std::move(key), std::move(value));
    return true;
}

// The key must not be present yet; Set and Add both check that before they call.
void JsonObject::Append(std::string key, AnyValue value) {
    if (!index_.empty()) {
        // Indexed before the key is moved away below; the current size is the position the new
        // member will get.
        index_.emplace(key, static_cast<uint32_t>(members_.size()));
    } else if (members_.size() + 1 >= kIndexFrom) {
        // The twelfth member gets here, as 11 + 1 reaches kIndexFrom. It is stored first because
        // RebuildIndex reads the keys from the vector.
        members_.emplace_back(std::move(key), std::move(value));
        RebuildIndex();
        return;
    }
    members_.emplace_back(std::move(key), std::move(value));
}

bool JsonObject::Remove(std::string_view key) {
    const size_t i = IndexOf(key);
    if (i == kMissing) return false;
    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(i));
    // Erasing moves every later member down by one, so their stored positions would be wrong.
    if (!index_.empty()) RebuildIndex();
    return true;
}

void JsonObject::Clear() {
    members_.clear();
    index_.clear();
}

JsonObjectPtr JsonObject::FromUniqueMembers(std::vector<Member>& members) {
    auto object = std::make_shared<JsonObject>();
    object->members_.reserve(members.size());
    // The members are moved one at a time, so the caller keeps its vector and that vector's room.
    // It still has its old length, filled with moved-from members, and must be cleared before
    // reuse.
    std::move(members.begin(), members.end(), std::back_inserter(object->members_));
    if (object->members_.size() >= kIndexFrom) object->RebuildIndex();
    return object;
}

void JsonObject::RebuildIndex() {
    index_.clear();
    // Going from 12 members to 11 ends here with an empty index, which sends IndexOf back to
    // scanning.
    if (members_.size() < kIndexFrom) return;
    index_.reserve(members_.size());
    for (size_t i = 0; i < members_.size(); ++i)
        index_.emplace(members_[i].first, static_cast<uint32_t>(i));
}

std::string JsonObject::ToJson() const {
    std::string out;
    MiniJson::Serialize(*this, out);
    return out;
}

std::string JsonObject::ToJson(const JsonObjectPtr& object) {
    return object ? object->ToJson() : std::string("null");
}

JsonObjectPtr JsonObject::FromJson(std::string_view jsonString) {
    // The reader throws on a text with no characters, so this case is answered before it.
    if (jsonString.empty()) return nullptr;
    return MiniJson::Deserialize(jsonString).RefAs<JsonObject>();
}

std::string JsonObject::ToString() const {
    auto pretty = JsonFormatter::prettyPrint(ToJson());
    return pretty ? std::move(*pretty) : std::string();
}
