/*
 * Reads a craft library into CCraftLibrary records, writes such records in the newest layout, and
 * maps stored coordinates and fonts to a style's scale. ReadCraftLibrary tests the magic, then
 * ReadLibrary picks the old or current element reader by version; both fill the same records.
 * ReadCraftPreviewHead walks the header on its own, so a change of header order must be made
 * there, in ReadLibrary and in WriteCraftLibrary together. Fields carry no tags, so a read finds
 * its value only if the ones before it took the right number of bytes. Malformed data raises
 * CArchiveException, which the two public readers turn into results.
 */
#include "model/file/CraftLibraryFile.h"

#include "geometry/Distances.h"
#include "geometry/Palette.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "model/file/StoredForm.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {
constexpr UINT kOutOfRangeText = 47500;  // a position or length beyond what the file can hold

// Node types of a line segment (the design line's segment walk).
constexpr int kNodeCurve = 2, kNodeClosedCurve = 4, kNodeArc = 8, kNodePolygon = 0x10, kNodeOpenArc = 0x20,
              kNodeCircle = 0x40;
constexpr int kOldTextKind = 8;
// The oldest layout with the reserved word, and with line widths.
constexpr int kOldReservedVersion = 163;
constexpr int kOldWidthVersion = 114;
constexpr int kFirstNewLayout = 300;

CPoint ReadModelPoint(CArchive& ar) {
    // Separate statements fix the order x, then y; as arguments of a function call the two reads
    // could run in either order.
    const int x = ReadModelValue(ar);
    const int y = ReadModelValue(ar);
    return {x, y};
}

// A font as stored; a face name is what comes before its first NUL, so that
// it writes back the same.
LOGFONT ReadLibraryFont(CArchive& ar) {
    LOGFONT font = ReadModelFont(ar);
    font.SetFaceName(font.FaceName());
    return font;
}

CRect ReadRect(CArchive& ar) {
    CRect r;
    r.left = ReadInt32(ar);
    r.top = ReadInt32(ar);
    r.right = ReadInt32(ar);
    r.bottom = ReadInt32(ar);
    return r;
}

std::vector<std::vector<CPoint>> ReadPreviews(CArchive& ar) {
    std::vector<std::vector<CPoint>> out;
    // The second argument is the least an item can take in the file: an outline has at least its
    // 4-byte count, a point below takes 8. With 100 bytes left, no more than 25 outlines can be
    // claimed, which also bounds the reserve.
    const int n = ReadInt32Count(ar, 4);
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int count = ReadInt32Count(ar, 8);
        std::vector<CPoint>& poly = out.emplace_back();
        poly.reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) poly.push_back(ReadPoint(ar));
    }
    return out;
}

CCraftLibElement ReadCurrentElement(CArchive& ar) {
    CCraftLibElement e;
    e.kind = ReadInt32(ar);
    switch (e.kind) {
    case CCraftLibElement::kPoint:
        e.position = ReadModelPoint(ar);
        break;
    case CCraftLibElement::kLine: {
        e.lineType = ReadInt32(ar);
        e.lineWidth = ReadInt32(ar);
        for (int& d : e.decoration) d = ReadInt32(ar);
        e.closed = ReadInt32(ar);
        // A segment takes at least 8 bytes, its type and its point count.
        const int segments = ReadInt32Count(ar, 8);
        for (int s = 0; s < segments; ++s) {
            CCraftLibSegment& seg = e.segments.emplace_back();
            seg.type = ReadInt32(ar);
            const int n = ReadInt32Count(ar, 8);
            for (int k = 0; k < n; ++k) seg.points.push_back(ReadModelPoint(ar));
        }
        break;
    }
    case CCraftLibElement::kText:
        // The design text's stored form after its kind.
        e.colour = ReadDword(ar);
        e.visible = ReadInt32(ar);
        e.position = ReadModelPoint(ar);
        e.text = ar.ReadCString();
        e.font = ReadLibraryFont(ar);
        break;
    default:
        // A record of no kind the writer makes: the rest cannot be read in order.
        throw CArchiveException(CArchiveException::badClass, "");
    }
    return e;
}

