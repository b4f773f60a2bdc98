// An open stuck in a read that no abort reaches is left behind: the wait for it, and its end,
// return at once, while the stuck thread keeps what it reads from until the read returns.
#include "engine/SourceOpening.h"
#include "platform/com/RefCounted.h"
#include "tests/engine_player/PlayerHarness.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kAtOnce = 2s;
// Bounds the stuck read, so that a wait that joins the thread fails instead of hanging.
constexpr auto kReleasedAfter = 4s;

// A source whose Load waits in a read that AbortOperation does not reach (it has none), until the
// test lets it go or kReleasedAfter passes.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
    std::atomic<bool> sourceGone{false};
};

class StuckSource final : public IFileSourceFilter {
    ORBISK_COM_REFCOUNT(StuckSource)

public:
    explicit StuckSource(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    ~StuckSource() { gate_->sourceGone = true; }
    HRESULT QueryInterface(const IID& riid, void** out) override
    {
        if (AnswerInterface<IFileSourceFilter>(this, riid, out) || AnswerInterface<IUnknown>(this, riid, out))
            return S_OK;
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT Load(const std::string&, const AM_MEDIA_TYPE*) override
    {
        std::unique_lock guard(gate_->lock);
        gate_->entered = true;
        gate_->changed.notify_all();
        gate_->changed.wait_for(guard, kReleasedAfter, [&] { return gate_->open; });
        return VFW_E_UNSUPPORTED_STREAM;
    }
    HRESULT GetCurFile(std::string*, AM_MEDIA_TYPE*) override { return E_NOTIMPL; }

private:
    const std::shared_ptr<Gate> gate_;
};

TEST(StuckOpening, AbortAndItsEndReturnAtOnceAndTheSourceLivesUntilTheReadReturns)
{
    const auto gate = std::make_shared<Gate>();
    auto opening = std::make_unique<SourceOpening>(ComPtr<IFileSourceFilter>(MakeCom<StuckSource>(gate)), "stuck");
    {
        std::unique_lock guard(gate->lock);
        ASSERT_TRUE(gate->changed.wait_for(guard, 10s, [&] { return gate->entered; }));
    }
    // Another OpenFile or the engine's end, from the event loop the wait runs.
    QTimer::singleShot(100ms, [&] { opening->Abort(); });
    const auto begin = Clock::now();
    EXPECT_EQ(opening->Wait(), E_ABORT);
    opening.reset();
    EXPECT_LT(Clock::now() - begin, kAtOnce);

    EXPECT_FALSE(gate->sourceGone) << "the stuck thread still reads from it";
    {
        std::lock_guard guard(gate->lock);
        gate->open = true;
        gate->changed.notify_all();
    }
    EXPECT_TRUE(PumpUntil([&] { return gate->sourceGone.load(); }, 10s)) << "let go when the read returns";
}

}  // namespace
