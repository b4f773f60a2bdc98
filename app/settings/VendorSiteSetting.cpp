#include "app/settings/VendorSiteSetting.h"

#include "app/settings/SettingsStore.h"
#include "engine/VendorSite.h"
#include "platform/registry/RegistryStore.h"

void ApplyStoredVendorSite()
{
    RegistryStore* store = SettingsStore();
    if (!store) return;
    constexpr const char* kKey = "Software\\Orbisk";
    SetVendorSite(store->ReadString(kKey, "VendorSite").value_or(""), store->ReadString(kKey, "UpdateHost").value_or(""));
}
