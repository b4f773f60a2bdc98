/*
 * Rebuilds each of the three track submenus, found by tag under the context menu, from the
 * engine's stream table: one checkable radio item per stream of the menu's group, tagged with its
 * stream index, and for subtitles a leading item tagged kTagNoSubtitles. Choosing an item calls
 * select with that index, or -1 for the leading item. TickPlayedTracks later reads each item's tag
 * back to set the ticks from the engine without rebuilding.
 */
#include "ui/main/TrackMenus.h"

#include "engine/DSPlayer.h"
#include "ui/main/ContextMenu.h"
#include "ui/main/MenuTags.h"
#include "ui/translations/Translations.h"

#include <QActionGroup>
#include <QMenu>

namespace {

constexpr int kTrackMenus[] = {kTagVideoTracks, kTagAudioTracks, kTagSubtitles};

QMenu* TrackMenu(QMenu* contextMenu, int tag)
{
    QAction* holder = FindByTag(contextMenu, tag);
    return holder ? holder->menu() : nullptr;
}

bool Played(const TDSPlayer& player, int itemTag)
{
    // Any tag other than kTagNoSubtitles is a stream table index, as Rebuild stored it.
    return itemTag == kTagNoSubtitles ? player.ShownSubtitles() < 0 : player.Streams[size_t(itemTag)].active;
}

void Rebuild(QMenu* contextMenu, const TDSPlayer& player, int tag, int group, const std::function<void(double)>& select)
{
    QMenu* menu = TrackMenu(contextMenu, tag);
    if (!menu) return;
    menu->clear();
    auto* radio = new QActionGroup(menu);
    const auto add = [&](const QString& caption, int itemTag, bool checked) {
        QAction* item = menu->addAction(caption);
        item->setCheckable(true);
        item->setChecked(checked);
        item->setProperty(kTagProperty, itemTag);
        radio->addAction(item);
        // The menu is the connection's context, so the connection ends with it; select is copied
        // into the lambda.
        QObject::connect(item, &QAction::triggered, menu,
                         [select, itemTag] { select(itemTag == kTagNoSubtitles ? -1 : itemTag); });
    };
    if (group == kSubtitleGroup) add(NamedText("IDS_10"), kTagNoSubtitles, player.ShownSubtitles() < 0);
    for (int i = 0; i < player.StreamsCount; ++i) {
        const TStreamInfo& stream = player.Streams[size_t(i)];
        if (stream.mtype != group) continue;
        const QString name = QString::fromStdString(stream.name);
        // Streams named with "No subtitles" are skipped, as the leading item already stands for
        // that choice.
        if (group == kSubtitleGroup && name.contains("No subtitles")) continue;
        add(name, i, stream.active);
    }
}

}  // namespace

void BuildTrackMenus(QMenu* contextMenu, const TDSPlayer& player, const std::function<void(double)>& select)
{
    Rebuild(contextMenu, player, kTagVideoTracks, kVideoGroup, select);
    Rebuild(contextMenu, player, kTagAudioTracks, kAudioGroup, select);
    Rebuild(contextMenu, player, kTagSubtitles, kSubtitleGroup, select);
}

void TickPlayedTracks(QMenu* contextMenu, const TDSPlayer& player)
{
    for (const int tag : kTrackMenus)
        if (QMenu* menu = TrackMenu(contextMenu, tag))
            for (QAction* item : menu->actions())
                item->setChecked(Played(player, item->property(kTagProperty).toInt()));
}
