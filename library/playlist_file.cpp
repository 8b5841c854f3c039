/*
 * Saves the active list to the playlist file and decides whether an exit may overwrite it, both
 * through PlaylistPath.
 */
#include "library/playlist_file.h"

#include "library/form2.h"
#include "platform/file_system.h"
#include "platform/text_file.h"

#include <QFileInfo>

QString PlaylistPath() { return LibraryDir + QStringLiteral("playlist.txt"); }

void SavePlaylist() {
    TStringList playlist;
    for (int i = 0; i < Form2->ListBox2->count(); ++i)
        playlist.Lines << Form2->ListBox2->item(i)->text();
    playlist.SaveToFile(PlaylistPath());
    // From now on the file matches the list, so an exit may write it.
    PlaylistLoaded = true;
}

bool PlaylistSafeToWrite() {
    return PlaylistLoaded || !QFileInfo::exists(NativePath(PlaylistPath()));
}
