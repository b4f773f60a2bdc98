#pragma once
// The context menu's video, audio and subtitle menus, built again from the engine's stream table.
class QMenu;
class TDSPlayer;

void BuildTrackMenus(QMenu* contextMenu, TDSPlayer& player);
