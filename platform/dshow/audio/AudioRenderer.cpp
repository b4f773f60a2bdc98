#include "platform/dshow/audio/AudioRenderer.h"

#include "platform/dshow/audio/TAudioRenderer.h"

namespace {

constexpr std::chrono::milliseconds kServerAnswerTimeout{2000};

}  // namespace

HRESULT CreateAudioRenderer(IBaseFilter** filter)
{
    if (!filter) return E_POINTER;
    *filter = nullptr;
    auto output = PulseOutput::Connect("Orbisk", kServerAnswerTimeout);
    if (!output) return E_FAIL;
    *filter = new TAudioRenderer(std::move(output));  // the filter starts with the one reference we hand out
    return S_OK;
}
