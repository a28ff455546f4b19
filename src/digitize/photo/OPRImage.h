// The picture of the photo window: rows stored bottom-up, 1, 4, 8, 16, 24 or
// 32 bits per pixel, rows padded to 4 bytes, a colour table of 2^bits entries
// for 8 bits or fewer. Colours are exchanged as 0x00BBGGRR. Drawing goes
// through a kept colour copy (a CPixelImage), made again only after a change.
//
// Load reads a ".bmp" file as hostile input: a header that does not describe
// an uncompressed picture of a known bit count, a side of 0 or a picture
// beyond kMaxPicturePixels leaves the image as it was; a file that ends early
// still loads, the bytes it lacks read as 0. A negative height means rows
// stored top-down; an information header of 108 or 124 bytes puts the colour
// table after it. 16-bit pixels are 5-5-5.
#pragma once

#include "platform/Dc.h"
#include "platform/Types.h"

#include <cstddef>
#include <string>
#include <vector>

struct COPRRgbQuad {
    BYTE blue = 0, green = 0, red = 0, reserved = 0;
    bool operator==(const COPRRgbQuad&) const = default;
};

struct COPRImageInfo {
    int width = 0, height = 0, bitCount = 0, stride = 0, bytesPerPixel = 0, colours = 0, imageSize = 0;
};

class COPRImage {
public:
    COPRImage() = default;
    // An empty image when the geometry is not one the class holds.
    void Create(int width, int height, int bits);
    void Release();
    int IsEmpty() const { return m_nWidth == 0 ? 1 : 0; }
    // 1 when the path ends in ".bmp" (any case) and the file is a picture.
    int Load(const std::string& path);
    // The same from bytes in memory; the path's extension is not consulted.
    int LoadBytes(const BYTE* data, std::size_t size);

    BYTE* PixelAddress(int x, int y);
    const BYTE* PixelAddress(int x, int y) const;
    // x, y inside the picture.
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF colour);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBitCount() const { return m_nBitCount; }
    int GetStride() const { return m_nStride; }
    int GetColourCount() const { return m_nColours; }
    int GetImageSize() const { return m_nImageSize; }
    void GetColorTable(int first, int count, COPRRgbQuad* out) const;
    void SetColorTable(int first, int count, const COPRRgbQuad* in);
    std::vector<BYTE>& Bits() { Changed(); return m_bits; }
    const std::vector<BYTE>& Bits() const { return m_bits; }

    // The part (sx, sy, sw, sh) stretched into (x, y, w, h).
    int StretchDraw(CDC& dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const;
    // The picture as colours, rows top first; kept until the next change.
    const CPixelImage& Colours() const;

private:
    void Changed() { m_coloursValid = false; }

    std::vector<BYTE> m_bits;
    std::vector<COPRRgbQuad> m_table;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBitCount = 0;
    int m_nStride = 0;
    int m_nBytesPerPixel = 0;
    int m_nColours = 0;
    int m_nImageSize = 0;
    mutable CPixelImage m_colours;
    mutable bool m_coloursValid = false;
};

// Colour kinds of ClassifyPicture.
enum : int {
    OPR_KIND_TWO_COLOUR = 0,
    OPR_KIND_SIXTEEN_COLOUR = 1,
    OPR_KIND_GREY = 2,
    OPR_KIND_PALETTE = 3,
    OPR_KIND_TRUE_COLOUR = 4,
};

// Leaves the record as it was for an empty image.
void GetImageInfo(const COPRImage& image, COPRImageInfo& info);
// The destination becomes the source's geometry and colour table, with the
// source's pixels from (sx, sy) at (0, 0).
void CopyPicture(COPRImage& dest, const COPRImage& src, int sx, int sy);
int ClassifyPalette(const COPRRgbQuad* entries256);
int ClassifyPicture(const COPRImage& image);
// 1- and 4-bit pictures become 8-bit ones of the same colour indices; others
// are left alone. dest may be src.
void ExpandTo8Bits(COPRImage& dest, COPRImage& src);
// Thins the cells set to 1 to lines one cell wide; the outermost rows and
// columns are never changed.
void ThinMask(int** mask, int width, int height);
void ThinMask(unsigned char** mask, int width, int height);
int ConnectivityNumber(const int p[10]);

// The BMP file of a picture: 8 bits with the given table (up to 256 entries)
// when table is not null, else 24 bits; rows bottom-up, 40-byte header.
std::vector<BYTE> EncodeBmp(const CPixelImage& pixels, const std::vector<COPRRgbQuad>* table);
