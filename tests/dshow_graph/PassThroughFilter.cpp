/*
 * A transform filter that logs each Stop, Pause and Run as "transform:<call>" in an optional
 * journal before the base class acts, accepts any non-null input type, offers the input's current
 * type as its only output type and asks for two 16-byte buffers; Transform leaves both samples
 * untouched.
 */
#include "PassThroughFilter.h"

namespace {
constexpr CLSID CLSID_PassThrough = MakeGuid("{6A0C2E53-3B7D-4F0A-9C61-1D2E3F405163}");
}  // namespace

PassThroughFilter::PassThroughFilter(TestJournal* journal)
    : TBCTransformFilter(CLSID_PassThrough, "pass-through"), journal_(journal)
{
}

void PassThroughFilter::Log(const char* what)
{
    // A null journal, the constructor's default, turns logging off.
    if (journal_) journal_->Add(std::string("transform:") + what);
}

HRESULT PassThroughFilter::Stop()
{
    // Logging before the base call records the order in which the graph called the filters,
    // whatever the base returns.
    Log("Stop");
    return TBCTransformFilter::Stop();
}

HRESULT PassThroughFilter::Pause()
{
    Log("Pause");
    return TBCTransformFilter::Pause();
}

HRESULT PassThroughFilter::Run(REFERENCE_TIME start)
{
    Log("Run");
    return TBCTransformFilter::Run(start);
}

HRESULT PassThroughFilter::CheckInputType(const AM_MEDIA_TYPE* in) { return in ? S_OK : E_POINTER; }

HRESULT PassThroughFilter::CheckTransform(const AM_MEDIA_TYPE*, const AM_MEDIA_TYPE*) { return S_OK; }

HRESULT PassThroughFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES*)
{
    ALLOCATOR_PROPERTIES request;
    request.cBuffers = 2;
    request.cbBuffer = 16;
    ALLOCATOR_PROPERTIES actual;
    // The granted properties in `actual` are not checked; only the allocator's result is returned.
    return allocator->SetProperties(&request, &actual);
}

HRESULT PassThroughFilter::GetMediaType(int position, AM_MEDIA_TYPE* type)
{
    if (position < 0) return E_INVALIDARG;
    // Output types are enumerated from 0: position 0 is the input's type, 1 and beyond end the
    // list.
    if (position > 0) return VFW_S_NO_MORE_ITEMS;
    *type = InputPin()->CurrentMediaType();
    return S_OK;
}

HRESULT PassThroughFilter::Transform(IMediaSample*, IMediaSample*) { return S_OK; }
