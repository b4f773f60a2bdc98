/*
 * Guarded by one mutex, each report is matched against the renderers expected since Arm; unknown
 * senders are counted anonymously.
 */
#include "platform/dshow/graph/RendererCompletion.h"

#include <algorithm>

void RendererCompletion::Arm(std::vector<const void*> renderers)
{
    std::lock_guard lock(mutex_);
    armed_ = true;
    reported_ = false;
    expected_ = std::move(renderers);
    finished_.clear();
    anonymous_ = 0;
}

void RendererCompletion::Recount()
{
    std::lock_guard lock(mutex_);
    finished_.clear();
    anonymous_ = 0;
}

void RendererCompletion::Disarm()
{
    std::lock_guard lock(mutex_);
    armed_ = false;
}

bool RendererCompletion::Report(const void* sender)
{
    std::lock_guard lock(mutex_);
    if (!armed_ || reported_) return false;
    if (std::find(expected_.begin(), expected_.end(), sender) != expected_.end()) finished_.insert(sender);
    else ++anonymous_;
    // With two expected renderers, one known report plus one unknown report gives 1 + 1 ≥ 2, so
    // the end is reported and later reports are refused until the next Arm.
    reported_ = finished_.size() + anonymous_ >= expected_.size();
    return reported_;
}
