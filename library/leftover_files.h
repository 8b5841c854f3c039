#pragma once

#include <QString>

namespace library {

// Removes what a writer of the library folder left when it died in the
// middle of a write (a crash, kill -9, a power cut): the hidden temporary
// files of whole-file writes in the folder itself, of pack copies in
// "mult\" and of extractions anywhere under "TEMP\" and "files\", and the
// file that an unfinished import added to "mult\" (see ImportJournal) unless
// the index names it by then. Files that a live writer holds, files of
// "mult\" that a section of the index gives as its "path", and all other
// files stay; "mult\" is left alone when the index cannot be read. Does
// nothing for an empty folder string, which would name the root.
void RemoveLeftoverFiles(const QString& libraryDir);

// While it lives, the library folder holds a journal naming the file that an
// import is about to add to "mult\", so that a start-up after the import
// died can take that file back. Written whole before the copy is made
// (raises FileCreateError when it cannot be) and removed at the end of the
// import, whichever way it ends.
class ImportJournal {
public:
    ImportJournal(const QString& libraryDir, const QString& fileName);
    ~ImportJournal();
    ImportJournal(const ImportJournal&) = delete;
    ImportJournal& operator=(const ImportJournal&) = delete;

private:
    QString path_;
};

}  // namespace library
