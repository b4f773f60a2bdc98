#pragma once
// The skin's pictures, one per element name, drawn from the SVG files of the resource
// "Orbisk3.skn" that is linked into the program with this library.
//
// Elements: "play", "pause", "prev", "next", "shuffle", "shuffleOn", "repeat", "repeatOn",
// "equalizer", "brightness", "openFile", "hq", "hqOn", "highVol", "highVolOn", "toTv", "toTvOn",
// "volume", "volumeOff", "fullScrn", "minimize"; the track bars "htrackbar" and "eqtrackbar"
// (the groove) with "<bar>.fill" (the part from the minimum to the thumb) and "<bar>.thumb";
// the backgrounds "panel", "Bottom", "plpanel"; "checkbox" and "checkbox.checked"; the playlist
// tool buttons "plopenfile", "pladdlist", "plsave"; the playlist rows "Bitmap_panels" (240 x 129:
// strips of 36 at y 0 current, 38 even, 76 odd) and the list background tile "pltexture".
// All functions are for the GUI thread.
#include <QPixmap>
#include <QSize>
#include <QString>

// Whether the skin has a picture for element.
bool HasSkinElement(const QString& element);

// The element's own size in logical pixels; empty for an unknown element.
QSize SkinElementSize(const QString& element);

// The element drawn to fill logicalSize (stretched when the proportions differ) at
// devicePixelRatio; the pixmap carries that ratio. Renders are cached. Null for an unknown
// element or an empty size.
QPixmap SkinPicture(const QString& element, QSize logicalSize, qreal devicePixelRatio);
