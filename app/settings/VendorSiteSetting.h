#pragma once
// The program's setting for the vendor's web site and update host, which replaces the built-in
// ones: the strings "VendorSite" and "UpdateHost" of the key "Software\\Orbisk" in the per-user
// hive. A missing or empty value keeps the built-in one.
void ApplyStoredVendorSite();
