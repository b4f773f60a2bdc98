/*
 * Implements TDCDSPFilter's control and visual interfaces: editing the effect chain in fFilters,
 * the on/off options, the delay, the PCM callback and the running-object-table registration. The
 * helpers in the anonymous namespace copy a value to an out pointer, returning E_POINTER when that
 * pointer is null, and wrap option reads and writes in the filter lock, so most methods are a
 * single call. Methods that take a chain index look the item up with ItemAt and return S_FALSE,
 * leaving their outputs untouched, when the index is outside the chain. Option setters treat any
 * nonzero value as true.
 */
#include "audio/DSFilter.h"

#include <algorithm>

namespace {

// Used for bool values: it reports kDCTrue or kDCFalse rather than 1 or 0. The template below
// cannot take a bool with an int32_t* because T would deduce two different types, so those calls
// always land here.
HRESULT Report(bool value, int32_t* out)
{
    if (!out) return E_POINTER;
    *out = value ? kDCTrue : kDCFalse;
    return S_OK;
}

// The value is copied as is, and T must match the pointee exactly. For example, get_Delay passes
// an int32_t with an int32_t* and picks this version over the bool overload.
template <class T>
HRESULT Report(const T& value, T* out)
{
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
}

// A -1/0 option of the control interface, read and written under the filter lock.
template <class Flag>
HRESULT ReportOption(std::recursive_mutex& filterLock, const Flag& flag, int32_t* out)
{
    std::lock_guard lock(filterLock);
    // Flag is either a plain bool or a std::atomic<bool>, and the cast reads either one.
    return Report(static_cast<bool>(flag), out);
}

template <class Flag>
HRESULT StoreOption(std::recursive_mutex& filterLock, Flag& flag, int32_t value)
{
    std::lock_guard lock(filterLock);
    // Any nonzero input turns the option on. For example, 5 and -1 both store true and later read
    // back as kDCTrue.
    flag = value != 0;
    return S_OK;
}

}  // namespace

// IDCDSPFilterInterface: every method under the filter lock, except the visual-buffering flag.

HRESULT TDCDSPFilter::set_CallBackPCM(IDCDSPFilterPCMCallBack* callback)
{
    std::lock_guard lock(FilterLock());
    // fCallbackLock is held as well while the pointer is replaced, so readers that take only that
    // lock see either the old callback or the new one. Passing null clears the callback.
    std::lock_guard callbackLock(fCallbackLock);
    fCallback = callback;
    return S_OK;
}

HRESULT TDCDSPFilter::set_PCMDataBeforeMainDSP(int32_t before)
{
    return StoreOption(FilterLock(), fPCMDataBeforeMainDSP, before);
}

HRESULT TDCDSPFilter::get_EnableDelay(int32_t* enabled) { return ReportOption(FilterLock(), fEnableDelay, enabled); }

HRESULT TDCDSPFilter::set_EnableDelay(int32_t enabled) { return StoreOption(FilterLock(), fEnableDelay, enabled); }

HRESULT TDCDSPFilter::get_Delay(int32_t* delayMs)
{
    std::lock_guard lock(FilterLock());
    return Report(fDelay.load(), delayMs);
}

HRESULT TDCDSPFilter::set_Delay(int32_t delayMs)
{
    std::lock_guard lock(FilterLock());
    // The value is stored as given, with no range check.
    fDelay = delayMs;
    return S_OK;
}

HRESULT TDCDSPFilter::get_FilterCount(int32_t* count)
{
    std::lock_guard lock(FilterLock());
    return Report(fFilters.Count(), count);
}

HRESULT TDCDSPFilter::get_FilterType(int32_t index, TDCFilterType* type)
{
    std::lock_guard lock(FilterLock());
    const TDCFilterItem* item = ItemAt(index);
    return item ? Report(item->FilterType(), type) : S_FALSE;
}

HRESULT TDCDSPFilter::set_AddFilter(int32_t index, TDCFilterType type)
{
    std::lock_guard lock(FilterLock());
    // -1 appends and any other negative index is refused. Indexes past the end are clamped: index
    // 10 on a 3-item chain inserts at 3, the same as appending.
    if (index < -1) return S_FALSE;
    if (index == -1) fFilters.Add(type);
    else fFilters.Insert(std::min(index, fFilters.Count()), type);
    return S_OK;
}

