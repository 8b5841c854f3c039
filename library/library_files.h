#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <set>

class IniDocument;
class TIniFile;

// The two routines that keep the library folders and the library index in
// shape; the settings window's methods of the same names forward to them.
namespace library {

// The numbers N >= lowest of the present (holding a key) "projectN" sections
// of a library index, N in decimal without leading zeros, in increasing order.
std::set<int> PresentProjectNumbers(const TIniFile& ini, int lowest = 1);
// The same of the names of an index's sections that hold keys.
std::set<int> PresentProjectNumbers(const QStringList& sectionsWithKeys, int lowest = 1);

// The library counter "col" moved by delta; the stored integer wraps
// around instead of overflowing.
inline int WrappingAdd(int value, int delta) {
    return static_cast<int>(static_cast<unsigned>(value) + static_cast<unsigned>(delta));
}

// Deletes the ordinary files of a folder. Hidden files, sub-folders and what
// they hold stay, and so does the folder itself. A missing folder, or a file
// that cannot be deleted, passes silently. `APath` ends with "\" as the
// callers form it (LibraryDir + "TEMP\", InstallDir + "\files\").
void DeleteFilesFromPath(const QString& APath);

// Renumbers the "[projectN]" sections of libraryDir + "list.ini" so that, as
// far as "col" of "conf" reaches, they run from 1 without gaps in the order
// of their old numbers. Only whole section-header lines change; the file is
// rewritten in the encoding it was found in, with CR LF line ends.
// Raises FileOpenError when the file cannot be read (nothing is written) and
// FileCreateError when it cannot be rewritten (it keeps its old content).
void RefrashIndexIni(const QString& libraryDir);

// Changes libraryDir + "list.ini" with `edit` and renumbers it as
// RefrashIndexIni does, all in one whole-file write, so that a crash at any
// moment leaves the index as it was or as it is after both, never with half
// a pack's sections or numbers beyond "col". A missing index starts empty.
// Raises IniWriteError naming the file when it cannot be written; the file
// then keeps its old content.
void ChangeLibraryIndex(const QString& libraryDir, const std::function<void(IniDocument&)>& edit);

}  // namespace library
