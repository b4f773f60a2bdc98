// TfrmMain's video, audio and subtitle menus, built from the engine's stream table.
#include "engine/DSPlayer.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MenuTags.h"
#include "ui/translations/Translations.h"

#include <QActionGroup>
#include <QMenu>

void TfrmMain::BuildTrackMenus()
{
    const auto rebuild = [this](int tag, int group) {
        QAction* holder = FindByTag(tag);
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
            connect(item, &QAction::triggered, this, [this, radio, itemTag] {
                if (itemTag == kTagNoSubtitles) player_->HideSubtitles();
                else player_->SelectStream(itemTag);
                // The tick shows what plays, a refused switch included.
                for (QAction* each : radio->actions()) {
                    const int tag = each->property(kTagProperty).toInt();
                    each->setChecked(tag == kTagNoSubtitles ? player_->ShownSubtitles() < 0
                                                            : player_->Streams[size_t(tag)].active);
                }
            });
        };
        if (group == kSubtitleGroup) add(NamedText("IDS_10"), kTagNoSubtitles, player_->ShownSubtitles() < 0);
        for (int i = 0; i < player_->StreamsCount; ++i) {
            const TStreamInfo& stream = player_->Streams[size_t(i)];
            if (stream.mtype != group) continue;
            const QString name = QString::fromStdString(stream.name);
            if (group == kSubtitleGroup && name.contains("No subtitles")) continue;
            add(name, i, stream.active);
        }
    };
    rebuild(kTagVideoTracks, kVideoGroup);
    rebuild(kTagAudioTracks, kAudioGroup);
    rebuild(kTagSubtitles, kSubtitleGroup);
}
