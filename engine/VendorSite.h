#pragma once
// The vendor's web site and the host the update check asks: built in, and replaced at start-up by
// the program's settings when they hold other values. Application thread.
#include <string>

// "https://..." with no trailing slash.
const std::string& VendorSiteUrl();
const std::string& UpdateHost();
// Called by the settings layer with the stored values; empty keeps the built-in one.
void SetVendorSite(const std::string& url, const std::string& updateHost);
