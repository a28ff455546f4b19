// The device context the drawing code paints on, in the class library's shape:
// GDI objects (pens, brushes, fonts, one-bit bitmaps), the CDC state and calls,
// the screen DC that only measures, and the memory DC over a one-bit bitmap.
// Backends: CRecordingDC (RecordingDC.h) and the QPainter one (QtPainterDC.h).
#pragma once

#include "platform/Types.h"

#include <memory>
#include <string_view>
#include <vector>

class CTextMetrics;

// Pen styles. The drawing helpers pass their style codes 0 to 4 unchanged.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;

// Brush styles.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

// Background modes.
#ifndef TRANSPARENT
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
#endif

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
// 0.1 mm a unit with y growing downwards from the top-left corner: what the
// print sheets get from the low-metric mode with its viewport's y extent
// negated (the anisotropic mode), as one mode of its own.
constexpr int MM_LOMETRIC_DOWN = 9;

// GetDeviceCaps indices.
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// DrawText formats (the single-line forms only).
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_SINGLELINE = 0x20;

// Raster operations of BitBlt and StretchBlt.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCAND = 0x008800C6;    // source AND destination
constexpr DWORD SRCINVERT = 0x00660046;  // source XOR destination

// Raster operations of lines and fills (SetROP2).
constexpr int R2_XORPEN = 7;    // pen XOR destination
constexpr int R2_COPYPEN = 13;  // the pen's colour

constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;
constexpr BYTE OUT_CHARACTER_PRECIS = 2;
constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    CPoint lopnWidth;  // x holds the width
    COLORREF lopnColor = 0;
};

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
};

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;  // row length in bytes, padded to 16 bits
    WORD bmPlanes = 0;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr;
};

// Root of the GDI objects. An object holds its description from creation on;
// a DC reads it whenever it draws with the selected object.
class CGdiObject {
public:
    enum class EKind { Pen, Brush, Font, Bitmap };
    explicit CGdiObject(EKind kind) : m_kind(kind) {}
    virtual ~CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    EKind GetKind() const { return m_kind; }
    bool IsCreated() const { return m_bCreated; }
    BOOL DeleteObject() { BOOL was = m_bCreated; m_bCreated = false; return was; }

protected:
    bool m_bCreated = false;

private:
    EKind m_kind;
};

class CPen : public CGdiObject {
public:
    CPen() : CGdiObject(EKind::Pen) {}
    CPen(int style, int width, COLORREF colour) : CPen() { CreatePen(style, width, colour); }
    // The style code is kept as given; a negative width counts as 0 (one pixel).
    BOOL CreatePen(int style, int width, COLORREF colour);
    int GetLogPen(LOGPEN* out) const;
    int GetStyle() const { return m_style; }
    int GetWidth() const { return m_width; }
    COLORREF GetColor() const { return m_colour; }

private:
    int m_style = PS_SOLID;
    int m_width = 0;
    COLORREF m_colour = 0;
};

class CBrush : public CGdiObject {
public:
    CBrush() : CGdiObject(EKind::Brush) {}
    explicit CBrush(COLORREF colour) : CBrush() { CreateSolidBrush(colour); }
    BOOL CreateSolidBrush(COLORREF colour);
    BOOL CreateNullBrush();
    int GetLogBrush(LOGBRUSH* out) const;
    bool IsNull() const { return m_style == BS_NULL; }
    COLORREF GetColor() const { return m_colour; }

private:
    UINT m_style = BS_SOLID;
    COLORREF m_colour = 0;
};

// A font from a LOGFONT. The escapement (tenths of a degree, counter-clockwise)
// turns the text about its reference point.
class CFont : public CGdiObject {
public:
    CFont() : CGdiObject(EKind::Font) {}
    BOOL CreateFontIndirect(const LOGFONT* font);
    int GetLogFont(LOGFONT* out) const;
    const LOGFONT& GetLogFontRef() const { return m_font; }

private:
    LOGFONT m_font;
};

// A one-bit (monochrome) bitmap: rows padded to 16-bit words, the most
// significant bit of each byte is the leftmost pixel, a set bit is white.
class CBitmap : public CGdiObject {
public:
    CBitmap() : CGdiObject(EKind::Bitmap) {}
    // Only one plane of one bit per pixel is supported; bits may be null (all 0).
    // Fails for other formats and for sizes that are empty or too large.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    // Copies up to count bytes of the bits; returns the number copied.
    LONG GetBitmapBits(DWORD count, void* out) const;
    LONG SetBitmapBits(DWORD count, const void* bits);
    int GetBitmap(BITMAP* out);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetWidthBytes() const { return m_widthBytes; }
    bool GetPixel(int x, int y) const;
    void SetPixel(int x, int y, bool on);
    std::vector<BYTE>& Bits() { return m_bits; }
    const std::vector<BYTE>& Bits() const { return m_bits; }

private:
    int m_width = 0;
    int m_height = 0;
    int m_widthBytes = 0;
    std::vector<BYTE> m_bits;
};

