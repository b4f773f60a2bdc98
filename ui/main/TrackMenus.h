#pragma once
// The context menu's video, audio and subtitle menus, built again from the engine's stream table.
#include <functional>

class QMenu;
class TDSPlayer;

// select: runs the choice of an item, the stream table's index or -1 for no subtitles.
void BuildTrackMenus(QMenu* contextMenu, const TDSPlayer& player, const std::function<void(double)>& select);
// The ticks on what plays, a refused switch included.
void TickPlayedTracks(QMenu* contextMenu, const TDSPlayer& player);
