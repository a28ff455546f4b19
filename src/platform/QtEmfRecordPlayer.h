// The record player both metafile kinds are drawn by: a picture of the
// frame's size on white, played one enhanced-metafile record at a time (an
// emf's records as they stand, a wmf's each turned into its emf form). Every
// count is checked against the record's own bytes and every object handle
// against the table; what a record paints is counted against
// kMaxDrawingWork before it is painted. Defined in QtEmfPlayer.cpp.
#pragma once

#include "platform/Picture.h"

#include <QPointF>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <memory>

// The enhanced metafile's record types (its own numbers).
enum EmfRecordType : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_SETBRUSHORGEX = 13,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPPERFLAGS = 16,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETCOLORADJUSTMENT = 23,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_OFFSETCLIPRGN = 26,
    EMR_MOVETOEX = 27,
    EMR_SETMETARGN = 28,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SCALEVIEWPORTEXTEX = 31,
    EMR_SCALEWINDOWEXTEX = 32,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ANGLEARC = 41,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_SELECTPALETTE = 48,
    EMR_CREATEPALETTE = 49,
    EMR_SETPALETTEENTRIES = 50,
    EMR_REALIZEPALETTE = 52,
    EMR_LINETO = 54,
    EMR_ARCTO = 55,
    EMR_POLYDRAW = 56,
    EMR_SETMITERLIMIT = 58,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_FLATTENPATH = 65,
    EMR_WIDENPATH = 66,
    EMR_SELECTCLIPPATH = 67,
    EMR_ABORTPATH = 68,
    EMR_GDICOMMENT = 70,
    EMR_FILLRGN = 71,
    EMR_PAINTRGN = 74,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_SETDIBITSTODEVICE = 80,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_POLYDRAW16 = 92,
    EMR_CREATEMONOBRUSH = 93,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
    EMR_SETICMMODE = 98,
    EMR_SMALLTEXTOUT = 108,
    EMR_SETLAYOUT = 115,
    // Bitmaps blended, made transparent, masked or set on a parallelogram;
    // gradients, flood fills, framed and inverted regions, several texts at
    // once, justified text, arc direction.
    EMR_EXTFLOODFILL = 53,
    EMR_SETARCDIRECTION = 57,
    EMR_FRAMERGN = 72,
    EMR_INVERTRGN = 73,
    EMR_MASKBLT = 78,
    EMR_PLGBLT = 79,
    EMR_POLYTEXTOUTA = 96,
    EMR_POLYTEXTOUTW = 97,
    EMR_ALPHABLEND = 114,
    EMR_TRANSPARENTBLT = 116,
    EMR_GRADIENTFILL = 118,
    EMR_SETTEXTJUSTIFICATION = 120,
};

// The rectangles a region may hold: one of more is passed over.
constexpr std::size_t kMaxEmfRegionRects = 1024;

class CEmfRecordPlayer {
public:
    CEmfRecordPlayer();
    ~CEmfRecordPlayer();
    CEmfRecordPlayer(const CEmfRecordPlayer&) = delete;
    CEmfRecordPlayer& operator=(const CEmfRecordPlayer&) = delete;

    // Starts the picture: width x height pixels whose top left is (left,
    // top) in the records' device units, with so many object handles (the
    // first, 0, is never one). kRead when a picture of that size is drawn.
    PictureRead Begin(long long left, long long top, long long width, long long height, std::uint32_t handles);
    // One whole record, its type and size first: false when the record is too
    // short for its own counts (the picture is damaged); a record not known
    // is passed over and counted.
    bool Play(const BYTE* record, std::size_t size);
    // Whether the picture has asked more painting than the bound, or is no
    // longer wanted: nothing more is drawn.
    bool Over() const;
    // Counts a record passed over by whoever turned the records into these.
    void Skip();
    // The window's origin now, in logical units.
    QPointF WindowOrigin() const;
    // Logical units to the picture's pixels now (the page and world
    // transforms); false when they draw nothing.
    bool ToPicture(QTransform* transform) const;
    // Ends the picture: its pixels when it played whole (the records it
    // passed over, the painting it did, also when it did not).
    PictureRead End(bool whole, CPixelImage* out, int* skipped, long long* work);

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_impl;
};
