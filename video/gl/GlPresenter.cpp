/*
 * Draws frames with OpenGL on the render thread. DrawFrame runs each draw there, applies any
 * pending geometry, and lets Draw make the context current on the window. Draw rebuilds the
 * size-bound objects after a resize and the frame textures after a geometry change, and uploads
 * the frame unless it repeats. It then draws either one pass into the window, or a stretch into
 * the window-sized texture followed by the strip through the picture program. Subtitles and the
 * message go on top before the swap. Register values are read from the owner under constantLock_.
 * Changed ones go to the program in use, and every set one goes to a newly used program.
 */
#include "video/gl/GlPresenter.h"

#include "video/Letterbox.h"
#include "video/VideoSurface.h"
#include "video/formRenderer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <array>
#include <iterator>
#include <vector>

namespace {

// Given to the picture program for both axes once, whatever the window's size.
constexpr float kTapUnit = 1.0f / 600;

// Vertex layout of both buffers: x, y in normalised device coordinates, then u, v.
constexpr int kFloatsPerVertex = 4;
// 16 bytes per vertex; texture coordinates start 8 bytes in.
constexpr int kVertexStride = kFloatsPerVertex * sizeof(float);

using Quad = std::array<float, 4 * kFloatsPerVertex>;
// The stretch quad, corner by corner (x, y, u, v), u and v from the upright picture's top left.
constexpr Quad kWholeQuad = {-1, -1, 0, 1, 1, -1, 1, 1, -1, 1, 0, 0, 1, 1, 1, 0};

// A quad over the whole window whose coordinates put the upright picture (0..1, top-down) in
// `picture`; the rest of the window gets coordinates outside 0..1.
Quad WindowQuad(const PictureRect& picture, int32_t width, int32_t height)
{
    // Example: a 1000 x 500 window with the picture at left 125, right 875 gives u from -125/750,
    // about -0.167, to 875/750, about 1.167. The side bars fall outside 0..1. A zero-width or
    // zero-height rect must not reach here.
    const float pictureWidth = float(picture.right - picture.left);
    const float pictureHeight = float(picture.bottom - picture.top);
    const float left = -float(picture.left) / pictureWidth, right = float(width - picture.left) / pictureWidth;
    const float top = -float(picture.top) / pictureHeight, bottom = float(height - picture.top) / pictureHeight;
    return {-1, -1, left, bottom, 1, -1, right, bottom, -1, 1, left, top, 1, 1, right, top};
}

// The quad's coordinates in the upright picture made the frame's texture coordinates: turned back
// to the stored picture, then flipped for a bottom-up texture.
Quad FrameCoordinates(Quad quad, PictureOrientation orientation, bool topDown)
{
    // Only u and v, at offsets 2 and 3 of each vertex, change. RGB frames are bottom-up, so v 0
    // (top) becomes 1.
    for (size_t i = 0; i < quad.size(); i += kFloatsPerVertex) {
        double u = quad[i + 2], v = quad[i + 3];
        orientation.UprightToStored(u, v);
        quad[i + 2] = float(u);
        quad[i + 3] = float(topDown ? v : 1 - v);
    }
    return quad;
}

// The bound vertex buffer as positions and texture coordinates.
void BindVertexLayout(QOpenGLFunctions& gl, int position, int texCoord)
{
    // Offsets are taken in the vertex buffer bound at the call.
    gl.glEnableVertexAttribArray(GLuint(position));
    gl.glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, kVertexStride, nullptr);
    gl.glEnableVertexAttribArray(GLuint(texCoord));
    gl.glVertexAttribPointer(GLuint(texCoord), 2, GL_FLOAT, GL_FALSE, kVertexStride,
                             reinterpret_cast<const void*>(2 * sizeof(float)));
}

