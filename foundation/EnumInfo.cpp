/*
 * Translates between an enumeration's stored values and their names. The constructor pairs the
 * registration text with the values, and both directions then read that one member list. Parse
 * goes through Find, InvariantNumber and Fits; Append tries an exact member, then a flag
 * combination, then the plain number. Values travel as int64_t, so an unsigned 64-bit enumeration
 * is carried as its bit pattern.
 */
#include "foundation/EnumInfo.h"

#include <algorithm>

#include "foundation/InvariantNumber.h"

EnumInfo::EnumInfo(std::string_view qualifiedName, std::string_view members, std::vector<int64_t> values, int width,
                   bool isSigned, bool isFlags)
    : width_(width), signed_(isSigned), flags_(isFlags) {
    const size_t colon = qualifiedName.rfind(':');
    name_ = std::string(colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1));
    members_.reserve(values.size());
    // Names and values are walked side by side, so their order must agree. After the last comma
    // the whole remaining text is the name.
    for (int64_t value : values) {
        const size_t comma = members.find(',');
        members_.push_back({std::string(InvariantNumber::Trim(members.substr(0, comma))), value});
        members = comma == std::string_view::npos ? std::string_view{} : members.substr(comma + 1);
    }
}

const EnumInfo::Member* EnumInfo::Find(int64_t value) const {
    for (const Member& m : members_)
        if (m.value == value) return &m;
    return nullptr;
}

const EnumInfo::Member* EnumInfo::Find(std::string_view name) const {
    for (const Member& m : members_)
        if (m.name == name) return &m;
    return nullptr;
}

bool EnumInfo::Fits(int64_t value) const {
    // Leaving here for eight bytes keeps the shifts below short of 64 bits.
    if (width_ >= 8) return true;
    const int bits = width_ * 8;
    if (signed_) {
        // One signed byte gives a limit of 128, so -128 to 127 fit.
        const int64_t limit = int64_t{1} << (bits - 1);
        return value >= -limit && value < limit;
    }
    return value >= 0 && value < (int64_t{1} << bits);
}

std::optional<int64_t> EnumInfo::Parse(std::string_view text) const {
    text = InvariantNumber::Trim(text);
    if (text.empty()) return std::nullopt;
    const char first = text.front();
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
        std::optional<int64_t> number;
        // The upper half of the unsigned 64-bit range is outside int64_t, so it is read unsigned:
        // 18446744073709551615 is kept as -1.
        if (!signed_ && width_ >= 8) {
            if (auto u = InvariantNumber::ParseInteger<uint64_t>(text)) number = static_cast<int64_t>(*u);
        } else {
            number = InvariantNumber::ParseInteger<int64_t>(text);
        }
        if (!number || !Fits(*number)) return std::nullopt;
        return number;
    }
    int64_t combined = 0;
    while (true) {
        const size_t comma = text.find(',');
        const Member* m = Find(InvariantNumber::Trim(text.substr(0, comma)));
        if (!m) return std::nullopt;
        // With Red 1 and Blue 2, "Red, Blue" gives 3. Only names count in a list, so "Red, 2"
        // gives no value.
        combined |= m->value;
        if (comma == std::string_view::npos) return combined;
        text = text.substr(comma + 1);
    }
}

std::string EnumInfo::Format(int64_t value) const {
    std::string out;
    Append(out, value);
    return out;
}

void EnumInfo::AppendNumber(std::string& out, int64_t value) const {
    if (!signed_ && width_ >= 8)
        InvariantNumber::Append(out, static_cast<uint64_t>(value));
    else
        InvariantNumber::Append(out, value);
}

void EnumInfo::Append(std::string& out, int64_t value) const {
    if (const Member* m = Find(value)) {
        out.append(m->name);
        return;
    }
    if (!flags_ || value == 0) {
        AppendNumber(out, value);
        return;
    }
    // Take the largest members first so that a member made of others wins over its parts, then write the
    // chosen names from the smallest value up.
    std::vector<const Member*> sorted;
    sorted.reserve(members_.size());
    for (const Member& m : members_)
        if (m.value != 0) sorted.push_back(&m);
    // Compared unsigned, so a member holding the top bit ranks as the largest and not as a
    // negative.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Member* a, const Member* b) {
        return static_cast<uint64_t>(a->value) < static_cast<uint64_t>(b->value);
    });
    uint64_t rest = static_cast<uint64_t>(value);
    std::vector<const Member*> chosen;
    for (auto it = sorted.rbegin(); it != sorted.rend() && rest != 0; ++it) {
        const uint64_t bits = static_cast<uint64_t>((*it)->value);
        // With Red 1, Blue 2, Purple 3 and Green 4, the value 7 takes Green, then Purple, and is
        // written "Purple, Green".
        if ((rest & bits) == bits) {
            rest &= ~bits;
            chosen.push_back(*it);
        }
    }
    // Bits that no member covers turn the whole value into a number; a mix of names and digits is
    // a text Parse refuses.
    if (rest != 0) {
        AppendNumber(out, value);
        return;
    }
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        if (it != chosen.rbegin()) out.append(", ");
        out.append((*it)->name);
    }
}