HRESULT TDCDSPFilter::get_FilterName(int32_t index, const char** name)
{
    std::lock_guard lock(FilterLock());
    const TDCFilterItem* item = ItemAt(index);
    return item ? Report(item->Name().c_str(), name) : S_FALSE;
}

HRESULT TDCDSPFilter::get_WindowShown(int32_t index, int32_t* shown)
{
    std::lock_guard lock(FilterLock());
    const TDCFilterItem* item = ItemAt(index);
    return item ? Report(item->WindowShown(), shown) : S_FALSE;
}

HRESULT TDCDSPFilter::set_WindowShown(int32_t index, int32_t shown)
{
    std::lock_guard lock(FilterLock());
    TDCFilterItem* item = ItemAt(index);
    if (!item) return S_FALSE;
    item->SetWindowShown(shown != 0);
    return S_OK;
}

HRESULT TDCDSPFilter::set_DeleteFilter(int32_t index)
{
    std::lock_guard lock(FilterLock());
    // Checking first means an out-of-range index reports S_FALSE instead of reaching
    // fFilters.Delete.
    if (!ItemAt(index)) return S_FALSE;
    fFilters.Delete(index);
    return S_OK;
}

HRESULT TDCDSPFilter::get_EnableFilter(int32_t index, int32_t* enabled)
{
    std::lock_guard lock(FilterLock());
    const TDCFilterItem* item = ItemAt(index);
    return item ? Report(item->Enabled(), enabled) : S_FALSE;
}

HRESULT TDCDSPFilter::set_EnableFilter(int32_t index, int32_t enabled)
{
    std::lock_guard lock(FilterLock());
    TDCFilterItem* item = ItemAt(index);
    if (!item) return S_FALSE;
    item->Enable(enabled != 0);
    return S_OK;
}

HRESULT TDCDSPFilter::set_RemoveAllFilters()
{
    std::lock_guard lock(FilterLock());
    fFilters.Clear();
    return S_OK;
}

HRESULT TDCDSPFilter::set_MoveFilter(int32_t from, int32_t to)
{
    std::lock_guard lock(FilterLock());
    // Both ends must name existing items. With 3 items, Move(0, 2) is accepted but Move(0, 3)
    // returns S_FALSE, so "move to the end" means index Count() - 1.
    if (!ItemAt(from) || !ItemAt(to)) return S_FALSE;
    fFilters.Move(from, to);
    return S_OK;
}

HRESULT TDCDSPFilter::set_ResetShownWindows()
{
    std::lock_guard lock(FilterLock());
    fFilters.ResetShownWindows();
    return S_OK;
}

HRESULT TDCDSPFilter::get_FilterClass(int32_t index, IUnknown** effect)
{
    std::lock_guard lock(FilterLock());
    const TDCFilterItem* item = ItemAt(index);
    return item ? Report(item->Effect(), effect) : S_FALSE;
}

HRESULT TDCDSPFilter::get_FilterInterface(int32_t index, IUnknown** effect)
{
    std::lock_guard lock(FilterLock());
    // Unlike the Report-based getters, a null out pointer is refused before the index check, so it
    // yields E_POINTER even when the index is invalid.
    if (!effect) return E_POINTER;
    const TDCFilterItem* item = ItemAt(index);
    if (!item) return S_FALSE;
    *effect = item->EffectInterface().Detach();
    return *effect ? S_OK : E_NOTIMPL;
}

HRESULT TDCDSPFilter::get_FilterItem(int32_t index, TDCFilterItem** item)
{
    std::lock_guard lock(FilterLock());
    TDCFilterItem* found = ItemAt(index);
    return found ? Report(found, item) : S_FALSE;
}

// Track-switching options (their effects: DSFilterTracks.cpp).

HRESULT TDCDSPFilter::get_EnableStreamSwitching(int32_t* enabled)
{
    return ReportOption(FilterLock(), fEnableStreamSwitching, enabled);
}

HRESULT TDCDSPFilter::set_EnableStreamSwitching(int32_t enabled)
{
    return StoreOption(FilterLock(), fEnableStreamSwitching, enabled);
}

