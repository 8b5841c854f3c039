/*
 * Builds play-folder paths and state-file section names by concatenation; state 3, for example,
 * gives "3.gif" and "config3".
 */
#include "player/state_file.h"

#include "library/form2.h"
#include "library/library_paths.h"

QString PlayFolder() { return library::PlayFolderOf(InstallDir); }

QString StateFilePath() { return PlayFolder() + QStringLiteral("config.ini"); }

QString StateImagePath(int state) { return PlayFolder() + QString::number(state) + QStringLiteral(".gif"); }

QString StateSection(int state) { return QStringLiteral("config") + QString::number(state); }
