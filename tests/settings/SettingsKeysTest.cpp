// The names in the settings table are the ones already stored in users' hives: a renamed one
// would leave a saved setting unread.
#include "app/settings/SettingsKeys.h"

#include <gtest/gtest.h>

#include <string>

TEST(SettingsKeys, AreTheStoredNames)
{
    const std::pair<std::string, std::string> cases[] = {
        {kVideoKey, "Software\\Classes\\Orbisk.Video"},
        {kAudioKey, "Software\\Classes\\Orbisk.Audio"},
        {kResumeKey, "Software\\Classes\\Orbisk.Video\\Breaks"},
        {kVendorKey, "Software\\Orbisk"},
        {kFillValue, "Fill"},
        {kHQValue, "HQ"},
        {kLanguageValue, "Language"},
        {kStayOnTopValue, "StayOnTop"},
        {kLastXValue, "LastX"},
        {kLastYValue, "LastY"},
        {kVolumeValue, "Volume"},
        {kAmpValue, "AMP"},
        {kEqualizerOnValue, "EQON"},
        {kAudioLanguagesValue, "AudioLanguages"},
        {EqualizerBandValue(0), "EQ0"},
        {EqualizerBandValue(9), "EQ9"},
        {kVendorSiteValue, "VendorSite"},
        {kUpdateHostValue, "UpdateHost"},
    };
    for (const auto& [name, stored] : cases) EXPECT_EQ(name, stored);
}
