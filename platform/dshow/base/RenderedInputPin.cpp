/*
 * Tracks end of stream for a renderer pin and sends EC_COMPLETE through the filter once per run.
 * EndOfStream sets the flag, and CompleteIfRunning reports it only while the filter is running.
 * Run tries again, so an end of stream that arrived while paused is reported as soon as running
 * starts.
 */
#include "platform/dshow/base/RenderedInputPin.h"

#include "platform/dshow/base/BaseFilter.h"

TBCRenderedInputPin::TBCRenderedInputPin(TBCBaseFilter* filter, std::string name, std::string id)
    : TBCBaseInputPin(filter, std::move(name), std::move(id))
{
}

HRESULT TBCRenderedInputPin::EndOfStream()
{
    std::lock_guard lock(Filter()->FilterLock());
    if (const HRESULT hr = CheckStreaming(); hr != S_OK) return hr;
    atEndOfStream_ = true;
    CompleteIfRunning();
    return S_OK;
}

HRESULT TBCRenderedInputPin::EndFlush()
{
    std::lock_guard lock(Filter()->FilterLock());
    atEndOfStream_ = false;
    completeNotified_ = false;
    return TBCBaseInputPin::EndFlush();
}

HRESULT TBCRenderedInputPin::Active()
{
    atEndOfStream_ = false;
    completeNotified_ = false;
    return TBCBaseInputPin::Active();
}

HRESULT TBCRenderedInputPin::Run(REFERENCE_TIME start)
{
    // Cleared so that each Run reports once more if end of stream is already set.
    completeNotified_ = false;
    CompleteIfRunning();
    return TBCBaseInputPin::Run(start);
}

bool TBCRenderedInputPin::IsAtEndOfStream() const
{
    std::lock_guard lock(Filter()->FilterLock());
    return atEndOfStream_;
}

void TBCRenderedInputPin::CompleteIfRunning()
{
    // Each of the three conditions blocks the report: no end of stream yet, already reported this
    // run, or the filter not running.
    if (!atEndOfStream_ || completeNotified_ || Filter()->State() != State_Running) return;
    completeNotified_ = true;
    Filter()->NotifyEvent(EC_COMPLETE, S_OK, Filter()->CompletionSender());
}
