// GDI objects, the device-context state shared by every backend, the screen DC
// and the memory DC that forwards to the installed raster backend.
#include "platform/Dc.h"

#include "platform/Rounding.h"
#include "platform/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// One-bit bitmaps larger than this are refused rather than allocated.
constexpr std::size_t kMaxBitmapBytes = std::size_t{1} << 28;

// Null until SetFactory is called; until then CreateCompatibleDC fails for each memory DC.
CMemoryDC::Factory g_memoryDCFactory = nullptr;

// The one set of stock objects, filled once in the constructor. DCs keep plain pointers to these
// members, so the set has to outlive the DCs that select from it.
struct SStockObjects {
    CBrush brushes[5];
    CBrush nullBrush;
    CPen whitePen, blackPen, nullPen;
    CFont systemFont, guiFont;

    SStockObjects() {
        // The order is that of WHITE_BRUSH (0) to BLACK_BRUSH (4), because GetStockObject uses the
        // index directly: LTGRAY_BRUSH is 1 and gives grey 192. Reordering either side would hand
        // out the wrong brush.
        const BYTE greys[5] = {255, 192, 128, 64, 0};
        for (int i = 0; i < 5; ++i) brushes[i].CreateSolidBrush(RGB(greys[i], greys[i], greys[i]));
        nullBrush.CreateNullBrush();
        whitePen.CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
        blackPen.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
        nullPen.CreatePen(PS_NULL, 0, RGB(0, 0, 0));
        LOGFONT lf;
        // In a LOGFONT a positive height is that of the whole character cell; the negative one of
        // the GUI font below counts the character height without the internal leading.
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        lf.SetFaceName("System");
        systemFont.CreateFontIndirect(&lf);
        // The system runs with a Chinese interface: its GUI font is the
        // simplified-Chinese one, 12 pixels high.
        LOGFONT gui;
        gui.lfHeight = -12;
        gui.lfWeight = FW_NORMAL;
        gui.lfCharSet = GB2312_CHARSET;
        gui.SetFaceName("宋体");  // ui-literal-ok: a font's name
        guiFont.CreateFontIndirect(&gui);
    }
};

// Built on the first call, not at program start, so a DC constructed during static initialization
// in another source file still finds finished objects.
SStockObjects& Stock() {
    static SStockObjects stock;
    return stock;
}

}  // namespace

// ---- GDI objects -----------------------------------------------------------

BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
    m_style = style;
    m_width = width < 0 ? 0 : width;
    m_colour = colour;
    m_bCreated = true;
    return TRUE;
}

// Like the other description getters here, returns the size of the structure on success and 0 for
// a null target or an object not created, in which case the target is left untouched.
int CPen::GetLogPen(LOGPEN* out) const {
    if (!out || !m_bCreated) return 0;
    out->lopnStyle = static_cast<UINT>(m_style);
    out->lopnWidth = CPoint(m_width, 0);
    out->lopnColor = m_colour;
    return static_cast<int>(sizeof(LOGPEN));
}

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
    m_style = BS_SOLID;
    m_colour = colour;
    m_bCreated = true;
    return TRUE;
}

BOOL CBrush::CreateNullBrush() {
    // A null brush still counts as created, so SelectObject accepts it; IsNull tells a backend to
    // leave out the fill.
    m_style = BS_NULL;
    m_colour = 0;
    m_bCreated = true;
    return TRUE;
}

int CBrush::GetLogBrush(LOGBRUSH* out) const {
    if (!out || !m_bCreated) return 0;
    out->lbStyle = m_style;
    out->lbColor = m_colour;
    return static_cast<int>(sizeof(LOGBRUSH));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* font) {
    if (!font) return FALSE;
    m_font = *font;
    // The caller's face name may fill the array without a terminator; the last byte is forced to 0
    // so that later readers stop inside it.
    m_font.lfFaceName[sizeof m_font.lfFaceName - 1] = '\0';
    m_bCreated = true;
    return TRUE;
}

int CFont::GetLogFont(LOGFONT* out) const {
    if (!out || !m_bCreated) return 0;
    *out = m_font;
    return static_cast<int>(sizeof(LOGFONT));
}

