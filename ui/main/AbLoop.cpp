/*
 * Keeps the A and B marks. While both are set, it polls the position function every 20 ms and
 * calls seek to A once B is reached. Changed is emitted only when the marks actually change.
 */
#include "ui/main/AbLoop.h"

#include <utility>

namespace {
constexpr int kWatchMs = 20;  // a frame or so at most
}  // namespace

AbLoop::AbLoop(std::function<std::optional<int32_t>()> position, std::function<void(int32_t)> seek, QObject* parent)
    : QObject(parent), position_(std::move(position)), seek_(std::move(seek))
{
    watch_.setInterval(kWatchMs);
    connect(&watch_, &QTimer::timeout, this, &AbLoop::Check);
}

AbLoop::State AbLoop::Current() const
{
    // B is set only together with A.
    if (b_) return State::Looping;
    return a_ ? State::AOnly : State::Off;
}

AbLoop::State AbLoop::Mark()
{
    if (Current() == State::Looping) {
        Clear();
        return State::Off;
    }
    const std::optional<int32_t> now = position_();
    // With nothing playing the marks stay as they are.
    if (!now) return Current();
    if (!a_) a_ = now;
    else if (*now == *a_) return Current();  // an empty loop would seek for ever
    else {
        b_ = now;
        // The swap keeps A before B: marks at 5000 then 2000 loop over 2000..5000.
        if (*b_ < *a_) std::swap(*a_, *b_);
        watch_.start();
    }
    emit Changed();
    return Current();
}

void AbLoop::Clear()
{
    if (Current() == State::Off) return;
    a_.reset();
    b_.reset();
    watch_.stop();
    emit Changed();
}

void AbLoop::Check()
{
    // A tick with no position does nothing.
    if (const std::optional<int32_t> now = position_(); now && *now >= *b_) seek_(*a_);
}