// The points an old arc or circle record stands for.
std::vector<CPoint> OldRoundPoints(int kind, int direction, const std::vector<CPoint>& read) {
    // Kind 7 stores the centre, the start and the end, while the segment needs three points on the
    // arc. The middle one is the start turned about the centre by half the sweep. For an angle of
    // a quarter turn that is pi/4, or, with direction 0, half of the remaining three quarters: pi
    // - pi/4 = 3pi/4.
    if (kind == 7) {
        if (read.size() < 3) return read;
        const CPoint p0 = read[0], p1 = read[1], p2 = read[2];
        const double a = LineAngleDiff(p0, p1, p0, p2);
        const double turn = direction == 0 ? M_PI - a / 2 : a / 2;
        CPoint turned = p1;
        RotatePointInPlace(turned, p0, std::sin(turn), std::cos(turn));
        return {p1, turned, p2};
    }
    if (read.size() < 2) return read;
    // A circle is stored as its centre first and a rim point last. The rim point and its turns by
    // 90 degrees (sine 1, cosine 0) and 180 degrees (sine 0, cosine -1) fix the same circle: for
    // centre (0, 0) and rim (10, 0) the half turn gives (-10, 0).
    const CPoint c = read.front(), r = read.back();
    CPoint quarter = r, half = r;
    RotatePointInPlace(quarter, c, 1.0, 0.0);
    RotatePointInPlace(half, c, 0.0, -1.0);
    return {r, quarter, half};
}

CCraftLibElement ReadOldLine(CArchive& ar, int version) {
    // Indexed by line kind less one. Kinds 7 and 8 share the node types of 3 and 4, because
    // OldRoundPoints has by then turned their centre form into points on the curve.
    static constexpr struct {
        int type, closed;
    } kKinds[] = {{kNodeCurve, 0},   {kNodeClosedCurve, 1}, {kNodeOpenArc, 0}, {kNodeCircle, 1},
                  {kNodeArc, 0},     {kNodePolygon, 1},     {kNodeOpenArc, 0}, {kNodeCircle, 1}};
    CCraftLibElement e;
    e.kind = CCraftLibElement::kLine;
    const int lineKind = ReadInt32(ar);
    e.lineType = ReadInt32(ar);
    // Layouts before 114 have no width here; reading one anyway would take the next field and
    // shift the rest of the record.
    e.lineWidth = version >= kOldWidthVersion ? ReadInt32(ar) : 1;
    const int direction = lineKind == 7 ? ReadInt32(ar) : 0;
    // Each node is 12 bytes: an integer that is read and dropped, then x and y.
    const int n = ReadInt32Count(ar, 12);
    std::vector<CPoint> read;
    for (int k = 0; k < n; ++k) {
        ReadInt32(ar);
        read.push_back(ReadModelPoint(ar));
    }
    // The test comes after the nodes are read, so that the archive stands at the next element when
    // this one is dropped. ReadLibrary leaves out elements of kind 0.
    if (lineKind < 1 || lineKind > 8) {
        e.kind = 0;  // no node type: skipped
        return e;
    }
    const auto& row = kKinds[lineKind - 1];
    e.closed = row.closed;
    CCraftLibSegment seg;
    seg.type = row.type;
    seg.points = lineKind >= 7 ? OldRoundPoints(lineKind, direction, read) : read;
    // Points turned about a far centre can leave the model's range: the file is damaged.
    for (const CPoint& p : seg.points)
        for (const LONG v : {p.x, p.y})
            if (v > kModelValueLimit || v < -kModelValueLimit) throw CArchiveException(CArchiveException::badLength, "");
    e.segments.push_back(std::move(seg));
    return e;
}

