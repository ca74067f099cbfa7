// JSON read and write of the profile-like text (a) and the mixed text (b), against RapidJSON's DOM (full
// precision, its default allocator, not in place) and nlohmann's ordered_json (it keeps member order like ours).
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <nlohmann/json.hpp>

#include <string>

#include "foundation/AnyValue.h"
#include "foundation/MiniJson.h"
#include "tests/support/JsonSamples.h"

namespace {

// Both texts are built on the first call, whichever letter it asks for. The read and write cases
// make that call ahead of their timed loops, so making the samples is not measured.
const std::string& Text(char which) {
    static const std::string a = testsupport::ProfileLikeJson();
    static const std::string b = testsupport::MixedJson();
    return which == 'a' ? a : b;
}

void OursRead(benchmark::State& state, char which) {
    const std::string& text = Text(which);
    for (auto _ : state) {
        // The value is destroyed at the end of the round, so the time covers freeing the tree as
        // well as building it. The two reference readers are measured the same way.
        AnyValue value = MiniJson::Deserialize(text);
        benchmark::DoNotOptimize(value);
    }
    // Input size times rounds gives the rate for the MB/s column: 100 rounds over 1,000 bytes
    // count as 100,000 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void OursWrite(benchmark::State& state, char which) {
    const AnyValue value = MiniJson::Deserialize(Text(which));
    // Holds the length of the last output. The same constant value is written each round, so one
    // length stands for them all when it is multiplied by the rounds. The rate thus follows what
    // this library writes, not the length of the source text.
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = MiniJson::Serialize(value);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void RapidRead(benchmark::State& state, char which) {
    const std::string& text = Text(which);
    for (auto _ : state) {
        rapidjson::Document document;
        // Without this flag RapidJSON may take a faster number conversion whose last digits can be
        // off; with it doubles are rounded correctly.
        document.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void RapidWrite(benchmark::State& state, char which) {
    const std::string& text = Text(which);
    rapidjson::Document document;
    document.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
    size_t bytes = 0;
    for (auto _ : state) {
        // A new buffer each round makes its growth part of the time, as it is for the strings the
        // other two writers return.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        bytes = buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void NlohmannRead(benchmark::State& state, char which) {
    const std::string& text = Text(which);
    for (auto _ : state) {
        nlohmann::ordered_json value = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void NlohmannWrite(benchmark::State& state, char which) {
    const nlohmann::ordered_json value = nlohmann::ordered_json::parse(Text(which));
    size_t bytes = 0;
    for (auto _ : state) {
        // Without an indent argument, dump writes compact text with no line breaks, like the plain
        // RapidJSON Writer.
        std::string out = value.dump();
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// UseRealTime makes the library choose the number of rounds by wall-clock time rather than CPU
// time.
void Register(const char* name, void (*function)(benchmark::State&, char), char which) {
    benchmark::RegisterBenchmark(name, function, which)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The letter in the name and the letter passed on must agree, or a row would show the figures of
// the other text.
const bool registered = [] {
    Register("JSON read (a)|ours", OursRead, 'a');
    Register("JSON read (a)|RapidJSON", RapidRead, 'a');
    Register("JSON read (a)|nlohmann", NlohmannRead, 'a');
    Register("JSON read (b)|ours", OursRead, 'b');
    Register("JSON read (b)|RapidJSON", RapidRead, 'b');
    Register("JSON read (b)|nlohmann", NlohmannRead, 'b');
    Register("JSON write (a)|ours", OursWrite, 'a');
    Register("JSON write (a)|RapidJSON", RapidWrite, 'a');
    Register("JSON write (a)|nlohmann", NlohmannWrite, 'a');
    Register("JSON write (b)|ours", OursWrite, 'b');
    Register("JSON write (b)|RapidJSON", RapidWrite, 'b');
    Register("JSON write (b)|nlohmann", NlohmannWrite, 'b');
    return true;
}();

}  // namespace
