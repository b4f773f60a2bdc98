#pragma once
// The main window's context menu: where the command table's menu items go, in which submenus, and
// the holders of the track menus.
#include "ui/commands/CommandTable.h"

#include <functional>

class QAction;
class QMenu;
class QWidget;

using RunCommandFn = std::function<void(const Command&, const CommandArgument&)>;

QMenu* BuildContextMenu(QWidget* window, const RunCommandFn& run);
// The speed menu's tick on `speed`, or on none when it offers no such speed.
void TickSpeed(QMenu* contextMenu, double speed);
// Depth first over the menu, the submenus' items included; null when no item has the tag.
QAction* FindByTag(QMenu* menu, int tag);
