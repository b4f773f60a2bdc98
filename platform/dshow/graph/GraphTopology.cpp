/*
 * The graph's layout is read directly from pins and is not cached: each query enumerates the
 * filter's pins again and follows each connected pin to the filter that owns its peer. A pin whose
 * enumeration, direction or peer query fails is treated as absent or unconnected. DownstreamFirst
 * builds its order by repeated passes over these neighbour queries.
 */
#include "platform/dshow/graph/GraphTopology.h"

#include "platform/dshow/ControlInterfaces.h"

#include <algorithm>

namespace {

std::vector<ComPtr<IPin>> Pins(IBaseFilter* filter)
{
    std::vector<ComPtr<IPin>> pins;
    // A failed enumeration counts as a filter without pins, so the filter looks unconnected.
    if (FAILED(filter->EnumPins(&pins))) pins.clear();
    return pins;
}

bool HasDirection(IPin* pin, PIN_DIRECTION direction)
{
    PIN_DIRECTION actual;
    return SUCCEEDED(pin->QueryDirection(&actual)) && actual == direction;
}

ComPtr<IPin> Peer(IPin* pin)
{
    ComPtr<IPin> peer;
    if (FAILED(pin->ConnectedTo(peer.Put()))) peer = nullptr;
    return peer;
}

bool Contains(const FilterList& filters, IBaseFilter* filter)
{
    return std::any_of(filters.begin(), filters.end(), [&](const auto& f) { return f.Get() == filter; });
}

}  // namespace

FilterList ConnectedNeighbours(IBaseFilter* filter, PIN_DIRECTION direction)
{
    FilterList neighbours;
    for (const auto& pin : Pins(filter)) {
        if (!HasDirection(pin.Get(), direction)) continue;
        const ComPtr<IPin> peer = Peer(pin.Get());
        PIN_INFO info;
        // A filter reached through two pins is listed only once.
        if (peer && SUCCEEDED(peer->QueryPinInfo(&info)) && info.pFilter && !Contains(neighbours, info.pFilter.Get()))
            neighbours.push_back(info.pFilter);
    }
    return neighbours;
}

bool HasConnectedPin(IBaseFilter* filter, PIN_DIRECTION direction)
{
    const auto pins = Pins(filter);
    return std::any_of(pins.begin(), pins.end(),
                       [&](const auto& pin) { return HasDirection(pin.Get(), direction) && Peer(pin.Get()); });
}

bool IsConnectedRenderer(IBaseFilter* filter)
{
    if (!HasConnectedPin(filter, PINDIR_INPUT)) return false;
    ComPtr<IAMFilterMiscFlags> flags;
    // An explicit renderer flag decides; otherwise the filter counts as a renderer only if it has
    // no output pin.
    if (SUCCEEDED(filter->QueryInterface(IAMFilterMiscFlags::iid, flags.PutVoid())) && flags &&
        (flags->GetMiscFlags() & AM_FILTER_MISC_FLAGS_IS_RENDERER))
        return true;
    const auto pins = Pins(filter);
    return std::none_of(pins.begin(), pins.end(),
                        [](const auto& pin) { return HasDirection(pin.Get(), PINDIR_OUTPUT); });
}

FilterList DownstreamFirst(const FilterList& filters)
{
    FilterList ordered;
    FilterList pending = filters;
    bool progress = true;
    // Each pass moves out every filter whose downstream filters are already ordered. For A→B→C the
    // passes yield C, then B, then A. Downstream filters outside `filters` count as done.
    while (!pending.empty() && progress) {
        progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            const FilterList downstream = ConnectedNeighbours(it->Get(), PINDIR_OUTPUT);
            const bool ready = std::all_of(downstream.begin(), downstream.end(), [&](const auto& d) {
                return Contains(ordered, d.Get()) || !Contains(filters, d.Get());
            });
            if (ready) {
                ordered.push_back(*it);
                it = pending.erase(it);
                progress = true;
            } else {
                ++it;
            }
        }
    }
    // When a pass makes no progress, the filters left (those in a cycle) are appended in their
    // original order.
    ordered.insert(ordered.end(), pending.begin(), pending.end());
    return ordered;
}

void DisconnectPins(IBaseFilter* filter)
{
    for (const auto& pin : Pins(filter)) {
        // Both ends are disconnected, the peer first, so neither pin keeps a stale connection.
        if (const ComPtr<IPin> peer = Peer(pin.Get())) peer->Disconnect();
        pin->Disconnect();
    }
}
