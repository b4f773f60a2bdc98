// Which input types the DSP filter accepts, with which codes, and what it makes of them.
#include "audio/DSFilter.h"
#include "tests/audio_filter/AudioTypes.h"
#include "tests/audio_filter/PCMRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

constexpr HRESULT kNotAccepted = VFW_E_TYPE_NOT_ACCEPTED;

// One table row gives an input format, the codes expected from both checks, and the stream record
// the filter keeps once the input type is accepted.
struct TypeCase {
    const char* name;
    AudioFormat format;
    HRESULT input;      // CheckInputType
    HRESULT transform;  // CheckTransform: the same steps without the sample width
    TDSStream stream;   // fRealStream after an accepted type (Size stays 0)
};

// Builds an expected record with Size 0, where the float, SPDIF and DTS flags are 0 or 1.
TDSStream Stream(int32_t rate, int32_t channels, int32_t bits, int32_t isFloat = 0, int32_t spdif = 0, int32_t dts = 0)
{
    return TDSStream{0, rate, channels, bits, isFloat, spdif, dts};
}

AudioFormat Pcm(uint16_t bits, uint32_t rate = 44100)
{
    AudioFormat f;
    f.bits = bits;
    f.rate = rate;
    return f;
}

AudioFormat With(AudioFormat f, uint16_t tag, GUID subtype, GUID subFormat = GUID_NULL)
{
    f.tag = tag;
    f.subtype = subtype;
    f.extensibleSubFormat = subFormat;
    return f;
}

// The float tag alone marks a stream as float whatever the subtype, and an extensible type with a
// float sub-format does too. SPDIF and AC3 tags or subtypes set SPDIF, and DTS tags set DTS. A
// zero rate is recorded as 44100. 20-bit and 12-bit PCM fail CheckInputType but pass
// CheckTransform. The row named mp3_subtype fails both with VFW_E_INVALIDSUBTYPE.
const TypeCase kTypes[] = {
    {"pcm8", Pcm(8), S_OK, S_OK, Stream(44100, 2, 8)},
    {"pcm16", Pcm(16), S_OK, S_OK, Stream(44100, 2, 16)},
    {"pcm24", Pcm(24, 48000), S_OK, S_OK, Stream(48000, 2, 24)},
    {"pcm32", Pcm(32, 96000), S_OK, S_OK, Stream(96000, 2, 32)},
    {"float", With(Pcm(32), WAVE_FORMAT_IEEE_FLOAT, MEDIASUBTYPE_IEEE_FLOAT), S_OK, S_OK, Stream(44100, 2, 32, 1)},
    {"float_tag_only", With(Pcm(32), WAVE_FORMAT_IEEE_FLOAT, MEDIASUBTYPE_PCM), S_OK, S_OK, Stream(44100, 2, 32, 1)},
    {"extensible_float", With(Pcm(32), WAVE_FORMAT_EXTENSIBLE, GUID_NULL, KSDATAFORMAT_SUBTYPE_IEEE_FLOAT), S_OK, S_OK,
     Stream(44100, 2, 32, 1)},
    {"extensible_pcm", With(Pcm(16), WAVE_FORMAT_EXTENSIBLE, MEDIASUBTYPE_PCM, KSDATAFORMAT_SUBTYPE_PCM), S_OK, S_OK,
     Stream(44100, 2, 16)},
    {"spdif_subtype", With(Pcm(16), WAVE_FORMAT_PCM, MEDIASUBTYPE_DOLBY_AC3_SPDIF), S_OK, S_OK,
     Stream(44100, 2, 16, 0, 1)},
    {"spdif_tag", With(Pcm(16), WAVE_FORMAT_DOLBY_AC3_SPDIF, MEDIASUBTYPE_PCM), S_OK, S_OK, Stream(44100, 2, 16, 0, 1)},
    {"raw_ac3_tag", With(Pcm(16), WAVE_FORMAT_RAW_AC3, MEDIASUBTYPE_PCM), S_OK, S_OK, Stream(44100, 2, 16, 0, 1)},
    {"dts_tag", With(Pcm(16), WAVE_FORMAT_DTS, MEDIASUBTYPE_PCM), S_OK, S_OK, Stream(44100, 2, 16, 0, 0, 1)},
    {"raw_dts_tag", With(Pcm(16), WAVE_FORMAT_RAW_DTS, MEDIASUBTYPE_PCM), S_OK, S_OK, Stream(44100, 2, 16, 0, 0, 1)},
    {"zero_rate", Pcm(16, 0), S_OK, S_OK, Stream(44100, 2, 16)},
    {"pcm20", Pcm(20), kNotAccepted, S_OK, {}},
    {"pcm12", Pcm(12), kNotAccepted, S_OK, {}},
    {"mp3_subtype", With(Pcm(16), 0x0055, GuidFromFourCC(0x0055)), VFW_E_INVALIDSUBTYPE, VFW_E_INVALIDSUBTYPE, {}},
};

class InputTypes : public testing::TestWithParam<TypeCase> {};

