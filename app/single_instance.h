#pragma once

// One copy of the program per library. The first start holds a lock on the
// file ".lock" in the install folder for as long as it runs, through the
// descriptor it keeps open: no other opening and closing of the file in the
// process (a file dialog showing the folder) drops it. The system drops the
// lock when the process ends, however it ends, so a crash never blocks the
// next start. A later start on the same library asks the running copy to
// bring its settings window forward, says so on the standard error stream
// and must end: then this returns false. Without an install folder, or where
// the folder cannot be locked, every start runs.
// Call once the application object exists, before the windows are created.
bool RunAsOnlyCopyOfLibrary();
