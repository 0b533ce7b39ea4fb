// Laying out one label's text in a 900-pixel box against the text's length, as words and as one
// unbroken word: the time per character stays flat when line breaking is linear in the length.
#include <cstdint>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "text/TextMeasure.h"

namespace {

using namespace vorn::text;
using vorn::bench::timePer;

constexpr int kPixelSize = 36;
constexpr int kBoxWidth = 900;

// Latin letters and spaces with DejaVu Sans's proportions (2048 units per em).
class LetterFace : public FaceMetrics {
public:
    const FaceUnits& units() const override { return _units; }
    std::optional<int> advance(char32_t c) const override {
        if (c == U' ') return 651;
        if (c >= U'a' && c <= U'z') return 1100 + static_cast<int>(c - U'a') * 20;
        return std::nullopt;
    }

private:
    FaceUnits _units{2048, 1901, -483, 2384, 1024};
};

std::u32string words(std::size_t length) {
    std::u32string s;
    for (std::size_t i = 0; s.size() < length; ++i) s += (i % 3 == 0) ? U"lorem " : U"ipsum dolor ";
    s.resize(length);
    return s;
}

void layout(benchmark::State& state, std::u32string text) {
    const LetterFace face;
    const TextMeasure measure(&face, nullptr);
    std::size_t lines = 0;
    for (auto _ : state) {
        TextBlock block = measure.layout(text, kPixelSize, kBoxWidth);
        lines = block.lines.size();
        benchmark::DoNotOptimize(block);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["per_char"] = timePer(static_cast<double>(text.size()));
}

void Words(benchmark::State& state) { layout(state, words(static_cast<std::size_t>(state.range(0)))); }
void UnbrokenWord(benchmark::State& state) { layout(state, std::u32string(static_cast<std::size_t>(state.range(0)), U'm')); }

BENCHMARK(Words)->Name("TextLayout/words")->Arg(1 << 10)->Arg(16 << 10)->Arg(64 << 10)->Arg(256 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(UnbrokenWord)->Name("TextLayout/unbroken")->Arg(1 << 10)->Arg(16 << 10)->Arg(64 << 10)->Arg(256 << 10)->Unit(benchmark::kMillisecond);

}  // namespace
