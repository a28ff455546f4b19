// The imaging layer: a picture file decoded into memory and drawn stretched
// on a device context. Every listed format decodes (bmp, gif, jpeg, png, ico,
// tiff, tga, pcx, wbmp, wmf, emf, JPEG 2000, pgx, pnm, ras); paths that name
// no regular file, damaged files and pictures beyond the pixel cap give a
// picture of zero size, which draws nothing, and a result that says why.
#pragma once

#include "platform/Dc.h"
#include "platform/ReadResult.h"
#include "platform/Types.h"

#include <cstddef>

#include <string>
#include <vector>

// Format codes by file extension (after the last dot, any case): bmp 1, gif 2,
// jpg/jpeg 3, png 4, ico 5, tif/tiff 6, tga 7, pcx 8, wbmp 9, wmf/emf 10,
// jp2/j2k 11, jpc/j2c 12, pgx 13, pnm/pgm/ppm 14, ras 15; any other or none
// 0 (decided by the content); an empty name -1 (nothing to load).
enum : int {
    PICTURE_NONE = -1,
    PICTURE_BY_CONTENT = 0,
    PICTURE_BMP = 1,
    PICTURE_GIF = 2,
    PICTURE_JPEG = 3,
    PICTURE_PNG = 4,
    PICTURE_ICO = 5,
    PICTURE_TIFF = 6,
    PICTURE_TGA = 7,
    PICTURE_PCX = 8,
    PICTURE_WBMP = 9,
    PICTURE_WMF = 10,
    PICTURE_JP2 = 11,
    PICTURE_JPC = 12,
    PICTURE_PGX = 13,
    PICTURE_PNM = 14,
    PICTURE_RAS = 15,
};
int PictureTypeFromName(const std::string& name);

// The rectangle a picture of w x h takes when fitted into the box, centred
// (the longer side fills it); empty for a picture without size.
CRect FitPictureRect(int w, int h, const CRect& box);

// The pixels of a picture fitted into a box of w x h (FitPictureRect's size):
// shrunk by averaging where the picture is larger (each pixel the average of
// those it covers), as they are where it is not; empty for an empty picture.
CPixelImage FitPicturePixels(const CPixelImage& pixels, int w, int h);

// Pictures larger than this many pixels are not decoded.
constexpr long long kMaxPicturePixels = 40'000'000;
// Files larger than this are not read.
constexpr long long kMaxPictureFileBytes = 256ll << 20;
// Drawings (wmf, emf) are painted at their own size up to this many pixels.
constexpr long long kMaxDrawnPicturePixels = 16'000'000;

// Why a picture did not read (the texts of CPictureFile::GetResult).
constexpr UINT IDS_PICTURE_NOT_OPENED = 62100;
constexpr UINT IDS_PICTURE_DAMAGED = 62101;
constexpr UINT IDS_PICTURE_TOO_LARGE = 62102;  // %1 the pixel cap
constexpr UINT IDS_PICTURE_UNKNOWN_FORMAT = 62103;
// A kind of a known format no decoder here reads (another precision or
// coding, a compression or plugin not installed).
constexpr UINT IDS_PICTURE_KIND_NOT_READ = 63100;
// A drawing whose records ask more painting than kMaxDrawingWork: %1 that bound.
constexpr UINT IDS_PICTURE_TOO_MUCH_DRAWING = 63101;

// The painting a drawing (wmf, emf) may ask, in pixels painted, counted
// before it is painted: a filled shape counts the pixels it covers on the
// picture and the scan of its edges over the rows they cross (each row's
// edges times as many as fit in the shape's width, half a pixel each), an
// outline its length times the pen's width (the scan of the stroke's
// outline; a thin pen's its length on the picture at a few pixels a pixel,
// more along curves), a small shape its box and its edges on its rows, a
// glyph drawn its box on the picture (a large one twice), a flood the
// pixels it reaches as it reaches them and then its box, a gradient
// triangle its box twice, a region framed the bands of its rectangles.
// Past it the picture is refused, so that a small file of many full-frame
// shapes, very wide pens, large glyphs, floods or edges zigzagging over the
// picture cannot hold the window. Thirty-two times the largest drawn
// picture: a unit costs the player about one or two nanoseconds, so a
// picture within it draws in about a second at most, and one that draws in
// half of that is within it.
constexpr long long kMaxDrawingWork = 32 * kMaxDrawnPicturePixels;

