// One formula evaluation as the animation window makes it: a new compiler
// and program, the language, ShowMessage and the five integers registered,
// the three code lines added, compiled, run and both objects freed.
#include "../tests/script/formula_rig.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

int32_t Evaluate(const std::string& text) {
    FormulaRig rig;
    if (rig.Compile(text)) rig.Run();
    return rig.rez;
}

void Run(benchmark::State& state, const std::string& text, int32_t expected) {
    if (Evaluate(text) != expected) {
        state.SkipWithError("wrong result");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Evaluate(text));
}

void BM_ShortFormula(benchmark::State& state) { Run(state, "maxleft-width", 1720); }

// 200 characters.
const std::string kLongFormula =
    "(maxleft - width) div 2 + Round(maxtop / 3) - Abs(height - 100) * 2 + (maxtop - height) mod 7 "
    "- Trunc(width * 1.5) + Sqr(3) + (maxleft shr 1) - (width shl 1) + Ord(Odd(height)) + $0010 "
    "- height div 50";

void BM_LongFormula(benchmark::State& state) { Run(state, kLongFormula, 1385); }

BENCHMARK(BM_ShortFormula);
BENCHMARK(BM_LongFormula);

}  // namespace

BENCHMARK_MAIN();