// All checks come before the first member is written, so a refused call leaves an earlier bitmap
// as it was. Non-null bits must hold widthBytes * height bytes in the same padded row layout.
BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || bitsPerPixel != 1 || width <= 0 || height <= 0) return FALSE;
    // Rounds the row up to whole 16-bit words: 16 pixels give 31 / 16 * 2 = 2 bytes, 17 pixels
    // give 32 / 16 * 2 = 4.
    const std::size_t widthBytes = (static_cast<std::size_t>(width) + 15) / 16 * 2;
    // Dividing the limit by the height avoids the product widthBytes * height, which could
    // overflow before it was compared.
    if (widthBytes > kMaxBitmapBytes / static_cast<std::size_t>(height)) return FALSE;
    m_width = width;
    m_height = height;
    m_widthBytes = static_cast<int>(widthBytes);
    m_bits.assign(widthBytes * static_cast<std::size_t>(height), 0);
    if (bits) std::memcpy(m_bits.data(), bits, m_bits.size());
    m_bCreated = true;
    return TRUE;
}

LONG CBitmap::GetBitmapBits(DWORD count, void* out) const {
    if (!out || !m_bCreated) return 0;
    // A count beyond the bitmap is cut to its size, so the return value can be smaller than the
    // count asked for.
    const std::size_t n = std::min<std::size_t>(count, m_bits.size());
    std::memcpy(out, m_bits.data(), n);
    return static_cast<LONG>(n);
}

// Overwrites the first count bytes only; the rows behind them keep their pixels. The size and row
// length never change here.
LONG CBitmap::SetBitmapBits(DWORD count, const void* bits) {
    if (!bits || !m_bCreated) return 0;
    const std::size_t n = std::min<std::size_t>(count, m_bits.size());
    std::memcpy(m_bits.data(), bits, n);
    return static_cast<LONG>(n);
}

int CBitmap::GetBitmap(BITMAP* out) {
    if (!out || !m_bCreated) return 0;
    out->bmType = 0;
    out->bmWidth = m_width;
    out->bmHeight = m_height;
    out->bmWidthBytes = m_widthBytes;
    out->bmPlanes = 1;
    out->bmBitsPixel = 1;
    // Points into this bitmap's own storage, with no copy: writes through it change the pixels,
    // and it is valid only until the bitmap is created anew or destroyed.
    out->bmBits = m_bits.data();
    return static_cast<int>(sizeof(BITMAP));
}

bool CBitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
    const BYTE b = m_bits[static_cast<std::size_t>(y) * m_widthBytes + x / 8];
    // The leftmost pixel is the top bit: x = 10 lies in byte 1 of the row, and 7 - 10 % 8 = 5
    // shifts its bit down to bit 0.
    return (b >> (7 - x % 8)) & 1;
}

void CBitmap::SetPixel(int x, int y, bool on) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    BYTE& b = m_bits[static_cast<std::size_t>(y) * m_widthBytes + x / 8];
    // The same bit order as in GetPixel: x = 10 gives 0x80 >> 2 = 0x20, which is bit 5. The two
    // must stay in step.
    const BYTE mask = static_cast<BYTE>(0x80 >> (x % 8));
    b = on ? static_cast<BYTE>(b | mask) : static_cast<BYTE>(b & ~mask);
}

// Callers get a pointer to the shared object and must not change or delete it, since other DCs may
// have it selected. An unknown index gives null, which SelectObject then refuses.
CGdiObject* GetStockObject(int index) {
    SStockObjects& s = Stock();
    switch (index) {
    case WHITE_BRUSH: case LTGRAY_BRUSH: case GRAY_BRUSH: case DKGRAY_BRUSH: case BLACK_BRUSH:
        return &s.brushes[index];
    case NULL_BRUSH: return &s.nullBrush;
    case WHITE_PEN: return &s.whitePen;
    case BLACK_PEN: return &s.blackPen;
    case NULL_PEN: return &s.nullPen;
    case SYSTEM_FONT: return &s.systemFont;
    case DEFAULT_GUI_FONT: return &s.guiFont;
    default: return nullptr;
    }
}