// CheckTransform gets no output type. The stream record is compared byte for byte, so every field,
// including Size, must match.
TEST_P(InputTypes, AcceptOrRefuseWithTheirCodes)
{
    const TypeCase& c = GetParam();
    const auto filter = MakeCom<TDCDSPFilter>();
    const AM_MEDIA_TYPE type = AudioType(c.format);
    EXPECT_EQ(filter->CheckInputType(&type), c.input);
    EXPECT_EQ(filter->CheckTransform(&type, nullptr), c.transform);
    if (c.input != S_OK) return;
    TDSStream* stream = nullptr;
    ASSERT_EQ(filter->get_StreamInfo(&stream), S_OK);
    EXPECT_EQ(std::memcmp(stream, &c.stream, sizeof(TDSStream)), 0)
        << stream->Frequency << " " << stream->Channels << " " << stream->Bits << " " << stream->Float << " "
        << stream->SPDIF << " " << stream->DTS;
}

INSTANTIATE_TEST_SUITE_P(Table, InputTypes, testing::ValuesIn(kTypes),
                         [](const testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    GUID majortype;
    GUID formattype;
    HRESULT expected;
};

class RefusedTypes : public testing::TestWithParam<RefusalCase> {};

// Starts from an accepted 16-bit PCM type and changes only the major type and the format type. A
// non-audio major type gives VFW_E_INVALIDMEDIATYPE. Audio without a wave format gives
// VFW_E_TYPE_NOT_ACCEPTED, and both checks agree.
TEST_P(RefusedTypes, ByMajorAndFormatType)
{
    const auto filter = MakeCom<TDCDSPFilter>();
    AM_MEDIA_TYPE type = AudioType(Pcm(16));
    type.majortype = GetParam().majortype;
    type.formattype = GetParam().formattype;
    EXPECT_EQ(filter->CheckInputType(&type), GetParam().expected);
    EXPECT_EQ(filter->CheckTransform(&type, nullptr), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedTypes,
    testing::Values(RefusalCase{"video", MEDIATYPE_Video, FORMAT_WaveFormatEx, VFW_E_INVALIDMEDIATYPE},
                    RefusalCase{"stream", MEDIATYPE_Stream, FORMAT_WaveFormatEx, VFW_E_INVALIDMEDIATYPE},
                    RefusalCase{"no_format", MEDIATYPE_Audio, FORMAT_None, kNotAccepted},
                    RefusalCase{"video_format", MEDIATYPE_Audio, FORMAT_VideoInfo2, kNotAccepted}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// CheckInputType tells the PCM callback only when the stream differs from the previous one. The
// widths 16, 16, 24, 24, 16 give three notices: 16, 24 and 16.
TEST(InputTypeChanges, TheCallbackHearsOfEachDifferentStream)
{
    const auto filter = MakeCom<TDCDSPFilter>();
    const auto recorder = MakeCom<PCMRecorder>();
    filter->set_CallBackPCM(recorder.Get());
    for (uint16_t bits : {16, 16, 24, 24, 16}) {
        const AM_MEDIA_TYPE type = AudioType(Pcm(bits));
        filter->CheckInputType(&type);
    }
    ASSERT_EQ(recorder->changes.size(), 3u);
    EXPECT_EQ(recorder->changes[0].Bits, 16);
    EXPECT_EQ(recorder->changes[1].Bits, 24);
    EXPECT_EQ(recorder->changes[2].Bits, 16);
}

// Inside a program whose executable is named war3.exe every type is refused. The test runs a copy
// of this program under that name, which checks the refusal in its own process.
constexpr char kHostChildVariable[] = "ORBISK_DSP_HOST_CHILD";

// In the parent the type is accepted. The parent then runs copies of itself under two case
// spellings of the refused name, with the child variable set. The gtest filter runs only this test
// in the child, whose exit status carries the child's expectation.
TEST(HostProcess, EveryTypeIsRefusedInsideWar3)
{
    const auto filter = MakeCom<TDCDSPFilter>();
    const AM_MEDIA_TYPE type = AudioType(Pcm(16));
    if (std::getenv(kHostChildVariable)) {
        EXPECT_EQ(filter->CheckInputType(&type), kNotAccepted);
        return;
    }
    EXPECT_EQ(filter->CheckInputType(&type), S_OK);
    namespace fs = std::filesystem;
    // The process id keeps copies from concurrent runs apart.
    const fs::path folder = fs::temp_directory_path() / ("orbisk-dsp-host-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const char* name : {"war3.exe", "War3.EXE"}) {
        const fs::path copy = folder / name;
        // /proc/self/exe is the running executable, so the child runs this same test binary under
        // the new name.
        fs::copy_file("/proc/self/exe", copy, fs::copy_options::overwrite_existing);
        const std::string command = std::string(kHostChildVariable) + "=1 '" + copy.string() +
                                    "' --gtest_filter=HostProcess.EveryTypeIsRefusedInsideWar3 > /dev/null";
        // system returns 0 only when the child's test passes. A failed expectation in the child
        // makes gtest exit nonzero.
        EXPECT_EQ(std::system(command.c_str()), 0) << name;
    }
    fs::remove_all(folder);
}

}  // namespace
