// Import of a pack file: "+" opens the open dialog, whose confirmation copies
// the chosen file into "mult\", extracts it into "TEMP\", reads the pack's
// name and registers it in the library index under the lowest free number.
#include "library/form2.h"

#include "library/leftover_files.h"
#include "library/library_files.h"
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

// Whether a project section of the library index gives `fileName` as its
// pack's file in "mult\".
bool IndexNamesFile(const QString& indexPath, const QString& fileName) {
    const TIniFile index(indexPath);
    for (const int number : library::PresentProjectNumbers(index, 0)) {
        const QString section = QStringLiteral("project") + QString::number(number);
        if (index.ReadString(section, QStringLiteral("path"), QString()) == fileName)
            return true;
    }
    return false;
}

// Whether anything, a dangling link too, has that path.
bool PathTaken(const QString& path) {
    const QFileInfo file(NativePath(path));
    return file.exists() || file.isSymLink();
}
}  // namespace

// The import itself runs when the dialog confirms a file.
void TForm2::AddMultClick() { OpenDialog1->Execute(this); }

// Copies the chosen file into "mult\" and registers it, then renumbers the
// index, also after the duplicate message. The copy is stored under the name
// as the index gives it back, which is where loading looks for it. A stored
// file of that name that the index gives as a pack's file is kept, and is
// what gets imported; any other stored file of that name is left from a
// removed or failed import and gives way to the chosen one. An import that
// registers nothing takes its copy back out of "mult\", so a bad file cannot
// stand in for later ones; a journal lets the next start do so when the
// import dies before. An error ends the import where it happened; the dialog
// closes all the same.
void TForm2::OpenDialog1CanClose(bool& CanClose) {
    if (!CanClose)
        return;
    const QString chosen = OpenDialog1->FileName;
    const QString fileName = IniDocument::ReadBackForm(FileNameOnly(chosen));
    const QString index = LibraryDir + QStringLiteral("list.ini");
    const QString stored = LibraryDir + QStringLiteral("\\mult\\") + fileName;
    const bool indexed = IndexNamesFile(index, fileName);
    // Only a name new to "mult\" is journalled: a file that stood there
    // before the import is no stray of it.
    std::optional<library::ImportJournal> journal;
    if (!indexed && !PathTaken(stored))
        journal.emplace(LibraryDir, fileName);
    const bool copied = indexed ? CopyFileNoOverwrite(chosen, stored) : CopyFileReplacing(chosen, stored);
    bool registered = false;
    try {
        registered = AddPackToLibrary(fileName, LibraryDir);
    } catch (...) {
        // The error may come after the section was written.
        if (copied && !IndexNamesFile(index, fileName))
            DeleteOneFile(stored);
        throw;
    }
    if (copied && !registered)
        DeleteOneFile(stored);
    journal.reset();
    RefrashIndexIni();
}

// Registers the pack extracted from "mult\" + FileName; true when it wrote
// the section that gives FileName as its pack's file.
bool TForm2::AddPackToLibrary(const QString& FileName, const QString& Folder) {
    DeleteFilesFromPath(Folder + QStringLiteral("TEMP\\"));
    TZipFile::ExtractZipFile(Folder + QStringLiteral("mult\\") + FileName, Folder + QStringLiteral("TEMP\\"));

    QString packName;
    {
        const TIniFile description(Folder + QStringLiteral("TEMP") + QStringLiteral("\\config.ini"));
        packName = description.ReadString(QStringLiteral("happy_end"), QStringLiteral("project_name"), QString());
    }

    const QStringList indexLines = ReadTextFileLines(Folder + QStringLiteral("list.ini"));
    TIniFile listIni(Folder + QStringLiteral("list.ini"));

    // The whole line must match: "Cat" is new while "Cats" is registered.
    if (indexLines.contains(QStringLiteral("project_name=") + packName)) {
        ShowMessage(QStringLiteral("Такой мультик уже есть!"));
        return false;
    }

    if (!packName.isEmpty())
        ListBox1->addItem(packName);

    // The lowest number without a present section; the present ones are
    // visited instead of testing 1, 2, 3, ... one by one.
    const std::set<int> taken = library::PresentProjectNumbers(listIni);
    int number = 1;
    while (taken.count(number))
        ++number;
    const QString section = QStringLiteral("project") + QString::number(number);
    listIni.WriteString(section, QStringLiteral("project_name"), packName);
    listIni.WriteString(section, QStringLiteral("path"), FileName);

    const int col = listIni.ReadInteger(QStringLiteral("conf"), QStringLiteral("col"), 0);
    listIni.WriteInteger(QStringLiteral("conf"), QStringLiteral("col"), library::WrappingAdd(col, 1));
    return true;
}
