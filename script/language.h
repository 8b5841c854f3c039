#pragma once

#include <string>

// The Pascal language of the script engine, as a component that a window
// owns and registers with each compiler it creates.
class TPaxPascalLanguage {
public:
    // The name that modules of this language are added under.
    std::string GetLanguageName() const { return "Pascal"; }

    // False: "and" and "or" on Booleans skip their right operand once the
    // left one decides the result. True: both operands are always evaluated.
    bool CompleteBooleanEval = false;
};
