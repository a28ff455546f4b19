// g_EarlyBlock written in the block form, as files of versions 162 and 163
// carry it behind their full content, and in the early form of the oldest
// programs (no caller in the system: the format has no writer; the stores
// show what the readers take back). Block form: curves with too few points
// go first; a piece with a partner is written as its partner; the smooth
// kinds leave out their intermediate points. Early form: a piece once per
// material, its curves by the curve it is written from (outline or cut
// line), holes and notches one record each, buttonholes by their style's
// points, the grain-line holes the reader adds left out.
#include "legacy/early/EarlyBlock.h"
#include "legacy/early/EarlyKinds.h"
#include "legacy/early/EarlyPiece.h"
#include "legacy/style/OldStyle.h"

#include "legacy/entities/OldHelpers.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// The length counts GBK bytes, not the UTF-8 bytes held in memory: two Chinese characters take 6
// bytes in UTF-8 but go out as length 4 and 4 bytes. An empty text is stored as length 0, which
// ReadCountedText takes as no text.
void WriteCountedText(CArchive& ar, const std::string& utf8) {
    const std::string gbk = Utf8ToGbk(utf8);
    ar << static_cast<int>(gbk.size());
    if (!gbk.empty()) ar.Write(gbk.data(), static_cast<UINT>(gbk.size()));
}

// ReadEarlyPiece takes the extra value only under kEarlyMagicExtra and the id only from version
// 150 on, so nodes written here have to be read back with that magic and such a version.
void WriteNode(CArchive& ar, const COldCurveNode& n) {
    ar << n.kindWord << static_cast<DWORD>(n.x) << static_cast<DWORD>(n.y) << n.extraValue
       << static_cast<DWORD>(n.pointId);
}

// Gives a copy of the chain's pointers, so a caller can remove curves from the piece or reorder
// the vector while walking it.
std::vector<COldEarlyCurve*> CurvesOf(const COldEarlyPiece& piece) {
    std::vector<COldEarlyCurve*> out;
    COldEarlyCurve* c = piece.GetFirstCurve();
    for (int k = 0; k < piece.GetCurveCount() && c; ++k, c = c->next) out.push_back(c);
    return out;
}

// A contour (kind 8) needs three points and a line (kind 9) two. A text (kind 11) is stored
// without nodes, so its point count says nothing and it stays.
bool TooFewPoints(const COldEarlyCurve& c) {
    const int points = c.GetPointCount();
    switch (c.GetKind()) {
    case 8: return points <= 2;
    case 9: return points <= 1;
    case 11: return false;
    default: return points == 0;
    }
}

// The smooth kinds leave out their intermediate points with their copies.
bool Smooth(int kind) {
    return kind == 0 || kind == 8 || kind == 9 || kind == 12 || kind == 14 || kind == 15 || kind == 21;
}

// The fields stand in the order ReadEarlyPiece expects from version 159 on: the style word for
// kinds 8 and 9, the second stored value for kind 9, the stored value, then the text or the nodes.
// A field moved here shifts whatever is read after it.
void WriteCurve(CArchive& ar, const COldEarlyCurve& c) {
    const int kind = c.GetKind();
    ar << kind;
    if (kind == 8 || kind == 9) ar << c.styleWord;
    if (kind == 9) ar << c.secondStoredValue;
    ar << c.storedValue;
    if (kind == 11) {
        const auto& t = static_cast<const COldEarlyCurve11&>(c);
        ar << static_cast<DWORD>(t.x) << static_cast<DWORD>(t.y);
        // An empty text goes out as length 0. The reader still takes the font behind it and then
        // removes the curve, so such a curve does not come back.
        WriteCountedText(ar, t.text);
        const LOGFONT& f = t.font;
        ar << f.lfHeight << f.lfWidth << f.lfEscapement << f.lfOrientation << f.lfWeight;
        ar << f.lfItalic << f.lfUnderline << f.lfStrikeOut << f.lfCharSet << f.lfOutPrecision << f.lfClipPrecision
           << f.lfQuality << f.lfPitchAndFamily;
        ar.WriteCString(f.FaceName());
        // No node count follows a text: the reader goes on to the next curve at this place too.
        return;
    }
    // Gathered before anything is written, because the node count stands first and leaving out
    // intermediate points changes it.
    std::vector<const COldCurveNode*> nodes;
    const COldCurveNode* p = c.GetHead();
    for (int i = 0; i < c.GetNodeCount() && p; ++i, p = p->next) {
        if (Smooth(kind) && p->Code() == kOldIntermediate) {
            // The copies of an intermediate point go with it.
            while (i + 1 < c.GetNodeCount() && p->next && p->next->Code() == kOldSizeCopy) {
                // i moves together with p, so the count keeps guarding the walk. With three sizes,
                // an intermediate point at index 3 has its copies at 4 and 5; the skip ends on 5
                // and the for step goes on to 6.
                p = p->next;
                ++i;
            }
            continue;
        }
        nodes.push_back(p);
    }
    ar << static_cast<int>(nodes.size());
    for (const COldCurveNode* n : nodes) WriteNode(ar, *n);
    if (kind == 3) {
        const auto& b = static_cast<const COldEarlyCurve3&>(c);
        ar << b.style << b.tackLength << b.width << b.spareLength << b.eyeRadius << b.innerRadius << b.barLength;
    } else if (kind == 26) {
        const auto& s = static_cast<const COldEarlyCurve26&>(c);
        // The values go out size by size, one from each array in turn, not array by array. The
        // reader takes N values for each array, so an array shorter than N is filled up with
        // zeros.
        const int n = EarlySizeCount();
        for (int i = 0; i < n; ++i)
            for (const auto& a : s.arrays) {
                const auto at = static_cast<std::size_t>(i);
                ar << static_cast<DWORD>(at < a.size() ? a[at] : 0);
            }
        // The flag tells the reader whether a node follows. That node is three words, without the
        // extra value and id, so WriteNode does not fit here.
        ar << (s.extraNode ? 1 : 0);
        if (s.extraNode) ar << s.extraNode->kindWord << static_cast<DWORD>(s.extraNode->x) << static_cast<DWORD>(s.extraNode->y);
        ar << s.wordA;
    } else if (kind == 28) {
        const auto& m = static_cast<const COldEarlyCurve28&>(c);
        ar << m.type << m.firstKind << m.secondKind;
        WriteCountedText(ar, m.name);
    }
}

