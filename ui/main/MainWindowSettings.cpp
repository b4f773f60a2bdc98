// TfrmMain's settings: what a start restores and the window's end stores (the engine's volume,
// equalizer, boosters and picture fill, the window's place, language and staying on top).
#include "app/settings/Settings.h"
#include "engine/DSPlayer.h"
#include "engine/EqualizerBands.h"
#include "ui/main/ContextMenu.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MenuTags.h"
#include "ui/translations/DesktopLanguage.h"
#include "ui/translations/Translations.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <string>

void TfrmMain::RestoreLanguage()
{
    // A stored choice wins; without one the desktop's language chooses, and nothing is stored.
    int32_t language = 0;
    ReadSetting(kLanguageValue, SettingsKey::Video, language);
    if (!SetActiveLanguage(language)) SetActiveLanguage(DesktopLanguage());
    if (QAction* item = FindByTag(popMenu_, kTagLanguageBase + ActiveLanguage())) item->setChecked(true);
}

// A stored place off every monitor, or none, centres the window on the primary one.
void TfrmMain::RestorePlacement()
{
    int32_t lastX = 0, lastY = 0;
    const bool stored = ReadWindowPos(lastX, lastY);
    QScreen* primary = QGuiApplication::primaryScreen();
    const QRect desktop = primary ? primary->virtualGeometry() : QRect();
    if (stored && desktop.contains(lastX, lastY)) {
        move(lastX, std::max(lastY, 20));
    } else if (primary) {
        const QRect area = primary->geometry();
        move(area.left() + area.width() / 2 - width() / 2, area.top() + area.height() / 2 - height() / 2);
    }
}

// The engine's settings, after it was made.
void TfrmMain::RestorePlayerSettings()
{
    for (int band = 0; band < kUserBands; ++band) {
        int32_t value = kFlatBandValue;
        ReadSetting(EqualizerBandValue(band), SettingsKey::Audio, value);
        player_->SetEQBand(band, value);
    }
    int32_t eqOn = 0;
    ReadSetting(kEqualizerOnValue, SettingsKey::Audio, eqOn);
    player_->SetEQEnable(eqOn == 1);
    int32_t volume = 100;
    ReadSetting(kVolumeValue, SettingsKey::Audio, volume);
    player_->SetVolume(volume);
    int32_t amp = 0;
    ReadSetting(kAmpValue, SettingsKey::Audio, amp);
    ApplyAMP(amp == 1 ? 1 : 0);
    int32_t fill = player_->Fill();
    ReadSetting(kFillValue, SettingsKey::Video, fill);
    if (QAction* item = FindByTag(popMenu_, kTagFillBase + fill)) item->setChecked(true);
    int32_t onTop = 0;
    ReadSetting(kStayOnTopValue, SettingsKey::Video, onTop);
    if (onTop > 0) SetStayOnTop(true);
    player_->SetFill(TDisplayMode(fill));
    int32_t hq = 0;
    ReadSetting(kHQValue, SettingsKey::Video, hq);
    ApplyHQ(hq);
}

void TfrmMain::StoreSettings()
{
    WriteSetting(kFillValue, player_->Fill(), SettingsKey::Video);
    WriteSetting(kHQValue, fHQ, SettingsKey::Video);
    WriteSetting(kAmpValue, fAMPs, SettingsKey::Audio);
    WriteSetting(kLastXValue, x(), SettingsKey::Video);
    WriteSetting(kLastYValue, y(), SettingsKey::Video);
    // Without a sound server the engine has no volume of its own: the stored one stays.
    if (player_->HasSoundOutput()) WriteSetting(kVolumeValue, player_->Volume(), SettingsKey::Audio);
}