// ---- CDC state ---------------------------------------------------------------

CDC::CDC()
    : m_pPen(&Stock().blackPen), m_pBrush(&Stock().brushes[WHITE_BRUSH]), m_pFont(&Stock().systemFont) {
    // The screen's resolution holds until a derived class calls SetDevice. Pen, brush and font
    // start as stock objects and SelectObject refuses null, so these three pointers are never
    // null.
    m_nDpiX = m_nDpiY = GetScreenTextMetrics().GetLogPixels();
}

CDC::~CDC() = default;

CPoint CDC::MoveTo(int x, int y) {
    CPoint old = m_ptCurrent;
    m_ptCurrent = CPoint(x, y);
    return old;
}

const CTextMetrics& CDC::TextMetrics() const { return GetScreenTextMetrics(); }

// Turns both rays into angles on the ellipse, then walks from the start angle down to the end
// angle and hands the points to the backend's Polyline.
BOOL CDC::Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY) {
    const double cx = (static_cast<double>(left) + right) / 2;
    const double cy = (static_cast<double>(top) + bottom) / 2;
    const double rx = std::fabs(static_cast<double>(right) - left) / 2;
    const double ry = std::fabs(static_cast<double>(bottom) - top) / 2;
    constexpr double kTwoPi = 6.28318530718;
    // The ellipse's parameter where the ray from the centre through p meets it.
    auto parameter = [&](int px, int py) {
        // Scaling by the opposite radius turns the ray's direction into the ellipse's parameter.
        // In a box of 200 x 100 with centre (100, 50), the point (200, 100) gives atan2(50 * 100,
        // 100 * 50), 45 degrees, though the ray itself falls at about 27. A radius of 0 counts as
        // 1, so that a flat box does not wipe out a coordinate.
        const double a = std::atan2((py - cy) * (rx > 0 ? rx : 1.0), (px - cx) * (ry > 0 ? ry : 1.0));
        // Brings atan2's range of -180 to 180 degrees to 0 to 360, so both angles start from the
        // same range.
        return a < 0 ? a + kTwoPi : a;
    };
    // From the start at 0 degrees (right) to the end at 90 (bottom), b becomes -270 and the sweep
    // is 270 degrees, over the top and the left. Equal angles give b = a - 360, the whole ellipse.
    const double a = parameter(startX, startY);
    double b = parameter(endX, endY);
    // Counterclockwise on the screen (y down) is towards smaller angles.
    while (b >= a) b -= kTwoPi;
    constexpr double kStep = 3.14159265359 / 60;
    // A sweep a hair over a whole number of steps takes no extra step.
    const int steps = std::max(1, static_cast<int>(std::ceil((a - b) / kStep - 1e-9)));
    std::vector<CPoint> points;
    points.reserve(static_cast<std::size_t>(steps) + 1);
    for (int k = 0; k <= steps; ++k) {
        // The last step would overshoot (34 * 3 = 102 for a sweep of 100), so it is held at b and
        // the arc ends exactly on the end ray.
        const double t = std::max(a - k * kStep, b);
        points.emplace_back(RoundClamp(cx + rx * std::cos(t)), RoundClamp(cy + ry * std::sin(t)));
    }
    return Polyline(points.data(), static_cast<int>(points.size()));
}

CSize CDC::GetTextExtent(std::string_view utf8) const {
    CSize size = TextMetrics().GetTextExtent(m_pFont->GetLogFontRef(), utf8);
    // The last character gets the extra too: five characters with an extra of 2 add 10. A negative
    // extra narrows the text.
    size.cx += m_nCharExtra * CountUtf8Characters(utf8);
    return size;
}

// The DC stores the pointer and does not own the object, which must live as long as it is
// selected. A refused object leaves the old one selected. The brush and font versions work alike.
CPen* CDC::SelectObject(CPen* pen) {
    if (!pen || !pen->IsCreated()) return nullptr;
    return std::exchange(m_pPen, pen);
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (!brush || !brush->IsCreated()) return nullptr;
    return std::exchange(m_pBrush, brush);
}

