#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace script {

// A host procedure that takes one string, such as ShowMessage.
using StringProcedure = std::function<void(const std::string&)>;

// An integer of the host that the program reads and writes in place.
struct HostVariable {
    std::string name;  // lower case
    int32_t* address = nullptr;
};

struct HostProcedure {
    std::string name;  // lower case
    StringProcedure body;
};

// The names that the host registered with the compiler, and the places
// they are bound to.
struct Bindings {
    std::vector<HostVariable> variables;
    std::vector<HostProcedure> procedures;

    // Index of the variable or procedure of that lower-case name, or -1.
    int FindVariable(std::string_view name) const;
    int FindProcedure(std::string_view name) const;
};

}  // namespace script
