#pragma once

#include <cstdint>

namespace script {

// The value types of the language. Every expression has one of them, fixed
// when the program is compiled. A Char is one UTF-16 code unit and a string
// a sequence of them (script/text.h).
enum class Type : uint8_t { None, Integer, Real, Boolean, Char, String };

// The type's name as error messages show it.
const char* TypeName(Type type);

inline bool IsNumeric(Type type) { return type == Type::Integer || type == Type::Real; }
inline bool IsOrdinal(Type type) {
    return type == Type::Integer || type == Type::Char || type == Type::Boolean;
}
inline bool IsText(Type type) { return type == Type::Char || type == Type::String; }

}  // namespace script
