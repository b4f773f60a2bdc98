#include "engine/SourceOpening.h"

SourceOpening::SourceOpening(ComPtr<IFileSourceFilter> source, std::string path)
    : source_(std::move(source)), path_(std::move(path)), thread_([this] { Load(); })
{
}

SourceOpening::~SourceOpening()
{
    Abort();
    if (thread_.joinable()) thread_.join();
}

void SourceOpening::Load()
{
    const HRESULT hr = source_->Load(path_, nullptr);
    std::lock_guard guard(lock_);
    result_ = hr;
    done_ = true;
    QMetaObject::invokeMethod(&loop_, [this] { loop_.quit(); }, Qt::QueuedConnection);
}

HRESULT SourceOpening::Wait()
{
    bool pending = false;
    {
        std::lock_guard guard(lock_);
        pending = !done_ && !aborted_;
    }
    // A quit posted before exec starts waits in the queue, so none is lost.
    if (pending) loop_.exec();
    // The loop also ends when the application quits: the load is then abandoned.
    Abort();
    if (thread_.joinable()) thread_.join();
    std::lock_guard guard(lock_);
    return aborted_ ? E_ABORT : result_;
}

void SourceOpening::Abort()
{
    {
        std::lock_guard guard(lock_);
        if (done_ || aborted_) return;
        aborted_ = true;
    }
    if (const auto progress = source_.As<IAMOpenProgress>()) progress->AbortOperation();
    QMetaObject::invokeMethod(&loop_, [this] { loop_.quit(); }, Qt::QueuedConnection);
}
