#pragma once
// A transform that hands every sample on unchanged in time (it copies no data): a decoder's place
// in the chain.
#include "TestJournal.h"

#include "platform/dshow/base/TransformFilter.h"

class PassThroughFilter final : public TBCTransformFilter {
public:
    explicit PassThroughFilter(TestJournal* journal = nullptr);

    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME start) override;

    HRESULT CheckInputType(const AM_MEDIA_TYPE* in) override;
    HRESULT CheckTransform(const AM_MEDIA_TYPE* in, const AM_MEDIA_TYPE* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type) override;
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;

private:
    ~PassThroughFilter() override = default;
    void Log(const char* what);

    TestJournal* const journal_;
};
