#include "library/leftover_files.h"

#include "library/indexed_pack_files.h"
#include "library/library_paths.h"
#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/unnamed_file.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {
const QString kJournalName = QStringLiteral(".import");

QString JournalPath(const QString& libraryDir) { return libraryDir + u'\\' + kJournalName; }

// The files written whole in the library folder itself: only their
// writers' temporaries are taken from there.
const QStringList& FilesWrittenInLibraryFolder() {
    static const QStringList names = {QStringLiteral("list.ini"), QStringLiteral("playlist.txt"),
                                      QStringLiteral("config.ini"), kJournalName};
    return names;
}

// A folder of the library that is a link may lead anywhere: it is left alone.
bool IsFolderNotLink(const QString& path) {
    const QFileInfo folder(QDir::cleanPath(NativePath(path)));
    return folder.isDir() && !folder.isSymLink();
}

// The journal's content comes from the disk: only a plain name of a file in
// "mult\" itself is taken.
bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && name != u'.' && name != QStringLiteral("..") && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

// The index's pack files, read at the first question only: most starts find
// neither a journal nor a leftover in "mult\" and never read the index.
class IndexedPackFilesOnDemand {
public:
    explicit IndexedPackFilesOnDemand(const QString& libraryDir) : libraryDir_(libraryDir) {}
    const library::IndexedPackFiles& Get() {
        if (!files_)
            files_ = library::IndexedPackFiles::Read(libraryDir_);
        return *files_;
    }

private:
    QString libraryDir_;
    std::optional<library::IndexedPackFiles> files_;
};

// Takes back the file that an import died adding, unless the index names it;
// the journal stays while the index cannot be read.
void FinishUnfinishedImport(const QString& libraryDir, IndexedPackFilesOnDemand& indexed) {
    const QString journal = JournalPath(libraryDir);
    std::optional<QByteArray> content;
    try {
        content = ReadWholeFileUpTo(journal, 4096);
    } catch (const FileOpenError&) {
        return;  // no import was under way
    }
    if (!indexed.Get().Readable())
        return;
    const QString name = content ? QString::fromUtf8(*content) : QString();
    const QString copy = library::ImportedPackFile(libraryDir, name);
    if (IsPlainFileName(name) && IsFolderNotLink(library::PackStore(libraryDir)) && !indexed.Get().MayName(copy))
        DeleteOneFile(copy);
    DeleteOneFile(journal);
}
}  // namespace

namespace library {

void RemoveLeftoverFiles(const QString& libraryDir) {
    if (libraryDir.isEmpty())
        return;
    RemoveLeftoverTempFiles(libraryDir, false, [](const QString& name) {
        for (const QString& written : FilesWrittenInLibraryFolder())
            if (IsLeftoverTempNameOf(name, written))
                return false;
        return true;
    });
    IndexedPackFilesOnDemand indexed(libraryDir);
    FinishUnfinishedImport(libraryDir, indexed);
    if (IsFolderNotLink(PackStore(libraryDir)))
        RemoveLeftoverTempFiles(PackStore(libraryDir), false, [&](const QString& name) {
            return indexed.Get().MayName(ImportedPackFile(libraryDir, name));
        });
    for (const QString& workFolder : {ImportFolder(libraryDir), PlayFolderOf(libraryDir)})
        if (IsFolderNotLink(workFolder))
            RemoveLeftoverTempFiles(workFolder, true);
}

ImportJournal::ImportJournal(const QString& libraryDir, const QString& fileName) : path_(JournalPath(libraryDir)) {
    WriteFileAtomically(path_, fileName.toUtf8());
}

ImportJournal::~ImportJournal() { DeleteOneFile(path_); }

}  // namespace library
