#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace testsupport {

// Big JSON texts made from a fixed seed, for the benchmarks and for the tests that must see the same texts: a
// profile-like one (many small records) and a mixed one (deep chains, long escaped texts, many long doubles).
// Nothing is read from disk, so every run and every machine works on the same bytes.
class SampleRandom {
public:
    explicit SampleRandom(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

private:
    uint64_t state_;
};

inline void AppendShortest(std::string& out, double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

inline void AppendWord(std::string& out, SampleRandom& random, int minLength, int maxLength) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const int length = minLength + random.Below(maxLength - minLength + 1);
    for (int i = 0; i < length; ++i)
        out.push_back(kLetters[random.Below(static_cast<int>(sizeof kLetters) - 1)]);
}

// About 850 KB: 5,000 entity records of about ten members (integers, short floats, short texts, a nested object,
// a three-integer array) and 500 item records, the shape of a big town's profile.
inline std::string ProfileLikeJson() {
    SampleRandom random(20260101);
    std::string out;
    out.reserve(900 * 1024);
    out.append("{\"version\":7,\"entities\":[");
    for (int i = 0; i < 5000; ++i) {
        if (i) out.push_back(',');
        out.append("{\"id\":").append(std::to_string(100000 + i));
        out.append(",\"kind\":\"");
        AppendWord(out, random, 6, 14);
        out.append("\",\"level\":").append(std::to_string(1 + random.Below(30)));
        out.append(",\"x\":")
            .append(std::to_string(random.Below(400) - 200))
            .append(".")
            .append(std::to_string(random.Below(4) * 25));
        out.append(",\"y\":").append(std::to_string(random.Below(400) - 200)).append(".5");
        out.append(",\"rot\":").append(std::to_string(random.Below(4) * 90));
        out.append(",\"built\":").append(random.Below(2) ? "true" : "false");
        out.append(",\"timer\":").append(std::to_string(random.Below(100000)));
        out.append(",\"prod\":{\"item\":\"");
        AppendWord(out, random, 4, 10);
        out.append("\",\"count\":").append(std::to_string(random.Below(50)));
        out.append(",\"speed\":").append(std::to_string(random.Below(10))).append(".25}");
        out.append(",\"cell\":[").append(std::to_string(random.Below(100))).append(",");
        out.append(std::to_string(random.Below(100))).append(",").append(std::to_string(random.Below(8)));
        out.append("]}");
    }
    out.append("],\"items\":[");
    for (int i = 0; i < 500; ++i) {
        if (i) out.push_back(',');
        out.append("{\"name\":\"");
        AppendWord(out, random, 5, 12);
        out.append("\",\"count\":").append(std::to_string(random.Below(100000)));
        out.append(",\"price\":").append(std::to_string(random.Below(1000))).append(".75");
        out.append(",\"tag\":\"");
        AppendWord(out, random, 3, 8);
        out.append("\"}");
    }
    out.append("]}");
    return out;
}

// About 1.8 MB: chains of objects nested 50 deep, long texts with escapes and 2-, 3- and 4-byte UTF-8 letters,
// and 70,000 doubles written shortest-exact (up to 17 significant digits).
inline std::string MixedJson() {
    SampleRandom random(987654321);
    std::string out;
    out.reserve(1900 * 1024);
    out.append("{\"chains\":[");
    for (int c = 0; c < 300; ++c) {
        if (c) out.push_back(',');
        for (int d = 0; d < 50; ++d) {
            out.append("{\"d\":").append(std::to_string(d)).append(",\"n\":");
        }
        out.append("null");
        for (int d = 0; d < 50; ++d)
            out.push_back('}');
    }
    out.append("],\"texts\":[");
    static constexpr const char* kPieces[] = {"plain words ",      "\\\"quoted\\\" ",
                                              "tab\\there ",       "line\\nbreak ",
                                              "back\\\\slash ",    "\\u00e9t\\u00e9 ",
                                              "caf\xc3\xa9 ",      "\xc3\xbc\xc3\xb6 ",
                                              "\xe2\x82\xac 5 ",   "\xe6\x97\xa5\xe6\x9c\xac ",
                                              "\xf0\x9f\x8f\xa0 ", "\xf0\x9f\x8c\xb3\xf0\x9f\x8c\xb2 ",
                                              "\\ud83c\\udfe0 ",   "slash\\/ "};
    for (int t = 0; t < 400; ++t) {
        if (t) out.push_back(',');
        out.push_back('"');
        const int pieces = 40 + random.Below(40);
        for (int p = 0; p < pieces; ++p)
            out.append(kPieces[random.Below(static_cast<int>(std::size(kPieces)))]);
        out.push_back('"');
    }
    out.append("],\"numbers\":[");
    for (int n = 0; n < 70000; ++n) {
        if (n) out.push_back(',');
        double value = (random.Unit() - 0.3) * 1000.0;
        if (n % 7 == 0) value *= 1e-9;
        if (n % 11 == 0) value *= 1e12;
        AppendShortest(out, value);
    }
    out.append("]}");
    return out;
}

}  // namespace testsupport
