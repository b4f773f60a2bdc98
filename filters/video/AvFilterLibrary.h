#pragma once
// The libavfilter calls the deinterlacer makes, resolved when it first needs them. libavfilter
// and the thirty-odd libraries behind it (speech synthesis, linear algebra, Vulkan, ...) take
// about 10 MB resident and their relocation time at every start; only deinterlacing uses them.
#include <cstdint>  // the constant macros FFmpeg's headers want in C++

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

struct AvFilterLibrary {
    decltype(&avfilter_graph_alloc) graph_alloc;
    decltype(&avfilter_graph_free) graph_free;
    decltype(&avfilter_graph_create_filter) graph_create_filter;
    decltype(&avfilter_graph_config) graph_config;
    decltype(&avfilter_get_by_name) get_by_name;
    decltype(&avfilter_link) link;
    decltype(&av_buffersrc_add_frame_flags) buffersrc_add_frame_flags;
    decltype(&av_buffersink_get_frame) buffersink_get_frame;
    decltype(&av_buffersink_get_time_base) buffersink_get_time_base;

    // The library of the major version the headers describe, loaded once for the life of the
    // process; null when it or one of the calls is missing. Any thread.
    static const AvFilterLibrary* Get();
};