// Old records use 8 for a text where the current layout uses 4, so the kind is translated and not
// copied. Whatever is neither a point nor a text is read as a line, whose own line kind follows as
// a second integer.
CCraftLibElement ReadOldElement(CArchive& ar, int version) {
    const int kind = ReadInt32(ar);
    if (kind == CCraftLibElement::kPoint) {
        CCraftLibElement e;
        ReadInt32(ar);
        ReadInt32(ar);
        e.position = ReadModelPoint(ar);
        return e;
    }
    if (kind == kOldTextKind) {
        CCraftLibElement e;
        e.kind = CCraftLibElement::kText;
        e.visible = ReadInt32(ar);
        WORD index = 0;
        // The colour is a 16-bit palette index and comes after the visible flag; the current
        // layout stores a full colour before it.
        ar >> index;
        e.colour = GetPaletteColor(index);
        e.position = ReadModelPoint(ar);
        e.text = ar.ReadCString();
        e.font = ReadLibraryFont(ar);
        return e;
    }
    return ReadOldLine(ar, version);
}

CCraftLibrary ReadLibrary(CArchive& ar) {
    CCraftLibrary lib;
    if (ReadInt32(ar) != kCraftLibraryMagic) throw CArchiveException(CArchiveException::badSchema, "");
    lib.version = ReadInt32(ar);
    const bool old = lib.version < kFirstNewLayout;
    // Files below version 163 go straight from the version to the bounds.
    if (!old || lib.version >= kOldReservedVersion) ReadInt32(ar);
    if (old) {
        lib.unitsPerMM = 100;
    } else if (lib.version >= kCraftLibraryVersion) {
        lib.unitsPerMM = ReadInt32(ar);
        // A scale no style has cannot place the group.
        if (lib.unitsPerMM <= 0 || lib.unitsPerMM > 100000) throw CArchiveException(CArchiveException::badLength, "");
    } else {
        lib.unitsPerMM = 10000;
    }
    lib.bounds = ReadRect(ar);
    lib.previews = ReadPreviews(ar);
    const int m = ReadInt32Count(ar, 4);
    for (int i = 0; i < m; ++i) {
        // The layout is chosen once for the whole file by its version; old and current records do
        // not mix.
        CCraftLibElement e = old ? ReadOldElement(ar, lib.version) : ReadCurrentElement(ar);
        if (e.kind) lib.elements.push_back(std::move(e));
    }
    return lib;
}

}  // namespace

ECraftLibraryRead ReadCraftLibrary(const BYTE* data, std::size_t size, CCraftLibrary* out) {
    if (size == 0) return ECraftLibraryRead::kEmpty;
    if (size < 4) return ECraftLibraryRead::kNotLibrary;
    int magic = 0;
    // Puts the first four bytes together with the lowest first, so 42 49 4C 50 gives 0x504C4942.
    // Testing this ahead of the parse lets a foreign file answer kNotLibrary, while kDamaged is
    // kept for a file that starts as a library and then fails.
    for (int i = 3; i >= 0; --i) magic = static_cast<int>((static_cast<unsigned>(magic) << 8) | data[i]);
    if (magic != kCraftLibraryMagic) return ECraftLibraryRead::kNotLibrary;
    try {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load);
        // Parsed into a local, so an exception halfway through leaves the caller's library alone.
        CCraftLibrary lib = ReadLibrary(ar);
        *out = std::move(lib);
        return ECraftLibraryRead::kRead;
    } catch (const CArchiveException&) {
        return ECraftLibraryRead::kDamaged;
    } catch (const std::bad_alloc&) {
        return ECraftLibraryRead::kDamaged;
    }
}

