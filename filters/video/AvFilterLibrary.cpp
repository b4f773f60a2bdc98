/*
 * Opens libavfilter by its major-version file name on first use and resolves the deinterlacer's
 * calls into a table of function pointers. Get keeps that table in a function-local static, so the
 * loading runs once per process, concurrent first calls wait for it, and a failed load stays
 * failed.
 */
#include "filters/video/AvFilterLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<AvFilterLibrary> Load()
{
    // The structures the calls take are laid out as this major version's headers say.
    void* library = dlopen("libavfilter.so." AV_STRINGIFY(LIBAVFILTER_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
    if (!library) return std::nullopt;
    AvFilterLibrary calls{};
    const bool resolved = Resolve(library, "avfilter_graph_alloc", calls.graph_alloc) &&
                          Resolve(library, "avfilter_graph_free", calls.graph_free) &&
                          Resolve(library, "avfilter_graph_create_filter", calls.graph_create_filter) &&
                          Resolve(library, "avfilter_graph_config", calls.graph_config) &&
                          Resolve(library, "avfilter_get_by_name", calls.get_by_name) &&
                          Resolve(library, "avfilter_link", calls.link) &&
                          Resolve(library, "av_buffersrc_add_frame_flags", calls.buffersrc_add_frame_flags) &&
                          Resolve(library, "av_buffersink_get_frame", calls.buffersink_get_frame) &&
                          Resolve(library, "av_buffersink_get_time_base", calls.buffersink_get_time_base);
    // One missing symbol rejects the whole library: the handle is closed, so a caller gets every
    // call or none.
    if (!resolved) {
        dlclose(library);
        return std::nullopt;
    }
    return calls;
}

}  // namespace

const AvFilterLibrary* AvFilterLibrary::Get()
{
    // The library is never closed on success, so the pointers in the table stay usable for the
    // life of the process.
    static const std::optional<AvFilterLibrary> library = Load();
    return library ? &*library : nullptr;
}