// This layout suits versions 162 and 163: before 162 the reader takes the count as a number
// instead of a text, and from 164 on it skips five more words after the rotation.
void WritePiece(CArchive& ar, const COldEarlyPiece& p) {
    ar << static_cast<DWORD>(p.identifier) << p.stateWord << p.changedFlag << p.upgradedFlag << p.rotation;
    ar << p.flipHorizontal << p.flipVertical << static_cast<DWORD>(p.reserved[2]) << static_cast<DWORD>(p.reserved[3]);
    ar << static_cast<DWORD>(p.storedInt1) << static_cast<DWORD>(p.storedInt2);
    for (const std::string* t : {&p.text1, &p.text2, &p.text3, &p.countText, &p.materialText}) WriteCountedText(ar, *t);
    ar << p.shrinkage1 << p.shrinkage2 << p.firstAttribute << p.grainArrowStyle << p.secondAttribute
       << p.thirdAttribute << p.fourthAttribute << static_cast<DWORD>(p.fifthAttribute);
    const std::vector<COldEarlyCurve*> curves = CurvesOf(p);
    ar << static_cast<int>(curves.size());
    for (const COldEarlyCurve* c : curves) WriteCurve(ar, *c);
}

}  // namespace

// Begins with the units per millimetre, as ReadEarlyBlock does; version and magic are not written,
// the reader gets them as arguments. Storing changes the block in memory, since the curves with
// too few points are removed from the pieces themselves.
int COldStyle::StoreEarlyBlock(CArchive& ar) {
    const auto& ring = g_EarlyBlock.Pieces();
    std::vector<COldEarlyPiece*> pieces;
    COldEarlyPiece* p = ring.head;
    for (int i = 0; i < ring.count && p; ++i, p = p->next) pieces.push_back(p->partner ? p->partner : p);
    // Has to come before the pieces are written: WritePiece puts the curve count ahead of the
    // curves and takes both from the piece as it then stands.
    for (COldEarlyPiece* piece : pieces)
        for (COldEarlyCurve* c : CurvesOf(*piece))
            if (TooFewPoints(*c)) piece->RemoveCurve(c);
    ar << g_EarlyBlock.GetUnitsPerMM();
    for (const std::string& t : g_EarlyBlock.texts) ar.WriteCString(t);
    ar << static_cast<int>(pieces.size()) << g_EarlyBlock.GetSizeCount();
    // Sizes go in list order here, while StoreEarlyFile writes them sorted. ReadEarlySizes appends
    // them as they come and sorts afterwards.
    const COldEarlySize* s = g_EarlyBlock.GetFirstSize();
    for (int i = 0; i < g_EarlyBlock.GetSizeCount() && s; ++i, s = s->next) {
        ar.WriteCString(s->name);
        ar << s->firstGrade << s->secondGrade << static_cast<DWORD>(s->color);
    }
    for (const COldEarlyPiece* piece : pieces) WritePiece(ar, *piece);
    return 1;
}

// ---- The early form ---------------------------------------------------------------------------------

