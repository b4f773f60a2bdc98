// The entry point of LAVVideo.ax.
#include "filters/decoding/ModuleEntry.h"
#include "filters/video/VideoDecoderFilter.h"

// Passes each class-object request to ServeClassObject, naming VideoDecoderFilter and
// CLSID_LAVVideo.
ORBISK_MODULE_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& riid, void** out)
{
    return ServeClassObject<VideoDecoderFilter>(clsid, CLSID_LAVVideo, riid, out);
}
