/*
 * Builds the shader program that reads one frame layout and writes RGB, either plain or with the
 * picture adjustments, and sets its colour conversion. Create must run first: it picks the
 * plane-reading source by layout, links it, and fixes the sampler units once. SetColors and
 * SetConstant then act on the bound program. SetColors folds the sample scaling, range offsets and
 * matrix into one matrix and one offset vector, so the shader needs one multiply-add per pixel.
 */
#include "video/gl/FrameProgram.h"

#include "video/gl/PictureProgram.h"
#include "video/gl/shaders/BuildProgram.h"

#include <QGenericMatrix>

namespace {

// Y'CbCr to R'G'B' for luma weights kr and kb, with luma in 0..1 and chroma in -0.5..0.5;
// rows are R, G, B.
QMatrix3x3 ConversionMatrix(float kr, float kb)
{
    // Worked for BT.601 (kr 0.299, kb 0.114): kg is 0.587, so R = Y + 1.402 Cr, G = Y - 0.344 Cb -
    // 0.714 Cr, and B = Y + 1.772 Cb.
    const float kg = 1.0f - kr - kb;
    const float values[] = {
        1.0f,
        0.0f,
        2.0f * (1.0f - kr),
        1.0f,
        -2.0f * kb * (1.0f - kb) / kg,
        -2.0f * kr * (1.0f - kr) / kg,
        1.0f,
        2.0f * (1.0f - kb),
        0.0f,
    };
    // QGenericMatrix reads the array row by row, so the columns multiply Y, Cb and Cr in that
    // order.
    return QMatrix3x3(values);
}

}  // namespace

bool FrameProgram::Create(ShaderModel model, FrameLayout layout, FrameOutput output)
{
    layout_ = layout;
    // YUV420P10 shares the three-plane source with YV12; only the scaling in SetColors tells the
    // two apart.
    const bool threePlanes = layout == FrameLayout::YV12 || layout == FrameLayout::YUV420P10;
    const char* frame = layout == FrameLayout::NV12 ? "frame_nv12.glsl"
                        : threePlanes               ? "frame_yv12.glsl"
                                                    : "frame_bgra.glsl";
    const bool built = output == FrameOutput::Adjusted
                           ? BuildProgram(program_, model, "quad.vert", {frame, "adjust.glsl", "frame_adjusted.frag"})
                           : BuildProgram(program_, model, "quad.vert", {frame, "frame.frag"});
    if (!built) return false;
    program_.bind();
    // The units set here match the order in which frame textures are bound to units 0, 1 and 2.
    if (layout == FrameLayout::NV12) {
        program_.setUniformValue("luma", 0);
        program_.setUniformValue("chroma", 1);
    } else if (threePlanes) {
        program_.setUniformValue("luma", 0);
        program_.setUniformValue("cb", 1);
        program_.setUniformValue("cr", 2);
    } else {
        program_.setUniformValue("frame", 0);
    }
    program_.release();
    return true;
}

bool FrameProgram::Bind() { return program_.bind(); }

void FrameProgram::SetColors(const VideoColors& colors, int height)
{
    // RGB frames have no conversion uniforms, so nothing is set for them.
    if (layout_ == FrameLayout::RGB) return;
    const QMatrix3x3 matrix = colors.MatrixFor(height) == VideoColors::Matrix::BT709
                                  ? ConversionMatrix(0.2126f, 0.0722f)
                                  : ConversionMatrix(0.299f, 0.114f);
    // Sampled values are code / 255, or code / 65535 from 16-bit textures holding 10-bit codes;
    // expand them to luma 0..1 and chroma -0.5..0.5.
    const bool tenBits = layout_ == FrameLayout::YUV420P10;
    const float sampleMax = tenBits ? 65535.0f : 255.0f;
    const float step = tenBits ? 4.0f : 1.0f;  // one 8-bit code in codes of this depth
    const float codeMax = tenBits ? 1023.0f : 255.0f;
    // Full range, 8 bits: the luma scale is 1 and the chroma bias is -128/255. For 10 bits the
    // scale is 65535/1023, about 64.06, which turns a sample of 1023/65535 back into 1.
    float lumaScale = sampleMax / codeMax, chromaScale = lumaScale, lumaBias = 0.0f;
    float chromaBias = -128.0f * step / codeMax;
    if (!colors.fullRange) {
        // Limited range, 8 bits: the scale is 255/219, about 1.164, and the bias is -16/219. Code
        // 16 then gives 0 and code 235 gives 1. For 10 bits, code 64 samples as 64/65535 and
        // becomes 16/219 before the bias.
        lumaScale = sampleMax / (219.0f * step);
        chromaScale = sampleMax / (224.0f * step);
        lumaBias = -16.0f / 219.0f;
        chromaBias = -128.0f / 224.0f;
    }
    QMatrix3x3 expanded;
    float offset[3];
    for (int row = 0; row < 3; ++row) {
        expanded(row, 0) = matrix(row, 0) * lumaScale;
        expanded(row, 1) = matrix(row, 1) * chromaScale;
        expanded(row, 2) = matrix(row, 2) * chromaScale;
        // The offset is the matrix applied to the biases, so expanded times sample plus offset
        // equals matrix times (scale times sample plus bias).
        offset[row] = matrix(row, 0) * lumaBias + (matrix(row, 1) + matrix(row, 2)) * chromaBias;
    }
    program_.setUniformValue("yuvToRgb", expanded);
    program_.setUniformValue("rgbOffset", offset[0], offset[1], offset[2]);
}

void FrameProgram::SetConstant(int reg, float value) { SetPictureConstant(program_, reg, value); }

int FrameProgram::PositionLocation() const { return program_.attributeLocation("position"); }

int FrameProgram::TexCoordLocation() const { return program_.attributeLocation("texCoord"); }
