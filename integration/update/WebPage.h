#pragma once
// Web pages in the user's browser, through QDesktopServices (xdg-open, or a handler that
// QDesktopServices::setUrlHandler registered for the scheme). GUI thread.
#include <QUrl>

// Opens an http or https address; false for any other address or when nothing could open it.
bool OpenWebPage(const QUrl& address);

enum class VendorPage { Download, Help, Support };

// The vendor site's address (VendorSiteUrl) followed by "/download/", "/help/" or "/support/".
QUrl VendorPageUrl(VendorPage page);
bool OpenVendorPage(VendorPage page);