int ReadCraftPreviewHead(const BYTE* data, std::size_t size, std::vector<std::vector<CPoint>>* outlines) {
    outlines->clear();
    if (size < 4) return 0;
    int result = 1;
    try {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load);
        if (ReadInt32(ar) != kCraftLibraryMagic) return 0;
        const int version = ReadInt32(ar);
        // One test serves old and new layouts here, since the versions from 300 on also lie above
        // 163. The units word after it exists from version 400 on.
        if (version >= kOldReservedVersion) ReadInt32(ar);
        if (version >= kCraftLibraryVersion) ReadInt32(ar);
        ReadRect(ar);
        const int count = ReadInt32Count(ar, 4);
        for (int i = 0; i < count; ++i) {
            // The count is read without a bound so that zero or a negative number can be told
            // apart from damage: it marks the result 0 and reading goes on. Only a positive count
            // is checked against the bytes left.
            const int n = ReadInt32(ar);
            std::vector<CPoint>& outline = outlines->emplace_back();
            if (n <= 0) {
                result = 0;
                continue;
            }
            ar.CheckCount(n, 8);
            outline.reserve(static_cast<std::size_t>(n));
            for (int k = 0; k < n; ++k) outline.push_back(ReadPoint(ar));
        }
    } catch (const CArchiveException&) {
        // The outlines were added straight to the caller's vector, so those read before the end
        // survive, the last one perhaps cut short.
        return 0;
    }
    return result;
}

std::vector<std::vector<CPoint>> MakeCraftPreviews(const std::vector<CPointList>& polylines, const CRect& bounds) {
    // The edges are widened to double before they are added, as the sum of two large coordinates
    // could overflow an integer.
    const double cx = (static_cast<double>(bounds.left) + bounds.right) / 2.0;
    const double cy = (static_cast<double>(bounds.top) + bounds.bottom) / 2.0;
    // The larger ratio wins, so both directions fit and the shape keeps its proportions. Bounds of
    // 1200 by 600 from the origin give max(20, 10) = 20, and the corner (1200, 600) lands on (600
    // / 20 + 30, 300 / 20 + 30) = (60, 45).
    const double scale = std::max(static_cast<double>(bounds.Width()) / 60.0, static_cast<double>(bounds.Height()) / 60.0);
    std::vector<std::vector<CPoint>> out;
    for (const CPointList& poly : polylines) {
        CPointList mapped;
        for (POSITION pos = poly.GetHeadPosition(); pos;) {
            const CPoint p = poly.GetNext(pos);
            // A group of no extent: every point on the centre.
            if (scale > 0.0) mapped.AddTail(CPoint(RoundClamp((p.x - cx) / scale + 30), RoundClamp((p.y - cy) / scale + 30)));
            else mapped.AddTail(CPoint(30, 30));
        }
        // Repeats are looked for after the mapping, since points that were apart in the drawing
        // often round to the same preview position.
        RemoveDuplicatePointsOpen(mapped);
        // Each polyline gets an outline, even an empty one, for which ReadCraftPreviewHead then
        // answers 0.
        std::vector<CPoint>& kept = out.emplace_back();
        for (POSITION pos = mapped.GetHeadPosition(); pos;) kept.push_back(mapped.GetNext(pos));
    }
    return out;
}

std::vector<BYTE> WriteCraftLibrary(const CCraftLibrary& library) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The current version is written whatever library.version says, and coordinates are not
        // converted, so unitsPerMM must already be the scale of the bounds and elements. The 0 is
        // the reserved word that the readers skip.
        ar << kCraftLibraryMagic << kCraftLibraryVersion << 0 << library.unitsPerMM;
        ar << static_cast<int>(library.bounds.left) << static_cast<int>(library.bounds.top)
           << static_cast<int>(library.bounds.right) << static_cast<int>(library.bounds.bottom);
        ar << static_cast<int>(library.previews.size());
        for (const std::vector<CPoint>& poly : library.previews) {
            ar << static_cast<int>(poly.size());
            for (const CPoint& p : poly) WritePoint(ar, p);
        }
        ar << static_cast<int>(library.elements.size());
        for (const CCraftLibElement& e : library.elements) {
            ar << e.kind;
            switch (e.kind) {
            case CCraftLibElement::kPoint:
                WriteModelPoint(ar, e.position);
                break;
            case CCraftLibElement::kLine:
                ar << e.lineType << e.lineWidth;
                for (int d : e.decoration) ar << d;
                ar << e.closed << static_cast<int>(e.segments.size());
                for (const CCraftLibSegment& seg : e.segments) {
                    ar << seg.type << static_cast<int>(seg.points.size());
                    for (const CPoint& p : seg.points) WriteModelPoint(ar, p);
                }
                break;
            case CCraftLibElement::kText:
                ar << static_cast<DWORD>(e.colour) << e.visible;
                WriteModelPoint(ar, e.position);
                ar.WriteCString(e.text);
                WriteModelFont(ar, e.font);
                break;
            default:
                // A kind without a layout, such as 0, would leave a record that ReadCurrentElement
                // refuses.
                throw CArchiveException(CArchiveException::outOfRange, "");
            }
        }
        // Closing flushes what the archive still buffers; the bytes must be in the file before
        // Detach hands them over.
        ar.Close();
    }
    return file.Detach();
}

