/*
 * Names each value type for error messages; None and any value outside the enumerators give
 * "untyped".
 */
#include "script/types.h"

namespace script {

const char* TypeName(Type type) {
    switch (type) {
        case Type::Integer: return "Integer";
        case Type::Real: return "Real";
        case Type::Boolean: return "Boolean";
        case Type::Char: return "Char";
        case Type::String: return "string";
        case Type::None: break;
    }
    return "untyped";
}

}  // namespace script
