/*
 * Builds the two shared reference frames. BlackPicture maps one read-only anonymous region once
 * and hands out spans of it with no holder. SplashPicture decodes the JPEG into a bottom-up
 * blue-green-red-unused buffer and caches it through a weak pointer. That buffer lives only while
 * some ReferencePicture holds it, and it is rebuilt on the next call after the last one goes.
 */
#include "video/pictures/ReferencePictures.h"

#include <QImage>

#include <sys/mman.h>

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr std::size_t kPictureBytes = static_cast<std::size_t>(kReferenceStride) * kReferenceHeight;

// The JPEG is compiled into this library (see CMakeLists.txt), so it loads wherever it is linked.
QImage ReadSplash()
{
    const QImage splash(QStringLiteral(":/orbisk/pictures/Splash.jpg"));
    // A picture larger than the frame would not fit, so it falls back to all black.
    if (splash.isNull() || splash.width() > kReferenceWidth || splash.height() > kReferenceHeight) {
        return {};
    }
    return splash.convertToFormat(QImage::Format_RGB32);
}

std::vector<uint8_t> MakeSplash()
{
    std::vector<uint8_t> frame(kPictureBytes, 0);
    const QImage splash = ReadSplash();
    if (splash.isNull()) {
        return frame;
    }
    // For example, a 1650 x 1080 splash gives left = (1920 - 1650) / 2 = 135 and top = 0.
    const int32_t left = (kReferenceWidth - splash.width()) / 2;
    const int32_t top = (kReferenceHeight - splash.height()) / 2;
    for (int32_t y = 0; y < splash.height(); ++y) {
        // The frame is bottom-up: picture row top + y is frame row (height - 1 - top - y).
        const int32_t frameRow = kReferenceHeight - 1 - top - y;
        uint8_t* out =
            frame.data() + static_cast<std::size_t>(frameRow) * kReferenceStride + static_cast<std::size_t>(left) * 4;
        const auto* pixels = reinterpret_cast<const QRgb*>(splash.constScanLine(y));
        for (int32_t x = 0; x < splash.width(); ++x, out += 4) {
            out[0] = static_cast<uint8_t>(qBlue(pixels[x]));
            out[1] = static_cast<uint8_t>(qGreen(pixels[x]));
            // out[3] is not written and keeps the zero from the initial fill.
            out[2] = static_cast<uint8_t>(qRed(pixels[x]));
        }
    }
    return frame;
}

}  // namespace

ReferencePicture BlackPicture()
{
    static const uint8_t* const zeros = [] {
        void* map = mmap(nullptr, kPictureBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // If the map fails, the exception leaves the static uninitialised, so the next call tries
        // again.
        if (map == MAP_FAILED) throw std::bad_alloc();
        return static_cast<const uint8_t*>(map);
    }();
    return {nullptr, {zeros, kPictureBytes}};
}

ReferencePicture SplashPicture()
{
    static std::mutex lock;
    static std::weak_ptr<const std::vector<uint8_t>> made;
    // The lock keeps two callers that arrive after expiry from building two separate copies.
    std::lock_guard guard(lock);
    auto splash = made.lock();
    if (!splash) {
        splash = std::make_shared<const std::vector<uint8_t>>(MakeSplash());
        made = splash;
    }
    return {splash, {splash->data(), splash->size()}};
}
