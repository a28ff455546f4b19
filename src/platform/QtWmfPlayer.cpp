// Windows metafiles, played by the program's own record player: each record
// is turned into its enhanced-metafile form and handed to the player of
// those (QtEmfRecordPlayer.h), which checks its counts against its bytes,
// counts what it paints against the bound and paints it; so a wmf is drawn
// with every bound and safeguard an emf is, and no record of any file can
// reach the program's memory past its own bytes. The file is walked first: a
// header or a record reaching past the bytes, a record longer than the
// header's largest, or no end-of-file record refuses it before anything is
// drawn. The picture is the placeable header's frame at 96 pixels an inch,
// the records' window mapped onto it; a file without that header is framed
// by the first window it sets.
#include "platform/QtEmfRecordPlayer.h"
#include "platform/QtPictureDrawings.h"
#include "platform/Text.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

namespace {
namespace wmf_records {

constexpr double kDotsPerInch = 96.0;
constexpr std::size_t kPlaceableBytes = 22, kHeaderBytes = 18;

// The functions (the metafile's own numbers).
enum : unsigned {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_REALIZEPALETTE = 0x0035,
    META_SETPALENTRIES = 0x0037,
    META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETRELABS = 0x0105,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107,
    META_RESTOREDC = 0x0127,
    META_INVERTREGION = 0x012A,
    META_PAINTREGION = 0x012B,
    META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_RESIZEPALETTE = 0x0139,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_SETLAYOUT = 0x0149,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETTEXTJUSTIFICATION = 0x020A,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_OFFSETCLIPRGN = 0x0220,
    META_FILLREGION = 0x0228,
    META_SETMAPPERFLAGS = 0x0231,
    META_SELECTPALETTE = 0x0234,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410,
    META_SCALEVIEWPORTEXT = 0x0412,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_FLOODFILL = 0x0419,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_FRAMEREGION = 0x0429,
    META_ANIMATEPALETTE = 0x0436,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_EXTFLOODFILL = 0x0548,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_ESCAPE = 0x0626,
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_DIBSTRETCHBLT = 0x0B41,
    META_SETDIBTODEV = 0x0D33,
    META_STRETCHDIB = 0x0F43,
};

unsigned Word(const BYTE* p) { return static_cast<unsigned>(p[0] | (p[1] << 8)); }
int Short(const BYTE* p) { return static_cast<std::int16_t>(Word(p)); }
std::uint32_t Long(const BYTE* p) { return Word(p) | (std::uint32_t{Word(p + 2)} << 16); }

// One enhanced-metafile record being made: its type, its size (set when it
// is done), its values.
class CRecordOut {
public:
    void Start(std::uint32_t type) {
        m_bytes.clear();
        Put(type);
        Put(0);
    }
    void Put(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
    }
    void PutInt(long long v) { Put(static_cast<std::uint32_t>(static_cast<std::int32_t>(v))); }
    void PutBytes(const BYTE* p, std::size_t n) { m_bytes.insert(m_bytes.end(), p, p + n); }
    void Pad() {
        while (m_bytes.size() % 4) m_bytes.push_back(0);
    }
    // Padded to whole words of four bytes, its size put in.
    const std::vector<BYTE>& Done() {
        Pad();
        const auto size = static_cast<std::uint32_t>(m_bytes.size());
        for (int i = 0; i < 4; ++i) m_bytes[4 + i] = static_cast<BYTE>(size >> (8 * i));
        return m_bytes;
    }

private:
    std::vector<BYTE> m_bytes;
};

// The bytes of a device-independent bitmap's header with its colour table
// (or its three colour masks): 0 when the header does not fit the bytes or
// is none the bmp reader takes. Its colours must be RGB values (usage 0).
std::size_t DibHeaderBytes(const BYTE* dib, std::size_t n) {
    if (n < 12) return 0;
    const std::uint32_t size = Long(dib);
    std::size_t colours = 0, each = 4;
    unsigned bits = 0;
    if (size == 12) {
        bits = Word(dib + 10);
        each = 3;
        colours = bits <= 8 ? std::size_t{1} << bits : 0;
    } else if (size >= 40 && size <= n) {
        bits = Word(dib + 14);
        const std::uint32_t compression = Long(dib + 16), used = Long(dib + 32);
        colours = used != 0 ? used : bits <= 8 ? std::size_t{1} << bits : 0;
        if (size == 40 && compression == 3) colours += 3;       // the masks of BI_BITFIELDS
        else if (size == 40 && compression == 6) colours += 4;  // and of BI_ALPHABITFIELDS
    } else {
        return 0;
    }
    if (colours > (n - size) / each) return 0;
    return size + colours * each;
}

// An object of the file's table: its kind, and for a region its data as an
// enhanced metafile's region holds it (rectangles in logical units; none for
// a region of more than the player takes, whose uses are passed over).
struct SObject {
    enum Kind { kFree, kDrawing, kRegion, kOther } kind = kFree;
    std::vector<BYTE> region;
};

class CWmfRecords {
public:
    CWmfRecords(CEmfRecordPlayer& player, std::size_t objects) : m_player(player), m_objects(objects) {
        for (std::size_t i = 0; i < objects; ++i) m_free.insert(m_free.end(), i);
    }
    // The window (in the file's units) over the whole picture, until the
    // records set their own.
    bool Frame(long long left, long long top, long long width, long long height, long long pixelsWide,
               long long pixelsHigh) {
        return Emit(EMR_SETMAPMODE, {8}) && Emit(EMR_SETWINDOWORGEX, {left, top}) &&
               Emit(EMR_SETWINDOWEXTEX, {width, height}) && Emit(EMR_SETVIEWPORTEXTEX, {pixelsWide, pixelsHigh});
    }
    // One record: its function and its parameters. False when they are too
    // few for what the record says it holds.
    bool Play(unsigned function, const BYTE* p, std::size_t n);

private:
    bool Emit() {
        const std::vector<BYTE>& record = m_out.Done();
        return m_player.Play(record.data(), record.size());
    }
    bool Emit(std::uint32_t type, std::initializer_list<long long> values) {
        m_out.Start(type);
        for (long long v : values) m_out.PutInt(v);
        return Emit();
    }
    // Bounds nobody reads, as the records carry them.
    void NoBounds() {
        for (int i = 0; i < 4; ++i) m_out.Put(0);
    }
    // The lowest free place of the table for a new object (none: the record
    // is passed over), its handle in the emf player (the place plus one).
    bool NewObject(SObject::Kind kind, std::uint32_t* handle);
    const SObject* ObjectAt(unsigned index, SObject::Kind kind) const {
        return index < m_objects.size() && m_objects[index].kind == kind ? &m_objects[index] : nullptr;
    }
    bool Points(std::uint32_t type, const BYTE* p, std::size_t n);
    bool PolyPolygon(const BYTE* p, std::size_t n);
    bool Text(const BYTE* p, std::size_t n, bool extended);
    bool Font(const BYTE* p, std::size_t n);
    bool Region(const BYTE* p, std::size_t n);
    bool UseRegion(unsigned function, const BYTE* p, std::size_t n);
    bool ClipToRegion(const SObject& region);
    bool Bitmap(unsigned function, const BYTE* p, std::size_t n);
    bool PatternBlit(std::uint32_t rop, int x, int y, int w, int h);
    bool DibBrush(const BYTE* p, std::size_t n);

