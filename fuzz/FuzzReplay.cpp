// Stand-in driver for builds without libFuzzer (g++): replays the seed corpus, then a fixed number of
// deterministic mutations of it, so every parser's target runs under the sanitizers in each test run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Drives the fuzz target from a plain main: the corpus files are read into memory, each is passed
// to the target unchanged, and mutated copies follow. The seeds are sorted and the generator
// starts from a constant, so the same corpus and run count give the same inputs in the same order.
// No result is checked here, as a target reports a failure by ending the process; the closing line
// is therefore printed after the last input has returned.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::string> ReadCorpus(const std::filesystem::path& dir) {
    std::vector<std::string> seeds;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Directory order is unspecified, and Mutate picks seeds by index, so unsorted seeds would
    // change the mutations between machines.
    std::sort(seeds.begin(), seeds.end());
    // One empty seed stands in for an empty corpus, as Mutate takes a remainder by seeds.size(),
    // which must not be zero.
    if (seeds.empty()) seeds.emplace_back();
    return seeds;
}

// Byte-level damage of the kinds that break parsers: flips, cuts, repeats, splices and structural bytes.
std::string Mutate(const std::vector<std::string>& seeds, std::mt19937& rng) {
    static const char kBytes[] = "{}[]\":,\\.-+eE0123456789 \n\tnulltruefalseNaNInfinity&;()^*/%\xff\xc3\xa9\x00";
    std::string s = seeds[rng() % seeds.size()];
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        // The position may be one past the end: "abc" gives 0 to 3. Inserting and resizing accept
        // 3, while the cases that need an existing byte test for it.
        const size_t pos = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 6) {
            case 0:
                if (!s.empty() && pos < s.size()) s[pos] = static_cast<char>(s[pos] ^ (1u << (rng() % 8)));
                break;
            case 1:
                // The subtraction drops the literal's own terminator; the written \x00 before it
                // stays, so zero bytes are inserted too.
                s.insert(pos, 1, kBytes[rng() % (sizeof kBytes - 1)]);
                break;
            case 2:
                if (pos < s.size()) s.erase(pos, 1 + rng() % 16);
                break;
            case 3: {
                const std::string& other = seeds[rng() % seeds.size()];
                if (!other.empty()) {
                    size_t from = rng() % other.size();
                    // substr stops at the end of the seed: from 3 in a seed of 5 bytes copies at
                    // most 2.
                    s.insert(pos, other.substr(from, 1 + rng() % 64));
                }
                break;
            }
            case 4:
                if (pos < s.size()) s.insert(pos, s.substr(pos, 1 + rng() % 32));
                break;
            default:
                s.resize(pos);
                break;
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [RUNS]\n", argv[0]);
        return 2;
    }
    const auto seeds = ReadCorpus(argv[1]);
    // Text that is no number reads as 0, which replays the seeds alone.
    const long runs = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 5000;
    for (const auto& s : seeds)
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    std::mt19937 rng(20261227u);
    for (long i = 0; i < runs; ++i) {
        const std::string s = Mutate(seeds, rng);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    }
    std::printf("%zu seeds and %ld mutations ran clean\n", seeds.size(), runs);
    return 0;
}
