/*
 * Keeps an ordered chain of audio effects and runs the enabled ones over a sample buffer in list
 * order. Each slot holds one effect object in a variant chosen by a type number, with
 * std::monostate standing for a kind that has no effect. TDCFilterList guards its vector with one
 * mutex: public methods take the lock, then call the private Locked helpers, which assume it is
 * already held. Init records the stream format and marks the list initialized, so items added
 * later are initialized and flushed at once with that format.
 */
#include "audio/DynamicFilterList.h"

#include <algorithm>

namespace {

// Merges several lambdas into one callable, so std::visit picks the overload that matches each
// variant alternative.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

}  // namespace

void TDCFilterItem::SetFilterType(uint8_t value)
{
    // Resetting first means an unknown type number leaves an inert slot named "Error" instead of
    // keeping the previous effect.
    fFilter = std::monostate{};
    fName = "Error";
    // The top bit is masked off, so 0x81 and 0x01 select the same kind.
    fFilterType = static_cast<TDCFilterType>(value & 0x7F);
    switch (fFilterType) {
    case ftAmplify:
        fFilter = MakeCom<TDCAmplify>();
        fName = "Amplify";
        break;
    case ftCompressor:
        fFilter = MakeCom<TDCCompressor>();
        fName = "Compressor";
        break;
    case ftDynamicAmplify:
        fFilter = MakeCom<TDCDynamicAmplify>();
        fName = "Dynamic Amplify";
        break;
    case ftEqualizer: {
        auto equalizer = MakeCom<TDCEqualizer>();
        // The transform size is set while the pointer still has its concrete equalizer type,
        // before it moves into the variant.
        equalizer->set_FFTSize(fts2048);
        fFilter = std::move(equalizer);
        fName = "Equalizer";
        break;
    }
    case ftParametricEQ:
        fFilter = MakeCom<TDCParametricEQ>();
        fName = "Parametric EQ";
        break;
    default: break;
    }
}

bool TDCFilterItem::Enabled() const
{
    // The equalizer reports its state through get_Enabled into an integer, read as true when
    // non-zero. Every other effect answers through its own Enabled, and inert slots always report
    // false.
    return std::visit(Overloaded{[](std::monostate) { return false; },
                                 [](const ComPtr<TDCEqualizer>& e) {
                                     int32_t enabled = 0;
                                     e->get_Enabled(&enabled);
                                     return enabled != 0;
                                 },
                                 [](const auto& e) { return e->Enabled(); }},
                      fFilter);
}

void TDCFilterItem::Enable(bool enabled)
{
    // Inert slots ignore the call, so their Enabled stays false whatever is asked.
    std::visit(Overloaded{[](std::monostate) {}, [enabled](const auto& e) { e->Enable(enabled); }}, fFilter);
}

IUnknown* TDCFilterItem::Effect() const
{
    return std::visit(Overloaded{[](std::monostate) -> IUnknown* { return nullptr; },
                                 // Each effect's own interface is its single base.
                                 [](const auto& e) -> IUnknown* { return e.Get(); }},
                      fFilter);
}

ComPtr<IUnknown> TDCFilterItem::EffectInterface() const { return ComPtr<IUnknown>(Effect()); }

void TDCFilterItem::Init(const TDSStream&) {}

void TDCFilterItem::Flush()
{
    // Only the two equalizer kinds receive Flush; the other kinds are left untouched.
    if (auto* e = std::get_if<ComPtr<TDCEqualizer>>(&fFilter)) (*e)->Flush();
    else if (auto* p = std::get_if<ComPtr<TDCParametricEQ>>(&fFilter)) (*p)->Flush();
}

