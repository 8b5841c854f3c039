#include "script/builtins.h"

#include "script/errors.h"

#include <array>
#include <chrono>
#include <cmath>
#include <random>

namespace script {

namespace {

struct BuiltinName {
    std::string_view name;
    BuiltinId id;
};

constexpr std::array<BuiltinName, 12> kBuiltins{{
    {"abs", BuiltinId::Abs},     {"sqr", BuiltinId::Sqr},         {"round", BuiltinId::Round},
    {"trunc", BuiltinId::Trunc}, {"odd", BuiltinId::Odd},         {"random", BuiltinId::Random},
    {"inttostr", BuiltinId::IntToStr}, {"length", BuiltinId::Length}, {"ord", BuiltinId::Ord},
    {"chr", BuiltinId::Chr},     {"succ", BuiltinId::Succ},       {"pred", BuiltinId::Pred},
}};

// Round and Trunc give a 64-bit whole number whose low 32 bits are the
// integer result; a value beyond 64 bits is an invalid operation.
int32_t LowBits(double whole) {
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        throw ScriptRuntimeError("Invalid floating point operation");
    return int32_t(uint32_t(uint64_t(int64_t(whole))));
}

// Seeded from the clock: the engine touches no device or file.
std::mt19937& Generator() {
    thread_local std::mt19937 generator(
        uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

}  // namespace

bool FindBuiltin(std::string_view name, BuiltinId& id) {
    for (const BuiltinName& builtin : kBuiltins) {
        if (builtin.name == name) {
            id = builtin.id;
            return true;
        }
    }
    return false;
}

bool IsPredefinedName(std::string_view name) {
    BuiltinId id;
    return FindBuiltin(name, id) || name == "true" || name == "false";
}

int32_t RoundHalfToEven(double value) {
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return LowBits(whole);
}

int32_t TruncateToInteger(double value) { return LowBits(std::trunc(value)); }

int32_t RandomBelow(int32_t range) {
    if (range <= 0) return 0;
    return std::uniform_int_distribution<int32_t>(0, range - 1)(Generator());
}

double RandomFraction() { return std::uniform_real_distribution<double>(0.0, 1.0)(Generator()); }

}  // namespace script
