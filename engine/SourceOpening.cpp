#include "engine/SourceOpening.h"

#include <thread>

SourceOpening::SourceOpening(ComPtr<IFileSourceFilter> source, std::string path)
    : load_(std::make_shared<Load>(std::move(source), std::move(path)))
{
    load_->waiting = &loop_;
    // Detached: a read no abort reaches must not hold the application thread when it leaves.
    std::thread([load = load_] { Run(load); }).detach();
}

SourceOpening::~SourceOpening() { Abort(); }

void SourceOpening::Run(const std::shared_ptr<Load>& load)
{
    const HRESULT hr = load->source->Load(load->path, nullptr);
    std::lock_guard guard(load->lock);
    load->result = hr;
    load->done = true;
    // Posted with the loop as context: dropped if the loop is gone before it arrives.
    if (QEventLoop* loop = load->waiting)
        QMetaObject::invokeMethod(
            loop, [loop] { loop->quit(); }, Qt::QueuedConnection);
}

HRESULT SourceOpening::Wait()
{
    bool pending = false;
    {
        std::lock_guard guard(load_->lock);
        pending = !load_->done && !aborted_;
    }
    // A quit posted before exec starts waits in the queue, so none is lost.
    if (pending) loop_.exec();
    // The loop also ends when the application quits: the load is then abandoned.
    Abort();
    std::lock_guard guard(load_->lock);
    return aborted_ ? E_ABORT : load_->result;
}

void SourceOpening::Abort()
{
    {
        std::lock_guard guard(load_->lock);
        load_->waiting = nullptr;
        if (load_->done || aborted_) return;
        aborted_ = true;
    }
    if (const auto progress = load_->source.As<IAMOpenProgress>()) progress->AbortOperation();
    loop_.quit();
}
