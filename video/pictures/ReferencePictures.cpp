#include "video/pictures/ReferencePictures.h"

#include <QImage>

#include <cstddef>

namespace {

constexpr std::size_t kPictureBytes = static_cast<std::size_t>(kReferenceStride) * kReferenceHeight;

// The JPEG is compiled into this library (see CMakeLists.txt), so it loads wherever it is linked.
QImage ReadSplash()
{
    const QImage splash(QStringLiteral(":/orbisk/pictures/Splash.jpg"));
    if (splash.isNull() || splash.width() > kReferenceWidth || splash.height() > kReferenceHeight) {
        return {};
    }
    return splash.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

std::vector<uint8_t> MakeBlackPicture()
{
    return std::vector<uint8_t>(kPictureBytes, 0);
}

std::vector<uint8_t> MakeSplashPicture()
{
    std::vector<uint8_t> frame = MakeBlackPicture();
    const QImage splash = ReadSplash();
    if (splash.isNull()) {
        return frame;
    }
    const int32_t left = (kReferenceWidth - splash.width()) / 2;
    const int32_t top = (kReferenceHeight - splash.height()) / 2;
    for (int32_t y = 0; y < splash.height(); ++y) {
        // The frame is bottom-up: picture row top + y is frame row (height - 1 - top - y).
        const int32_t frameRow = kReferenceHeight - 1 - top - y;
        uint8_t* out = frame.data() + static_cast<std::size_t>(frameRow) * kReferenceStride + static_cast<std::size_t>(left) * 4;
        const auto* pixels = reinterpret_cast<const QRgb*>(splash.constScanLine(y));
        for (int32_t x = 0; x < splash.width(); ++x, out += 4) {
            out[0] = static_cast<uint8_t>(qBlue(pixels[x]));
            out[1] = static_cast<uint8_t>(qGreen(pixels[x]));
            out[2] = static_cast<uint8_t>(qRed(pixels[x]));
        }
    }
    return frame;
}
