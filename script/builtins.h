#pragma once

#include <cstdint>
#include <string_view>

namespace script {

// The language's built-in routines.
enum class BuiltinId : uint8_t {
    Abs, Sqr, Round, Trunc, Odd, Random, IntToStr, Length, Ord, Chr, Succ, Pred,
};

// The built-in of that lower-case name; false when there is none.
bool FindBuiltin(std::string_view name, BuiltinId& id);

// True for the lower-case name of a built-in routine or of True or False.
bool IsPredefinedName(std::string_view name);

// Runtime parts of the built-ins that need more than one line. Round and
// Trunc throw ScriptRuntimeError when the result does not fit an Integer.
int32_t RoundHalfToEven(double value);    // Round: halves go to the even neighbour
int32_t TruncateToInteger(double value);  // Trunc: towards zero
int32_t RandomBelow(int32_t range);     // Random(range): 0 <= result < range; 0 when range <= 0
double RandomFraction();                // Random: 0 <= result < 1

}  // namespace script