// Clamping keeps filtering at an edge from blending in texels from the opposite edge.
void SetLinearClamp(QOpenGLFunctions& gl)
{
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GlPresenter::GlPresenter(TfrmRenderer& owner)
    : owner_(owner), format_(VideoSurface::DrawingFormat()), probeSurface_(new QOffscreenSurface)
{
    // Made here, on the application thread, so the context can be made current with no window.
    probeSurface_->create();
}

GlPresenter::~GlPresenter()
{
    // The context belongs to the render thread, so it is released there; thread_ is the first
    // member destroyed after this body.
    thread_.Run([this] { ReleaseDevice(); });
}

int32_t GlPresenter::InitDevice()
{
    int32_t status = TfrmRenderer::kStatusNoDevice;
    // The status is carried out of the render thread through the captured local.
    thread_.Run([&] { status = CreateDevice(); });
    return status;
}

int32_t GlPresenter::CreateDevice()
{
    // After Kill no new context is made.
    if (owner_.killed) return TfrmRenderer::kStatusNoDevice;
    // A second call replaces the old context and its objects instead of keeping both.
    ReleaseDevice();
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(format_);
    // Made current on the probe surface, so capabilities and functions can be read before any
    // window exists. On failure context_ stays null after the release above.
    if (!context->create() || !context->makeCurrent(probeSurface_.get())) return TfrmRenderer::kStatusNoDevice;
    context_ = std::move(context);
    gl_.initializeOpenGLFunctions();
    model_ = ShaderModelOf(*context_);
    // NV12 and YV12 need one- and two-channel textures.
    const bool rg = context_->format().majorVersion() >= 3 || context_->hasExtension("GL_ARB_texture_rg");
    // Written to the owner's atomics so other threads can choose the frame layout.
    owner_.noNV12 = !rg;
    // Normalised 16-bit textures come with one- and two-channel ones in desktop OpenGL only.
    owner_.no16BitPlanes = !rg || (context_->isOpenGLES() && !context_->hasExtension("GL_EXT_texture_norm16"));
    overlayQuad_.BuildProgram(model_);
    context_->doneCurrent();
    // Zero forces the next Draw to see a new size and build the size-bound objects for this
    // context.
    wWidth_ = wHeight_ = 0;
    // Without one- and two-channel textures the context is still kept, so RGB32 frames can be
    // drawn.
    return rg ? TfrmRenderer::kStatusReady : TfrmRenderer::kStatusNoNV12;
}

void GlPresenter::ReleaseDevice()
{
    if (!context_) return;
    // When the context can be made current, the objects are deleted through GL; otherwise they are
    // only dropped.
    if (context_->makeCurrent(probeSurface_.get())) {
        ReleaseFrameTextures();
        ForgetWindowResources();
        ForgetPrograms();
        subtitles_.ReleaseTexture(gl_);
        message_.ReleaseTexture(gl_);
        overlayQuad_.Release();
        context_->doneCurrent();
    } else {
        // The context is gone, and its objects with it.
        frameTextures_ = {};
        frameUploaded_ = false;
        ForgetWindowResources();
        ForgetPrograms();
        subtitles_.ReleaseTexture(gl_, true);
        message_.ReleaseTexture(gl_, true);
        overlayQuad_.Release();
    }
    // The context goes last, after every object made in it.
    context_.reset();
}

void GlPresenter::ReleaseFrameTextures()
{
    // The names are generated together, so [0] tells whether any exist. glDeleteTextures ignores
    // names that are 0.
    if (frameTextures_[0]) gl_.glDeleteTextures(GLsizei(frameTextures_.size()), frameTextures_.data());
    frameTextures_ = {};
    frameUploaded_ = false;
}

void GlPresenter::ReleaseWindowResources()
{
    ForgetWindowResources();
    // The subtitle texture is dropped along with the size-bound objects; the message texture is
    // kept.
    subtitles_.ReleaseTexture(gl_);
}

void GlPresenter::ForgetWindowResources()
{
    target_.reset();
    strip_.destroy();
    quad_.destroy();
    // The stretched picture lived in target_, so it has to be redrawn.
    stretched_ = false;
}

void GlPresenter::ForgetPrograms()
{
    picture_.reset();
    for (auto& program : framePrograms_) program.reset();
    // Null, so the next program used gets every set register.
    constantsHolder_ = nullptr;
}

void GlPresenter::DrawFrame(const FramePicture& frame, bool repeats)
{
    // The frame is captured by reference, so it is read only while this draw runs.
    thread_.Run([&] {
        if (owner_.killed) return;
        // A lost context is released here; Draw then makes a new one.
        if (context_ && !context_->isValid()) ReleaseDevice();
        // Kept as a flag, so a geometry change survives draws skipped for a hidden window until
        // one actually draws.
        if (owner_.ApplyPendingGeometry()) geometryChanged_ = true;
        VideoSurface::Use(owner_.TV, [&](VideoSurface& surface) { Draw(surface, frame, repeats); });
    });
}

bool GlPresenter::WindowOutOfDate() const
{
    const HWND drawn = drawnWindow_;
    // No picture drawn yet, so there is nothing to be out of date.
    if (!drawn) return false;
    bool outOfDate = false;
    VideoSurface::Use(owner_.TV, [&](VideoSurface& surface) {
        outOfDate = surface.Exposed() && (surface.Handle() != drawn || surface.Changes() != drawnChanges_);
    });
    return outOfDate;
}

void GlPresenter::Draw(VideoSurface& surface, const FramePicture& frame, bool repeats)
{
    // Read before the size: a resize after this read leaves the picture out of date.
    const uint32_t changes = surface.Changes();
    const QSize client = surface.PixelSize();
    // Nothing is drawn into a hidden or empty window, and the stored size is left untouched.
    if (!surface.Exposed() || client.isEmpty()) return;
    if (client.width() != wWidth_ || client.height() != wHeight_) {
        fNeedResize_ = true;
        wWidth_ = client.width();
        wHeight_ = client.height();
    }
    // The device is made lazily. CreateDevice can return kStatusNoNV12 with a context, so only a
    // missing context stops the draw.
    if (!context_ && CreateDevice() != TfrmRenderer::kStatusReady && !context_) return;
    // A window the context cannot use drops the device; the next draw makes a new one.
    if (!context_->makeCurrent(&surface)) {
        ReleaseDevice();
        return;
    }
    // A geometry change also changes the plane sizes, so the textures are regenerated; a resize
    // only rebuilds the size-bound objects.
    if (geometryChanged_) {
        ReleaseFrameTextures();
        ReleaseWindowResources();
        geometryChanged_ = false;
    } else if (fNeedResize_) {
        ReleaseWindowResources();
    }
    fNeedResize_ = false;
    // Decided on every draw, so changing the sharpness or the display mode switches path without a
    // reset.
    const bool direct = DrawsDirect();
    // Room for one quad; each draw writes its corners into it.
    if (!quad_.isCreated()) {
        quad_.create();
        quad_.bind();
        quad_.allocate(sizeof(Quad));
        quad_.release();
    }
    if (!direct && (!target_ || !strip_.isCreated())) InitStretchTarget();
    // When the picture program does not build, the draw is skipped and the program is retried next
    // time.
    if (!direct && !picture_ && !InitShader()) {
        context_->doneCurrent();
        return;
    }
    // Example: a repeat right after a geometry change still uploads, because dropping the textures
    // cleared frameUploaded_.
    const bool upload = !repeats || !frameUploaded_;
    if (upload) UploadFrame(frame);
    // Kill may land during a draw; the window then gets no swap.
    if (!owner_.killed) {
        if (direct) {
            DrawDirect();
        } else {
            // A repeat reuses the stretched texture unless it is new or its last stretch failed.
            if (upload || !stretched_) Stretch();
            DrawStrip();
        }
        const QSize window(wWidth_, wHeight_);
        // Subtitles go before the message, so the message ends up on top.
        subtitles_.Draw(gl_, overlayQuad_, model_, owner_.Subtitles.Compose(owner_.SubtitleGeometry(window)));
        message_.Draw(gl_, overlayQuad_, model_, owner_.Message.Compose(window), window);
        context_->swapBuffers(&surface);
        // Recorded only after a swap. Changes was read before the size, so a resize during the
        // draw still reads as out of date.
        drawnChanges_ = changes;
        drawnWindow_ = surface.Handle();
    }
    context_->doneCurrent();
}

bool GlPresenter::DrawsDirect() const
{
    if (BendOf(owner_.m_displayMode, owner_.UprightSize().width(), owner_.UprightSize().height()) != 0) return false;
    std::lock_guard guard(owner_.constantLock_);
    const TfrmRenderer::ConstantSlot& sharpness = owner_.pss[size_t(kSharpnessRegister - kFirstPictureRegister)];
    // An unset or non-positive sharpness allows the single pass.
    return sharpness.count == 0 || sharpness.value <= 0;
}

bool GlPresenter::AdjustmentsNeutral() const
{
    std::lock_guard guard(owner_.constantLock_);
    // A register never set keeps the shader's 0.
    const auto value = [&](int32_t reg) {
        const TfrmRenderer::ConstantSlot& slot = owner_.pss[size_t(reg - kFirstPictureRegister)];
        // Saturation is neutral at 1, so a saturation never set reads as 0 and takes the adjusted
        // program.
        return slot.count > 0 ? slot.value : 0.0f;
    };
    return value(kBrightnessRegister) == 0 && value(kContrastRegister) == 0 && value(kHueRegister) == 0 &&
           value(kSaturationRegister) == 1 && value(kVibranceRegister) <= 0;
}

void GlPresenter::InitStretchTarget()
{
    const int32_t w = wWidth_, h = wHeight_;
    const double bend = BendOf(owner_.m_displayMode, owner_.UprightSize().width(), owner_.UprightSize().height());
    std::vector<float> vertices;
    vertices.reserve(kStripVertices * kFloatsPerVertex);
    for (const StripVertex& vertex : BuildStrip(w, h, bend)) {
        // Strip vertices in window pixels become device coordinates, with y flipped. Example, w
        // 800: x 200 gives -0.5, and y 0 gives 1.
        vertices.push_back(vertex.x / w * 2 - 1);
        vertices.push_back(1 - vertex.y / h * 2);
        vertices.push_back(vertex.u);
        vertices.push_back(1 - vertex.v);  // our texture's rows run bottom-up
    }
    strip_.create();
    strip_.bind();
    strip_.allocate(vertices.data(), int(vertices.size() * sizeof(float)));
    strip_.release();

    // Sized to the window, colour only; the strip samples its texture with linear filtering.
    target_ = std::make_unique<QOpenGLFramebufferObject>(w, h, QOpenGLFramebufferObject::NoAttachment, GL_TEXTURE_2D,
                                                         GL_RGBA8);
    gl_.glBindTexture(GL_TEXTURE_2D, target_->texture());
    SetLinearClamp(gl_);
    // The new target is empty, so the next draw stretches into it.
    stretched_ = false;
}

bool GlPresenter::InitShader()
{
    auto picture = std::make_unique<PictureProgram>();
    if (!picture->Create(model_) || !picture->Bind()) return false;
    // Kept only once built and bound; otherwise picture_ stays null.
    picture_ = std::move(picture);
    picture_->SetTapUnit(kTapUnit, kTapUnit);
    return true;
}

template <class Program>
void GlPresenter::UploadConstants(Program& program)
{
    // SetPSConstant writes these from any thread.
    std::lock_guard guard(owner_.constantLock_);
    // A program other than the one that got the last changes gets every register.
    const bool all = constantsHolder_ != &program;
    for (int slot = 0; slot < TfrmRenderer::kConstantCount; ++slot) {
        // Slot n is bit 1 << n; for example, slot 5 is 0x20.
        const bool changed = owner_.constantsChanged_ & (1u << slot);
        // Registers never set are not sent, so the shader keeps its own value.
        if (owner_.pss[size_t(slot)].count > 0 && (all || changed))
            program.SetConstant(TfrmRenderer::kFirstConstant + slot, owner_.pss[size_t(slot)].value);
    }
    // The bits are cleared once they reach this program. Another program used later gets
    // everything through the constantsHolder_ check.
    owner_.constantsChanged_ = 0;
    constantsHolder_ = &program;
}

FrameProgram* GlPresenter::ProgramForFrames(FrameOutput output)
{
    const FrameLayout layout = owner_.layout;
    // Example: a layout of value n with Adjusted (1) is slot 2n + 1. The array holds eight, two
    // outputs for each of four layouts.
    auto& program = framePrograms_[size_t(layout) * 2 + size_t(output)];
    if (!program) {
        auto made = std::make_unique<FrameProgram>();
        // A failed build is not stored, so it is tried again on the next draw.
        if (!made->Create(model_, layout, output)) return nullptr;
        program = std::move(made);
    }
    return program.get();
}

void GlPresenter::BindFrameTextures()
{
    // Units are bound in descending order, so unit 0 is left active. For RGB, units 1 and 2 get
    // name 0.
    for (int unit = int(frameTextures_.size()) - 1; unit >= 0; --unit) {
        gl_.glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        gl_.glBindTexture(GL_TEXTURE_2D, frameTextures_[size_t(unit)]);
    }
}

void GlPresenter::UploadFrame(const FramePicture& frame)
{
    const int32_t w = owner_.fWidth, h = owner_.fHeight;
    // With no geometry there is nothing to upload.
    if (w <= 0 || h <= 0) return;
    // A frame of another size than the geometry (a repaint source of an earlier one) keeps the
    // last upload.
    const bool apart = frame.planes.data[0] != nullptr;
    if (apart ? frame.planes.width != w || frame.planes.height != h : frame.size < owner_.FrameBytes()) return;
    // A single buffer is split into planes by layout and geometry.
    const SamplePlanes source = apart ? frame.planes : PlanesOf(owner_.layout, w, h, frame.buffer);
    // Storage is allocated at plane size only when the names are new. Later frames overwrite it in
    // place, which holds because a geometry change deletes the textures.
    const bool create = !frameTextures_[0];
    if (create) gl_.glGenTextures(GLsizei(frameTextures_.size()), frameTextures_.data());
    // Rows are not padded to four bytes, so odd widths are read exactly; the source stride is
    // given below as a row length.
    gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    struct Plane {
        GLint internalFormat;
        GLenum format;
        int32_t width, height;
        int32_t texelBytes;
        GLenum type = GL_UNSIGNED_BYTE;
    };
    // Textures in the order of the source's planes: Y, then Cb and Cr (or CbCr).
    std::vector<Plane> planes;
    // Odd sizes: a height of 1081 gives 541 chroma rows, while a width of 1921 gives 960 chroma
    // columns.
    const int32_t chromaHeight = (h + 1) / 2;
    if (owner_.layout == FrameLayout::NV12) {
        planes.push_back({GL_R8, GL_RED, w, h, 1});
        planes.push_back({GL_RG8, GL_RG, w / 2, chromaHeight, 2});
    } else if (owner_.layout == FrameLayout::YV12 || owner_.layout == FrameLayout::YUV420P10) {
        // 10 bits in the host's byte order; the shader scales them up.
        const bool tenBits = owner_.layout == FrameLayout::YUV420P10;
        // Normalised 16-bit: code 1023 samples as 1023/65535, which SetColors scales back.
        const Plane luma = tenBits ? Plane{GL_R16, GL_RED, w, h, 2, GL_UNSIGNED_SHORT} : Plane{GL_R8, GL_RED, w, h, 1};
        Plane chroma = luma;
        chroma.width = w / 2;
        chroma.height = chromaHeight;
        planes = {luma, chroma, chroma};
    } else {
        // Bottom-up rows are OpenGL's own row order.
        planes.push_back({GL_RGBA8, GL_BGRA, w, h, 4});
    }
    for (size_t i = 0; i < planes.size(); ++i) {
        const Plane& plane = planes[i];
        gl_.glBindTexture(GL_TEXTURE_2D, frameTextures_[i]);
        // Row length is counted in texels. Example: an NV12 chroma stride of 1920 bytes is 960
        // two-byte texels.
        gl_.glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(source.strides[i] / plane.texelBytes));
        if (create) {
            SetLinearClamp(gl_);
            gl_.glTexImage2D(GL_TEXTURE_2D, 0, plane.internalFormat, plane.width, plane.height, 0, plane.format,
                             plane.type, source.data[i]);
        } else {
            gl_.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, plane.width, plane.height, plane.format, plane.type,
                                source.data[i]);
        }
    }
    // Reset so that later uploads by the layers read tightly packed rows.
    gl_.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    frameUploaded_ = true;
}

