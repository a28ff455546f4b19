// The pictures of the toolbar buttons: 28 x 24 images drawn by the program,
// the mask colour that becomes transparent, the corner mark of a button that
// opens a group of tools, and the greyed picture of a disabled button.
#pragma once

#include "platform/Types.h"

#include <QIcon>
#include <QImage>
#include <QString>

constexpr int kToolImageWidth = 28;
constexpr int kToolImageHeight = 24;
constexpr int kToolButtonWidth = 35;
constexpr int kToolButtonHeight = 30;
// A pixel value (0x00RRGGBB) and two colours (0x00BBGGRR).
constexpr QRgb kGroupCornerMark = 0x332579;
constexpr COLORREF kToolImageMask = 0xDFEBEE;
constexpr COLORREF kDisabledImageColor = 0xC8D0D4;

QRgb RgbOfColorRef(COLORREF color);

// A copy with, in the four bottom rows, 4, 3, 2 and 1 pixels at the right
// edge (bottom row first) set to value: the small triangle of a group button.
QImage MarkGroupCorner(const QImage& image, QRgb value);
// A copy whose opaque pixels under the clear bits of an 8 x 8 checkerboard
// (row 0 = 0x55, leftmost pixel the highest bit, rows alternating with 0xAA)
// take the given colour; the others and the transparent ones stay.
QImage MakeDisabledIcon(const QImage& icon, QRgb color);
// A copy in which the pixels of the mask colour are transparent.
QImage ApplyImageMask(const QImage& image, COLORREF mask);

// The program's picture of a bitmap id on the mask colour: its drawing
// (ToolPictures.h), or for an id without one a tile in a colour of its own
// carrying the label's first character.
QImage DrawToolBitmap(UINT bitmapId, const QString& label);
// Picture index of a tool bar's strip bitmap (ToolPictures.h), or the
// lettered tile where the strip has none.
QImage DrawToolStripBitmap(UINT bitmapId, int index, const QString& label);
// The button icon of a picture (masked): normal and disabled modes, with the
// group corner mark when marked.
QIcon MakeToolIcon(const QImage& bitmap, bool marked);
