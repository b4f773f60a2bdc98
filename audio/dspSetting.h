#pragma once
// Effect settings: written by the control thread through an interface, read by the streaming
// thread at its next buffer, so each is a single atomic value and needs no lock.
#include "audio/DCDSPTypes.h"
#include "platform/com/HResult.h"

#include <array>
#include <atomic>
#include <cstdint>

template <class T>
class TDCSetting {
public:
    explicit TDCSetting(T initial) : value_(initial) {}

    T Get() const { return value_.load(std::memory_order_relaxed); }
    void Set(T value) { value_.store(value, std::memory_order_relaxed); }

    HRESULT Report(T* out) const
    {
        if (!out) return E_POINTER;
        *out = Get();
        return S_OK;
    }

    HRESULT Assign(T value)
    {
        Set(value);
        return S_OK;
    }

private:
    std::atomic<T> value_;
};

// A boolean setting as the effect interfaces carry it: -1/0 out, any non-zero value is true in.
class TDCSwitch {
public:
    explicit TDCSwitch(bool initial) : on_(initial) {}

    bool Get() const { return on_.Get(); }
    void Set(bool on) { on_.Set(on); }

    HRESULT Report(int32_t* out) const
    {
        if (!out) return E_POINTER;
        *out = Get() ? kDCTrue : kDCFalse;
        return S_OK;
    }

    HRESULT Assign(int32_t value) { return on_.Assign(value != 0); }

private:
    TDCSetting<bool> on_;
};

// Effects keep settings for this many channels.
inline constexpr uint32_t kDCSettingChannels = 10;

// One setting per channel: a channel beyond the last reads as zero and ignores writes.
template <class T>
class TDCChannelSettings {
public:
    explicit TDCChannelSettings(T initial)
    {
        for (auto& value : values_) value.store(initial, std::memory_order_relaxed);
    }

    T Get(uint32_t channel) const
    {
        return channel < kDCSettingChannels ? values_[channel].load(std::memory_order_relaxed) : T{};
    }

    void Set(uint32_t channel, T value)
    {
        if (channel < kDCSettingChannels) values_[channel].store(value, std::memory_order_relaxed);
    }

    HRESULT Report(uint32_t channel, T* out) const
    {
        if (!out) return E_POINTER;
        *out = Get(channel);
        return S_OK;
    }

    HRESULT Assign(uint32_t channel, T value)
    {
        Set(channel, value);
        return S_OK;
    }

private:
    std::array<std::atomic<T>, kDCSettingChannels> values_;
};
