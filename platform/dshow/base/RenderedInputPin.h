#pragma once
// The input pin of a renderer without a rendering thread of its own: end of stream arriving here
// means the stream has been rendered, so it is reported to the graph at once.
#include "platform/dshow/base/BaseInputPin.h"

// EC_COMPLETE (S_OK, 0) goes to the graph through the filter once per run: at EndOfStream while
// running, or at Run when end of stream came earlier. A flush or Active clears the end of stream.
// The flags are guarded by the filter lock.
class TBCRenderedInputPin : public TBCBaseInputPin {
public:
    TBCRenderedInputPin(TBCBaseFilter* filter, std::string name, std::string id = {});

    HRESULT EndOfStream() override;
    HRESULT EndFlush() override;
    HRESULT Active() override;
    HRESULT Run(REFERENCE_TIME start) override;

    bool IsAtEndOfStream() const;

private:
    void CompleteIfRunning();

    bool atEndOfStream_ = false;
    bool completeNotified_ = false;
};
