#pragma once
// The playlist's save button: the save dialog, then the list written as an M3U file.
class QWidget;
class TfrPlaylist;

// Nothing for an empty list. The dialog offers "playlist" and adds ".m3u" to a name typed
// without an extension. A list that cannot be written (the folder refuses it, or an entry's path
// holds a line break, which no M3U line can) is not saved, and a message box says why.
void SavePlaylistThroughDialog(const TfrPlaylist& playlist, QWidget* parent);
