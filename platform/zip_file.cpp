#include "platform/zip_file.h"

#include "platform/errors.h"
#include "platform/file_system.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include "platform/posix_file.h"
#include "platform/unnamed_file.h"

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

struct Entry {
    zip_uint64_t index;
    QString name;      // as stored, for messages
    QString relative;  // folder-relative path with "/" separators, no "." or ".."
    bool isFolder;
    zip_uint64_t size;  // uncompressed size as the archive declares it
};

QString MiB(qint64 bytes) { return QString::number(bytes / (1024 * 1024)) + QStringLiteral(" MiB"); }

[[noreturn]] void RaiseTooLarge(const QString& archive, const QString& folder) {
    throw ArchiveError(QStringLiteral("The archive \"%1\" would expand to more than %2, more than any "
                                      "pack needs; nothing was extracted into \"%3\"")
                           .arg(archive, MiB(TZipFile::kMaxExpandedBytes), folder));
}

[[noreturn]] void RaiseInvalidArchive(const QString& archive, const QString& reason) {
    throw ArchiveError(QStringLiteral("\"%1\" is not a valid zip archive: %2").arg(archive, reason));
}

// The archive is read whole (packs are small), so a missing file or a folder
// gives the platform's file-open error before libzip sees anything.
ArchivePtr OpenArchive(const QString& archive, const QByteArray& bytes) {
    if (bytes.isEmpty())  // libzip would take it for an archive without entries
        RaiseInvalidArchive(archive, QStringLiteral("the file is empty"));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &error);
    zip_t* opened = source ? zip_open_from_source(source, ZIP_CHECKCONS | ZIP_RDONLY, &error) : nullptr;
    if (!opened) {
        const QString reason = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        if (source)
            zip_source_free(source);
        RaiseInvalidArchive(archive, reason);
    }
    zip_error_fini(&error);
    return ArchivePtr(opened);
}

// The folder-relative path of an entry, or an empty string when the name is
// absolute, names a drive or climbs out of the folder.
QString SafeRelativePath(const QString& name, bool* isFolder) {
    const QString path = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    *isFolder = path.endsWith(QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')))
        return {};
    QStringList kept;
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& segment : segments) {
        if (segment == QLatin1String(".."))
            return {};
        if (segment.contains(QLatin1Char(':')))  // "C:", "C:file", alternate streams
            return {};
        if (segment != QLatin1String("."))
            kept << segment;
    }
    if (kept.isEmpty())
        *isFolder = true;  // "./" names the folder itself
    return kept.isEmpty() ? QStringLiteral(".") : kept.join(QLatin1Char('/'));
}

std::vector<Entry> CheckedEntries(zip_t* zip, const QString& archive, const QString& folder) {
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count > TZipFile::kMaxEntries)
        throw ArchiveError(QStringLiteral("The archive \"%1\" holds %2 entries, more than the %3 that any "
                                          "pack may hold; nothing was extracted into \"%4\"")
                               .arg(archive, QString::number(count), QString::number(TZipFile::kMaxEntries),
                                    folder));
    std::vector<Entry> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, i, 0, &st) != 0)
            RaiseInvalidArchive(archive, QString::fromLocal8Bit(zip_strerror(zip)));
        const QString name = QString::fromUtf8(st.name ? st.name : "");
        Entry entry{static_cast<zip_uint64_t>(i), name, {}, false, 0};
        if (!(st.valid & ZIP_STAT_SIZE))
            RaiseInvalidArchive(archive, QStringLiteral("the entry \"%1\" has no size").arg(name));
        entry.size = st.size;
        entry.relative = SafeRelativePath(name, &entry.isFolder);
        if (entry.relative.isEmpty())
            throw ArchiveError(QStringLiteral("The archive \"%1\" holds the entry \"%2\", whose name "
                                              "is absolute or climbs out with \"..\"; nothing was "
                                              "extracted into \"%3\"")
                                   .arg(archive, name, folder));
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            throw ArchiveError(QStringLiteral("The entry \"%1\" of the archive \"%2\" is encrypted")
                                   .arg(name, archive));
        if ((st.valid & ZIP_STAT_COMP_METHOD) &&
            !zip_compression_method_supported(st.comp_method, 0))
            throw ArchiveError(
                QStringLiteral("The entry \"%1\" of the archive \"%2\" uses an unsupported compression")
                    .arg(name, archive));
        entries.push_back(entry);
    }
    zip_uint64_t total = 0;
    for (const Entry& entry : entries) {
        if (entry.size > TZipFile::kMaxExpandedBytes - total)
            RaiseTooLarge(archive, folder);
        total += entry.size;
    }
    return entries;
}

// The canonical form of an existing path, following every link; empty when
// the path or a link on it leads nowhere.
QString Canonical(const QString& path) {
    char resolved[PATH_MAX];
    if (!realpath(QFile::encodeName(path).constData(), resolved))
        return {};
    return QFile::decodeName(resolved);
}

bool Inside(const QString& root, const QString& canonical) {
    return !canonical.isEmpty() && (canonical == root || canonical.startsWith(root + QLatin1Char('/')));
}

