#include "integration/update/WebPage.h"

#include "engine/VendorSite.h"

#include <QDesktopServices>

bool OpenWebPage(const QUrl& address)
{
    // The vendor site is a setting: only a web address may reach the desktop's opener.
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() || (scheme != u"http" && scheme != u"https")) return false;
    return QDesktopServices::openUrl(address);
}

QUrl VendorPageUrl(VendorPage page)
{
    const char* path = page == VendorPage::Download ? "/download/" : page == VendorPage::Help ? "/help/" : "/support/";
    return QUrl(QString::fromStdString(VendorSiteUrl()) + QLatin1String(path), QUrl::StrictMode);
}

bool OpenVendorPage(VendorPage page) { return OpenWebPage(VendorPageUrl(page)); }
