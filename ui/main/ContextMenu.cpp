/*
 * Builds the main window's context menu from the command table, then finds its items again by an
 * integer tag stored under kTagProperty. MenuBuilder creates each item with empty text and the
 * command's menu-item id as object name, and wires its trigger to the shared run callback with
 * that command's table entry. The checks set here are only initial: later code ticks items through
 * FindByTag, and TickSpeed rebuilds each speed item's tag with the same SpeedTag formula, so the
 * build and the lookup must keep agreeing on it.
 */
#include "ui/main/ContextMenu.h"

#include "ui/commands/CommandTable.h"
#include "ui/main/MenuTags.h"
#include "ui/translations/TranslationTable.h"
#include "video/DisplayMode.h"

#include <QActionGroup>
#include <QMenu>

#include <cassert>
#include <cmath>

namespace {

// The builder is a local of BuildContextMenu, so each item's lambda captures its own copy of run_
// and keeps working after the builder is gone.
class MenuBuilder {
public:
    MenuBuilder(QMenu* top, const RunCommandFn& run) : top_(top), run_(run) {}

    // The command's item, named by its text id; `tag` finds it again.
    QAction* Item(QMenu* menu, const char* command, int tag = 0)
    {
        const Command* entry = FindCommand(QLatin1StringView(command));
        // The command must be in the table with a menu-item id; the assert checks this only in
        // debug builds.
        assert(entry && entry->menuItem);
        auto* action = menu->addAction(QString());
        action->setObjectName(entry->menuItem);
        // Zero means untagged: an item without the property reads as 0 in FindByTag, so any tag
        // meant for lookup must be nonzero.
        if (tag) action->setProperty(kTagProperty, tag);
        // The menu is the connection's context, so the connection ends with the menu; plain items
        // run with an empty argument.
        QObject::connect(action, &QAction::triggered, menu, [run = run_, entry] { run(*entry, {}); });
        return action;
    }
    // An item running the command with a number, its text the same in every language.
    QAction* ValueItem(QMenu* menu, const char* command, double value, const QString& text, int tag)
    {
        const Command* entry = FindCommand(QLatin1StringView(command));
        assert(entry && entry->runWithNumber);
        auto* action = menu->addAction(text);
        action->setProperty(kTagProperty, tag);
        QObject::connect(action, &QAction::triggered, menu, [run = run_, entry, value] { run(*entry, value); });
        return action;
    }
    // A radio group's item, checked when it is the first.
    void Choice(QMenu* menu, QActionGroup* group, const char* command, int tag, bool checked)
    {
        QAction* item = Item(menu, command, tag);
        item->setCheckable(true);
        item->setChecked(checked);
        group->addAction(item);
    }
    QMenu* Submenu(const char* name, int tag = 0)
    {
        // The submenu's menuAction carries the name and tag, and it is listed among its parent's
        // actions, so FindByTag finds the submenu itself.
        QMenu* menu = top_->addMenu(QString());
        menu->menuAction()->setObjectName(name);
        if (tag) menu->menuAction()->setProperty(kTagProperty, tag);
        return menu;
    }

private:
    QMenu* top_;
    RunCommandFn run_;
};

constexpr double kMenuSpeeds[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};

// Hundredths of the speed past a base: 1.25 gives kTagSpeedBase + 125, 0.5 gives + 50; lround
// keeps a product like 74.9999 from landing on the wrong tag.
int SpeedTag(double speed) { return kTagSpeedBase + int(std::lround(speed * 100)); }

}  // namespace

QMenu* BuildContextMenu(QWidget* window, const RunCommandFn& run)
{
    auto* top = new QMenu(window);
    top->setObjectName("PopMenu");
    MenuBuilder menu(top, run);
    menu.Item(top, "open-file");
    menu.Item(top, "open-url");

    QMenu* language = menu.Submenu("Z1");
    auto* languages = new QActionGroup(language);
    menu.Choice(language, languages, "language-russian", kTagLanguageBase + kRussian, true);
    menu.Choice(language, languages, "language-english", kTagLanguageBase + kEnglish, false);

    QMenu* settings = menu.Submenu("N3");
    menu.Item(settings, "file-associations");
    menu.Item(settings, "stay-on-top")->setCheckable(true);

    QMenu* aspect = menu.Submenu("N8", kTagAspectMenu);
    auto* modes = new QActionGroup(aspect);
    menu.Choice(aspect, modes, "fill-keep-aspect", kTagFillBase + dmKeepAspectRatio, true);
    menu.Choice(aspect, modes, "fill-4-3-to-16-9", kTagFillBase + dm16x9forced, false);
    aspect->addSeparator();
    menu.Item(aspect, "fit-video-size");

    QMenu* speed = menu.Submenu("mnSpeed");
    auto* speeds = new QActionGroup(speed);
    // ExclusiveOptional lets TickSpeed leave every speed unchecked when the player's rate is not
    // in the list.
    speeds->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const double value : kMenuSpeeds) {
        QAction* item = menu.ValueItem(speed, "set-speed", value, QStringLiteral("%1x").arg(value), SpeedTag(value));
        item->setCheckable(true);
        item->setChecked(value == 1.0);
        speeds->addAction(item);
    }
    menu.Item(top, "ab-loop");

    menu.Item(top, "playlist");
    menu.Item(top, "file-info")->setEnabled(false);  // until a medium is opened
    // Left empty here; their tags let the track lists be found and filled later.
    menu.Submenu("N21", kTagVideoTracks);
    menu.Submenu("N1", kTagAudioTracks);
    menu.Submenu("N2", kTagSubtitles);

    QMenu* help = menu.Submenu("N9");
    menu.Item(help, "check-updates");
    menu.Item(help, "help");
    menu.Item(help, "support");
    menu.Item(help, "about");
    menu.Item(top, "quit");
    return top;
}

QAction* FindByTag(QMenu* menu, int tag)
{
    // Depth first: an item's own tag is checked before its submenu is searched, and the first
    // match wins.
    for (QAction* action : menu->actions()) {
        if (action->property(kTagProperty).toInt() == tag) return action;
        if (action->menu())
            if (QAction* found = FindByTag(action->menu(), tag)) return found;
    }
    return nullptr;
}

void TickSpeed(QMenu* contextMenu, double speed)
{
    for (const double value : kMenuSpeeds)
        if (QAction* item = FindByTag(contextMenu, SpeedTag(value))) item->setChecked(std::abs(value - speed) < 1e-3);
}
