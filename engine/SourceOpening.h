#pragma once
// Opening a source (IFileSourceFilter::Load) on a thread of its own while the application's event
// loop runs, so that a slow or dead network source does not freeze the windows. Abort cancels it
// through the splitter's IAMOpenProgress where offered; a load that no abort reaches (a read that
// cannot be interrupted) is abandoned: its thread keeps the source alive and lets it go when the
// load returns, or dies with the process.
#include "platform/dshow/ControlInterfaces.h"

#include <QEventLoop>

#include <memory>
#include <mutex>
#include <string>

class SourceOpening {
public:
    // Application thread; starts loading at once.
    SourceOpening(ComPtr<IFileSourceFilter> source, std::string path);
    ~SourceOpening();  // aborts; never waits for the loading thread
    SourceOpening(const SourceOpening&) = delete;
    SourceOpening& operator=(const SourceOpening&) = delete;

    // Runs the event loop until the load ends or is aborted (also when the application quits);
    // returns the load's result, E_ABORT when aborted. Returns at once after an abort, whether or
    // not the loading thread has ended.
    HRESULT Wait();
    // Makes Wait return; application thread.
    void Abort();

private:
    // What the loading thread shares with this object, which it may outlive.
    struct Load {
        Load(ComPtr<IFileSourceFilter> source, std::string path) : source(std::move(source)), path(std::move(path)) {}
        const ComPtr<IFileSourceFilter> source;
        const std::string path;
        std::mutex lock;
        QEventLoop* waiting = nullptr;  // told when the load ends; cleared once nobody waits
        bool done = false;
        HRESULT result = E_ABORT;
    };
    static void Run(const std::shared_ptr<Load>& load);

    QEventLoop loop_;
    const std::shared_ptr<Load> load_;
    bool aborted_ = false;
};
