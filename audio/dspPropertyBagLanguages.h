#pragma once
// Track languages from an AVI splitter's property bag: "INFO/ICAS" and "INFO/IAS1" ... "INFO/IAS9".
#include "audio/dspLanguageEntry.h"

#include <functional>
#include <optional>
#include <string>

// Reads one property as text; nothing when the bag lacks it.
using TDCPropertyReader = std::function<std::optional<std::u16string>(const std::string& name)>;

// Nothing when no "INFO/IAS<n>" property is present.
std::optional<TDCTrackLanguages> PropertyBagLanguages(const TDCPropertyReader& read);
