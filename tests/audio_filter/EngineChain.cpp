/*
 * Builds the playback engine's default chain on a DSP filter and keeps typed interfaces to its
 * three effects. Each effect is inserted at a fixed index, and its interface is then fetched from
 * that same index, so the inserts must run in this order.
 */
#include "tests/audio_filter/EngineChain.h"

namespace {

// Attach adopts the reference that get_FilterInterface hands out, without adding another.
template <class I>
ComPtr<I> InterfaceAt(IDCDSPFilterInterface* dsp, int32_t index)
{
    IUnknown* effect = nullptr;
    dsp->get_FilterInterface(index, &effect);
    return ComPtr<I>::Attach(static_cast<I*>(effect));
}

}  // namespace

EngineChain EngineChain::Build(IDCDSPFilterInterface* dsp)
{
    EngineChain chain;
    dsp->set_RemoveAllFilters();
    dsp->set_AddFilter(0, ftEqualizer);
    chain.EQ = InterfaceAt<IDCEqualizer>(dsp, 0);
    chain.EQ->set_Enabled(0);
    dsp->set_AddFilter(1, ftDynamicAmplify);
    chain.AMP = InterfaceAt<IDCDynamicAmplify>(dsp, 1);
    chain.AMP->set_MaxAmplification(22000);
    chain.AMP->set_Enabled(0);
    dsp->set_AddFilter(2, ftCompressor);
    chain.COMP = InterfaceAt<IDCCompressor>(dsp, 2);
    chain.COMP->set_ThresholdDB(-22.0f);
    chain.COMP->set_GainDB(8.0f);
    chain.COMP->set_Enabled(0);
    return chain;
}
