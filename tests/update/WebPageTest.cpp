// The vendor's pages and the guard on what may be opened.
#include "integration/update/WebPage.h"

#include "tests/support/OpenedPages.h"
#include "engine/VendorSite.h"

#include <gtest/gtest.h>

namespace {

TEST(WebPage, VendorPagesAreTheSiteFollowedByTheirPath)
{
    const QString site = QString::fromStdString(VendorSiteUrl());
    EXPECT_EQ(VendorPageUrl(VendorPage::Download), QUrl(site + "/download/"));
    EXPECT_EQ(VendorPageUrl(VendorPage::Help), QUrl(site + "/help/"));
    EXPECT_EQ(VendorPageUrl(VendorPage::Support), QUrl(site + "/support/"));

    // OpenedPages collects, in order, the addresses opened while it exists.
    OpenedPages opened;
    EXPECT_TRUE(OpenVendorPage(VendorPage::Help));
    EXPECT_TRUE(OpenVendorPage(VendorPage::Support));
    EXPECT_EQ(opened.pages, QList<QUrl>({QUrl(site + "/help/"), QUrl(site + "/support/")}));
}

TEST(WebPage, FollowsTheVendorSiteSetting)
{
    const std::string builtIn = VendorSiteUrl();
    SetVendorSite("http://mirror.example.net", "");
    OpenedPages opened;
    OpenVendorPage(VendorPage::Download);
    // The built-in site is restored before the check, so a failure cannot carry the other site
    // into later tests.
    SetVendorSite(builtIn, "");
    EXPECT_EQ(opened.pages, QList<QUrl>({QUrl("http://mirror.example.net/download/")}));
}

TEST(WebPage, OpensOnlyWebAddresses)
{
    OpenedPages opened;
    // A file, script or mail address, a web address without a host, plain words and an empty text
    // are all refused, and none of them reaches the list.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "mailto:someone@example.net", "https://",
                                "not an address", ""}) {
        EXPECT_FALSE(OpenWebPage(QUrl(address))) << address;
    }
    EXPECT_TRUE(opened.pages.isEmpty());
    // The scheme's letter case does not matter, and a query is allowed.
    EXPECT_TRUE(OpenWebPage(QUrl("HTTPS://example.net/a?b=c")));
    EXPECT_EQ(opened.pages.size(), 1);
}

}  // namespace