void GlPresenter::Stretch()
{
    if (!target_) return;
    target_->bind();
    // Failure leaves stretched_ false, so the next draw tries again.
    stretched_ = DrawPlainFrame(target_->width(), target_->height());
    target_->release();
}

bool GlPresenter::DrawPlainFrame(int32_t width, int32_t height)
{
    FrameProgram* program = ProgramForFrames(FrameOutput::Plain);
    // Without an uploaded frame the target is not touched.
    if (!program || !frameUploaded_) return false;
    gl_.glViewport(0, 0, width, height);
    gl_.glClearColor(0, 0, 0, 1);
    gl_.glClear(GL_COLOR_BUFFER_BIT);
    const PictureRect rect = LetterboxRect(width, height, ShownAspect(owner_.m_displayMode, owner_.fAspectRatio));
    // GL counts y from the bottom. Example: height 600 with a rect from top 75 to bottom 525 gives
    // y 75 and height 450.
    gl_.glViewport(rect.left, height - rect.bottom, rect.right - rect.left, rect.bottom - rect.top);
    program->Bind();
    program->SetColors(owner_.colors_, owner_.fHeight);
    BindFrameTextures();
    quad_.bind();
    // YUV planes are stored top-down; RGB32 is bottom-up.
    const Quad corners = FrameCoordinates(kWholeQuad, owner_.orientation_, owner_.layout != FrameLayout::RGB);
    quad_.write(0, corners.data(), sizeof(corners));
    BindVertexLayout(gl_, program->PositionLocation(), program->TexCoordLocation());
    gl_.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    quad_.release();
    gl_.glViewport(0, 0, width, height);  // what comes next (subtitles) covers the whole target
    return true;
}