// A colour picture in memory, the source of BitBlt and StretchBlt: pixels
// 0x00BBGGRR, rows top first. Sizes below 0 count as 0.
class CPixelImage {
public:
    CPixelImage() = default;
    CPixelImage(int width, int height, COLORREF fill = RGB(255, 255, 255));
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Outside the picture: white, and writes do nothing.
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF colour);
    void FillRect(const CRect& rect, COLORREF colour);
    const std::vector<COLORREF>& Pixels() const { return m_pixels; }
    // Row after row, for decoders that fill the whole picture.
    COLORREF* Bits() { return m_pixels.data(); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<COLORREF> m_pixels;
};

// The shared stock objects; never deleted.
CGdiObject* GetStockObject(int index);

// Device context. The base keeps the GDI state (selected objects, colours,
// modes, current position) and measures text through the screen text-metrics
// provider; backends draw. Coordinates are logical units of the mapping mode.
// Pixel rules of the drawing calls (MM_TEXT, pens of width 0 or 1):
//  - LineTo and Polyline leave out the last point's pixel;
//  - Polygon closes the outline and draws it whole, the fill leaves out the
//    right and bottom edges;
//  - Ellipse boxes are half-open: the figure lies in [left, right) x [top, bottom).
// Pens wider than one pixel draw solid whatever their style, as GDI's do.
class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Drawing.
    virtual CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
    virtual BOOL LineTo(int x, int y) = 0;
    BOOL LineTo(CPoint p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_ptCurrent; }
    virtual BOOL Polyline(const CPoint* points, int count) = 0;
    virtual BOOL Polygon(const CPoint* points, int count) = 0;
    virtual BOOL Ellipse(int left, int top, int right, int bottom) = 0;
    BOOL Ellipse(const CRect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
    // GDI's arc of the ellipse in the box: counterclockwise on the screen from
    // where the ray from the centre through the start point meets it to where
    // the ray through the end point does (the whole ellipse when both rays
    // coincide). Drawn as chords of at most 3 degrees through Polyline; the
    // current position stays.
    virtual BOOL Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY);
    // Text in UTF-8 with its cell's top-left corner at (x, y), turned by the
    // font's escapement about that point.
    virtual BOOL TextOut(int x, int y, std::string_view utf8) = 0;
    // The rectangle [left, right) x [top, bottom) filled with the colour, no
    // outline; the selected pen and brush stay selected.
    void FillSolidRect(const CRect& rect, COLORREF colour);
    // One line of text in the rectangle: horizontally by DT_LEFT, DT_CENTER or
    // DT_RIGHT, vertically centred with DT_VCENTER (else at the top). Text that
    // does not fit is not cut at the rectangle. Returns the text height.
    int DrawText(std::string_view utf8, const CRect& rect, UINT format);
    // The focus rectangle: a dotted frame on the rectangle's edge pixels,
    // every other pixel inverted, so that a second call takes it away.
    // Devices without pixels draw nothing (FALSE).
    virtual BOOL DrawFocusRect(const CRect& rect);
    // w x h pixels of the picture from (sx, sy) to (x, y), combined by the
    // raster operation (SRCCOPY, SRCAND, SRCINVERT; AND and XOR need a raster
    // device and copy elsewhere).
    virtual BOOL BitBlt(int x, int y, int w, int h, const CPixelImage& src, int sx, int sy, DWORD rop);
    // The part sw x sh of the picture at (sx, sy) stretched into w x h at (x, y).
    virtual BOOL StretchBlt(int x, int y, int w, int h, const CPixelImage& src, int sx, int sy, int sw, int sh,
                            DWORD rop);
    // Width and height of the text in the selected font, each character
    // followed by the character extra, as GDI measures.
    virtual CSize GetTextExtent(std::string_view utf8) const;

    // GDI objects. SelectObject returns the object selected before (null when
    // the object was not created or, for bitmaps, on a DC that is no memory DC).
    virtual CPen* SelectObject(CPen* pen);
    virtual CBrush* SelectObject(CBrush* brush);
    virtual CFont* SelectObject(CFont* font);
    virtual CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const { return m_pPen; }
    CBrush* GetCurrentBrush() const { return m_pBrush; }
    CFont* GetCurrentFont() const { return m_pFont; }
    CBitmap* GetCurrentBitmap() const { return m_pBitmap; }

    // Attributes; each setter returns the previous value.
    virtual int SetBkMode(int mode);
    int GetBkMode() const { return m_nBkMode; }
    virtual COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const { return m_crBk; }
    virtual COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_crText; }
    virtual int SetTextCharacterExtra(int extra);
    int GetTextCharacterExtra() const { return m_nCharExtra; }
    virtual int SetMapMode(int mode);
    int GetMapMode() const { return m_nMapMode; }
    // How lines, outlines and fills combine with what is there: R2_COPYPEN or
    // R2_XORPEN (drawn twice, it is gone; on a raster device only). Others are
    // refused (0).
    virtual int SetROP2(int mode);
    int GetROP2() const { return m_nROP2; }

    virtual int GetDeviceCaps(int index) const;

    // The selected objects, colours, modes and current position pushed on a
    // stack; RestoreDC(-1) takes back the newest, RestoreDC(n) the state saved
    // as level n (and drops the newer ones). The objects must outlive the
    // restore that selects them again. SaveDC returns the new level (from 1).
    int SaveDC();
    BOOL RestoreDC(int level);
    BOOL IsPrinting() const { return m_bPrinting ? TRUE : FALSE; }