    CEmfRecordPlayer& m_player;
    std::vector<SObject> m_objects;
    // The table's free places, the lowest taken first: a file of many
    // objects would cost the square of them looked for one by one.
    std::set<std::size_t> m_free;
    CRecordOut m_out;
};

bool CWmfRecords::NewObject(SObject::Kind kind, std::uint32_t* handle) {
    if (m_free.empty()) {
        m_player.Skip();
        return false;
    }
    const std::size_t i = *m_free.begin();
    m_free.erase(m_free.begin());
    m_objects[i].kind = kind;
    m_objects[i].region.clear();
    *handle = static_cast<std::uint32_t>(i + 1);
    return true;
}

// A polygon or polyline: the count, then the points.
bool CWmfRecords::Points(std::uint32_t type, const BYTE* p, std::size_t n) {
    if (n < 2) return false;
    const std::size_t count = Word(p);
    if (count > (n - 2) / 4) return false;
    m_out.Start(type);
    NoBounds();
    m_out.Put(static_cast<std::uint32_t>(count));
    m_out.PutBytes(p + 2, count * 4);
    return Emit();
}

// The figures' count, each figure's count, then all the points.
bool CWmfRecords::PolyPolygon(const BYTE* p, std::size_t n) {
    if (n < 2) return false;
    const std::size_t figures = Word(p);
    if (figures > (n - 2) / 2) return false;
    std::size_t total = 0;
    for (std::size_t i = 0; i < figures; ++i) total += Word(p + 2 + 2 * i);
    const std::size_t at = 2 + 2 * figures;
    if (total > (n - at) / 4) return false;
    m_out.Start(EMR_POLYPOLYGON16);
    NoBounds();
    m_out.Put(static_cast<std::uint32_t>(figures));
    m_out.Put(static_cast<std::uint32_t>(total));
    for (std::size_t i = 0; i < figures; ++i) m_out.Put(Word(p + 2 + 2 * i));
    m_out.PutBytes(p + at, total * 4);
    return Emit();
}

// A text of one byte a character (two for some in a double-byte code page),
// which the emf player reads in the code page of the font's character set:
// TEXTOUT (the length, the string padded to a word, the place), or
// EXTTEXTOUT (the place, the length, the options, a rectangle when they say
// so, the string, then the advances when the record holds them).
bool CWmfRecords::Text(const BYTE* p, std::size_t n, bool extended) {
    std::size_t length = 0, at = 0;
    int x = 0, y = 0;
    unsigned options = 0;
    const BYTE* advances = nullptr;
    if (!extended) {
        if (n < 2) return false;
        length = Word(p);
        at = 2;
        const std::size_t padded = (length + 1) / 2 * 2;
        if (padded > n - 2 || n - 2 - padded < 4) return false;
        y = Short(p + 2 + padded), x = Short(p + 4 + padded);
    } else {
        if (n < 8) return false;
        y = Short(p), x = Short(p + 2);
        length = Word(p + 4);
        options = Word(p + 6);
        at = 8 + (options & 0x6u ? 8 : 0);  // ETO_OPAQUE, ETO_CLIPPED: a rectangle
        if (at > n || length > n - at) return false;
        const std::size_t after = at + (length + 1) / 2 * 2;
        if (after <= n && (n - after) / 2 >= length) advances = p + after;
    }
    m_out.Start(EMR_EXTTEXTOUTA);
    NoBounds();
    m_out.Put(1), m_out.Put(0), m_out.Put(0);  // graphics mode, scales
    m_out.PutInt(x), m_out.PutInt(y);
    m_out.Put(static_cast<std::uint32_t>(length));
    m_out.Put(76);                                  // the string's offset
    m_out.Put(options & ~0x2000u);                  // one advance a character
    NoBounds();                                     // no clip rectangle
    const std::size_t dxAt = advances ? 76 + (length + 3) / 4 * 4 : 0;
    m_out.Put(static_cast<std::uint32_t>(dxAt));
    m_out.PutBytes(p + at, length);
    m_out.Pad();
    for (std::size_t i = 0; advances && i < length; ++i) m_out.PutInt(Short(advances + 2 * i));
    return Emit();
}

// A logical font: height, width, escapement, orientation, weight, the
// italic, underline and strike-out bytes, the character set, three bytes of
// precision and quality, pitch and family, the face name in that set's code
// page (up to 32 bytes, ended by a zero).
bool CWmfRecords::Font(const BYTE* p, std::size_t n) {
    if (n < 18) return false;
    std::uint32_t handle = 0;
    if (!NewObject(SObject::kDrawing, &handle)) return true;
    m_out.Start(EMR_EXTCREATEFONTINDIRECTW);
    m_out.Put(handle);
    for (int i = 0; i < 5; ++i) m_out.PutInt(Short(p + 2 * i));
    m_out.PutBytes(p + 10, 8);
    const std::size_t faceBytes = std::min<std::size_t>(n - 18, 32);
    const auto* face = reinterpret_cast<const char*>(p + 18);
    const std::size_t ends = std::find(face, face + faceBytes, '\0') - face;
    std::u16string name;
    for (const SCodePageChar& c : DecodeCodePage(std::string_view(face, ends), FontCharsetCodePage(p[13])))
        if (c.ch <= 0xFFFF) name += static_cast<char16_t>(c.ch);
    name.resize(std::min<std::size_t>(name.size(), 31));
    for (std::size_t i = 0; i < 32; ++i) {
        const char16_t unit = i < name.size() ? name[i] : u'\0';
        const BYTE two[2] = {static_cast<BYTE>(unit & 0xFF), static_cast<BYTE>(unit >> 8)};
        m_out.PutBytes(two, 2);
    }
    return Emit();
}

// A region: its header (next in chain, type, count of objects, size, count
// of scans, largest scan, bounds), then its scans, each a count of
// coordinates, a top and a bottom, that many left and right coordinates in
// pairs, the count again. Kept as the rectangles of an emf's region data; a
// region without scans is its bounds.
bool CWmfRecords::Region(const BYTE* p, std::size_t n) {
    if (n < 22) return false;
    std::uint32_t handle = 0;
    if (!NewObject(SObject::kRegion, &handle)) return true;
    std::vector<int> rects;  // left, top, right, bottom each
    const std::size_t scans = Word(p + 10);
    std::size_t at = 22;
    for (std::size_t s = 0; s < scans; ++s) {
        if (n - at < 6) return false;
        const std::size_t coordinates = Word(p + at);
        const int top = Short(p + at + 2), bottom = Short(p + at + 4);
        if (coordinates > (n - at - 6) / 2 || n - at - 6 - coordinates * 2 < 2) return false;
        for (std::size_t i = 0; i + 1 < coordinates; i += 2)
            rects.insert(rects.end(), {Short(p + at + 6 + 2 * i), top, Short(p + at + 8 + 2 * i), bottom});
        at += 6 + coordinates * 2 + 2;
    }
    if (scans == 0) rects = {Short(p + 14), Short(p + 16), Short(p + 18), Short(p + 20)};
    if (rects.size() / 4 > kMaxEmfRegionRects) return true;
    // The region data's header: its size, its type (rectangles), their count and bytes, the bounds.
    std::vector<BYTE> bytes;
    auto put = [&bytes](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
    };
    put(32), put(1);
    put(static_cast<std::uint32_t>(rects.size() / 4));
    put(static_cast<std::uint32_t>(rects.size() * 4));
    for (int i = 0; i < 4; ++i) put(static_cast<std::uint32_t>(Short(p + 14 + 2 * i)));
    for (int v : rects) put(static_cast<std::uint32_t>(v));
    m_objects[handle - 1].region = std::move(bytes);
    return true;
}

// The clip made the region (its rectangles taken to the picture's pixels,
// where an emf's clip region lies).
bool CWmfRecords::ClipToRegion(const SObject& region) {
    QTransform toPicture;
    if (!m_player.ToPicture(&toPicture)) return true;
    std::vector<BYTE> data = region.region;
    const std::size_t count = Long(data.data() + 8);
    for (std::size_t i = 0; i < count; ++i) {
        BYTE* r = data.data() + 32 + 16 * i;
        const QRectF box = toPicture.mapRect(QRectF(QPointF(static_cast<std::int32_t>(Long(r)), static_cast<std::int32_t>(Long(r + 4))),
                                                    QPointF(static_cast<std::int32_t>(Long(r + 8)),
                                                            static_cast<std::int32_t>(Long(r + 12)))));
        const double limit = 1 << 28;
        const long long edges[4] = {std::llround(std::clamp(box.left(), -limit, limit)),
                                    std::llround(std::clamp(box.top(), -limit, limit)),
                                    std::llround(std::clamp(box.right(), -limit, limit)),
                                    std::llround(std::clamp(box.bottom(), -limit, limit))};
        for (int e = 0; e < 4; ++e)
            for (int b = 0; b < 4; ++b) r[4 * e + b] = static_cast<BYTE>(static_cast<std::uint32_t>(edges[e]) >> (8 * b));
    }
    m_out.Start(EMR_EXTSELECTCLIPRGN);
    m_out.Put(static_cast<std::uint32_t>(data.size()));
    m_out.Put(5);  // the region alone
    m_out.PutBytes(data.data(), data.size());
    return Emit();
}

// Regions filled with a brush, painted with the current one, framed,
// inverted or made the clip.
bool CWmfRecords::UseRegion(unsigned function, const BYTE* p, std::size_t n) {
    if (n < (function == META_FILLREGION ? 4u : function == META_FRAMEREGION ? 8u : 2u)) return false;
    const SObject* region = ObjectAt(Word(p), SObject::kRegion);
    if (!region || region->region.empty()) {
        m_player.Skip();
        return true;
    }
    if (function == META_SELECTCLIPREGION) return ClipToRegion(*region);
    const std::uint32_t type = function == META_FILLREGION    ? EMR_FILLRGN
                               : function == META_FRAMEREGION ? EMR_FRAMERGN
                               : function == META_PAINTREGION ? EMR_PAINTRGN
                                                              : EMR_INVERTRGN;
    m_out.Start(type);
    NoBounds();
    m_out.Put(static_cast<std::uint32_t>(region->region.size()));
    if (type == EMR_FILLRGN || type == EMR_FRAMERGN) m_out.Put(Word(p + 2) + 1u);  // the brush's handle
    if (type == EMR_FRAMERGN) m_out.PutInt(Short(p + 6)), m_out.PutInt(Short(p + 4));  // width, height
    m_out.PutBytes(region->region.data(), region->region.size());
    return Emit();
}

// A block of the brush, black or white, with no bitmap: a block transfer
// with none.
bool CWmfRecords::PatternBlit(std::uint32_t rop, int x, int y, int w, int h) {
    m_out.Start(EMR_BITBLT);
    NoBounds();
    m_out.PutInt(x), m_out.PutInt(y), m_out.PutInt(w), m_out.PutInt(h);
    m_out.Put(rop);
    for (int i = 0; i < 14; ++i) m_out.Put(0);  // source origin, transform, colour, usage, no bitmap
    return Emit();
}

// Bitmaps set stretched (STRETCHDIB: the operation, the colours' usage,
// the source's and the destination's rectangles, the bitmap), block
// transfers with a bitmap or with none (DIBBITBLT, DIBSTRETCHBLT: a record
// of the function's own size holds none), and bits set at their size in
// bands (SETDIBTODEV), each as its emf counterpart. A bitmap whose colours
// are palette indices, or whose header does not fit, is passed over.
bool CWmfRecords::Bitmap(unsigned function, const BYTE* p, std::size_t n) {
    const bool withoutBitmap = (function == META_DIBBITBLT || function == META_DIBSTRETCHBLT) &&
                               n == static_cast<std::size_t>((function >> 8) * 2);
    if (withoutBitmap) {
        // The operation, the source's origin (and size), a reserved word, the destination.
        const std::size_t d = function == META_DIBBITBLT ? 10 : 14;
        return PatternBlit(Long(p), Short(p + d + 6), Short(p + d + 4), Short(p + d + 2), Short(p + d));
    }
    std::size_t at = 0;
    std::uint32_t rop = 0x00CC0020u, usage = 0;
    int xSrc = 0, ySrc = 0, cxSrc = 0, cySrc = 0, xDest = 0, yDest = 0, cxDest = 0, cyDest = 0;
    unsigned startScan = 0, scans = 0;
    switch (function) {
    case META_STRETCHDIB:
    case META_DIBSTRETCHBLT: {
        // The same but for the colours' usage, which only the first holds.
        const std::size_t u = function == META_STRETCHDIB ? 2 : 0;
        if (n < 20 + u) return false;
        rop = Long(p), usage = u ? Word(p + 4) : 0;
        cySrc = Short(p + 4 + u), cxSrc = Short(p + 6 + u), ySrc = Short(p + 8 + u), xSrc = Short(p + 10 + u);
        cyDest = Short(p + 12 + u), cxDest = Short(p + 14 + u), yDest = Short(p + 16 + u), xDest = Short(p + 18 + u);
        at = 20 + u;
        break;
    }
    case META_DIBBITBLT:
        if (n < 16) return false;
        rop = Long(p);
        ySrc = Short(p + 4), xSrc = Short(p + 6), cyDest = cySrc = Short(p + 8), cxDest = cxSrc = Short(p + 10);
        yDest = Short(p + 12), xDest = Short(p + 14);
        at = 16;
        break;
    default:  // META_SETDIBTODEV
        if (n < 18) return false;
        usage = Word(p), scans = Word(p + 2), startScan = Word(p + 4);
        ySrc = Short(p + 6), xSrc = Short(p + 8), cySrc = Short(p + 10), cxSrc = Short(p + 12);
        yDest = Short(p + 14), xDest = Short(p + 16);
        at = 18;
        break;
    }
    const std::size_t header = DibHeaderBytes(p + at, n - at);
    if (usage != 0 || header == 0) {
        m_player.Skip();
        return true;
    }
    const auto bmi = static_cast<std::uint32_t>(header), bits = static_cast<std::uint32_t>(n - at - header);
    if (function == META_SETDIBTODEV) {
        m_out.Start(EMR_SETDIBITSTODEVICE);
        NoBounds();
        for (int v : {xDest, yDest, xSrc, ySrc, cxSrc, cySrc}) m_out.PutInt(v);
        m_out.Put(76), m_out.Put(bmi), m_out.Put(76 + bmi), m_out.Put(bits);
        m_out.Put(0), m_out.Put(startScan), m_out.Put(scans);
    } else {
        m_out.Start(EMR_STRETCHDIBITS);
        NoBounds();
        for (int v : {xDest, yDest, xSrc, ySrc, cxSrc, cySrc}) m_out.PutInt(v);
        m_out.Put(80), m_out.Put(bmi), m_out.Put(80 + bmi), m_out.Put(bits);
        m_out.Put(0), m_out.Put(rop), m_out.PutInt(cxDest), m_out.PutInt(cyDest);
    }
    m_out.PutBytes(p + at, n - at);
    return Emit();
}

// A brush of a bitmap: its style, the colours' usage, then the bitmap (a
// device-independent one for every style but the old pattern's bitmap,
// which is passed over and paints black, as an emf's that does not decode).
bool CWmfRecords::DibBrush(const BYTE* p, std::size_t n) {
    if (n < 4) return false;
    std::uint32_t handle = 0;
    if (!NewObject(SObject::kDrawing, &handle)) return true;
    const std::size_t header = Word(p) == 3 || Word(p + 2) != 0 ? 0 : DibHeaderBytes(p + 4, n - 4);
    if (header == 0) {
        m_player.Skip();
        return Emit(EMR_CREATEBRUSHINDIRECT, {handle, 0, 0, 0});
    }
    m_out.Start(EMR_CREATEDIBPATTERNBRUSHPT);
    m_out.Put(handle), m_out.Put(0);
    m_out.Put(32), m_out.Put(static_cast<std::uint32_t>(header));
    m_out.Put(static_cast<std::uint32_t>(32 + header)), m_out.Put(static_cast<std::uint32_t>(n - 4 - header));
    m_out.PutBytes(p + 4, n - 4);
    return Emit();
}

bool CWmfRecords::Play(unsigned function, const BYTE* p, std::size_t n) {
    // The parameters as the records hold them: the last of the call first.
    auto needs = [n](std::size_t words) { return n >= 2 * words; };
    auto s = [p](int i) { return Short(p + 2 * i); };
    switch (function) {
    case META_SAVEDC: return Emit(EMR_SAVEDC, {});
    case META_RESTOREDC: return needs(1) && Emit(EMR_RESTOREDC, {s(0)});
    case META_SETBKMODE: return needs(1) && Emit(EMR_SETBKMODE, {Word(p)});
    case META_SETROP2: return needs(1) && Emit(EMR_SETROP2, {Word(p)});
    case META_SETPOLYFILLMODE: return needs(1) && Emit(EMR_SETPOLYFILLMODE, {Word(p)});
    case META_SETTEXTALIGN: return needs(1) && Emit(EMR_SETTEXTALIGN, {Word(p)});
    // The window is mapped onto the picture whatever mode the file names,
    // keeping its proportions only where it asks so.
    case META_SETMAPMODE: return needs(1) && Emit(EMR_SETMAPMODE, {Word(p) == 7 ? 7 : 8});
    case META_SETBKCOLOR: return needs(2) && Emit(EMR_SETBKCOLOR, {Long(p)});
    case META_SETTEXTCOLOR: return needs(2) && Emit(EMR_SETTEXTCOLOR, {Long(p)});
    case META_SETTEXTJUSTIFICATION: return needs(2) && Emit(EMR_SETTEXTJUSTIFICATION, {s(1), s(0)});
    case META_SETWINDOWORG: return needs(2) && Emit(EMR_SETWINDOWORGEX, {s(1), s(0)});
    case META_SETWINDOWEXT: return needs(2) && Emit(EMR_SETWINDOWEXTEX, {s(1), s(0)});
    case META_OFFSETWINDOWORG: {
        if (!needs(2)) return false;
        const QPointF origin = m_player.WindowOrigin() + QPointF(s(1), s(0));
        return Emit(EMR_SETWINDOWORGEX, {std::llround(origin.x()), std::llround(origin.y())});
    }
    case META_SCALEWINDOWEXT: return needs(4) && Emit(EMR_SCALEWINDOWEXTEX, {s(3), s(2), s(1), s(0)});
    // The viewport is the picture's: the one the file was made on does not count.
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case META_OFFSETVIEWPORTORG:
    case META_SCALEVIEWPORTEXT: return true;
    case META_MOVETO: return needs(2) && Emit(EMR_MOVETOEX, {s(1), s(0)});
    case META_LINETO: return needs(2) && Emit(EMR_LINETO, {s(1), s(0)});
    case META_OFFSETCLIPRGN: return needs(2) && Emit(EMR_OFFSETCLIPRGN, {s(1), s(0)});
    case META_EXCLUDECLIPRECT:
    case META_INTERSECTCLIPRECT:
    case META_RECTANGLE:
    case META_ELLIPSE: {
        if (!needs(4)) return false;
        const std::uint32_t type = function == META_EXCLUDECLIPRECT     ? EMR_EXCLUDECLIPRECT
                                   : function == META_INTERSECTCLIPRECT ? EMR_INTERSECTCLIPRECT
                                   : function == META_RECTANGLE         ? EMR_RECTANGLE
                                                                        : EMR_ELLIPSE;
        return Emit(type, {s(3), s(2), s(1), s(0)});
    }
    case META_ROUNDRECT: return needs(6) && Emit(EMR_ROUNDRECT, {s(5), s(4), s(3), s(2), s(1), s(0)});
    case META_ARC:
    case META_PIE:
    case META_CHORD:
        return needs(8) && Emit(function == META_ARC ? EMR_ARC : function == META_PIE ? EMR_PIE : EMR_CHORD,
                                {s(7), s(6), s(5), s(4), s(3), s(2), s(1), s(0)});
    case META_SETPIXEL: return needs(4) && Emit(EMR_SETPIXELV, {s(3), s(2), Long(p)});
    case META_FLOODFILL: return needs(4) && Emit(EMR_EXTFLOODFILL, {s(3), s(2), Long(p), 0});
    case META_EXTFLOODFILL: return needs(5) && Emit(EMR_EXTFLOODFILL, {s(4), s(3), Long(p + 2), Word(p)});
    case META_POLYGON: return Points(EMR_POLYGON16, p, n);
    case META_POLYLINE: return Points(EMR_POLYLINE16, p, n);
    case META_POLYPOLYGON: return PolyPolygon(p, n);
    case META_TEXTOUT: return Text(p, n, false);
    case META_EXTTEXTOUT: return Text(p, n, true);
    case META_PATBLT: return needs(6) && PatternBlit(Long(p), s(5), s(4), s(3), s(2));
    case META_STRETCHDIB:
    case META_DIBSTRETCHBLT:
    case META_DIBBITBLT:
    case META_SETDIBTODEV: return Bitmap(function, p, n);
    case META_CREATEPENINDIRECT: {
        // Style, width (a point: x counts; a negative one as wide), colour.
        if (!needs(5)) return false;
        std::uint32_t handle = 0;
        return !NewObject(SObject::kDrawing, &handle) ||
               Emit(EMR_CREATEPEN, {handle, Word(p), std::abs(s(1)), 0, Long(p + 6)});
    }
    case META_CREATEBRUSHINDIRECT: {
        // Style, colour, hatch.
        if (!needs(4)) return false;
        std::uint32_t handle = 0;
        return !NewObject(SObject::kDrawing, &handle) ||
               Emit(EMR_CREATEBRUSHINDIRECT, {handle, Word(p), Long(p + 2), Word(p + 6)});
    }
    case META_CREATEFONTINDIRECT: return Font(p, n);
    case META_DIBCREATEPATTERNBRUSH: return DibBrush(p, n);
    case META_CREATEPATTERNBRUSH: {
        // Its old device bitmap is passed over: the brush paints black.
        std::uint32_t handle = 0;
        if (!NewObject(SObject::kDrawing, &handle)) return true;
        m_player.Skip();
        return Emit(EMR_CREATEBRUSHINDIRECT, {handle, 0, 0, 0});
    }
    case META_CREATEPALETTE: {
        std::uint32_t handle = 0;
        NewObject(SObject::kOther, &handle);
        return true;
    }
    case META_CREATEREGION: return Region(p, n);
    case META_SELECTOBJECT: {
        if (!needs(1)) return false;
        const unsigned index = Word(p);
        if (index >= m_objects.size() || m_objects[index].kind == SObject::kFree) return true;
        if (m_objects[index].kind == SObject::kRegion) {
            if (m_objects[index].region.empty()) m_player.Skip();
            else return ClipToRegion(m_objects[index]);
            return true;
        }
        return m_objects[index].kind != SObject::kDrawing || Emit(EMR_SELECTOBJECT, {index + 1});
    }
    case META_DELETEOBJECT: {
        if (!needs(1)) return false;
        const unsigned index = Word(p);
        if (index >= m_objects.size()) return true;
        const bool drawing = m_objects[index].kind == SObject::kDrawing;
        if (m_objects[index].kind != SObject::kFree) m_free.insert(index);
        m_objects[index] = SObject();
        return !drawing || Emit(EMR_DELETEOBJECT, {index + 1});
    }
    case META_FILLREGION:
    case META_PAINTREGION:
    case META_FRAMEREGION:
    case META_INVERTREGION:
    case META_SELECTCLIPREGION: return UseRegion(function, p, n);
    // No effect on how the picture looks here.
    case META_SETRELABS:
    case META_SETSTRETCHBLTMODE:
    case META_SETMAPPERFLAGS:
    case META_SETLAYOUT:
    case META_ESCAPE:
    case META_SELECTPALETTE:
    case META_REALIZEPALETTE:
    case META_SETPALENTRIES:
    case META_RESIZEPALETTE:
    case META_ANIMATEPALETTE: return true;
    default: m_player.Skip(); return true;
    }
}

// The file's header and records, walked: where the records start, the
// objects' count, and whether each record lies within the bytes and within
// the header's largest up to an end-of-file record. Also the first window
// the records set, which frames a file without the placeable header.
struct SWmfFile {
    bool placeable = false;
    std::size_t records = 0;
    std::size_t objects = 0;
    bool windowSet = false;
    int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
};

bool WalkWmf(const BYTE* data, std::size_t size, SWmfFile* file) {
    if (size < kHeaderBytes) return false;
    file->placeable = Long(data) == 0x9AC6CDD7u;
    std::size_t at = file->placeable ? kPlaceableBytes : 0;
    if (size < at || size - at < kHeaderBytes) return false;
    const unsigned type = Word(data + at), headerWords = Word(data + at + 2);
    const std::size_t largest = Long(data + at + 12);
    if ((type != 1 && type != 2) || headerWords != 9) return false;
    file->objects = Word(data + at + 10);
    at += kHeaderBytes;
    if (largest > (size - at) / 2) return false;
    file->records = at;
    int originX = 0, originY = 0;
    while (size - at >= 6) {
        const std::size_t words = Long(data + at);
        const unsigned function = Word(data + at + 4);
        if (words < 3 || words > largest || words > (size - at) / 2) return false;
        if (function == META_EOF) return true;
        if (!file->windowSet && words >= 5 && (function == META_SETWINDOWORG || function == META_SETWINDOWEXT)) {
            const int y = Short(data + at + 6), x = Short(data + at + 8);
            if (function == META_SETWINDOWORG) originX = x, originY = y;
            else file->windowSet = true, file->windowX = originX, file->windowY = originY, file->windowWidth = x,
                 file->windowHeight = y;
        }
        at += words * 2;
    }
    return false;  // no end-of-file record
}

}  // namespace wmf_records
}  // namespace

