#include "ui/main/ContextMenu.h"

#include "ui/commands/CommandTable.h"
#include "ui/main/MenuTags.h"
#include "ui/translations/TranslationTable.h"
#include "video/DisplayMode.h"

#include <QActionGroup>
#include <QMenu>

#include <cassert>

namespace {

class MenuBuilder {
public:
    MenuBuilder(QMenu* top, const std::function<void(const Command&)>& run) : top_(top), run_(run) {}

    // The command's item, named by its text id; `tag` finds it again.
    QAction* Item(QMenu* menu, const char* command, int tag = 0)
    {
        const Command* entry = FindCommand(QLatin1StringView(command));
        assert(entry && entry->menuItem);
        auto* action = menu->addAction(QString());
        action->setObjectName(entry->menuItem);
        if (tag) action->setProperty(kTagProperty, tag);
        QObject::connect(action, &QAction::triggered, menu, [run = run_, entry] { run(*entry); });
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
        QMenu* menu = top_->addMenu(QString());
        menu->menuAction()->setObjectName(name);
        if (tag) menu->menuAction()->setProperty(kTagProperty, tag);
        return menu;
    }

private:
    QMenu* top_;
    std::function<void(const Command&)> run_;
};

}  // namespace

QMenu* BuildContextMenu(QWidget* window, const std::function<void(const Command&)>& run)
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

    menu.Item(top, "playlist");
    menu.Item(top, "file-info")->setEnabled(false);  // until a medium is opened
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
    for (QAction* action : menu->actions()) {
        if (action->property(kTagProperty).toInt() == tag) return action;
        if (action->menu())
            if (QAction* found = FindByTag(action->menu(), tag)) return found;
    }
    return nullptr;
}
