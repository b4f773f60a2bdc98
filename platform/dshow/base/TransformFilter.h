#pragma once
// The transform model: one input pin, one output pin; each input sample becomes one output sample.
#include "platform/dshow/base/BaseFilter.h"
#include "platform/dshow/base/TransformInputPin.h"
#include "platform/dshow/base/TransformOutputPin.h"

#include <memory>
#include <mutex>

// Locks: the filter lock (state, negotiation) and the receive lock (ReceiveLock(), recursive),
// held by the input pin around Receive and EndOfStream. Stop makes both pins inactive (which
// wakes a streaming thread blocked in an allocator) and then, with the filter lock released,
// takes the receive lock to wait until streaming has left Receive. A streaming thread holding the
// receive lock should not take the filter lock.
// The graph stops downstream filters first, so a Receive blocked in a downstream renderer has been
// released by the time this filter stops.
// Pins: made on the first GetPin through CreateInputPin/CreateOutputPin (override them to use pin
// classes of your own); ids "In" and "Out".
class TBCTransformFilter : public TBCBaseFilter {
public:
    TBCTransformFilter(const CLSID& clsid, std::string objectName);

    int GetPinCount() override { return 2; }
    TBCBasePin* GetPin(int index) override;
    TBCTransformInputPin* InputPin();
    TBCTransformOutputPin* OutputPin();

    // Stop: see the class comment. Pause from Stopped calls StartStreaming first when the input
    // is connected (Stop then calls StopStreaming); with the input unconnected and the output
    // connected it delivers end of stream downstream once.
    HRESULT Stop() override;
    HRESULT Pause() override;

    // Negotiation (application thread, filter lock held).
    virtual HRESULT CheckInputType(const AM_MEDIA_TYPE* in) = 0;
    virtual HRESULT CheckTransform(const AM_MEDIA_TYPE* in, const AM_MEDIA_TYPE* out) = 0;
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
    // The output types, offered while the input is connected.
    virtual HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* type);
    virtual HRESULT CheckConnect(PIN_DIRECTION direction, IPin* peer);
    virtual HRESULT BreakConnect(PIN_DIRECTION direction);
    virtual HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* peer);

    // Streaming (upstream streaming thread, receive lock held).
    // Receive: InitializeOutputSample, Transform, Deliver on S_OK; S_FALSE skips the sample and
    // marks the next output as a discontinuity. Override it for a transform that does not copy.
    virtual HRESULT Receive(IMediaSample* in);
    virtual HRESULT Transform(IMediaSample* in, IMediaSample* out);  // E_UNEXPECTED unless overridden
    // Gets a delivery buffer and copies from `in`: times, media times, sync point, discontinuity,
    // preroll (the data and the media type are Transform's business).
    virtual HRESULT InitializeOutputSample(IMediaSample* in, IMediaSample** out);
    // Passed downstream; override to act first and call these.
    virtual HRESULT EndOfStream();
    virtual HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);
    // Flushing thread, filter lock held.
    virtual HRESULT BeginFlush();
    virtual HRESULT EndFlush();

    // Leaving Stopped / entering Stopped (filter lock held; StopStreaming also after streaming
    // has left Receive).
    virtual HRESULT StartStreaming();
    virtual HRESULT StopStreaming();

    std::recursive_mutex& ReceiveLock() { return receiveLock_; }

protected:
    ~TBCTransformFilter() override;
    virtual std::unique_ptr<TBCTransformInputPin> CreateInputPin();
    virtual std::unique_ptr<TBCTransformOutputPin> CreateOutputPin();

private:
    void MakePins();

    std::recursive_mutex receiveLock_;
    // Pins are made once, on first use; streaming threads reach them without taking any lock, so
    // the receive lock is never held while waiting for the filter lock.
    std::once_flag pinsMade_;
    std::unique_ptr<TBCTransformInputPin> input_;
    std::unique_ptr<TBCTransformOutputPin> output_;
    bool sampleSkipped_ = false;         // streaming thread, receive lock
    bool endOfStreamDelivered_ = false;  // filter lock
    bool streaming_ = false;             // filter lock; StartStreaming succeeded and StopStreaming is due
};