namespace {

// The display settings the early form's writer reads, at their defaults: the
// cut line written as an assistant contour, assistant lines of style 0 as
// style 3, no cut-line variants, inner tapered darts as contours; the marks
// where lines meet the outline 5.0 mm long and 3.5 mm wide.
constexpr bool kWriteOtherOutline = true;
constexpr bool kLineStyleThree = true;
constexpr bool kWriteInnerTapered = true;
// In tenths of a millimetre: at 40 units a millimetre, 50 gives 50 / 10.0 * 40 = 200 units.
constexpr int kMarkLengthTenths = 50;
constexpr int kMarkWidthTenths = 35;

// Positions of a point's run in the order the early form keeps its sizes:
// the first list size at its place in the order array, the others after it in
// list order (the remaining places in ascending order).
std::vector<int> WrittenSizeOrder() {
    // Example: with four sizes and the first list size at place 2 of the order array, the result
    // is {1, 2, 0, 3}. The run's node 0, the point itself, is then written third. Without sizes
    // the result is empty.
    const int n = EarlySizeCount();
    std::vector<int> slotOf(static_cast<std::size_t>(n), 0);
    if (n <= 0) return slotOf;
    int firstAt = 0;
    for (int j = 0; j < n; ++j)
        if (g_EarlyBlock.GetSortedSize(j) == g_EarlyBlock.GetFirstSize()) firstAt = j;
    // slotOf[j] = the run's node index written at place j.
    int next = 1;
    for (int j = 0; j < n; ++j) slotOf[static_cast<std::size_t>(j)] = j == firstAt ? 0 : next++;
    return slotOf;
}

// The number of records stands before them and is known only at the end, so they are gathered in
// memory first. The file must be declared ahead of the archive, which is built on its address and,
// members being destroyed in reverse order, goes before it. Whoever writes a record raises count.
struct CRecords {
    CMemFile file;
    CArchive ar{&file, CArchive::store};
    int count = 0;
};

// The 12-byte node of files before version 150 without the extra magic: no extra value and no id.
void WriteShortNode(CArchive& ar, int word, int x, int y) { ar << word << static_cast<DWORD>(x) << static_cast<DWORD>(y); }

// The nodes of a point's run, in the written size order; other nodes alone.
void CollectRun(const COldCurveNode* point, std::vector<const COldCurveNode*>& out) {
    // Appends N nodes whatever the curve holds: a run ends early where the next node is not a size
    // copy, and its last node then fills the missing sizes. With three sizes, a point P with one
    // copy C becomes P, C, C before reordering. The point must not be null, since there would be
    // nothing to repeat.
    const int n = EarlySizeCount();
    std::vector<const COldCurveNode*> run;
    const COldCurveNode* p = point;
    for (int s = 0; s < n && p; ++s, p = p->next) {
        run.push_back(p);
        if (!p->next || p->next->Code() != kOldSizeCopy) break;
    }
    while (static_cast<int>(run.size()) < n) run.push_back(run.back());
    // The entries are pointers to the curve's own nodes, so a change to a node's kind word before
    // writing shows in the record.
    for (int slot : WrittenSizeOrder()) out.push_back(run[static_cast<std::size_t>(slot)]);
}

// Every node of a curve once, the runs in the written order; `keep` says
// which single nodes and points are written.
template <class Keep>
std::vector<const COldCurveNode*> WrittenNodes(const COldEarlyCurve& c, Keep&& keep) {
    std::vector<const COldCurveNode*> out;
    const COldCurveNode* p = c.GetHead();
    for (int i = 0; i < c.GetNodeCount() && p; ++i, p = p->next) {
        // Copies are passed over here whether or not their point is kept, so a point that keep
        // refuses loses its copies as well.
        if (p->Code() == kOldSizeCopy) continue;  // with its point
        if (!keep(*p)) continue;
        if (p->IsPoint()) CollectRun(p, out);
        else out.push_back(p);
    }
    return out;
}

void WriteNodes(CArchive& ar, const std::vector<const COldCurveNode*>& nodes) {
    ar << static_cast<int>(nodes.size());
    for (const COldCurveNode* n : nodes) WriteShortNode(ar, n->kindWord, n->x, n->y);
}

// The outline kinds leave out intermediate points, reference and parameter nodes.
bool OutlineNode(const COldCurveNode& n) {
    return n.Code() != kOldIntermediate && n.Code() != 104 && n.Code() != kOldParameterNode;
}

int LineStyleWord(const COldEarlyCurve& c) {
    // The low four bits alone are the style: 0x12 gives 2, while 0x10 has none and becomes 3.
    const int style = c.styleWord & 0xF;
    return style != 0 ? style : (kLineStyleThree ? 3 : 1);
}

void WriteContour(CRecords& r, int kind, const COldEarlyCurve& c, int styleWord) {
    // The style word stands between kind and node count. The reader looks for one there for kinds
    // 8 and 9 only, so other kinds must not be written through this function.
    r.ar << kind << styleWord;
    WriteNodes(r.ar, WrittenNodes(c, OutlineNode));
    ++r.count;
}

// A notch record of a line meeting the written-from curve at one end.
void WriteLineMark(CRecords& r, const COldEarlyCurve& line, const COldEarlyCurve& from, bool atEnd) {
    // For each size, finds where the line's end meets the other curve and a second point one mark
    // length from there towards the line's next point, then writes both as the two runs of a notch
    // record. The sizes are walked in sorted order, so the positions are already in the written
    // order and need no CollectRun.
    const int n = EarlySizeCount();
    const double u = EarlyUnits();
    const double m = kMarkLengthTenths / 10.0 * u;
    std::vector<CPoint> meet, second;
    for (int slot = 0; slot < n; ++slot) {
        const COldEarlySize* size = g_EarlyBlock.GetSortedSize(slot);
        std::vector<CPoint> poly, outline;
        // A curve that is not smooth leaves its polyline empty. An empty outline is no obstacle:
        // the mark then sits at the line's own end.
        if (auto* smooth = dynamic_cast<const COldEarlySmoothCurve*>(&line)) smooth->GetCachePolyline(size, poly);
        if (auto* smooth = dynamic_cast<const COldEarlySmoothCurve*>(&from)) smooth->GetCachePolyline(size, outline);
        // Leaves before anything is written, so a line without a polyline in one size adds neither
        // a partial record nor a count.
        if (poly.size() < 2) return;
        const CPoint p1 = atEnd ? poly.back() : poly.front();
        const CPoint p2 = atEnd ? poly[poly.size() - 2] : poly[1];
        // The line's end stands in when no crossing is found; best below 0 means none so far.
        CPoint at = p1;
        double best = -1.0;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            // The modulo adds the side from the last point back to the first, as the curve is
            // taken as closed.
            const CPoint a = outline[i], b = outline[(i + 1) % outline.size()];
            int x = 0, y = 0;
            const int hit = OldIntersectSegments(p1.x, p1.y, p2.x, p2.y, a.x, a.y, b.x, b.y, &x, &y);
            if (hit != 1 && hit != 2) continue;
            // The crossing has to lie within the outline side's box, borders included.
            if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x) || y < std::min(a.y, b.y) || y > std::max(a.y, b.y))
                continue;
            // Not beyond P2 as seen from P1 (in doubles: the places may lie at the int limits).
            const double vx = double(p2.x) - p1.x, vy = double(p2.y) - p1.y;
            // Compares the projection on P1-P2 with the squared length. For P1 (0,0) and P2
            // (100,0), x = 120 gives 12000 against 10000 and is refused; x = -5 gives -500 and
            // passes this test, so a place behind P1 can count for a line that stops short of the
            // outline.
            const double along = (double(x) - p1.x) * vx + (double(y) - p1.y) * vy;
            if (along > vx * vx + vy * vy) continue;
            const double d = std::hypot(double(x) - p1.x, double(y) - p1.y);
            // The crossing nearest to P1 wins; at equal distance the one found first stays.
            if (best < 0 || d < best) {
                best = d;
                at = CPoint(x, y);
            }
        }
        const double ex = double(p2.x) - at.x, ey = double(p2.y) - at.y;
        const double len = std::hypot(ex, ey);
        // Scales the way from the crossing to P2 to the mark length: crossing (0,0), P2 (0,400)
        // and m = 200 give f = 0.5 and the second point (0,200). A P2 nearer than m puts the point
        // beyond it, and a length of 0 makes both points coincide.
        const double f = len > 0 ? m / len : 0.0;
        meet.push_back(at);
        // Clamped while still a double, because converting a double outside the int range is
        // undefined.
        second.emplace_back(static_cast<int>(std::clamp(std::trunc(at.x + f * ex), -2147483648.0, 2147483647.0)),
                            static_cast<int>(std::clamp(std::trunc(at.y + f * ey), -2147483648.0, 2147483647.0)));
    }
    // Two runs of N nodes and one single node: 7 nodes for three sizes.
    r.ar << 13 << 2 * n + 1;
    for (int s = 0; s < n; ++s) WriteShortNode(r.ar, s == 0 ? 0 : kOldSizeCopy, meet[s].x, meet[s].y);
    // The copies keep the bits above the low byte of their point (0x100), the same rule
    // WriteEarlyPieceCurves applies to notch points of code 1.
    for (int s = 0; s < n; ++s) WriteShortNode(r.ar, s == 0 ? 0x101 : 0x140, second[s].x, second[s].y);
    const int value = static_cast<int>((atEnd ? kMarkLengthTenths : kMarkWidthTenths) / 10.0 * u);
    WriteShortNode(r.ar, kOldFixedFirst, value, 0);
    ++r.count;
}

}  // namespace

