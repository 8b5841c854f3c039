#pragma once

#include <QString>
#include <stdexcept>

// Failures are exceptions. Every error that the platform layer raises derives
// from PlatformError and carries a user-readable message; the application's
// error box shows that message.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

#define MORVALLIN_DECLARE_ERROR(Name)                                  \
    class Name : public PlatformError {                                \
    public:                                                            \
        using PlatformError::PlatformError;                            \
    };

MORVALLIN_DECLARE_ERROR(FileOpenError)    // a file cannot be opened for reading
MORVALLIN_DECLARE_ERROR(FileCreateError)  // a file cannot be created or rewritten
MORVALLIN_DECLARE_ERROR(IniWriteError)    // an INI key or section cannot be written
MORVALLIN_DECLARE_ERROR(RegistryError)    // a settings-store value of the wrong type
MORVALLIN_DECLARE_ERROR(ConvertError)     // text that is no number or Boolean
MORVALLIN_DECLARE_ERROR(ListIndexError)   // an item index outside a list
MORVALLIN_DECLARE_ERROR(ArchiveError)     // a zip archive that cannot be read or extracted
MORVALLIN_DECLARE_ERROR(ImageError)       // an image file that cannot be decoded
MORVALLIN_DECLARE_ERROR(NetworkError)     // an HTTP request that failed

#undef MORVALLIN_DECLARE_ERROR
