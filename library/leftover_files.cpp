#include "library/leftover_files.h"

#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/ini_document.h"
#include "platform/text_file.h"
#include "platform/unnamed_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <optional>

namespace {
QString JournalPath(const QString& libraryDir) { return libraryDir + QStringLiteral("\\.import"); }

QString MultFolder(const QString& libraryDir) {
    return QDir::cleanPath(NativePath(libraryDir + QStringLiteral("\\mult")));
}

// The names of the files of "mult\" that a section of the index gives as its
// "path" (read as loading reads it: "mult\" + path); nothing when the index
// is there but cannot be read, so no stored pack is taken for a stray file.
std::optional<QSet<QString>> IndexedPackFiles(const QString& libraryDir) {
    const QString indexPath = libraryDir + QStringLiteral("list.ini");
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(indexPath);
    } catch (const FileOpenError&) {
        if (QFileInfo::exists(NativePath(indexPath)) || QFileInfo(NativePath(indexPath)).isSymLink())
            return std::nullopt;
        return QSet<QString>();
    }
    const IniDocument index(SplitLines(DecodeText(bytes).text));
    const QString mult = MultFolder(libraryDir);
    QSet<QString> names;
    for (const QString& section : index.SectionsWithKeys()) {
        const std::optional<QString> path = index.Value(section, QStringLiteral("path"));
        if (!path)
            continue;
        const QFileInfo file(QDir::cleanPath(NativePath(libraryDir + QStringLiteral("mult\\") + *path)));
        if (file.path() == mult)
            names.insert(file.fileName());
    }
    return names;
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
    // Nothing when the index cannot be read.
    const std::optional<QSet<QString>>& Get() {
        if (!read_) {
            files_ = IndexedPackFiles(libraryDir_);
            read_ = true;
        }
        return files_;
    }

private:
    QString libraryDir_;
    bool read_ = false;
    std::optional<QSet<QString>> files_;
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
    if (!indexed.Get())
        return;
    const QString name = content ? QString::fromUtf8(*content) : QString();
    if (IsPlainFileName(name) && !indexed.Get()->contains(name))
        DeleteOneFile(libraryDir + QStringLiteral("\\mult\\") + name);
    DeleteOneFile(journal);
}
}  // namespace

namespace library {

void RemoveLeftoverFiles(const QString& libraryDir) {
    if (libraryDir.isEmpty())
        return;
    RemoveLeftoverTempFiles(libraryDir, false);  // list.ini, playlist.txt, config.ini
    IndexedPackFilesOnDemand indexed(libraryDir);
    FinishUnfinishedImport(libraryDir, indexed);
    RemoveLeftoverTempFiles(libraryDir + QStringLiteral("mult\\"), false, [&](const QString& name) {
        return !indexed.Get() || indexed.Get()->contains(name);
    });
    RemoveLeftoverTempFiles(libraryDir + QStringLiteral("TEMP\\"), true);
    RemoveLeftoverTempFiles(libraryDir + QStringLiteral("\\files\\"), true);
}

ImportJournal::ImportJournal(const QString& libraryDir, const QString& fileName) : path_(JournalPath(libraryDir)) {
    WriteFileAtomically(path_, fileName.toUtf8());
}

ImportJournal::~ImportJournal() { DeleteOneFile(path_); }

}  // namespace library
