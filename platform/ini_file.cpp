#include "platform/ini_file.h"

#include "platform/errors.h"
#include "platform/file_change_watch.h"
#include "platform/file_system.h"
#include "platform/ini_document.h"
#include "platform/posix_file.h"
#include "platform/text_file.h"

#include <QFileInfo>
#include <QHash>
#include <functional>
#include <memory>
#include <mutex>

namespace {
// True when the file holds exactly `bytes`: reading a file from the page
// cache is cheap, parsing it is what costs.
bool FileHolds(const QString& path, const QByteArray& bytes) {
    try {
        return ReadWholeFile(path) == bytes;
    } catch (const FileOpenError&) {
        return false;
    }
}

struct ParsedIni {
    std::shared_ptr<const IniDocument> document;
    TextEncoding encoding = TextEncoding::Ansi;
};

// Parsed documents of the files read or written lately, with the bytes they
// were parsed from, so a caller that reads every section of a large file
// stays linear. No read is ever stale, whatever the file times and the
// clocks say: a document is reused without touching the file while the
// change watch vouches for it, else only when the file still holds those
// very bytes, compared after the watch was set anew. The update thread
// reads INI files too, hence the lock.
class ParsedFiles {
public:
    // Raises FileOpenError when the file is missing or cannot be read.
    ParsedIni Get(const QString& path) {
        const QByteArray native = EncodedPath(path);
        const std::lock_guard lock(mutex_);
        watch_.Drain();
        const auto known = files_.find(native);
        if (known != files_.end() && known->watch && !watch_.MayHaveChanged(known->watch))
            return known->parsed;

        // Watched before the bytes are read, so no change slips between.
        const FileChangeWatch::Id watch = watch_.Watch(native);
        if (known != files_.end()) {
            watch_.Unwatch(known->watch);
            known->watch = watch;
            if (FileHolds(path, known->bytes))
                return known->parsed;
            known->watch = 0;  // the watch goes on with the entry parsed anew
            files_.erase(known);
        }
        QByteArray bytes;
        try {
            bytes = ReadWholeFile(path);
        } catch (const FileOpenError&) {
            watch_.Unwatch(watch);
            throw;
        }
        DecodedText decoded = DecodeText(bytes);
        const ParsedIni parsed{std::make_shared<const IniDocument>(SplitLines(decoded.text)), decoded.encoding};
        Keep(native, Entry{std::move(bytes), parsed, watch});
        return parsed;
    }

    // Keeps what was just written to the file, to be compared at the next
    // read instead of parsed anew.
    void Written(const QString& path, const QByteArray& bytes, const ParsedIni& parsed) {
        const QByteArray native = EncodedPath(path);
        const std::lock_guard lock(mutex_);
        Keep(native, Entry{bytes, parsed, 0});
    }

private:
    static constexpr qsizetype kMaxFiles = 16;
    struct Entry {
        QByteArray bytes;
        ParsedIni parsed;
        FileChangeWatch::Id watch = 0;  // 0: the bytes are compared at the next read
    };

    void Keep(const QByteArray& native, Entry entry) {
        if (const auto known = files_.find(native); known != files_.end()) {
            watch_.Unwatch(known->watch);
            files_.erase(known);
        }
        if (files_.size() >= kMaxFiles) {
            for (const Entry& dropped : std::as_const(files_))
                watch_.Unwatch(dropped.watch);
            files_.clear();
        }
        files_.insert(native, std::move(entry));
    }

    std::mutex mutex_;
    FileChangeWatch watch_;
    QHash<QByteArray, Entry> files_;
};

ParsedFiles& Parsed() {
    static ParsedFiles parsed;
    return parsed;
}

// A missing or unreadable file reads as empty.
std::shared_ptr<const IniDocument> LoadForReading(const QString& path) {
    try {
        return Parsed().Get(path).document;
    } catch (const FileOpenError&) {
        return std::make_shared<const IniDocument>();
    }
}

// Reads, edits and, when the edit changed something, rewrites the file
// whole. A missing file reads as empty; one that exists but cannot be read
// raises, so it is never overwritten with one key.
void Update(const QString& path, const std::function<bool(IniDocument&)>& edit) {
    try {
        ParsedIni before;
        try {
            before = Parsed().Get(path);
        } catch (const FileOpenError&) {
            if (QFileInfo::exists(NativePath(path)))
                throw;
            before.document = std::make_shared<const IniDocument>();
        }
        auto document = std::make_shared<IniDocument>(*before.document);
        if (!edit(*document))
            return;
        QString text;
        for (const QString& line : document->Lines())
            text += line + QStringLiteral("\r\n");
        const QByteArray bytes = EncodeText(text, EncodingForRewrite(text, before.encoding));
        WriteFileAtomically(path, bytes);
        // Kept only when reading the bytes back gives this very text (an
        // encoding can change on the way, as Windows-1251 that became valid
        // UTF-8), in the encoding such a read would find.
        if (const DecodedText written = DecodeText(bytes); written.text == text)
            Parsed().Written(path, bytes, ParsedIni{std::move(document), written.encoding});
    } catch (const PlatformError& error) {
        throw IniWriteError(QStringLiteral("Unable to write to \"%1\": %2").arg(NativePath(path), error.message()));
    }
}

}  // namespace

TIniFile::TIniFile(const QString& path) : path_(path) {}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    return LoadForReading(path_)->Value(section, key).value_or(defaultValue);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    return LoadForReading(path_)->IntegerValue(section, key).value_or(defaultValue);
}

bool TIniFile::SectionExists(const QString& section) const { return LoadForReading(path_)->HasKeys(section); }

QStringList TIniFile::ReadSections() const { return LoadForReading(path_)->SectionsWithKeys(); }

std::shared_ptr<const IniDocument> TIniFile::Content() const { return LoadForReading(path_); }

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    Update(path_, [&](IniDocument& ini) { return ini.SetValue(section, key, value); });
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::EraseSection(const QString& section) {
    Update(path_, [&](IniDocument& ini) { return ini.EraseSection(section); });
}

void TIniFile::Rewrite(const std::function<void(IniDocument&)>& edit) {
    Update(path_, [&](IniDocument& ini) {
        edit(ini);
        return true;
    });
}
