#pragma once
// Opening a source (IFileSourceFilter::Load) on a thread of its own while the application's event
// loop runs, so that a slow or dead network source does not freeze the windows. Abort cancels it
// through the splitter's IAMOpenProgress where offered.
#include "platform/dshow/ControlInterfaces.h"

#include <QEventLoop>

#include <mutex>
#include <string>
#include <thread>

class SourceOpening {
public:
    // Application thread; starts loading at once.
    SourceOpening(ComPtr<IFileSourceFilter> source, std::string path);
    ~SourceOpening();  // aborts and waits for the thread
    SourceOpening(const SourceOpening&) = delete;
    SourceOpening& operator=(const SourceOpening&) = delete;

    // Runs the event loop until the load ends or is aborted (also when the application quits);
    // returns the load's result, E_ABORT when aborted. The thread has ended when it returns.
    HRESULT Wait();
    // Makes Wait return as soon as the splitter gives up; any thread.
    void Abort();

private:
    void Load();

    const ComPtr<IFileSourceFilter> source_;
    const std::string path_;
    QEventLoop loop_;
    std::mutex lock_;
    bool done_ = false;
    bool aborted_ = false;
    HRESULT result_ = E_ABORT;
    std::thread thread_;  // last: started once the rest exists
};