// Writes the node count and nodes of the buttonhole between a and the next point; kind and style
// are left to the caller. A return of 0 means that nothing went into the archive, and the caller
// then drops the whole record.
int COldStyle::StoreEarlyButtonhole(COldEarlyCurve& curve, const COldCurveNode* a, CArchive& ar) {
    auto& hole = static_cast<COldEarlyCurve3&>(curve);
    const COldCurveNode* b = curve.NextPoint(const_cast<COldCurveNode*>(a));
    if (!a || !b || a == b) return 0;
    const int u = EarlyUnits();
    // Style 0 is written as style 1 with bars of 6 mm, which the curve keeps.
    if (hole.style == 0) hole.barLength = 6 * u;
    // The curve's own style stays 0 and just this local becomes 1, so the caller makes the same
    // replacement when it writes the style.
    const int style = hole.style == 0 ? 1 : hole.style;
    const double dx = double(b->x) - a->x, dy = double(b->y) - a->y;
    const double len = std::hypot(dx, dy);
    const double e = hole.eyeRadius, in = hole.innerRadius, t = hole.tackLength, w = hole.width;
    // Integer halves: a width of 7 gives w2 = 3. Where the code uses w / 2.0 instead it gets 3.5,
    // and the two must not be exchanged, as the written places would move.
    const int w2 = hole.width / 2, h = hole.barLength / 2;
    // Left out: a buttonhole of no length, one of a style outside the table,
    // and in styles 16 and 32 one wider than its eye, whose points have no place.
    if (len == 0.0) return 0;
    if ((style == 16 || style == 32) && w > 2 * e) return 0;
    // Unit vectors: for A (0,0) and B (100,0), u is (1,0) and n is (0,1). The division relies on
    // the length of 0 having been refused above.
    const double nx = -dy / len, ny = dx / len;  // AB turned by +90 degrees
    const double ux = dx / len, uy = dy / len;
    auto tr = [](double v) { return std::trunc(v); };
    // How one written point gets its place in each size. A placed point follows A or B of that
    // very size; a built point is computed once in the first size and then only shifted along with
    // A.
    struct CPointSpec {
        bool fromB;      // placed from B's positions (else A's, or built)
        bool built;      // computed in the first size, moved by A's offset
        double x, y;     // the offset (placed) or the first-size position (built)
        bool wordsOfB;   // the node words of B's run
    };
    // These styles cut the offset to whole units before it is added, the others cut the sum. An
    // offset of -2.7 on 10 gives 10 - 2 = 8 in the first case and 7.3, cut to 7, in the second.
    const bool truncAcross = style == 1 || style == 128 || style == 16;
    auto across = [&](bool fromB, double k) {
        double ox = k * nx, oy = k * ny;
        if (truncAcross) {
            ox = tr(ox);
            oy = tr(oy);
        }
        return CPointSpec{fromB, false, ox, oy, fromB};
    };
    auto builtAt = [&](double x, double y, bool wordsOfB) { return CPointSpec{false, true, tr(x), tr(y), wordsOfB}; };
    // Places on the line AB: in from A, in back from B, and the tack length back from B. They are
    // cut to whole units at once because further offsets are built on them.
    const double cx = tr(a->x + in * ux), cy = tr(a->y + in * uy);
    const double c2x = tr(b->x - in * ux), c2y = tr(b->y - in * uy);
    const double txp = tr(b->x - t * ux), typ = tr(b->y - t * uy);
    const CPointSpec A{false, false, 0, 0, false}, B{true, false, 0, 0, true};
    // An offset of length k along a direction turned by +90 degrees.
    auto turned = [](double k, double vx, double vy) {
        // A direction of no length gives no offset instead of a division by zero.
        const double l = std::hypot(vx, vy);
        return l > 0 ? std::pair<double, double>{-vy * k / l, vx * k / l} : std::pair<double, double>{0.0, 0.0};
    };
    std::vector<CPointSpec> points;
    // The number and order of the points belong to the style, since the record holds bare nodes
    // with nothing to tell them apart. Nothing has been written up to here, so an unknown style
    // can still be refused.
    switch (style) {
    case 1:
    case 128: points = {A, B, across(false, -h), across(false, h), across(true, -h), across(true, h)}; break;
    case 2: points = {A, across(false, e), across(false, -e), B, builtAt(cx, cy, true)}; break;
    case 4:
    case 8: {
        // Across the direction from the tack's place to B. With a tack length of 0 both are the
        // same place, the direction has no length, and tPlus and tMinus fall on it.
        const auto [ox, oy] = turned(w / 2.0, double(b->x) - txp, double(b->y) - typ);
        const CPointSpec tPlus = builtAt(txp + ox, typ + oy, true), tMinus = builtAt(txp - ox, typ - oy, true);
        if (style == 4)
            points = {A, across(false, e), across(false, -e), builtAt(txp, typ, true), tPlus, tMinus,
                      across(true, w2), across(true, -w2), builtAt(cx, cy, true)};
        else
            points = {A, across(false, e), across(false, -e), B, builtAt(cx, cy, false), tMinus, tPlus};
        break;
    }
    case 16:
    case 32: {
        // The distance along AB at which a circle of radius e is cut by a line q beside AB: e = 50
        // and a width of 60 give sqrt(2500 - 900) = 40. Style 16 uses the integer half, style 32
        // the exact one.
        const double q = style == 16 ? w2 : w / 2.0;
        const double sD = tr(std::sqrt(std::max(0.0, e * e - q * q)));
        const double sE = tr(std::sqrt(std::max(0.0, e * e - double(w2) * w2)));
        const double ddx = tr(a->x + sD * ux), ddy = tr(a->y + sD * uy);
        const double ex = tr(b->x - sE * ux), ey = tr(b->y - sE * uy);
        const auto [dox, doy] = turned(w2, ddx - a->x, ddy - a->y);
        // The direction is taken from A, not from B, so that the plus offset falls on the same
        // side of the line at both ends as long as this place lies beyond A.
        const auto [eox, eoy] = turned(w2, ex - a->x, ey - a->y);
        if (style == 16)
            points = {A, builtAt(cx, cy, false), builtAt(ddx + dox, ddy + doy, false), builtAt(ddx - dox, ddy - doy, false),
                      across(true, -w2), B, across(true, w2), across(true, -h), across(true, h)};
        else
            points = {A, B, builtAt(cx, cy, false), builtAt(ddx + dox, ddy + doy, false),
                      builtAt(ddx - dox, ddy - doy, false), builtAt(c2x, c2y, false), builtAt(ex + eox, ey + eoy, true),
                      builtAt(ex - eox, ey - eoy, true)};
        break;
    }
    case 64: points = {A, B}; break;
    // Here the two radii are plain x offsets from A and B, whatever the direction of the
    // buttonhole.
    case 256: points = {A, CPointSpec{false, false, in, 0, false}, CPointSpec{true, false, e, 0, true}}; break;
    default: return 0;
    }
    // CollectRun fills both runs to the same N nodes in the written size order, so one index s
    // addresses the same size in both.
    std::vector<const COldCurveNode*> runA, runB;
    CollectRun(a, runA);
    CollectRun(b, runB);
    const int n = static_cast<int>(runA.size());
    // Style 1 has six points, so with three sizes the count is 18.
    ar << static_cast<int>(points.size()) * n;
    for (const CPointSpec& p : points)
        for (int s = 0; s < n; ++s) {
            const COldCurveNode* at = p.fromB ? runB[s] : runA[s];
            double x = at->x + p.x, y = at->y + p.y;
            if (p.built) {
                // A first-size place of 500 becomes 510 in a size whose A lies at 110 instead of
                // 100. B's own movement does not enter.
                x = p.x + (double(runA[s]->x) - a->x);
                y = p.y + (double(runA[s]->y) - a->y);
            }
            // The words come from a whole run of A or B, so a new point gets the same sequence of
            // point and copy codes.
            const int word = (p.wordsOfB ? runB[s] : runA[s])->kindWord;
            WriteShortNode(ar, word, static_cast<int>(std::clamp(tr(x), -2147483648.0, 2147483647.0)),
                           static_cast<int>(std::clamp(tr(y), -2147483648.0, 2147483647.0)));
        }
    return 1;
}