bool SaveCraftLibrary(const std::string& path, const CCraftLibrary& library, std::string* error) {
    try {
        // The bytes are complete before the save file is opened, so a value that cannot be stored
        // fails before the disk is touched.
        const std::vector<BYTE> bytes = WriteCraftLibrary(library);
        CAtomicSaveFile file(path);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        // Until this call the file at path is still the previous one.
        file.Commit();
        return true;
    } catch (const CFileException& e) {
        LogFileFailure(e);
        if (error) *error = FileFailureUiText(e);
    } catch (const CArchiveException& e) {
        LogFileFailure(e);
        if (error) *error = LoadResString(kOutOfRangeText);
    }
    return false;
}

CPoint PlaceCraftPoint(const CCraftLibrary& library, int unitsPerMM, CPoint drop, CPoint stored) {
    const CPoint corner = library.bounds.TopLeft();
    if (library.version < kFirstNewLayout) {
        // The offset from the corner is scaled and rounded, half away from zero about the drop point.
        const double f = unitsPerMM / 100.0;
        // With 40 units per millimetre f is 0.4, so an offset of 4 becomes 1.6 and lands 2 units
        // from the drop point.
        const double x = static_cast<double>(drop.x) + RoundClamp(f * (static_cast<double>(stored.x) - corner.x));
        const double y = static_cast<double>(drop.y) + RoundClamp(f * (static_cast<double>(stored.y) - corner.y));
        return CPoint(RoundClamp(x), RoundClamp(y));
    }
    const double f = static_cast<double>(unitsPerMM) / library.unitsPerMM;
    // Point and corner are truncated one by one, which can differ from scaling their offset: with
    // f = 0.1, stored 29 and corner 11 give 2 - 1 = 1, though the offset of 18 would scale to 1.8.
    // The clamp keeps the cast in range, and long long holds the difference of two values near
    // 2e9.
    const auto scaled = [f](int v) { return static_cast<long long>(std::trunc(std::clamp(v * f, -2e9, 2e9))); };
    const long long x = scaled(stored.x) - scaled(corner.x) + drop.x;
    const long long y = scaled(stored.y) - scaled(corner.y) + drop.y;
    return CPoint(RoundClamp(static_cast<double>(x)), RoundClamp(static_cast<double>(y)));
}

LOGFONT PlaceCraftFont(const CCraftLibrary& library, int unitsPerMM, const LOGFONT& stored) {
    LOGFONT font = stored;
    if (library.version < kFirstNewLayout) {
        const double f = unitsPerMM / 100.0;
        font.lfHeight = RoundClamp(stored.lfHeight * f);
        font.lfWidth = RoundClamp(stored.lfWidth * f);
    } else {
        const double f = static_cast<double>(unitsPerMM) / library.unitsPerMM;
        // Truncated like the coordinates of these layouts, so -125 at f = 0.1 becomes -12. The
        // width stays as stored.
        font.lfHeight = static_cast<LONG>(std::trunc(std::clamp(stored.lfHeight * f, -2e9, 2e9)));
    }
    return font;
}
