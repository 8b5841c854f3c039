#include "library/library_files.h"

#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"

#include <set>

namespace library {

namespace {

// Attribute mask of the folder-emptying search: it admits none of hidden,
// system and folder, so only ordinary files (read-only ones too) are found.
constexpr unsigned kOrdinaryFilesMask = 0x200;

const QString kProjectPrefix = QStringLiteral("project");

QString ProjectHeader(int number) {
    return u'[' + kProjectPrefix + QString::number(number) + u']';
}

// The number N of a section name "projectN" (any letter case, as the INI file
// matches names), N written in decimal without leading zeros; -1 otherwise.
int ProjectNumber(const QString& section) {
    if (!section.startsWith(kProjectPrefix, Qt::CaseInsensitive))
        return -1;
    const QString digits = section.mid(kProjectPrefix.size());
    bool ok = false;
    const int number = digits.toInt(&ok);
    if (!ok || number < 0 || QString::number(number) != digits)
        return -1;
    return number;
}

// Gives the header line of section `from` the number `to`. Only a line that,
// trimmed of blanks, is exactly the header changes (letter case compared
// exactly), so a value that holds the header text keeps it.
void RenumberHeaderLine(QStringList& lines, int from, int to) {
    const QString oldHeader = ProjectHeader(from);
    for (QString& line : lines) {
        if (line.trimmed() == oldHeader)
            line.replace(line.indexOf(oldHeader), oldHeader.size(), ProjectHeader(to));
    }
}

}  // namespace

// Visiting these instead of every number up to the highest gives the same
// result and keeps a stray "project999999999" from turning into a
// billion-step loop.
std::set<int> PresentProjectNumbers(const TIniFile& ini, int lowest) {
    std::set<int> numbers;
    for (const QString& section : ini.ReadSections()) {
        const int number = ProjectNumber(section);
        if (number >= 0 && number >= lowest && ini.SectionExists(kProjectPrefix + QString::number(number)))
            numbers.insert(number);
    }
    return numbers;
}

void DeleteFilesFromPath(const QString& APath) {
    FileSearch search;
    bool found = search.FindFirst(APath + QStringLiteral("\\*.*"), kOrdinaryFilesMask);
    while (found) {
        DeleteOneFile(APath + u'\\' + search.Name());  // a file that will not go stays
        found = search.FindNext();
    }
    search.FindClose();
}

void RefrashIndexIni(const QString& libraryDir) {
    const QString path = libraryDir + QStringLiteral("list.ini");
    TStringList list;
    list.LoadFromFile(path);  // a missing file stops here, before any write

    {
        // The presence tests read the file on disk, which keeps the old
        // numbers while the renumbered lines collect in the list.
        const TIniFile ini(path);
        const int col = ini.ReadInteger(QStringLiteral("conf"), QStringLiteral("col"), 0);
        int j = 0;
        for (int i : PresentProjectNumbers(ini)) {
            if (j == col)
                break;
            ++j;
            RenumberHeaderLine(list.Lines, i, j);
        }
    }

    list.SaveToFile(path);  // rewritten even when no header changed
}

}  // namespace library
