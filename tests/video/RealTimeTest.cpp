// Full HD played in real time through the renderer into a window: nothing dropped, in sync.
// Alone on the machine: other tests' load would cost frames that the renderer is not to blame for.
#include "engine/PlaybackGraph.h"
#include "platform/dshow/ControlInterfaces.h"
#include "tests/video/TestWindow.h"
#include "video/VidRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(RendererRealTimeTest, FullHdPlaysInRealTimeWithoutDrops)
{
    TestWindow window(640, 360);
    auto renderer = MakeCom<TVideoRenderer>(window.Handle());
    PlaybackGraphOptions options;
    options.videoRenderer = renderer;
    options.videoThreads = 2;
    PlaybackGraph graph;
    std::string error;
    const std::string file = std::string(std::getenv("ORBISK_FIXTURES")) + "/h264_1080p30.mp4";
    ASSERT_TRUE(PlaybackGraph::Build(ORBISK_FILTERS_DIR, file, options, &graph, &error)) << error;
    graph.graph->SetDefaultSyncSource();
    ASSERT_TRUE(SUCCEEDED(graph.Control()->Run()));
    int32_t code = 0;
    EXPECT_EQ(graph.Events()->WaitForCompletion(20000, &code), S_OK);
    const auto quality = renderer.As<IQualProp>();
    int32_t drawn = 0, dropped = -1, offset = 0;
    quality->get_FramesDrawn(&drawn);
    quality->get_FramesDroppedInRenderer(&dropped);
    quality->get_AvgSyncOffset(&offset);
    graph.Control()->Stop();
    EXPECT_EQ(dropped, 0);
    EXPECT_GE(drawn, 295);
    EXPECT_LE(std::abs(offset), 10);
}

}  // namespace
