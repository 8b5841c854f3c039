/*
 * Window methods that hand library-folder work to the library namespace, the index one with
 * LibraryDir.
 */
#include "library/form2.h"

#include "library/library_files.h"

void TForm2::DeleteFilesFromPath(const QString& APath) { library::DeleteFilesFromPath(APath); }

void TForm2::RefrashIndexIni() { library::RefrashIndexIni(LibraryDir); }
