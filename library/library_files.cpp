#include "library/library_files.h"

#include "platform/file_system.h"
#include "platform/ini_document.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"

#include <map>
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

// The number N of a line that, trimmed of blanks, is exactly "[projectN]"
// (letter case compared exactly, N as ProjectNumber reads it); -1 otherwise.
// Only such a line is a header that renumbering changes, so a value that
// holds the header text keeps it.
int HeaderLineNumber(QStringView trimmed) {
    if (trimmed.size() < kProjectPrefix.size() + 3 || trimmed.front() != u'[' || trimmed.back() != u']')
        return -1;
    const QStringView name = trimmed.sliced(1, trimmed.size() - 2);
    if (!name.startsWith(kProjectPrefix))
        return -1;
    return ProjectNumber(name.toString());
}

// Gives every header line of an old number in `renumbered` its new number,
// in one pass over the lines. That equals renumbering one old number after
// another in increasing order: a new number is never higher than its old
// one, so a line once renumbered never bears an old number still to come.
void RenumberHeaderLines(QStringList& lines, const std::map<int, int>& renumbered) {
    for (QString& line : lines) {
        const QStringView trimmed = QStringView(line).trimmed();
        const int number = HeaderLineNumber(trimmed);
        const auto found = number < 0 ? renumbered.end() : renumbered.find(number);
        if (found != renumbered.end())
            line.replace(trimmed.data() - line.constData(), trimmed.size(), ProjectHeader(found->second));
    }
}

// The new number of each present project section that the renumbering
// moves: as far as "col" reaches, they run from 1 in the order of their old
// numbers. `col` and the sections are those of the index before it.
std::map<int, int> Renumbering(int col, const QStringList& sectionsWithKeys) {
    std::map<int, int> renumbered;  // old number -> new number
    int j = 0;
    for (const int i : PresentProjectNumbers(sectionsWithKeys)) {
        if (j == col)
            break;
        ++j;
        if (i != j)
            renumbered.emplace(i, j);
    }
    return renumbered;
}

}  // namespace

// Visiting these instead of every number up to the highest gives the same
// result and keeps a stray "project999999999" from turning into a
// billion-step loop.
std::set<int> PresentProjectNumbers(const TIniFile& ini, int lowest) {
    // The sections read are the first of their names that hold a key, so each
    // is present as it stands: one read of the file, not one per section.
    return PresentProjectNumbers(ini.ReadSections(), lowest);
}

std::set<int> PresentProjectNumbers(const QStringList& sectionsWithKeys, int lowest) {
    std::set<int> numbers;
    for (const QString& section : sectionsWithKeys) {
        const int number = ProjectNumber(section);
        if (number >= 0 && number >= lowest)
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
        RenumberHeaderLines(list.Lines, Renumbering(col, ini.ReadSections()));
    }

    list.SaveToFile(path);  // rewritten even when no header changed
}

void ChangeLibraryIndex(const QString& libraryDir, const std::function<void(IniDocument&)>& edit) {
    TIniFile(libraryDir + QStringLiteral("list.ini")).Rewrite([&](IniDocument& index) {
        edit(index);
        const int col = index.IntegerValue(QStringLiteral("conf"), QStringLiteral("col")).value_or(0);
        const std::map<int, int> renumbered = Renumbering(col, index.SectionsWithKeys());
        if (renumbered.empty())
            return;
        QStringList lines = index.Lines();
        RenumberHeaderLines(lines, renumbered);
        index = IniDocument(std::move(lines));
    });
}

}  // namespace library
