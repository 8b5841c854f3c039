#include "platform/ini_file.h"

#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/ini_document.h"
#include "platform/text_file.h"

#include "platform/posix_file.h"

#include <QFileInfo>
#include <QHash>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <time.h>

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

// What tells one version of a file from another without reading it.
struct FileVersion {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;

    explicit FileVersion(const struct stat& s)
        : device(s.st_dev), inode(s.st_ino), size(s.st_size), modified(s.st_mtim), changed(s.st_ctim) {}
    bool operator==(const FileVersion& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// File times advance in coarse steps (a clock tick, seconds on some file
// systems), so a file changed within this time of being parsed could change
// again without its times showing it. Such a file is parsed at every read
// until it has been still for this long; the change time cannot be set back.
constexpr qint64 kSettleNs = 2'000'000'000;

bool SettledBefore(const timespec& changed) {
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 age = (qint64(now.tv_sec) - changed.tv_sec) * 1'000'000'000 + (now.tv_nsec - changed.tv_nsec);
    return age > kSettleNs;
}

// Parsed documents of the files read lately. A read re-parses a file only
// when its identity, size or times have changed since it was parsed, so a
// caller that reads every section of a large file stays linear, while a
// file changed on disk is still seen by the next read. The update thread
// reads INI files too, hence the lock.
class ParsedFiles {
public:
    std::shared_ptr<const IniDocument> Get(const QString& path) {
        const QByteArray native = EncodedPath(path);
        struct stat status {};
        if (stat(native.constData(), &status) != 0 || !S_ISREG(status.st_mode))
            return Parse(path);
        const FileVersion version(status);
        {
            const std::lock_guard lock(mutex_);
            const auto found = files_.constFind(native);
            if (found != files_.constEnd() && found->version == version)
                return found->document;
        }
        std::shared_ptr<const IniDocument> document = Parse(path);
        if (!SettledBefore(status.st_ctim))
            return document;
        const std::lock_guard lock(mutex_);
        if (files_.size() >= kMaxFiles)
            files_.clear();
        files_.insert(native, {version, document});
        return document;
    }

private:
    static constexpr qsizetype kMaxFiles = 16;
    struct Entry {
        FileVersion version;
        std::shared_ptr<const IniDocument> document;
    };

    // A missing or unreadable file reads as empty.
    static std::shared_ptr<const IniDocument> Parse(const QString& path) {
        try {
            return std::make_shared<const IniDocument>(Load(path).document);
        } catch (const FileOpenError&) {
            return std::make_shared<const IniDocument>();
        }
    }

    std::mutex mutex_;
    QHash<QByteArray, Entry> files_;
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
