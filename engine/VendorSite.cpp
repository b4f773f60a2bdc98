/*
 * Keeps the vendor site and update host in function-local statics, starting from build-time values
 * on first use and replaced only through SetVendorSite.
 */
#include "engine/VendorSite.h"

namespace {

std::string& Url()
{
    static std::string url = ORBISK_VENDOR_SITE;
    return url;
}

std::string& Host()
{
    static std::string host = ORBISK_UPDATE_HOST;
    return host;
}

}  // namespace

const std::string& VendorSiteUrl() { return Url(); }
const std::string& UpdateHost() { return Host(); }

void SetVendorSite(const std::string& url, const std::string& updateHost)
{
    if (!url.empty()) Url() = url;
    if (!updateHost.empty()) Host() = updateHost;
}
