/*
 * A renderer that logs Stop, Pause and Run as "<name>:<call>" before the base class acts, records
 * the media start of each rendered sample and of each first sample received while pausing, and
 * wakes waiters after each record. With keepSamples it holds every rendered sample until streaming
 * stops; with a clock set it answers IReferenceClock queries with that clock.
 */
#include "TestRenderer.h"

namespace {
constexpr CLSID CLSID_TestRenderer = MakeGuid("{6A0C2E52-3B7D-4F0A-9C61-1D2E3F405162}");
}  // namespace

TestRenderer::TestRenderer(std::string name, TestJournal* journal, TestRendererOptions options)
    : TBCBaseRenderer(CLSID_TestRenderer, name), name_(std::move(name)), journal_(journal), options_(std::move(options))
{
}

HRESULT TestRenderer::QueryInterface(const IID& riid, void** out)
{
    // Without a configured clock the query falls through to the base renderer.
    if (out && riid == IReferenceClock::iid && options_.clock)
        return options_.clock.CopyTo(reinterpret_cast<IReferenceClock**>(out));
    return TBCBaseRenderer::QueryInterface(riid, out);
}

void TestRenderer::Log(const char* what)
{
    if (journal_) journal_->Add(name_ + ":" + what);
}

HRESULT TestRenderer::Stop()
{
    Log("Stop");
    return TBCBaseRenderer::Stop();
}

HRESULT TestRenderer::Pause()
{
    Log("Pause");
    return TBCBaseRenderer::Pause();
}

HRESULT TestRenderer::Run(REFERENCE_TIME start)
{
    Log("Run");
    return TBCBaseRenderer::Run(start);
}

HRESULT TestRenderer::CheckMediaType(const AM_MEDIA_TYPE* type) { return type ? S_OK : E_POINTER; }

int64_t TestRenderer::MediaStart(IMediaSample* sample)
{
    int64_t start = -1, stop = -1;
    // The return value is ignored; -1 comes back if the sample leaves start unwritten.
    sample->GetMediaTime(&start, &stop);
    return start;
}

HRESULT TestRenderer::DoRenderSample(IMediaSample* sample)
{
    {
        std::lock_guard lock(mutex_);
        rendered_.push_back(MediaStart(sample));
        // Holding the reference keeps the buffer from going back to its allocator.
        if (options_.keepSamples) kept_.emplace_back(sample);
    }
    // Waiters are woken after the lock is dropped.
    changed_.notify_all();
    return S_OK;
}

void TestRenderer::OnReceiveFirstSample(IMediaSample* sample)
{
    {
        std::lock_guard lock(mutex_);
        firstSamples_.push_back(MediaStart(sample));
    }
    changed_.notify_all();
}

HRESULT TestRenderer::OnStopStreaming()
{
    std::vector<ComPtr<IMediaSample>> kept;
    {
        std::lock_guard lock(mutex_);
        // The kept samples move into a local vector and are released when it goes out of scope,
        // after the lock is dropped and the base call returns.
        kept.swap(kept_);
    }
    return TBCBaseRenderer::OnStopStreaming();
}

std::vector<int64_t> TestRenderer::Rendered()
{
    std::lock_guard lock(mutex_);
    return rendered_;
}

std::vector<int64_t> TestRenderer::FirstSamples()
{
    std::lock_guard lock(mutex_);
    return firstSamples_;
}

bool TestRenderer::WaitForRendered(size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wakeups; false means the count was not reached within
    // the timeout.
    return changed_.wait_for(lock, timeout, [&] { return rendered_.size() >= count; });
}

bool TestRenderer::WaitForFirstSamples(size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return firstSamples_.size() >= count; });
}