void TDCFilterItem::Process(uint8_t* buffer, int32_t size, const TDSStream& s)
{
    // A non-zero Float field selects each effect's floating-point path.
    const bool isFloat = s.Float != 0;
    std::visit(Overloaded{[&](const ComPtr<TDCAmplify>& e) { e->Process(buffer, size, isFloat, s.Channels, s.Bits); },
                          [&](const ComPtr<TDCCompressor>& e) {
                              // The compressor and parametric EQ also take the sampling rate; the
                              // amplifier and equalizer take only channels and bits.
                              e->Process(buffer, size, isFloat, s.Channels, s.Bits, s.Frequency);
                          },
                          [&](const ComPtr<TDCEqualizer>& e) { e->Process(buffer, size, isFloat, s.Channels, s.Bits); },
                          [&](const ComPtr<TDCParametricEQ>& e) {
                              e->Process(buffer, size, isFloat, s.Channels, s.Bits, s.Frequency);
                          },
                          // The dynamic amplifier has no part in the chain's processing.
                          [](const auto&) {}},
               fFilter);
}

int32_t TDCFilterList::Count() const
{
    std::lock_guard lock(fLock);
    return int32_t(fItems.size());
}

TDCFilterItem* TDCFilterList::Item(int32_t index) const
{
    std::lock_guard lock(fLock);
    // Move and Insert shift the unique_ptrs without reallocating the items, so a returned pointer
    // survives reordering. It is returned after the lock is released.
    return Valid(index) ? fItems[size_t(index)].get() : nullptr;
}

void TDCFilterList::Init(const TDSStream& stream)
{
    std::lock_guard lock(fLock);
    // Storing the stream under the lock lets AddLocked initialize items added later with the same
    // format.
    fStream = stream;
    fInitialized = true;
    for (auto& item : fItems) {
        item->Init(fStream);
        item->Flush();
    }
}

int32_t TDCFilterList::Process(uint8_t* buffer, int32_t size)
{
    std::lock_guard lock(fLock);
    // Disabled items are skipped, so an inert slot, whose Enabled is false, never reaches Process.
    for (size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i]->Enabled()) fItems[i]->Process(buffer, size, fStream);
    return size;
}

void TDCFilterList::Flush()
{
    std::lock_guard lock(fLock);
    for (auto& item : fItems) item->Flush();
}

void TDCFilterList::AddLocked(uint8_t type)
{
    auto item = std::make_unique<TDCFilterItem>(this);
    item->SetFilterType(type);
    // Before the first Init there is no stream to hand over, so the item waits for
    // TDCFilterList::Init to initialize it.
    if (fInitialized) {
        item->Init(fStream);
        item->Flush();
    }
    fItems.push_back(std::move(item));
}

void TDCFilterList::MoveLocked(int32_t from, int32_t to)
{
    // Works by removing and reinserting. For from 0 and to 2 in [A,B,C], erasing A gives [B,C],
    // and inserting at 2 gives [B,C,A], so A ends at index 2.
    auto item = std::move(fItems[size_t(from)]);
    fItems.erase(fItems.begin() + from);
    fItems.insert(fItems.begin() + to, std::move(item));
}

void TDCFilterList::Add(uint8_t type)
{
    std::lock_guard lock(fLock);
    AddLocked(type);
}

void TDCFilterList::Insert(int32_t index, uint8_t type)
{
    std::lock_guard lock(fLock);
    AddLocked(type);
    // The new item is appended, then moved into place, and clamping sends an out-of-range index to
    // the nearest end. With three items plus the new one, last is 3: index 9 clamps to 3 and
    // leaves the item last, while -1 clamps to 0.
    const int32_t last = int32_t(fItems.size()) - 1;
    MoveLocked(last, std::clamp(index, 0, last));
}

void TDCFilterList::Delete(int32_t index)
{
    std::lock_guard lock(fLock);
    // An out-of-range index is ignored.
    if (Valid(index)) fItems.erase(fItems.begin() + index);
}

void TDCFilterList::Clear()
{
    std::lock_guard lock(fLock);
    fItems.clear();
}

void TDCFilterList::Move(int32_t from, int32_t to)
{
    std::lock_guard lock(fLock);
    // Both indices are checked against the current size; if either is out of range, nothing moves.
    if (Valid(from) && Valid(to)) MoveLocked(from, to);
}

void TDCFilterList::ResetShownWindows()
{
    std::lock_guard lock(fLock);
    for (auto& item : fItems) item->SetWindowShown(false);
}