CFont* CDC::SelectObject(CFont* font) {
    if (!font || !font->IsCreated()) return nullptr;
    return std::exchange(m_pFont, font);
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    // Only a memory DC takes bitmaps, so SetMemoryDC(true) has to come before the first bitmap is
    // selected.
    if (!m_bMemory || !bitmap || !bitmap->IsCreated()) return nullptr;
    return std::exchange(m_pBitmap, bitmap);
}

// The kind is fixed by each class's constructor, which makes the casts below valid. The typed
// overloads are virtual, so a memory DC also passes on objects selected this way.
CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object) return nullptr;
    switch (object->GetKind()) {
    case CGdiObject::EKind::Pen: return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::EKind::Brush: return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::EKind::Font: return SelectObject(static_cast<CFont*>(object));
    case CGdiObject::EKind::Bitmap: return SelectObject(static_cast<CBitmap*>(object));
    }
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(GetStockObject(index)); }

void CDC::FillSolidRect(const CRect& rect, COLORREF colour) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    CBrush brush(colour);
    // Without a pen there is no outline, and the fill leaves out the right and bottom edges, so
    // the corners can use the rectangle's own numbers: 10 to 20 fills pixels 10 to 19.
    CPen* oldPen = SelectObject(static_cast<CPen*>(GetStockObject(NULL_PEN)));
    CBrush* oldBrush = SelectObject(&brush);
    const CPoint corners[4] = {CPoint(rect.left, rect.top), CPoint(rect.right, rect.top),
                               CPoint(rect.right, rect.bottom), CPoint(rect.left, rect.bottom)};
    Polygon(corners, 4);
    // The local brush dies at the end of this function; putting the old one back first keeps the
    // DC from holding a dangling pointer.
    if (oldBrush) SelectObject(oldBrush);
    if (oldPen) SelectObject(oldPen);
}

// Measures with the virtual GetTextExtent, so a backend's own metrics also decide the position.
// Empty text draws nothing but still returns the measured height.
int CDC::DrawText(std::string_view utf8, const CRect& rect, UINT format) {
    const CSize extent = GetTextExtent(utf8);
    int x = rect.left;
    // Text 40 wide in a rectangle from 10 to 110 starts at 10 + 60 / 2 = 40; text 120 wide starts
    // at 0, sticking out evenly on both sides. DT_CENTER wins when DT_RIGHT is set as well.
    if (format & DT_CENTER) x = rect.left + (rect.Width() - extent.cx) / 2;
    else if (format & DT_RIGHT) x = rect.right - extent.cx;
    int y = rect.top;
    if (format & DT_VCENTER) y = rect.top + (rect.Height() - extent.cy) / 2;
    if (!utf8.empty()) TextOut(x, y, utf8);
    return extent.cy;
}

int CDC::SaveDC() {
    // The values are in the order of SavedState's fields, which are filled by position; a new
    // field must be added at the same place in both and set again in RestoreDC.
    m_savedStates.push_back({m_pPen, m_pBrush, m_pFont, m_nBkMode, m_crBk, m_crText, m_nCharExtra,
                             m_nMapMode, m_nROP2, m_ptCurrent});
    return static_cast<int>(m_savedStates.size());
}

