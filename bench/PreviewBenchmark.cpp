#include "bench/Benchmarks.h"

#include "bench/Stopwatch.h"
#include "engine/FiltersFolder.h"
#include "engine/PlayerTypes.h"
#include "ui/preview/BMPOut.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace {

constexpr int kPictureTimeoutMs = 10000;

// Counts the grabber's WM_PREVIEW_READY as the GUI thread receives them.
class ReadyWaiter {
public:
    HWND Handle() const { return target_.Handle(); }
    // Runs the event loop until the next message; false on the time-out.
    bool Wait()
    {
        if (pending_ == 0) {
            QTimer::singleShot(kPictureTimeoutMs, &loop_, [this] { loop_.exit(1); });
            if (loop_.exec() != 0) return false;
        }
        --pending_;
        return true;
    }

private:
    int pending_ = 0;
    QEventLoop loop_;
    MessageTarget target_{[this](uint32_t message, WPARAM, LPARAM) {
        if (message != WM_PREVIEW_READY) return;
        ++pending_;
        loop_.exit(0);
    }};
};

void PrintPicture(const char* key, double ms, const PreviewPicture& picture)
{
    std::printf("{\"%s\":%.2f,\"at_ms\":%d,\"width\":%d,\"height\":%d}\n", key, ms, picture.position,
                picture.image.width(), picture.image.height());
    std::fflush(stdout);
}

}  // namespace

// The seek-bar preview's grabber: from its creation to the picture at the start, then from each
// request (make) to its picture reaching the GUI thread, then how long a kill during a grab holds
// the GUI thread.
int RunPreviewBenchmark(const std::string& file, int32_t atMs, int count, const std::string& outPng)
{
    ReadyWaiter ready;
    double start = NowMs();
    TBMPOut grabber(file, ready.Handle(), DefaultFiltersDir());
    if (!ready.Wait()) throw std::runtime_error("the grabber made no picture of " + file);
    PrintPicture("startup_ms", NowMs() - start, grabber.fBitmap());

    // A request for the position just served is dropped as nothing new: each asks 1 ms further.
    for (int i = 0; i < count; ++i) {
        start = NowMs();
        grabber.make(atMs + i);
        if (!ready.Wait()) throw std::runtime_error("no picture for the request");
        PrintPicture("ready_ms", NowMs() - start, grabber.fBitmap());
    }
    if (!outPng.empty() && !grabber.fBitmap().image.save(QString::fromStdString(outPng)))
        throw std::runtime_error("could not write " + outPng);

    // Into a grab: its seek and decode take longer than this.
    grabber.make(atMs + count);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    start = NowMs();
    grabber.kill();
    std::printf("{\"kill_during_grab_ms\":%.2f,\"thread_ended\":%s}\n", NowMs() - start,
                grabber.Ended() ? "true" : "false");
    return 0;
}
