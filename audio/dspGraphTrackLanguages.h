#pragma once
// Finds the audio tracks' languages among the filters of a graph: an Ogg splitter's stream
// selection, a splitter's ITrackInfo, an AVI splitter's properties, or the medium's ".mss" side file.
#include "audio/dspLanguageEntry.h"
#include "platform/com/Guid.h"

struct IFilterGraph;

inline constexpr GUID CLSID_OggSplitter = MakeGuid("{F07E245F-5A1F-4D1E-8BFF-DC31D84A55AB}");
inline constexpr GUID CLSID_AviSplitter = MakeGuid("{1B544C20-FD0B-11CE-8C63-00AA0044B51E}");
inline constexpr GUID CLSID_AviSplitterAlternative = MakeGuid("{9736D831-9D6C-4E72-B6E7-560EF9181001}");
inline constexpr GUID CLSID_AviSplitterThirdParty = MakeGuid("{CEA8DEFF-0AF7-4DB9-9A38-FB3C3AEFC0DE}");

TDCTrackLanguages GraphTrackLanguages(IFilterGraph& graph);
