// The main of every benchmark program. Cases are named "<case>|ours" and "<case>|<reference>"; each case runs
// several times with ours and the references interleaved at random, and one line per reference is printed
// from the medians: case, our time, the reference's time, the ratio (reference ÷ ours, above 1 is faster
// than the reference) and our MB/s where bytes flow. The lines are a Markdown table, so a run can be pasted as
// it stands. "--no-header" leaves the table's head out, for the programs that ./town bench runs after the first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Median {
    double seconds = 0.0;
    double bytesPerSecond = 0.0;
    // The fastest repetition, for the cases that ask for it; 0 for none.
    double minimum = 0.0;
    // A case that measures memory reports bytes instead of a time; -1 for none.
    double residentBytes = -1.0;
    double growthBytes = 0.0;
};

std::string Megabytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
    return text;
}

std::string Time(double seconds) {
    char text[32];
    if (seconds >= 1.0)
        std::snprintf(text, sizeof text, "%.3g s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.3g ms", seconds * 1e3);
    else if (seconds >= 1e-6)
        std::snprintf(text, sizeof text, "%.3g µs", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%.3g ns", seconds * 1e9);
    return text;
}

class TableReporter : public benchmark::BenchmarkReporter {
public:
    explicit TableReporter(bool header) : header_(header) {}

    bool ReportContext(const Context&) override {
        if (header_) {
            std::printf("| case | ours | reference | ratio | MB/s |\n");
            std::printf("|---|---|---|---|---|\n");
            std::fflush(stdout);
        }
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
                continue;
            }
            // A case run once has no aggregates: its one run stands for them.
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool minimum = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (!single && !minimum && (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")) continue;
            const std::string name = run.run_name.function_name;
            const size_t bar = name.find('|');
            if (bar == std::string::npos) continue;
            const std::string key = name.substr(0, bar);
            Median& median = cases_[key][name.substr(bar + 1)];
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (minimum) {
                median.minimum = seconds;
                continue;
            }
            median.seconds = seconds;
            if (auto it = run.counters.find("bytes_per_second"); it != run.counters.end())
                median.bytesPerSecond = it->second.value;
            if (auto it = run.counters.find("resident_bytes"); it != run.counters.end())
                median.residentBytes = it->second.value;
            if (auto it = run.counters.find("growth_bytes"); it != run.counters.end())
                median.growthBytes = it->second.value;
            // Interleaving reports the cases in a random order; the table keeps the order they were written in.
            auto [at, added] = first_.emplace(key, run.family_index);
            if (!added && run.family_index < at->second) at->second = run.family_index;
        }
    }

    void Finalize() override {
        std::vector<std::pair<int64_t, std::string>> order;
        for (const auto& [key, index] : first_)
            order.emplace_back(index, key);
        std::sort(order.begin(), order.end());
        for (const auto& [index, key] : order) {
            const auto& sides = cases_[key];
            const auto ours = sides.find("ours");
            std::string oursText = "-";
            if (ours != sides.end()) {
                const Median& m = ours->second;
                oursText = Time(m.seconds);
                if (m.residentBytes >= 0) {
                    char growth[48];
                    std::snprintf(growth, sizeof growth, ", heap growth %.1f kB", m.growthBytes / 1e3);
                    oursText = Megabytes(m.residentBytes) + growth;
                }
                if (m.minimum > 0) oursText += " (min " + Time(m.minimum) + ")";
            }
            const std::string rate = ours == sides.end() || ours->second.bytesPerSecond <= 0
                                         ? "-"
                                         : std::to_string(static_cast<long>(ours->second.bytesPerSecond / 1e6 + 0.5));
            bool printed = false;
            for (const auto& [side, median] : sides) {
                if (side == "ours") continue;
                char ratio[32] = "-";
                if (ours != sides.end() && ours->second.seconds > 0)
                    std::snprintf(ratio, sizeof ratio, "%.2f", median.seconds / ours->second.seconds);
                std::printf("| %s | %s | %s: %s | %s | %s |\n", key.c_str(), oursText.c_str(), side.c_str(),
                            Time(median.seconds).c_str(), ratio, rate.c_str());
                printed = true;
            }
            if (!printed) std::printf("| %s | %s | - | - | %s |\n", key.c_str(), oursText.c_str(), rate.c_str());
        }
        std::fflush(stdout);
    }

private:
    bool header_;
    std::map<std::string, int64_t> first_;
    std::map<std::string, std::map<std::string, Median>> cases_;
};

}  // namespace

int main(int argc, char** argv) {
    bool header = true;
    // Medians of interleaved repetitions unless the command line asks otherwise: other programs share the
    // machine, and a single long run is at the mercy of whatever they do meanwhile.
    std::vector<std::string> defaults = {"--benchmark_repetitions=9", "--benchmark_enable_random_interleaving=true",
                                         "--benchmark_min_time=0.05"};
    std::vector<char*> args = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-header") == 0) {
            header = false;
            continue;
        }
        for (auto& d : defaults)
            if (!d.empty() && std::strncmp(argv[i], d.c_str(), d.find('=') + 1) == 0) d.clear();
        args.push_back(argv[i]);
    }
    for (auto& d : defaults)
        if (!d.empty()) args.push_back(d.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    TableReporter table(header);
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    return 0;
}
