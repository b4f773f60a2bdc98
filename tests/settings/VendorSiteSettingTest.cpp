/*
 * Checks that a nonempty stored vendor site or update host replaces the built-in one, each
 * independently of the other. An empty string and a missing value both leave the built-in text in
 * place.
 */
#include "app/settings/VendorSiteSetting.h"

#include "engine/VendorSite.h"
#include "tests/settings/SettingsChild.h"

namespace {

TEST_F(SettingsTest, StoredVendorSiteAndUpdateHostReplaceTheBuiltInOnes)
{
    const struct {
        const char* what;
        std::optional<std::string> site, host;
        bool siteReplaced, hostReplaced;
    } cases[] = {
        {"both", "https://mirror.example", "updates.example", true, true},
        {"site only", "https://mirror.example", {}, true, false},
        {"host only", {}, "updates.example", false, true},
        {"empty", "", "", false, false},
        {"neither", {}, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto hive = Hive();
        // Removes the whole key, so nothing from an earlier case remains.
        hive->DeleteKey("Software\\Orbisk");
        if (c.site) hive->WriteString("Software\\Orbisk", "VendorSite", *c.site);
        if (c.host) hive->WriteString("Software\\Orbisk", "UpdateHost", *c.host);
        hive.reset();
        InChild([&] {
            // The built-in values are taken in the same child just before applying, to compare
            // against.
            const std::string builtInSite = VendorSiteUrl(), builtInHost = UpdateHost();
            ApplyStoredVendorSite();
            EXPECT_EQ(VendorSiteUrl(), c.siteReplaced ? *c.site : builtInSite);
            EXPECT_EQ(UpdateHost(), c.hostReplaced ? *c.host : builtInHost);
        });
    }
}

}  // namespace
