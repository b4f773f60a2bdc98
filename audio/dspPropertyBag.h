#pragma once
// A filter's named properties, as AVI splitters offer their "INFO/..." chunks.
#include "platform/com/Unknown.h"

#include <string>

struct IPropertyBag : IUnknown {
    static constexpr IID iid = MakeGuid("{55272A00-42CB-11CE-8135-00AA004BB851}");
    // The property as text; a failure when the bag does not hold it.
    virtual HRESULT Read(const std::string& name, std::u16string* value) = 0;
};
