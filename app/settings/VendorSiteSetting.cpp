/*
 * Hands the stored vendor site and update host to SetVendorSite, passing "" for each value that is
 * missing.
 */
#include "app/settings/VendorSiteSetting.h"

#include "app/settings/SettingsKeys.h"
#include "app/settings/SettingsStore.h"
#include "engine/VendorSite.h"
#include "platform/registry/RegistryStore.h"

void ApplyStoredVendorSite()
{
    RegistryStore* store = SettingsStore();
    if (!store) return;
    SetVendorSite(store->ReadString(kVendorKey, kVendorSiteValue).value_or(""),
                  store->ReadString(kVendorKey, kUpdateHostValue).value_or(""));
}