namespace {

// The number before the first '@' of a count text, without its sign.
int LeadingCount(const std::string& text) {
    // "12@3" gives 12, "-4" gives 4 and a text without leading digits 0. The loop stops once v
    // reaches 100,000,000, so v is at most 999,999,999 and fits an int.
    const std::string head = text.substr(0, text.find('@'));
    long long v = 0;
    std::size_t i = 0;
    while (i < head.size() && (head[i] == ' ' || head[i] == '-' || head[i] == '+')) ++i;
    for (; i < head.size() && head[i] >= '0' && head[i] <= '9' && v < 100000000; ++i) v = v * 10 + (head[i] - '0');
    return static_cast<int>(v);
}

}  // namespace

// Decides which curve the piece is written from, writes the others relative to it into a memory
// buffer, and at the end puts the record count and the buffer into out. The count also goes back
// through records. Kind words of notch copies are changed in the piece on the way.
void COldStyle::WriteEarlyPieceCurves(COldEarlyPiece& piece, CArchive& out, int& records) {
    CRecords r;
    COldEarlyCurve* outline = nullptr;
    COldEarlyCurve* cut12 = nullptr;
    COldEarlyCurve* cut21 = nullptr;
    piece.FindCurve(0, &outline);
    piece.FindCurve(12, &cut12);
    piece.FindCurve(21, &cut21);
    const bool negative = piece.HasNegativeParameter() != 0;
    COldEarlyCurve* cut = cut12 ? cut12 : cut21;
    // With a curve of kind 12, a negative parameter selects the outline and otherwise that curve;
    // with one of kind 21 it is the other way round. Without either, the outline is used. from can
    // be null when there is no outline, which is why it is tested before line marks are written.
    COldEarlyCurve* from = cut12 ? (negative ? outline : cut12) : cut21 ? (negative ? cut21 : outline) : outline;
    COldEarlyCurve* other = from == outline ? cut : outline;
    // The marks, darts, pleat lines and notches that belong to the curve written from.
    int family[4] = {5, 6, 7, 13};
    if (from && from == cut12) std::copy_n(std::begin({17, 19, 20, 18}), 4, family);
    if (from && from == cut21) std::copy_n(std::begin({22, 24, 25, 23}), 4, family);
    auto inFamily = [&](int kind) { return std::find(std::begin(family), std::end(family), kind) != std::end(family); };
    // Size copies of a notch point of code 1 carry its kind word, in the block too.
    std::vector<COldEarlyCurve*> curves = CurvesOf(piece);
    for (COldEarlyCurve* c : curves) {
        if (c->GetKind() != 13 && c->GetKind() != 18 && c->GetKind() != 23) continue;
        int word = 0;
        COldCurveNode* p = c->GetHead();
        for (int i = 0; i < c->GetNodeCount() && p; ++i, p = p->next) {
            // The value -1 marks a point of another code, whose copies stay as they are. After a
            // point of word 0x301 the copies get 0x300 with the copy code in the low byte.
            if (p->IsPoint()) word = p->Code() == 1 ? p->kindWord : -1;
            else if (p->Code() == kOldSizeCopy && word >= 0) p->kindWord = (word & ~0xFF) | kOldSizeCopy;
        }
    }
    // One piece in the block: the chain from the curve after the cut line (or the outline).
    if (g_EarlyBlock.Pieces().count == 1 && (cut || outline)) {
        // Example: the chain A, B, cut, D, E is written as D, E, A, B, cut.
        const auto at = std::find(curves.begin(), curves.end(), cut ? cut : outline);
        if (at != curves.end()) std::rotate(curves.begin(), at + 1, curves.end());
    }
    const int n = EarlySizeCount();
    for (COldEarlyCurve* c : curves) {
        const int kind = c->GetKind();
        if (c == from) {
            // Written as kind 0 even when it is a cut line, because the reader takes kind 0 as the
            // outline.
            r.ar << 0;
            WriteNodes(r.ar, WrittenNodes(*c, OutlineNode));
            ++r.count;
        } else if (c == other) {
            if (kWriteOtherOutline) WriteContour(r, 8, *c, LineStyleWord(*c));
        } else if (kind == 8 || kind == 9) {
            WriteContour(r, kind, *c, LineStyleWord(*c));
            if (kind == 9 && c->secondStoredValue != 0 && from) {
                WriteLineMark(r, *c, *from, false);
                WriteLineMark(r, *c, *from, true);
            }
        } else if (kind == 1) {
            r.ar << 1;
            WriteNodes(r.ar, WrittenNodes(*c, [](const COldCurveNode&) { return true; }));
            ++r.count;
        } else if (kind == 2 || kind == 4) {
            // One record a hole: its centre's run, the radius and size nodes;
            // the grain line's hole was never stored.
            const COldCurveNode* p = c->GetHead();
            for (int i = 0; i < c->GetNodeCount() && p; ++i, p = p->next) {
                // AddGrainLineHoles makes this hole again when a file is read; storing it would
                // give the piece two.
                if (!p->IsPoint() || (p->kindWord & 0xFFF & 0x800)) continue;
                std::vector<const COldCurveNode*> nodes;
                CollectRun(p, nodes);
                const COldCurveNode* q = p;
                // Steps over the hole's N nodes to the radius and size nodes. The next loop stops
                // at a point or on coming round to the head, so a hole lacking them does not
                // borrow from its neighbour.
                for (int k = 0; k < n && q; ++k) q = q->next;
                for (int k = 0; k < 2 && q && q != c->GetHead() && !q->IsPoint(); ++k, q = q->next) nodes.push_back(q);
                r.ar << kind;
                WriteNodes(r.ar, nodes);
                ++r.count;
            }
        } else if (kind == 3) {
            const std::vector<COldCurveNode*> pts = [&] {
                std::vector<COldCurveNode*> v;
                COldCurveNode* p = c->GetHead();
                for (int i = 0; i < c->GetNodeCount() && p; ++i, p = p->next)
                    if (p->IsPoint()) v.push_back(p);
                return v;
            }();
            const int style = static_cast<COldEarlyCurve3*>(c)->style;
            // Points are taken in pairs, one pair a buttonhole: five points give two, and the last
            // is left out.
            for (std::size_t k = 0; k + 1 < pts.size(); k += 2) {
                // Written to a buffer of its own, since kind and style must stand before the nodes
                // but may not be written when the buttonhole is refused. The inner block closes
                // the archive, which flushes it, before the bytes are read.
                CMemFile one;
                int written = 0;
                {
                    CArchive ar(&one, CArchive::store);
                    written = StoreEarlyButtonhole(*c, pts[k], ar);
                }
                if (!written) continue;
                r.ar << 3 << (style == 0 ? 1 : style);
                const std::vector<BYTE>& bytes = one.GetData();
                if (!bytes.empty()) r.ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
                ++r.count;
            }
        } else if (kind == 11) {
            const auto& t = static_cast<const COldEarlyCurve11&>(*c);
            r.ar << 11 << static_cast<DWORD>(t.x) << static_cast<DWORD>(t.y);
            WriteCountedText(r.ar, t.text);
            const LOGFONT& f = t.font;
            r.ar << f.lfHeight << f.lfWidth << f.lfEscapement << f.lfOrientation << f.lfWeight;
            r.ar << f.lfItalic << f.lfUnderline << f.lfStrikeOut << f.lfCharSet << f.lfOutPrecision << f.lfClipPrecision
                 << f.lfQuality << f.lfPitchAndFamily;
            // The reader takes exactly 32 bytes. At most 31 are copied into the zeroed array, so
            // the name stays ended by a zero.
            char face[32] = {};
            const std::string gbk = TruncateForGbk(f.FaceName(), 31);
            const std::string stored = Utf8ToGbk(gbk);
            std::memcpy(face, stored.data(), std::min<std::size_t>(stored.size(), 31));
            r.ar.Write(face, 32);
            ++r.count;
        } else if (kind == 29) {
            if (!kWriteInnerTapered) continue;
            std::vector<const COldCurveNode*> nodes;
            const COldCurveNode* p = c->GetHead();
            // The last two nodes are not part of the contour and are left out. The rest goes in
            // the curve's own order, without the reordering of CollectRun.
            for (int i = 0; i + 2 < c->GetNodeCount() && p; ++i, p = p->next) nodes.push_back(p);
            r.ar << 8 << 3;
            WriteNodes(r.ar, nodes);
            ++r.count;
        } else if (inFamily(kind)) {
            const int written = kind == family[0] ? 5 : kind == family[1] ? 6 : kind == family[2] ? 7 : 13;
            if (written != 13) {
                r.ar << written;
                WriteNodes(r.ar, WrittenNodes(*c, [](const COldCurveNode&) { return true; }));
                ++r.count;
                continue;
            }
            // One record a notch: A's run, B's run and the code-102 node.
            const COldCurveNode* p = c->GetHead();
            // A notch takes 2 * N + 2 nodes in the curve, 8 for three sizes. An incomplete group
            // at the end is not written.
            const int per = 2 * n + 2;
            for (int k = 0; per > 0 && k + per <= c->GetNodeCount() && p; k += per) {
                std::vector<const COldCurveNode*> nodes;
                CollectRun(p, nodes);
                const COldCurveNode* q = p;
                for (int s = 0; s < n && q; ++s) q = q->next;
                CollectRun(q, nodes);
                for (int s = 0; s < n && q; ++s) q = q->next;
                const COldCurveNode* c102 = q;
                std::vector<const COldCurveNode*> kept;
                for (const COldCurveNode* x : nodes)
                    if (x->Code() <= kOldFixedFirst) kept.push_back(x);
                // The count includes the closing node under the same test that writes it below;
                // the two must stay alike or the following records are misread.
                r.ar << 13 << static_cast<int>(kept.size()) + (c102 && c102->Code() == kOldFixedFirst ? 1 : 0);
                for (const COldCurveNode* x : kept) WriteShortNode(r.ar, x->kindWord, x->x, x->y);
                if (c102 && c102->Code() == kOldFixedFirst) WriteShortNode(r.ar, kOldFixedFirst, c102->x, c102->y);
                ++r.count;
                for (int s = 0; s < per && p; ++s) p = p->next;
            }
        }
    }
    // The archive buffers its output; without the flush the last bytes would be absent from the
    // file's data.
    r.ar.Flush();
    records = r.count;
    out << r.count;
    const std::vector<BYTE>& bytes = r.file.GetData();
    if (!bytes.empty()) out.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Output starts at the texts: the units and the other words ReadEarlyFile takes before them must
// already stand in the archive.
int COldStyle::StoreEarlyFile(CArchive& ar) {
    for (const std::string& t : g_EarlyBlock.texts) WriteCountedText(ar, t);
    std::vector<COldEarlyPiece*> written;
    const auto& ring = g_EarlyBlock.Pieces();
    COldEarlyPiece* p = ring.head;
    // A piece with a partner is written as that partner, unless the partner has a negative
    // parameter; then the piece itself is written.
    for (int i = 0; i < ring.count && p; ++i, p = p->next)
        written.push_back(!p->partner || p->partner->HasNegativeParameter() ? p : p->partner);
    // Has to equal the number of rounds made below: "A@B@C" counts as three pieces, and an empty
    // material text still as one.
    int count = 0;
    for (const COldEarlyPiece* w : written)
        count += 1 + static_cast<int>(std::count(w->materialText.begin(), w->materialText.end(), '@'));
    ar << count << g_EarlyBlock.GetSizeCount();
    for (int j = 0; j < g_EarlyBlock.GetSizeCount(); ++j) {
        // Sorted order, matching the order in which CollectRun writes the nodes of a run.
        const COldEarlySize* s = g_EarlyBlock.GetSortedSize(j);
        if (!s) continue;
        WriteCountedText(ar, s->name);
        ar << s->firstGrade << s->secondGrade << static_cast<DWORD>(s->color);
    }
    for (COldEarlyPiece* w : written) {
        COldEarlyCurve* stored = nullptr;
        const bool fromEnd = w->FindCurve(21, &stored) != 0;
        std::string materials = w->materialText;
        std::string counts = w->countText;
        const int k = 1 + static_cast<int>(std::count(materials.begin(), materials.end(), '@'));
        for (int m = 0; m < k; ++m) {
            for (const std::string* t : {&w->text1, &w->text2, &w->text3}) WriteCountedText(ar, *t);
            ar << std::abs(LeadingCount(counts));
            // Counts are used up from the front, and the last one repeats when there are more
            // materials than counts. With a third attribute of 6, the first count serves for all
            // materials.
            if (w->thirdAttribute != 6 && counts.find('@') != std::string::npos) counts = counts.substr(counts.find('@') + 1);
            std::string name = materials;
            if (k > 1 && m + 1 < k) {
                // For "A@B@C" the names come out as C, B, A when the piece has a curve of kind 21,
                // otherwise as A, B, C. The last round takes what remains, so it needs no split.
                const std::size_t at = fromEnd ? materials.rfind('@') : materials.find('@');
                name = fromEnd ? materials.substr(at + 1) : materials.substr(0, at);
                materials = fromEnd ? materials.substr(0, at) : materials.substr(at + 1);
            }
            WriteCountedText(ar, name);
            ar << w->shrinkage1 << w->shrinkage2 << w->firstAttribute << w->grainArrowStyle << w->secondAttribute
               << w->thirdAttribute << w->fourthAttribute << static_cast<DWORD>(w->fifthAttribute);
            int records = 0;
            WriteEarlyPieceCurves(*w, ar, records);
        }
    }
    return 1;
}
