// NV12 frames: luma (one channel, unit 0) and interleaved chroma (two channels, unit 1).
uniform sampler2D luma;
// .r = Cb, .g = Cr
uniform sampler2D chroma;
// Range expansion and matrix, both folded into one affine map by FrameProgram::SetColors.
uniform mat3 yuvToRgb;
uniform vec3 rgbOffset;

vec4 FrameColour(vec2 at)
{
    vec3 yuv = vec3(SAMPLE(luma, at).r, SAMPLE(chroma, at).rg);
    return vec4(yuvToRgb * yuv + rgbOffset, 1.0);
}
