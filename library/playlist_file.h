#pragma once

#include <QString>

// LibraryDir + "playlist.txt": the one place the playlist's path is formed.
QString PlaylistPath();

// Writes the items of Form2->ListBox2, in list order, to LibraryDir +
// "playlist.txt": every item followed by CR LF, no byte-order mark; an empty
// list gives an empty file. Raises FileCreateError; the file then keeps its
// old content.
void SavePlaylist();

// Whether the exit may write the playlist: the window loaded the stored
// playlist (or wrote it since), or there is no stored playlist yet. A
// creation that stopped before the load leaves ListBox2 empty, and saving
// that would wipe the user's playlist.
bool PlaylistSafeToWrite();
