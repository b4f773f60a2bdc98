#include "audio/dspGraphTrackLanguages.h"

#include "audio/dspPropertyBag.h"
#include "audio/dspPropertyBagLanguages.h"
#include "audio/dspSideFileLanguages.h"
#include "audio/dspStreamSelectLanguages.h"
#include "audio/dspTrackInfoLanguages.h"
#include "platform/dshow/ControlInterfaces.h"
#include "platform/dshow/GraphInterfaces.h"

#include <vector>

namespace {

bool IsAviSplitter(const CLSID& clsid)
{
    return clsid == CLSID_AviSplitter || clsid == CLSID_AviSplitterAlternative || clsid == CLSID_AviSplitterThirdParty;
}

// The first file source's medium; its side file names the tracks. The AVI headers themselves would
// be read through the source's asynchronous reader, which none of our sources offers.
std::optional<TDCTrackLanguages> PropertyLanguages(IPropertyBag& bag)
{
    return PropertyBagLanguages([&](const std::string& name) -> std::optional<std::u16string> {
        std::u16string value;
        if (FAILED(bag.Read(name, &value))) return std::nullopt;
        return value;
    });
}

std::optional<TDCTrackLanguages> FileSourceLanguages(const std::vector<ComPtr<IBaseFilter>>& filters)
{
    for (const ComPtr<IBaseFilter>& filter : filters) {
        const auto source = filter.As<IFileSourceFilter>();
        if (!source) continue;
        std::string fileName;
        if (FAILED(source->GetCurFile(&fileName, nullptr))) return std::nullopt;
        return ReadSideFileLanguages(fileName);
    }
    return std::nullopt;
}

}  // namespace

TDCTrackLanguages GraphTrackLanguages(IFilterGraph& graph)
{
    std::vector<ComPtr<IBaseFilter>> filters;
    if (FAILED(graph.EnumFilters(&filters))) return {};
    bool aviSplitterSeen = false;
    std::optional<TDCTrackLanguages> found;
    for (const ComPtr<IBaseFilter>& filter : filters) {
        CLSID clsid{};
        filter->GetClassID(&clsid);
        if (clsid == CLSID_OggSplitter) {
            const auto select = filter.As<IAMStreamSelect>();
            return select ? StreamSelectLanguages(*select) : TDCTrackLanguages{};
        }
        if (const auto tracks = filter.As<ITrackInfo>()) return TrackInfoLanguages(*tracks);
        if (!IsAviSplitter(clsid)) continue;
        aviSplitterSeen = true;
        // The system AVI splitter's media property bag has no counterpart here: only a direct bag is read.
        if (const auto bag = filter.As<IPropertyBag>(); bag && clsid != CLSID_AviSplitter)
            found = PropertyLanguages(*bag);
    }
    if (found) return *found;
    if (!aviSplitterSeen) return {};
    return FileSourceLanguages(filters).value_or(TDCTrackLanguages{});
}
