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

// Round and Trunc give an Integer. Only integer arithmetic wraps: a whole
// number that an Integer cannot hold is a fault, not a silently wrong
// position (and the conversion of such a double would be undefined in C++).
int32_t ToInteger(double whole) {
    RangeCheck(whole >= -2147483648.0 && whole <= 2147483647.0);
    return int32_t(whole);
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
    return ToInteger(whole);
}

int32_t TruncateToInteger(double value) { return ToInteger(std::trunc(value)); }

int32_t RandomBelow(int32_t range) {
    if (range <= 0) return 0;
    return std::uniform_int_distribution<int32_t>(0, range - 1)(Generator());
}

double RandomFraction() { return std::uniform_real_distribution<double>(0.0, 1.0)(Generator()); }

}  // namespace script