void GlPresenter::DrawStrip()
{
    // The stretch left the target bound; the strip draws into the window.
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, context_->defaultFramebufferObject());
    gl_.glViewport(0, 0, wWidth_, wHeight_);
    picture_->Bind();
    // Only the picture program gets the registers on this path.
    UploadConstants(*picture_);
    gl_.glActiveTexture(GL_TEXTURE0);
    gl_.glBindTexture(GL_TEXTURE_2D, target_->texture());
    strip_.bind();
    BindVertexLayout(gl_, picture_->PositionLocation(), picture_->TexCoordLocation());
    gl_.glDrawArrays(GL_TRIANGLE_STRIP, 0, kStripVertices);
    strip_.release();
}

void GlPresenter::DrawDirect()
{
    // The direct path does not fill the target, so going back to two passes restretches even on a
    // repeat.
    stretched_ = false;
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, context_->defaultFramebufferObject());
    // Without adjustments the bars stay black and the conversion alone draws the picture: on a
    // software rasteriser the adjustments cost more than the conversion itself.
    if (AdjustmentsNeutral() && DrawPlainFrame(wWidth_, wHeight_)) return;
    gl_.glViewport(0, 0, wWidth_, wHeight_);
    const PictureRect rect = LetterboxRect(wWidth_, wHeight_, ShownAspect(owner_.m_displayMode, owner_.fAspectRatio));
    FrameProgram* program = ProgramForFrames(FrameOutput::Adjusted);
    // WindowQuad divides by the rect's width and height, so an empty rect only clears to black.
    if (!program || !frameUploaded_ || rect.right <= rect.left || rect.bottom <= rect.top) {
        gl_.glClearColor(0, 0, 0, 1);
        gl_.glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    program->Bind();
    program->SetColors(owner_.colors_, owner_.fHeight);
    UploadConstants(*program);
    BindFrameTextures();
    // The quad covers the whole window; the bars get coordinates outside 0..1, which the adjusted
    // program draws black.
    const Quad corners =
        FrameCoordinates(WindowQuad(rect, wWidth_, wHeight_), owner_.orientation_, owner_.layout != FrameLayout::RGB);
    quad_.bind();
    quad_.write(0, corners.data(), sizeof(corners));
    BindVertexLayout(gl_, program->PositionLocation(), program->TexCoordLocation());
    gl_.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    quad_.release();
}
