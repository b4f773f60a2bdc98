#pragma once
// Makes a decoder filter from its module in the build's Filters/ folder, as the player does.
#include "platform/dshow/FilterInterfaces.h"

#include <string>

// Null (and a test failure) when the module or the object cannot be had.
ComPtr<IBaseFilter> CreateFilterFromModule(const std::string& fileName, const CLSID& clsid);
