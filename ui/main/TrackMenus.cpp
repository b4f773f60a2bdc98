#include "ui/main/TrackMenus.h"

#include "engine/DSPlayer.h"
#include "ui/main/ContextMenu.h"
#include "ui/main/MenuTags.h"
#include "ui/translations/Translations.h"

#include <QActionGroup>
#include <QMenu>

namespace {

void Rebuild(QMenu* contextMenu, TDSPlayer& player, int tag, int group)
{
    QAction* holder = FindByTag(contextMenu, tag);
    QMenu* menu = holder ? holder->menu() : nullptr;
    if (!menu) return;
    menu->clear();
    auto* radio = new QActionGroup(menu);
    const auto add = [&](const QString& caption, int itemTag, bool checked) {
        QAction* item = menu->addAction(caption);
        item->setCheckable(true);
        item->setChecked(checked);
        item->setProperty(kTagProperty, itemTag);
        radio->addAction(item);
        QObject::connect(item, &QAction::triggered, menu, [&player, radio, itemTag] {
            if (itemTag == kTagNoSubtitles) player.HideSubtitles();
            else player.SelectStream(itemTag);
            // The tick shows what plays, a refused switch included.
            for (QAction* each : radio->actions()) {
                const int tag = each->property(kTagProperty).toInt();
                each->setChecked(tag == kTagNoSubtitles ? player.ShownSubtitles() < 0
                                                        : player.Streams[size_t(tag)].active);
            }
        });
    };
    if (group == kSubtitleGroup) add(NamedText("IDS_10"), kTagNoSubtitles, player.ShownSubtitles() < 0);
    for (int i = 0; i < player.StreamsCount; ++i) {
        const TStreamInfo& stream = player.Streams[size_t(i)];
        if (stream.mtype != group) continue;
        const QString name = QString::fromStdString(stream.name);
        if (group == kSubtitleGroup && name.contains("No subtitles")) continue;
        add(name, i, stream.active);
    }
}

}  // namespace

void BuildTrackMenus(QMenu* contextMenu, TDSPlayer& player)
{
    Rebuild(contextMenu, player, kTagVideoTracks, kVideoGroup);
    Rebuild(contextMenu, player, kTagAudioTracks, kAudioGroup);
    Rebuild(contextMenu, player, kTagSubtitles, kSubtitleGroup);
}
