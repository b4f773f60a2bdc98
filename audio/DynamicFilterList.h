#pragma once
// TDCFilterList: the ordered effect chain of the DSP filter; TDCFilterItem: one slot of it.
#include "audio/DCDSPTypes.h"
#include "audio/dspAmplify.h"
#include "audio/dspCompressor.h"
#include "audio/dspDynamicAmplify.h"
#include "audio/dspEqualizer.h"
#include "audio/dspParametricEQ.h"
#include "platform/com/ComPtr.h"

#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

class TDCFilterList;

// Kinds without an effect stay as inert slots that keep their type number.
class TDCFilterItem {
public:
    explicit TDCFilterItem(TDCFilterList* owner) : fOwner(owner) {}

    // Only the low seven bits of `value` name the kind.
    void SetFilterType(uint8_t value);
    TDCFilterType FilterType() const { return fFilterType; }
    const std::string& Name() const { return fName; }
    bool WindowShown() const { return fWindowShown; }
    void SetWindowShown(bool shown) { fWindowShown = shown; }
    TDCFilterList* Owner() const { return fOwner; }

    bool Enabled() const;
    void Enable(bool enabled);
    // The effect object (no reference added), null for inert kinds.
    IUnknown* Effect() const;
    // The effect's own interface with a reference, null for inert kinds.
    ComPtr<IUnknown> EffectInterface() const;

    void Init(const TDSStream& stream);
    void Flush();
    void Process(uint8_t* buffer, int32_t size, const TDSStream& stream);

private:
    using Effect_t = std::variant<std::monostate, ComPtr<TDCAmplify>, ComPtr<TDCCompressor>, ComPtr<TDCDynamicAmplify>,
                                  ComPtr<TDCEqualizer>, ComPtr<TDCParametricEQ>>;

    TDCFilterType fFilterType = ftNone;
    Effect_t fFilter;
    std::string fName = "Error";
    bool fWindowShown = false;
    TDCFilterList* const fOwner;
};

// Every edit and every Process pass holds the list lock, so no edit overlaps a pass.
class TDCFilterList {
public:
    int32_t Count() const;
    // Null outside the list. The item stays valid until it is deleted.
    TDCFilterItem* Item(int32_t index) const;

    // Hands `stream` to every effect and clears their state.
    void Init(const TDSStream& stream);
    // Runs the chain in place; effects never change the size, which is returned.
    int32_t Process(uint8_t* buffer, int32_t size);
    void Flush();

    void Add(uint8_t type);
    void Insert(int32_t index, uint8_t type);
    void Delete(int32_t index);
    void Clear();
    // Moves an item so that it ends at `to`; both indices must be valid.
    void Move(int32_t from, int32_t to);
    void ResetShownWindows();

private:
    bool Valid(int32_t index) const { return index >= 0 && index < int32_t(fItems.size()); }
    void AddLocked(uint8_t type);
    void MoveLocked(int32_t from, int32_t to);

    mutable std::mutex fLock;
    std::vector<std::unique_ptr<TDCFilterItem>> fItems;
    bool fInitialized = false;
    TDSStream fStream;
};
