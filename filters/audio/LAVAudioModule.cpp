// The entry point of LAVAudio.ax.
#include "filters/audio/AudioDecoderFilter.h"
#include "filters/decoding/ModuleEntry.h"

// COM asks here for a class factory; the request is matched against CLSID_LAVAudio, with
// AudioDecoderFilter as the class.
ORBISK_MODULE_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& riid, void** out)
{
    return ServeClassObject<AudioDecoderFilter>(clsid, CLSID_LAVAudio, riid, out);
}
