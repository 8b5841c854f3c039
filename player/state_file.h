#pragma once

#include <QString>

// The play folder: where the playing pack is extracted, read by the load and
// the step. Formed by plain concatenation from the install folder.
QString PlayFolder();
// The state file, "config.ini" of the play folder.
QString StateFilePath();
// The image of a state in the play folder: the state number followed by ".gif".
QString StateImagePath(int state);
// The section of a state in the state file: "config" followed by the number.
QString StateSection(int state);