// What a decoder tells: read, or why not.
enum class PictureRead { kRead, kDamaged, kTooLarge, kUnknownFormat, kKindNotRead, kTooMuchDrawing };

// The reason a picture was refused, written where it would have been shown:
// the words wrapped to the box (a character at a time where no blank parts
// them, as in Chinese), each line centred, the lines centred upright, in
// the window's text colour. Nothing for an empty reason.
void DrawPictureReason(CDC& dc, const std::string& reason, const CRect& box);
// The room the reason takes wrapped so in a box of that width: its widest
// line and the height of its lines (nothing for an empty reason).
CSize PictureReasonExtent(CDC& dc, const std::string& reason, int width);

// Whether a picture of width x height may be decoded (both positive, within the cap).
bool PictureSizeAllowed(long long width, long long height, long long cap = kMaxPicturePixels);
// kRead when it may; a side of 0 or less is damage, a picture past the cap too large.
PictureRead CheckPictureSize(long long width, long long height, long long cap = kMaxPicturePixels);

// Writes the picture as bmp, jpeg (quality 0-100), png or tiff, replacing
// the file only when complete. With a palette (up to 256 colours, every pixel
// one of them) the file holds colour indices, or grey levels where the
// palette is grey; false for other types or when the file cannot be written.
bool SavePicture(const std::string& path, const CPixelImage& pixels, const std::vector<COLORREF>* palette, int type,
                 int quality);

class CPictureFile {
public:
    CPictureFile() = default;
    // Loads the file with the format code (PictureTypeFromName's).
    CPictureFile(const std::string& path, int type);
    // Decodes bytes held in memory as the file of that format code would be.
    static CPictureFile FromBytes(const BYTE* data, std::size_t size, int type);
    // Read (code 1), or refused with the reason's text; nothing to load
    // (an empty path or type -1) is code 0 without a text.
    const CReadResult& GetResult() const { return m_result; }
    // Why a drawing refused at the painting bound shows nothing, in the
    // interface language, which the windows showing it write in its place
    // (other refusals show the ground, as a picture not chosen does); empty
    // for every other result.
    std::string GetPaintingRefusal() const {
        return m_result.messageId == IDS_PICTURE_TOO_MUCH_DRAWING ? m_result.Message() : std::string();
    }
    // The drawing records a wmf or emf picture holds that its player does not
    // know and passed over (0 for every other format).
    int GetSkippedRecords() const { return m_skipped; }
    // The pixels a drawing's records painted (kMaxDrawingWork's count; 0
    // for every other format), also when it was refused for asking more.
    long long GetDrawingWork() const { return m_drawingWork; }
    int GetWidth() const { return m_image.GetWidth(); }
    int GetHeight() const { return m_image.GetHeight(); }
    bool IsValid() const { return GetWidth() > 0 && GetHeight() > 0; }
    // The whole picture stretched into (x, y, cx, cy).
    void Draw(CDC& dc, int x, int y, int cx, int cy) const;
    // The part (sx, sy, sw, sh) of the picture stretched into (x, y, cx, cy).
    void DrawPart(CDC& dc, int x, int y, int cx, int cy, int sx, int sy, int sw, int sh) const;
    const CPixelImage& Pixels() const { return m_image; }

private:
    void DecodeBytes(const std::vector<BYTE>& data, int type);

    CPixelImage m_image;
    CReadResult m_result;
    int m_skipped = 0;
    long long m_drawingWork = 0;
};
