#pragma once
// What the graph reads from its filters' pins: who feeds whom, which filters render, the order in
// which state changes travel (downstream before upstream).
#include "platform/dshow/FilterInterfaces.h"

#include <vector>

using FilterList = std::vector<ComPtr<IBaseFilter>>;

// The filters at the far end of `filter`'s connected pins of the given direction.
FilterList ConnectedNeighbours(IBaseFilter* filter, PIN_DIRECTION direction);
bool HasConnectedPin(IBaseFilter* filter, PIN_DIRECTION direction);

// A renderer ends a stream and reports EC_COMPLETE: it has a connected input pin and either says
// so through IAMFilterMiscFlags or has no output pin at all. A transform whose output dangles is
// not one: its end of stream goes nowhere.
bool IsConnectedRenderer(IBaseFilter* filter);

// Every filter after all the filters it feeds; filters caught in a cycle keep their order at the end.
FilterList DownstreamFirst(const FilterList& filters);

// Breaks every connection of the filter's pins, on both sides.
void DisconnectPins(IBaseFilter* filter);
