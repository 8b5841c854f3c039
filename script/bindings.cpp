/*
 * Looks names up by linear, exact comparison, so callers pass lower case; the first match wins,
 * otherwise the result is -1.
 */
#include "script/bindings.h"

namespace script {

int Bindings::FindVariable(std::string_view name) const {
    for (size_t i = 0; i < variables.size(); ++i)
        if (variables[i].name == name) return int(i);
    return -1;
}

int Bindings::FindProcedure(std::string_view name) const {
    for (size_t i = 0; i < procedures.size(); ++i)
        if (procedures[i].name == name) return int(i);
    return -1;
}

}  // namespace script
