// Import of a pack file: "+" opens the open dialog, whose confirmation copies
// the chosen file into "mult\", extracts it into "TEMP\", reads the pack's
// name and registers it in the library index under the lowest free number.
#include "library/form2.h"

#include "library/indexed_pack_files.h"
#include "library/leftover_files.h"
#include "library/library_files.h"
#include "library/library_paths.h"
#include "platform/file_dialog.h"
#include "platform/file_system.h"
#include "platform/ini_document.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/text_file.h"
#include "platform/zip_file.h"

#include <QFileInfo>
#include <optional>
#include <set>

namespace {
// The file's name without its folder: "\" and this platform's "/" both
// separate, so the name never leads out of the folder it is put in.
QString FileNameOnly(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

// Whether anything, a dangling link too, has that path.
bool PathTaken(const QString& path) {
    const QFileInfo file(NativePath(path));
    return file.exists() || file.isSymLink();
}
}  // namespace

// The import itself runs when the dialog confirms a file.
void TForm2::AddMultClick() { OpenDialog1->Execute(this); }

// Copies the chosen file into "mult\" and registers it; a duplicate still
// renumbers the index. The copy is stored under the name as the index gives
// it back, which is where loading looks for it. A stored file that loading
// would open for some section of the index is kept, and is what gets
// imported; any other stored file of that name is left from a removed or
// failed import and gives way to the chosen one. An import whose copy no
// section names in the end (an error, a duplicate) takes the copy back out
// of "mult\", so a bad file cannot stand in for later ones; a journal lets
// the next start do so when the import dies before. An error ends the
// import where it happened; the dialog closes all the same.
void TForm2::OpenDialog1CanClose(bool& CanClose) {
    if (!CanClose)
        return;
    const QString chosen = OpenDialog1->FileName;
    const QString fileName = IniDocument::ReadBackForm(FileNameOnly(chosen));
    const QString stored = library::ImportedPackFile(LibraryDir, fileName);
    const bool mayBeNamed = library::IndexedPackFiles::Read(LibraryDir).MayName(stored);
    // Only a name new to "mult\" is journalled: a file that stood there
    // before the import is no stray of it.
    std::optional<library::ImportJournal> journal;
    if (!mayBeNamed && !PathTaken(stored))
        journal.emplace(LibraryDir, fileName);
    const bool copied = mayBeNamed ? CopyFileNoOverwrite(chosen, stored) : CopyFileReplacing(chosen, stored);
    const auto takeBackUnnamedCopy = [&] {
        if (copied && !library::IndexedPackFiles::Read(LibraryDir).MayName(stored))
            DeleteOneFile(stored);
    };
    bool registered = false;
    try {
        registered = AddPackToLibrary(fileName, LibraryDir);
    } catch (...) {
        takeBackUnnamedCopy();  // the error may come after the index was written
        throw;
    }
    takeBackUnnamedCopy();
    journal.reset();
    if (!registered)
        RefrashIndexIni();  // a registration renumbers in its own write
}

// Registers the pack extracted from "mult\" + FileName; true when it wrote
// the section that gives FileName as its pack's file. The section, "col"
// and the renumbering reach the index in one write.
bool TForm2::AddPackToLibrary(const QString& FileName, const QString& Folder) {
    DeleteFilesFromPath(library::ImportFolder(Folder));
    TZipFile::ExtractZipFile(library::PackFileOfSection(Folder, FileName), library::ImportFolder(Folder));

    QString packName;
    {
        const TIniFile description(Folder + QStringLiteral("TEMP") + QStringLiteral("\\config.ini"));
        packName = description.ReadString(QStringLiteral("happy_end"), QStringLiteral("project_name"), QString());
    }

    // The whole line must match: "Cat" is new while "Cats" is registered.
    const QStringList indexLines = ReadTextFileLines(Folder + QStringLiteral("list.ini"));
    if (indexLines.contains(QStringLiteral("project_name=") + packName)) {
        ShowMessage(QStringLiteral("Такой мультик уже есть!"));
        return false;
    }

    if (!packName.isEmpty())
        ListBox1->addItem(packName);

    library::ChangeLibraryIndex(Folder, [&](IniDocument& index) {
        // The lowest number without a present section; the present ones are
        // visited instead of testing 1, 2, 3, ... one by one.
        const std::set<int> taken = library::PresentProjectNumbers(index.SectionsWithKeys());
        int number = 1;
        while (taken.count(number))
            ++number;
        const QString section = QStringLiteral("project") + QString::number(number);
        index.SetValue(section, QStringLiteral("project_name"), packName);
        index.SetValue(section, QStringLiteral("path"), FileName);
        const int col = index.IntegerValue(QStringLiteral("conf"), QStringLiteral("col")).value_or(0);
        index.SetValue(QStringLiteral("conf"), QStringLiteral("col"), QString::number(library::WrappingAdd(col, 1)));
    });
    return true;
}
