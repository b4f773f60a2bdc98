#pragma once
// Loads the splitter module from the build's Filters/ folder, as the engine will, and makes filters.
#include "platform/com/ClassFactory.h"
#include "platform/dshow/FilterInterfaces.h"

#include <string>

class SplitterModule {
public:
    SplitterModule();
    ~SplitterModule();
    SplitterModule(const SplitterModule&) = delete;
    SplitterModule& operator=(const SplitterModule&) = delete;

    bool Loaded() const { return entry_ != nullptr; }
    const std::string& Error() const { return error_; }
    void* Symbol(const char* name) const;
    HRESULT GetClassObject(const CLSID& clsid, const IID& riid, void** out) const;
    ComPtr<IBaseFilter> CreateSplitter() const;

private:
    void* handle_ = nullptr;
    DllGetClassObjectFn entry_ = nullptr;
    std::string error_;
};
