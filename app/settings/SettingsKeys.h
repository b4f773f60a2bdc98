#pragma once
// Every key and value name the player keeps in the per-user hive, exactly as stored: a renamed
// one would lose what users saved. Readers and writers both take their names from here.
#include <string>

// Keys.
inline constexpr const char* kVideoKey = "Software\\Classes\\Orbisk.Video";
inline constexpr const char* kAudioKey = "Software\\Classes\\Orbisk.Audio";
inline constexpr const char* kResumeKey = "Software\\Classes\\Orbisk.Video\\Breaks";  // value names are paths
inline constexpr const char* kVendorKey = "Software\\Orbisk";

// Integers under kVideoKey.
inline constexpr const char* kFillValue = "Fill";  // the display mode
inline constexpr const char* kHQValue = "HQ";
inline constexpr const char* kLanguageValue = "Language";
inline constexpr const char* kStayOnTopValue = "StayOnTop";
inline constexpr const char* kLastXValue = "LastX";  // the main window's position
inline constexpr const char* kLastYValue = "LastY";

// Under kAudioKey: integers, and the string of preferred audio languages.
inline constexpr const char* kVolumeValue = "Volume";
inline constexpr const char* kAmpValue = "AMP";
inline constexpr const char* kEqualizerOnValue = "EQON";
inline constexpr const char* kAudioLanguagesValue = "AudioLanguages";

// "EQ0" to "EQ9": the equalizer's user bands.
inline std::string EqualizerBandValue(int band) { return "EQ" + std::to_string(band); }

// Strings under kVendorKey.
inline constexpr const char* kVendorSiteValue = "VendorSite";
inline constexpr const char* kUpdateHostValue = "UpdateHost";