BOOL CDC::RestoreDC(int level) {
    const int count = static_cast<int>(m_savedStates.size());
    // Negative levels count from the newest: with 3 saved, -1 becomes 3 and -3 becomes 1. A level
    // outside 1 to 3 after this fails and changes nothing.
    if (level < 0) level = count + 1 + level;
    if (level < 1 || level > count) return FALSE;
    // A copy, because the resize below removes this entry together with the newer ones.
    const SavedState state = m_savedStates[static_cast<std::size_t>(level - 1)];
    m_savedStates.resize(static_cast<std::size_t>(level - 1));
    // Only what changed is set again, so a backend sees no needless calls.
    if (state.pen && state.pen != m_pPen) SelectObject(state.pen);
    // The setters from here on are virtual, so a memory DC's backend is restored along with the
    // state kept here.
    if (state.brush && state.brush != m_pBrush) SelectObject(state.brush);
    if (state.font && state.font != m_pFont) SelectObject(state.font);
    if (state.bkMode != m_nBkMode) SetBkMode(state.bkMode);
    if (state.bk != m_crBk) SetBkColor(state.bk);
    if (state.text != m_crText) SetTextColor(state.text);
    if (state.charExtra != m_nCharExtra) SetTextCharacterExtra(state.charExtra);
    if (state.mapMode != m_nMapMode) SetMapMode(state.mapMode);
    if (state.rop2 != m_nROP2) SetROP2(state.rop2);
    if (state.current != m_ptCurrent) MoveTo(state.current.x, state.current.y);
    return TRUE;
}

// 0 is no valid mode, so callers can tell a refusal from a previous mode. SetBkMode and SetMapMode
// use the same convention.
int CDC::SetROP2(int mode) {
    if (mode != R2_COPYPEN && mode != R2_XORPEN) return 0;
    return std::exchange(m_nROP2, mode);
}

int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(m_nBkMode, mode);
}

// Any colour is accepted, so a returned 0 is simply black as the previous colour and no sign of
// failure.
COLORREF CDC::SetBkColor(COLORREF colour) { return std::exchange(m_crBk, colour); }
COLORREF CDC::SetTextColor(COLORREF colour) { return std::exchange(m_crText, colour); }
int CDC::SetTextCharacterExtra(int extra) { return std::exchange(m_nCharExtra, extra); }

int CDC::SetMapMode(int mode) {
    // Accepts 1 to 6 and the separate 9; the values between them are refused and the old mode
    // stays.
    if ((mode < MM_TEXT || mode > MM_TWIPS) && mode != MM_LOMETRIC_DOWN) return 0;
    return std::exchange(m_nMapMode, mode);
}

int CDC::GetDeviceCaps(int index) const {
    switch (index) {
    case LOGPIXELSX: return m_nDpiX;
    case LOGPIXELSY: return m_nDpiY;
    case HORZRES: return m_nWidth;
    case VERTRES: return m_nHeight;
    // Millimetres from pixels and resolution: 1920 pixels at 96 dpi give 1920 * 25.4 / 96 = 508.
    case HORZSIZE: return static_cast<int>(std::lround(m_nWidth * 25.4 / m_nDpiX));
    case VERTSIZE: return static_cast<int>(std::lround(m_nHeight * 25.4 / m_nDpiY));
    case BITSPIXEL: return m_nBitsPixel;
    case PLANES: return 1;
    default: return 0;
    }
}

void CDC::SetDevice(int widthPixels, int heightPixels, int dpiX, int dpiY, int bitsPerPixel, bool printing) {
    m_nWidth = widthPixels;
    m_nHeight = heightPixels;
    // A resolution of 0 or less falls back to 96, so the size in millimetres never divides by zero
    // after this call.
    m_nDpiX = dpiX > 0 ? dpiX : 96;
    m_nDpiY = dpiY > 0 ? dpiY : 96;
    m_nBitsPixel = bitsPerPixel;
    m_bPrinting = printing;
}

// ---- Screen DC -----------------------------------------------------------------

CScreenDC::CScreenDC() {
    const int dpi = GetScreenTextMetrics().GetLogPixels();
    // The pixel size is a fixed 1920 x 1080; only the resolution comes from the text metrics.
    SetDevice(1920, 1080, dpi, dpi, 32, false);
}

BOOL CScreenDC::LineTo(int x, int y) {
    // Nothing is drawn, yet the current position moves on as after a real line, so
    // GetCurrentPosition stays right for the caller.
    m_ptCurrent = CPoint(x, y);
    return TRUE;
}
// Reports success although nothing is drawn, so code that checks the result runs on as on a
// drawing device.
BOOL CScreenDC::Polyline(const CPoint*, int) { return TRUE; }
BOOL CScreenDC::Polygon(const CPoint*, int) { return TRUE; }
BOOL CScreenDC::Ellipse(int, int, int, int) { return TRUE; }
BOOL CScreenDC::TextOut(int, int, std::string_view) { return TRUE; }

