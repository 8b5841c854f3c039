#include "platform/ini_file.h"

#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/ini_document.h"
#include "platform/text_file.h"

#include "platform/posix_file.h"

#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct LoadedIni {
    IniDocument document;
    TextEncoding encoding = TextEncoding::Ansi;
};

// A file that does not exist reads as empty; one that exists but cannot be
// read raises FileOpenError.
LoadedIni Load(const QString& path) {
    if (!QFileInfo::exists(NativePath(path)))
        return LoadedIni{};
    DecodedText decoded = DecodeText(ReadWholeFile(path));
    return {IniDocument(SplitLines(decoded.text)), decoded.encoding};
}

// True when the file holds exactly `bytes`. Read in chunks and compared as
// they come: reading a file from the page cache is cheap, parsing it is
// what costs.
bool FileHolds(const QByteArray& native, const QByteArray& bytes) {
    const int fd = open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat status {};
    bool same = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == bytes.size();
    char chunk[64 * 1024];
    qsizetype at = 0;
    while (same) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            same = got == 0 && at == bytes.size();
            break;
        }
        same = got <= bytes.size() - at && std::memcmp(chunk, bytes.constData() + at, size_t(got)) == 0;
        at += got;
    }
    close(fd);
    return same;
}

// Parsed documents of the files read lately, with the bytes they were
// parsed from. A read reuses a document only when the file holds those very
// bytes, so no read is ever stale whatever the file times and the clocks
// say (coarse timestamps, a file system whose clock runs behind), while a
// caller that reads every section of a large file stays linear. The update
// thread reads INI files too, hence the lock.
class ParsedFiles {
public:
    std::shared_ptr<const IniDocument> Get(const QString& path) {
        const QByteArray native = EncodedPath(path);
        std::shared_ptr<const Entry> known;
        {
            const std::lock_guard lock(mutex_);
            known = files_.value(native);
        }
        if (known && FileHolds(native, known->bytes))
            return known->document;
        QByteArray bytes;
        try {
            bytes = ReadWholeFile(path);
        } catch (const FileOpenError&) {
            return std::make_shared<const IniDocument>();  // a missing or unreadable file reads as empty
        }
        auto entry = std::make_shared<const Entry>(Entry{bytes, Parse(bytes)});
        const std::lock_guard lock(mutex_);
        if (files_.size() >= kMaxFiles)
            files_.clear();
        files_.insert(native, entry);
        return entry->document;
    }

private:
    static constexpr qsizetype kMaxFiles = 16;
    struct Entry {
        QByteArray bytes;
        std::shared_ptr<const IniDocument> document;
    };

    static std::shared_ptr<const IniDocument> Parse(const QByteArray& bytes) {
        return std::make_shared<const IniDocument>(SplitLines(DecodeText(bytes).text));
    }

    std::mutex mutex_;
    QHash<QByteArray, std::shared_ptr<const Entry>> files_;
};

std::shared_ptr<const IniDocument> LoadForReading(const QString& path) {
    static ParsedFiles parsed;
    return parsed.Get(path);
}

// Reads, edits and, when the edit changed something, rewrites the file whole.
void Update(const QString& path, const std::function<bool(IniDocument&)>& edit) {
    try {
        LoadedIni ini = Load(path);
        if (!edit(ini.document))
            return;
        QString text;
        for (const QString& line : ini.document.Lines())
            text += line + QStringLiteral("\r\n");
        WriteFileAtomically(path, EncodeText(text, EncodingForRewrite(text, ini.encoding)));
    } catch (const PlatformError& error) {
        throw IniWriteError(QStringLiteral("Unable to write to \"%1\": %2").arg(NativePath(path), error.message()));
    }
}

// 0..15 for an ASCII hexadecimal digit, else -1.
int DigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Decimal, or hexadecimal after "0x", "0X" or "$", with an optional sign.
bool ParseInteger(const QString& text, int& result) {
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    int base = 10;
    if (text.mid(i, 1) == QLatin1String("$")) {
        base = 16;
        i += 1;
    } else if (text.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return false;
    const qint64 limit = base == 16 ? 0xFFFFFFFFLL : negative ? 2147483648LL : 2147483647LL;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        if (digit < 0 || digit >= base)
            return false;
        value = value * base + digit;
        if (value > limit)
            return false;
    }
    // Hexadecimal fills all 32 bits: "$FFFFFFFF" is -1.
    const auto bits = static_cast<quint32>(value);
    result = static_cast<int>(negative ? 0u - bits : bits);
    return true;
}
}  // namespace

TIniFile::TIniFile(const QString& path) : path_(path) {}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    return LoadForReading(path_)->Value(section, key).value_or(defaultValue);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const std::optional<QString> text = LoadForReading(path_)->Value(section, key);
    int value = 0;
    return text && ParseInteger(*text, value) ? value : defaultValue;
}

bool TIniFile::SectionExists(const QString& section) const { return LoadForReading(path_)->HasKeys(section); }

QStringList TIniFile::ReadSections() const { return LoadForReading(path_)->SectionsWithKeys(); }

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    Update(path_, [&](IniDocument& ini) { return ini.SetValue(section, key, value); });
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::EraseSection(const QString& section) {
    Update(path_, [&](IniDocument& ini) { return ini.EraseSection(section); });
}