HRESULT TDCDSPFilter::get_EnableStreamSwitchingInterface(int32_t* enabled)
{
    return ReportOption(FilterLock(), fEnableStreamSwitchingInterface, enabled);
}

HRESULT TDCDSPFilter::set_EnableStreamSwitchingInterface(int32_t enabled)
{
    return StoreOption(FilterLock(), fEnableStreamSwitchingInterface, enabled);
}

HRESULT TDCDSPFilter::get_ForceStreamSwitchingDisconnect(int32_t* enabled)
{
    return ReportOption(FilterLock(), fEnableForceDisconnect, enabled);
}

HRESULT TDCDSPFilter::set_ForceStreamSwitchingDisconnect(int32_t enabled)
{
    return StoreOption(FilterLock(), fEnableForceDisconnect, enabled);
}

HRESULT TDCDSPFilter::get_ForceStreamSwitchingStopFilter(int32_t* enabled)
{
    return ReportOption(FilterLock(), fEnableForceStopFilter, enabled);
}

HRESULT TDCDSPFilter::set_ForceStreamSwitchingStopFilter(int32_t enabled)
{
    return StoreOption(FilterLock(), fEnableForceStopFilter, enabled);
}

HRESULT TDCDSPFilter::get_EnableStreamLimitInstance(int32_t* enabled)
{
    return ReportOption(FilterLock(), fEnableLimitInstance, enabled);
}

HRESULT TDCDSPFilter::set_EnableStreamLimitInstance(int32_t enabled)
{
    return StoreOption(FilterLock(), fEnableLimitInstance, enabled);
}

HRESULT TDCDSPFilter::get_StreamInfo(TDSStream** stream)
{
    std::lock_guard lock(FilterLock());
    // The caller receives the address of the filter's own fRealStream rather than a copy of it.
    return Report(&fRealStream, stream);
}

HRESULT TDCDSPFilter::get_FilterVersion(int32_t* version)
{
    std::lock_guard lock(FilterLock());
    return Report(kDSPFilterVersion, version);
}

HRESULT TDCDSPFilter::get_Instance(int32_t* instance)
{
    std::lock_guard lock(FilterLock());
    return Report(fThisInstance, instance);
}

HRESULT TDCDSPFilter::get_EnableBalloonHint(int32_t* enabled)
{
    std::lock_guard lock(FilterLock());
    // Balloon hints are not supported: the getter reports off with S_FALSE, and the setter ignores
    // its argument.
    if (enabled) *enabled = kDCFalse;
    return S_FALSE;
}

HRESULT TDCDSPFilter::set_EnableBalloonHint(int32_t) { return S_FALSE; }

HRESULT TDCDSPFilter::get_EnableROT(int32_t* enabled)
{
    return ReportOption(FilterLock(), FEnableRunningObjectTable, enabled);
}

HRESULT TDCDSPFilter::set_EnableROT(int32_t enabled)
{
    std::lock_guard lock(FilterLock());
    const bool on = enabled != 0;
    // Returning early when nothing changes keeps a repeated "on" from registering a second time.
    if (on == FEnableRunningObjectTable) return S_OK;
    FEnableRunningObjectTable = on;
    if (!on) RevokeGraph();
    else if (!FRunningObjectTable) RegisterGraph();
    return S_OK;
}

HRESULT TDCDSPFilter::get_EnableVisualBuffering(int32_t* enabled)
{
    // No filter lock is taken here because the flag is atomic.
    return Report(FEnableVisualBuffering.load(), enabled);
}

HRESULT TDCDSPFilter::set_EnableVisualBuffering(int32_t enabled)
{
    FEnableVisualBuffering = enabled != 0;
    return S_OK;
}

HRESULT TDCDSPFilter::get_VISafterDSP(int32_t* after) { return ReportOption(FilterLock(), fVISafterDSP, after); }

HRESULT TDCDSPFilter::set_VISafterDSP(int32_t after) { return StoreOption(FilterLock(), fVISafterDSP, after); }

// Not implemented; none of the outputs are written.
HRESULT TDCDSPFilter::get_VisualData(uint8_t**, int32_t*, TDSStream**) { return E_NOTIMPL; }
