#pragma once
// The video renderer's control interface, as the engine drives it.
#include "platform/com/Unknown.h"
#include "platform/dshow/MediaType.h"
#include "platform/messages/Messages.h"
#include "video/DisplayMode.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct SIZE {
    int32_t cx, cy;
};

struct ID2R2 : IUnknown {
    static constexpr IID iid = MakeGuid("{56A868BA-0AD4-11CE-B03A-0020AF0B0000}");
    // Draws into `owner` from now on; the presenter's status (TfrmRenderer::kStatus*).
    virtual int32_t SetVideoWindow(HWND owner) = 0;
    virtual void SetSubtitleWindow(HWND subWin) = 0;
    virtual HRESULT SetPSConstant(int32_t idx, float vl) = 0;
    // E_FAIL while the input is not connected.
    virtual HRESULT GetVideoParams(VIDEOINFOHEADER2* VParams) = 0;
    virtual HRESULT GetVideoSize(SIZE* vsz) = 0;
    // The connected stream's picture aspect, upright; unconnected, that of the picture shown.
    virtual HRESULT GetAspectRatio(double* AR) = 0;
    virtual void SetDisplayMode(TDisplayMode dm) = 0;
    // Black at once.
    virtual void Clear() = 0;
    // The splash picture from the next repaint tick.
    virtual void SetLogo() = 0;
    // `frame` (1920 x 1080 RGB32, bottom-up, as the splash) instead of the splash; a wrong size is ignored.
    virtual void SetStill(std::shared_ptr<const std::vector<uint8_t>> frame) = 0;
    // Shows `text` (UTF-8, one line) over the video for `duration`, above the subtitles, also over a
    // paused picture; a later message replaces it and starts its time anew. Any thread.
    virtual void ShowMessage(const std::string& text, std::chrono::milliseconds duration) = 0;
    // Shutting down: nothing is drawn through OpenGL any more once this returns.
    virtual void Kill() = 0;
};