protected:
    // What GetDeviceCaps reports: the device size in pixels and its resolution.
    void SetDevice(int widthPixels, int heightPixels, int dpiX, int dpiY, int bitsPerPixel, bool printing);
    void SetMemoryDC(bool memory) { m_bMemory = memory; }
    // The metrics text is measured with: the screen's, unless a backend has its own.
    virtual const CTextMetrics& TextMetrics() const;

    CPoint m_ptCurrent;

private:
    CPen* m_pPen;
    CBrush* m_pBrush;
    CFont* m_pFont;
    CBitmap* m_pBitmap = nullptr;
    int m_nBkMode = OPAQUE;
    COLORREF m_crBk = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 0);
    int m_nCharExtra = 0;
    int m_nMapMode = MM_TEXT;
    int m_nROP2 = R2_COPYPEN;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nDpiX = 96;
    int m_nDpiY = 96;
    int m_nBitsPixel = 32;
    bool m_bPrinting = false;
    bool m_bMemory = false;
    struct SavedState {
        CPen* pen;
        CBrush* brush;
        CFont* font;
        int bkMode;
        COLORREF bk;
        COLORREF text;
        int charExtra;
        int mapMode;
        int rop2;
        CPoint current;
    };
    std::vector<SavedState> m_savedStates;
};

// The screen's device context (the desktop DC): measures text through the
// screen text-metrics provider and reports the screen's resolution; drawing
// on it does nothing.
class CScreenDC : public CDC {
public:
    CScreenDC();
    BOOL LineTo(int x, int y) override;
    BOOL Polyline(const CPoint* points, int count) override;
    BOOL Polygon(const CPoint* points, int count) override;
    BOOL Ellipse(int left, int top, int right, int bottom) override;
    BOOL TextOut(int x, int y, std::string_view utf8) override;
};

// A memory device context. CreateCompatibleDC makes it through the installed
// raster backend (the Qt layer installs one); without a backend it fails and
// the caller draws nothing. A new memory DC holds a 1 x 1 one-bit bitmap;
// drawing lands in the selected CBitmap, whose bits can be read at any time.
class CMemoryDC : public CDC {
public:
    CMemoryDC();
    ~CMemoryDC() override;
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    CPoint MoveTo(int x, int y) override;
    BOOL LineTo(int x, int y) override;
    BOOL Polyline(const CPoint* points, int count) override;
    BOOL Polygon(const CPoint* points, int count) override;
    BOOL Ellipse(int left, int top, int right, int bottom) override;
    BOOL TextOut(int x, int y, std::string_view utf8) override;
    CSize GetTextExtent(std::string_view utf8) const override;
    using CDC::SelectObject;
    CPen* SelectObject(CPen* pen) override;
    CBrush* SelectObject(CBrush* brush) override;
    CFont* SelectObject(CFont* font) override;
    CBitmap* SelectObject(CBitmap* bitmap) override;
    int SetBkMode(int mode) override;
    COLORREF SetBkColor(COLORREF colour) override;
    COLORREF SetTextColor(COLORREF colour) override;
    int SetTextCharacterExtra(int extra) override;
    int SetMapMode(int mode) override;
    int SetROP2(int mode) override;
    using CDC::MoveTo;
    using CDC::LineTo;
    using CDC::Ellipse;

    // The raster backend: makes the DC that draws into one-bit bitmaps.
    using Factory = std::unique_ptr<CDC> (*)();
    static void SetFactory(Factory factory);

private:
    std::unique_ptr<CDC> m_pImpl;
    CBitmap m_defaultBitmap;
};