// ---- Memory DC -------------------------------------------------------------------

void CMemoryDC::SetFactory(Factory factory) { g_memoryDCFactory = factory; }

CMemoryDC::CMemoryDC() {
    // Has to come first: without it the selection below would be refused. Once the default bitmap
    // is selected, GetCurrentBitmap is never null in this class, which CreateCompatibleDC relies
    // on.
    SetMemoryDC(true);
    SetDevice(1, 1, 96, 96, 1, false);
    m_defaultBitmap.CreateBitmap(1, 1, 1, 1, nullptr);
    CDC::SelectObject(&m_defaultBitmap);
}

CMemoryDC::~CMemoryDC() {
    // The backend may refer to the default bitmap: it goes first.
    m_pImpl.reset();
}

// Takes only the resolution from the given DC, or from the screen when it is null; pen, colours
// and modes come from this object. A failing factory leaves an existing backend in place, a
// successful call replaces it.
BOOL CMemoryDC::CreateCompatibleDC(CDC* dc) {
    if (!g_memoryDCFactory) return FALSE;
    std::unique_ptr<CDC> impl = g_memoryDCFactory();
    if (!impl) return FALSE;
    m_pImpl = std::move(impl);
    const int dpiX = dc ? dc->GetDeviceCaps(LOGPIXELSX) : GetScreenTextMetrics().GetLogPixels();
    const int dpiY = dc ? dc->GetDeviceCaps(LOGPIXELSY) : dpiX;
    SetDevice(GetCurrentBitmap()->GetWidth(), GetCurrentBitmap()->GetHeight(), dpiX, dpiY, 1, false);
    // The backend starts from this DC's state.
    m_pImpl->SelectObject(GetCurrentPen());
    // Each attribute the base keeps is copied, since calls made before the backend existed reached
    // only the base. A new attribute needs a line here and a forwarding override below.
    m_pImpl->SelectObject(GetCurrentBrush());
    m_pImpl->SelectObject(GetCurrentFont());
    m_pImpl->SelectObject(GetCurrentBitmap());
    m_pImpl->SetBkMode(GetBkMode());
    m_pImpl->SetBkColor(GetBkColor());
    m_pImpl->SetTextColor(GetTextColor());
    m_pImpl->SetTextCharacterExtra(GetTextCharacterExtra());
    m_pImpl->SetMapMode(GetMapMode());
    m_pImpl->SetROP2(GetROP2());
    m_pImpl->MoveTo(m_ptCurrent);
    return TRUE;
}

// Drops the backend only. The selected objects and modes stay in the base, so drawing fails until
// CreateCompatibleDC builds a new backend from them.
BOOL CMemoryDC::DeleteDC() {
    const BOOL had = m_pImpl ? TRUE : FALSE;
    m_pImpl.reset();
    return had;
}

CPoint CMemoryDC::MoveTo(int x, int y) {
    // The backend has its own current position, and LineTo draws from there; both copies must move
    // together. The returned point is the one kept here.
    if (m_pImpl) m_pImpl->MoveTo(x, y);
    return CDC::MoveTo(x, y);
}

BOOL CMemoryDC::LineTo(int x, int y) {
    // Recorded even without a backend, so that a later CreateCompatibleDC starts from the right
    // point.
    m_ptCurrent = CPoint(x, y);
    return m_pImpl ? m_pImpl->LineTo(x, y) : FALSE;
}

BOOL CMemoryDC::Polyline(const CPoint* points, int count) {
    return m_pImpl ? m_pImpl->Polyline(points, count) : FALSE;
}

BOOL CMemoryDC::Polygon(const CPoint* points, int count) {
    return m_pImpl ? m_pImpl->Polygon(points, count) : FALSE;
}

BOOL CMemoryDC::Ellipse(int left, int top, int right, int bottom) {
    return m_pImpl ? m_pImpl->Ellipse(left, top, right, bottom) : FALSE;
}

