/*
 * Gives the skin tests a list of skin element names and two image helpers: a check for any visible
 * pixel and a grab of a widget as an ARGB32 image.
 */
#include "SkinImages.h"

#include <QWidget>

QStringList AllSkinElements()
{
    return {"play",
            "pause",
            "prev",
            "next",
            "shuffle",
            "shuffleOn",
            "repeat",
            "repeatOn",
            "equalizer",
            "brightness",
            "openFile",
            "hq",
            "hqOn",
            "highVol",
            "highVolOn",
            "toTv",
            "toTvOn",
            "volume",
            "volumeOff",
            "fullScrn",
            "minimize",
            "htrackbar",
            "htrackbar.fill",
            "htrackbar.thumb",
            "eqtrackbar",
            "eqtrackbar.fill",
            "eqtrackbar.thumb",
            "panel",
            "Bottom",
            "checkbox",
            "checkbox.checked",
            "plpanel",
            "plopenfile",
            "pladdlist",
            "plsave",
            "Bitmap_panels",
            "pltexture"};
}

bool HasVisiblePixel(const QImage& image)
{
    // Converted first so qAlpha reads the same layout whatever format the image came in.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 0) return true;
    return false;
}

// Grabs the widget at its current size and converts it to the same format, so images from
// different widgets compare equal only when their pixels match.
QImage Painted(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32); }
