#include "library/indexed_pack_files.h"

#include "library/library_files.h"
#include "library/library_paths.h"
#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/ini_document.h"
#include "platform/ini_file.h"

#include <QFileInfo>

namespace library {

namespace {
// An index that reads as empty may be empty, missing, or a file the process
// may not read (a folder, no permission); the INI service takes a link to
// nowhere for a missing file, and so does this.
bool IndexReadable(const QString& indexPath) {
    try {
        ReadWholeFile(indexPath);
        return true;
    } catch (const FileOpenError&) {
        return !QFileInfo::exists(NativePath(indexPath));
    }
}
}  // namespace

IndexedPackFiles IndexedPackFiles::Read(const QString& libraryDir) {
    const QString indexPath = libraryDir + QStringLiteral("list.ini");
    const std::shared_ptr<const IniDocument> index = TIniFile(indexPath).Content();
    const QStringList sections = index->SectionsWithKeys();
    IndexedPackFiles named;
    if (sections.isEmpty()) {
        named.readable_ = IndexReadable(indexPath);
        return named;
    }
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
        named.entries_.unite(EntriesOpenedThrough(PackFileOfSection(libraryDir, path)));
    }
    return named;
}

bool IndexedPackFiles::MayName(const QString& path) const {
    return !readable_ || entries_.contains(DirectoryEntryKey(path));
}

}  // namespace library