BOOL CMemoryDC::TextOut(int x, int y, std::string_view utf8) {
    return m_pImpl ? m_pImpl->TextOut(x, y, utf8) : FALSE;
}

CSize CMemoryDC::GetTextExtent(std::string_view utf8) const {
    // The backend measures when there is one, so that the extent fits the text it draws.
    return m_pImpl ? m_pImpl->GetTextExtent(utf8) : CDC::GetTextExtent(utf8);
}

CPen* CMemoryDC::SelectObject(CPen* pen) {
    // Passed on first, then stored here; the result is this DC's previous pen, whatever the
    // backend returned. The brush, font and attribute setters follow the same pattern.
    if (m_pImpl) m_pImpl->SelectObject(pen);
    return CDC::SelectObject(pen);
}

CBrush* CMemoryDC::SelectObject(CBrush* brush) {
    if (m_pImpl) m_pImpl->SelectObject(brush);
    return CDC::SelectObject(brush);
}

CFont* CMemoryDC::SelectObject(CFont* font) {
    if (m_pImpl) m_pImpl->SelectObject(font);
    return CDC::SelectObject(font);
}

CBitmap* CMemoryDC::SelectObject(CBitmap* bitmap) {
    // The other way round than for pens: the base checks the bitmap first, and only an accepted
    // one reaches the backend and sets the device size.
    CBitmap* old = CDC::SelectObject(bitmap);
    if (old) {
        if (m_pImpl) m_pImpl->SelectObject(bitmap);
        // The device is as large as its bitmap: after selecting one of 640 x 480, HORZRES gives
        // 640 and VERTRES 480. The resolution is kept.
        SetDevice(bitmap->GetWidth(), bitmap->GetHeight(), GetDeviceCaps(LOGPIXELSX),
                  GetDeviceCaps(LOGPIXELSY), 1, false);
    }
    return old;
}

int CMemoryDC::SetBkMode(int mode) {
    if (m_pImpl) m_pImpl->SetBkMode(mode);
    return CDC::SetBkMode(mode);
}

COLORREF CMemoryDC::SetBkColor(COLORREF colour) {
    if (m_pImpl) m_pImpl->SetBkColor(colour);
    return CDC::SetBkColor(colour);
}

COLORREF CMemoryDC::SetTextColor(COLORREF colour) {
    if (m_pImpl) m_pImpl->SetTextColor(colour);
    return CDC::SetTextColor(colour);
}

int CMemoryDC::SetTextCharacterExtra(int extra) {
    if (m_pImpl) m_pImpl->SetTextCharacterExtra(extra);
    return CDC::SetTextCharacterExtra(extra);
}

int CMemoryDC::SetROP2(int mode) {
    if (m_pImpl) m_pImpl->SetROP2(mode);
    return CDC::SetROP2(mode);
}

int CMemoryDC::SetMapMode(int mode) {
    if (m_pImpl) m_pImpl->SetMapMode(mode);
    return CDC::SetMapMode(mode);
}

// ---- Pictures, focus rectangles and copies ----------------------------------

CPixelImage::CPixelImage(int width, int height, COLORREF fill)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill) {}

COLORREF CPixelImage::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return RGB(255, 255, 255);
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

void CPixelImage::SetPixel(int x, int y, COLORREF colour) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] = colour;
}

// Clipping is left to SetPixel, so a rectangle may reach beyond the picture; an empty or inverted
// one runs no loop at all.
void CPixelImage::FillRect(const CRect& rect, COLORREF colour) {
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) SetPixel(x, y, colour);
}

// The base has no pixels to invert, so FALSE tells the caller that nothing was drawn; a raster
// device has to override this.
BOOL CDC::DrawFocusRect(const CRect&) { return FALSE; }

// As with the focus rectangle, copying pictures is left to devices that override it; the base only
// reports that nothing was copied.
BOOL CDC::BitBlt(int, int, int, int, const CPixelImage&, int, int, DWORD) { return FALSE; }

BOOL CDC::StretchBlt(int, int, int, int, const CPixelImage&, int, int, int, int, DWORD) { return FALSE; }
