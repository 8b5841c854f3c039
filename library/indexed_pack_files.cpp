#include "library/indexed_pack_files.h"

#include "library/library_files.h"
#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/ini_document.h"
#include "platform/ini_file.h"

#include <QFileInfo>

namespace library {

namespace {
// Whether the index is missing or can be read; an index that reads as empty
// may be either, or a file the process may not read.
bool IndexReadable(const QString& indexPath) {
    try {
        ReadWholeFile(indexPath);
        return true;
    } catch (const FileOpenError&) {
        const QFileInfo file(NativePath(indexPath));
        return !file.exists() && !file.isSymLink();
    }
}
}  // namespace

QString PackFileOfSection(const QString& libraryDir, const QString& path) {
    return libraryDir + QStringLiteral("mult\\") + path;
}

QString ImportedPackFile(const QString& libraryDir, const QString& fileName) {
    return libraryDir + QStringLiteral("\\mult\\") + fileName;
}

std::optional<IndexedPackFiles> IndexedPackFiles::Read(const QString& libraryDir) {
    const QString indexPath = libraryDir + QStringLiteral("list.ini");
    const std::shared_ptr<const IniDocument> index = TIniFile(indexPath).Content();
    const QStringList sections = index->SectionsWithKeys();
    if (sections.isEmpty() && !IndexReadable(indexPath))
        return std::nullopt;
    IndexedPackFiles named;
    // Many sections may give the same text (one file shared by several
    // packs): each text is resolved once.
    QSet<QString> seen;
    for (const int number : PresentProjectNumbers(sections, 0)) {
        const QString section = QStringLiteral("project") + QString::number(number);
        // Read as loading reads it: without "path" it names "mult\" itself.
        const QString path = index->Value(section, QStringLiteral("path")).value_or(QString());
        if (seen.contains(path))
            continue;
        seen.insert(path);
        named.files_.insert(FileIdentity(PackFileOfSection(libraryDir, path)));
    }
    return named;
}

bool IndexedPackFiles::Names(const QString& path) const { return files_.contains(FileIdentity(path)); }

bool MayBeNamedByIndex(const QString& libraryDir, const QString& path) {
    const std::optional<IndexedPackFiles> named = IndexedPackFiles::Read(libraryDir);
    return !named || named->Names(path);
}

}  // namespace library