PictureRead PlayWmf(const BYTE* data, std::size_t size, CPixelImage* out, int* skipped, long long* work) {
    using namespace wmf_records;
    *work = 0;
    *skipped = 0;
    if (size > static_cast<std::size_t>(kMaxPictureFileBytes)) return PictureRead::kDamaged;
    SWmfFile file;
    if (!WalkWmf(data, size, &file)) return PictureRead::kDamaged;
    // The frame in the file's units and the pixels it takes.
    long long left = 0, top = 0, width = 0, height = 0;
    double pixelsWide = 0, pixelsHigh = 0;
    if (file.placeable) {
        const int frameLeft = Short(data + 6), frameTop = Short(data + 8), frameRight = Short(data + 10),
                  frameBottom = Short(data + 12);
        const unsigned inch = Word(data + 14);
        // A frame turned inside out is no picture's.
        if (inch == 0 || frameRight <= frameLeft || frameBottom <= frameTop) return PictureRead::kDamaged;
        left = frameLeft, top = frameTop, width = frameRight - frameLeft, height = frameBottom - frameTop;
        pixelsWide = std::floor(static_cast<double>(width) * kDotsPerInch / inch);
        pixelsHigh = std::floor(static_cast<double>(height) * kDotsPerInch / inch);
    } else {
        // Without a frame the first window gives it, in twips, or for a
        // small one in points.
        if (!file.windowSet || file.windowWidth == 0 || file.windowHeight == 0) return PictureRead::kKindNotRead;
        left = file.windowX, top = file.windowY, width = file.windowWidth, height = file.windowHeight;
        const double area = std::fabs(static_cast<double>(width) * static_cast<double>(height));
        const double unitsPerInch = area < 1024.0 * 1024.0 ? 72 : 1440;
        pixelsWide = std::floor(std::fabs(static_cast<double>(width)) * kDotsPerInch / unitsPerInch);
        pixelsHigh = std::floor(std::fabs(static_cast<double>(height)) * kDotsPerInch / unitsPerInch);
    }
    CEmfRecordPlayer player;
    if (const PictureRead begun = player.Begin(0, 0, static_cast<long long>(pixelsWide),
                                               static_cast<long long>(pixelsHigh),
                                               static_cast<std::uint32_t>(file.objects + 1));
        begun != PictureRead::kRead)
        return begun;
    CWmfRecords records(player, file.objects);
    bool whole = records.Frame(left, top, width, height, static_cast<long long>(pixelsWide),
                               static_cast<long long>(pixelsHigh));
    for (std::size_t at = file.records; whole && !player.Over();) {
        const std::size_t words = Long(data + at);
        const unsigned function = Word(data + at + 4);
        if (function == META_EOF) break;
        whole = records.Play(function, data + at + 6, words * 2 - 6);
        at += words * 2;
    }
    return player.End(whole, out, skipped, work);
}
