/*
 * Graph builds the playback graph for one fixture, with a logging null renderer for video and
 * another for audio. It keeps the build's error text. Fixture joins the ORBISK_FIXTURES directory
 * to a file name.
 */
#pragma once
// The whole graph of one fixture with logging null renderers.
#include "engine/PlaybackGraph.h"
#include "tests/playback/SampleLog.h"

#include <cstdlib>
#include <string>

inline std::string Fixture(const std::string& name) { return std::string(std::getenv("ORBISK_FIXTURES")) + "/" + name; }

struct Graph {
    SampleLog video, audio;
    PlaybackGraph parts;
    std::string error;

    bool Build(const std::string& source)
    {
        PlaybackGraphOptions options;
        options.videoRenderer = video.MakeVideoRenderer();
        options.audioRenderer = audio.MakeAudioRenderer();
        options.videoThreads = 2;
        return PlaybackGraph::Build(ORBISK_FILTERS_DIR, source, options, &parts, &error);
    }
};