// Checks, before anything is created, that the folders an entry needs lead
// into the target: an existing folder (or link) on its way must resolve
// inside root. Parts that do not exist yet will be created as plain folders.
// `checked` remembers the paths already found inside.
void CheckPathInside(const QString& root, const Entry& entry, const QString& archive, QSet<QString>& checked) {
    const QStringList parts = entry.relative.split(QLatin1Char('/'));
    const qsizetype folders = entry.isFolder ? parts.size() : parts.size() - 1;
    QString path = root;
    for (qsizetype i = 0; i < folders && parts[i] != QLatin1String("."); ++i) {
        path += QLatin1Char('/') + parts[i];
        if (checked.contains(path))
            continue;
        struct stat status {};
        if (lstat(QFile::encodeName(path).constData(), &status) != 0)
            return;  // nothing below a missing part exists
        const QString canonical = Canonical(path);
        if (!Inside(root, canonical))
            throw ArchiveError(QStringLiteral("Extracting \"%1\" would write the entry \"%2\" to \"%3\", "
                                              "outside \"%4\"; nothing was extracted")
                                   .arg(archive, entry.name,
                                        canonical.isEmpty() ? path : canonical, root));
        checked.insert(path);
    }
}

// Creates a folder below root and makes sure that it really lies inside root,
// also where a link inside root points elsewhere.
QString MakeFolderInside(const QString& root, const QString& relative, const QString& archive) {
    const QString path = relative == QLatin1String(".") ? root : root + QLatin1Char('/') + relative;
    if (!QDir().mkpath(path))
        throw FileCreateError(
            QStringLiteral("Extracting \"%1\": cannot create folder \"%2\"").arg(archive, path));
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical != root && !canonical.startsWith(root + QLatin1Char('/')))
        throw ArchiveError(QStringLiteral("Extracting \"%1\" would write to \"%2\", outside \"%3\"")
                               .arg(archive, canonical, root));
    return canonical;
}

void ExtractFile(zip_t* zip, const Entry& entry, const QString& target, const QString& archive) {
    EntryPtr source(zip_fopen_index(zip, entry.index, 0));
    if (!source)
        throw ArchiveError(QStringLiteral("Cannot read the entry \"%1\" of the archive \"%2\": %3")
                               .arg(entry.name, archive, QString::fromLocal8Bit(zip_strerror(zip))));
    // Renamed over the target when whole: a link there is replaced itself,
    // never the file it points to.
    const QByteArray nativeTarget = QFile::encodeName(target);
    UnnamedFile file(nativeTarget);
    if (!file.IsOpen())
        throw FileCreateError(QStringLiteral("Extracting \"%1\": cannot create file \"%2\". %3")
                                  .arg(archive, target, ErrorText(errno)));
    std::vector<char> buffer(64 * 1024);
    zip_uint64_t written = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(source.get(), buffer.data(), buffer.size());
        if (got < 0)
            throw ArchiveError(
                QStringLiteral("Cannot read the entry \"%1\" of the archive \"%2\": %3")
                    .arg(entry.name, archive,
                         QString::fromLocal8Bit(zip_error_strerror(zip_file_get_error(source.get())))));
        if (got == 0)
            break;
        written += static_cast<zip_uint64_t>(got);
        if (written > entry.size)  // more data than declared: the size check would not hold
            throw ArchiveError(QStringLiteral("The entry \"%1\" of the archive \"%2\" holds more data "
                                              "than its declared size")
                                   .arg(entry.name, archive));
        if (!file.Write(buffer.data(), got))
            throw FileCreateError(QStringLiteral("Extracting \"%1\": cannot write file \"%2\". %3")
                                      .arg(archive, target, ErrorText(errno)));
    }
    if (!file.PublishReplacing())
        throw FileCreateError(QStringLiteral("Extracting \"%1\": cannot write file \"%2\". %3")
                                  .arg(archive, target, ErrorText(errno)));
}

}  // namespace

void TZipFile::ExtractZipFile(const QString& archive, const QString& folder) {
    const QString archivePath = NativePath(archive);
    const QString folderPath = NativePath(folder);
    const std::optional<QByteArray> bytes = ReadWholeFileUpTo(archivePath, kMaxExpandedBytes);
    if (!bytes)
        RaiseTooLarge(archivePath, folderPath);
    ArchivePtr zip = OpenArchive(archivePath, *bytes);
    const std::vector<Entry> entries = CheckedEntries(zip.get(), archivePath, folderPath);

    // Every path is checked before the first folder or file is created.
    if (QFileInfo::exists(folderPath)) {
        const QString existingRoot = Canonical(folderPath);
        QSet<QString> checked;
        for (const Entry& entry : entries)
            CheckPathInside(existingRoot, entry, archivePath, checked);
    }
    if (!QDir().mkpath(folderPath))
        throw FileCreateError(
            QStringLiteral("Extracting \"%1\": cannot create folder \"%2\"").arg(archivePath, folderPath));
    const QString root = QFileInfo(folderPath).canonicalFilePath();
    for (const Entry& entry : entries) {
        if (entry.isFolder) {
            MakeFolderInside(root, entry.relative, archivePath);
            continue;
        }
        const qsizetype slash = entry.relative.lastIndexOf(QLatin1Char('/'));
        const QString parent = slash < 0 ? QStringLiteral(".") : entry.relative.left(slash);
        const QString parentPath = MakeFolderInside(root, parent, archivePath);
        ExtractFile(zip.get(), entry, parentPath + QLatin1Char('/') + entry.relative.mid(slash + 1),
                    archivePath);
    }
}
