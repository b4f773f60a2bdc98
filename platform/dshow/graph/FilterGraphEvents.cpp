// IMediaEventSink and IMediaEventEx of the graph manager.
#include "platform/dshow/graph/FilterGraph.h"

HRESULT FilterGraph::Notify(int32_t code, intptr_t param1, intptr_t param2)
{
    // Renderers name themselves in param2; the graph reports the end once all have reached it.
    if (code == EC_COMPLETE && !completion_.Report(reinterpret_cast<const void*>(param2))) return S_OK;
    events_.Push(code, param1, code == EC_COMPLETE ? 0 : param2);
    return S_OK;
}

HRESULT FilterGraph::GetEvent(int32_t* code, intptr_t* param1, intptr_t* param2, int32_t timeoutMs)
{
    return events_.Pop(code, param1, param2, timeoutMs);
}

HRESULT FilterGraph::WaitForCompletion(int32_t timeoutMs, int32_t* code)
{
    if (!code) return E_POINTER;
    if (state_ != State_Running) {
        *code = 0;
        return VFW_E_WRONG_STATE;
    }
    return events_.WaitForCompletion(timeoutMs, code);
}

HRESULT FilterGraph::FreeEventParams(int32_t, intptr_t, intptr_t)
{
    // Parameters are plain values: nothing to free.
    return S_OK;
}

HRESULT FilterGraph::SetNotifyWindow(HWND window, uint32_t message, intptr_t instanceData)
{
    events_.SetNotifyTarget(window, message, instanceData);
    return S_OK;
}
