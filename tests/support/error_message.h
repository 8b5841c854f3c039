#pragma once

#include <QString>

// The message of the Error that `call` raises, or "<no error>" when it
// returns; an error of another type passes on and fails the test.
template <class Error, class Call>
QString ErrorMessageOf(Call&& call) {
    try {
        call();
    } catch (const Error& error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}
