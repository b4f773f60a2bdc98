#pragma once
// The main window's context menu: where the command table's menu items go, in which submenus, and
// the holders of the track menus.
#include <functional>

class QAction;
class QMenu;
class QWidget;
struct Command;

QMenu* BuildContextMenu(QWidget* window, const std::function<void(const Command&)>& run);
// Depth first over the menu, the submenus' items included; null when no item has the tag.
QAction* FindByTag(QMenu* menu, int tag);
