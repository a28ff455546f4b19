// The RS-274-D cutter drivers.
#include "output/CutterDrivers.h"

#include "output/PlotFormat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// ---- the shared records ----------------------------------------------------------

std::string Rs274d::PointRecord(const char* code, CPoint p, long long offset) {
    // The sum is made in 64 bits because the offset is a long long, so pages far along the plot
    // don't overflow int. With code "M14*", point (30, 40) and offset 1000 the result is
    // "M14*X1030Y40*". An empty code gives the bare point PCAM uses for the further points of a
    // cut.
    return std::string(code) + "X" + PlotInt(p.x + offset) + "Y" + PlotInt(p.y) + "*";
}

std::string Rs274d::CleanText(const std::string& text) {
    std::string clean;
    clean.reserve(text.size());
    for (const char c : text) {
        // Without the cast a byte of 0x80 or more could be negative where char is signed. It would
        // then count as below 0x20 and vanish from the text.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '*' || byte < 0x20 || byte == 0x7F) continue;
        clean += c;
    }
    return clean;
}

namespace {
// The pleats of `from` whose first point lies within 2 units of the segment
// a-b move, snapped onto it, to the end of `to`, in their order.
void TakePleatsOnSegment(std::vector<CPleatRecord>* from, CPoint a, CPoint b, std::vector<CPleatRecord>* to) {
    // The loop steps forward only when nothing is taken, since erase already returns the pleat
    // that follows.
    for (auto it = from->begin(); it != from->end();) {
        CPoint on;
        if (CPlotDriver::NearestPointOnSegment(it->points[0], 2.0, a, b, &on)) {
            // Snapping puts the pleat exactly on the cut, so the knife doesn't leave its line when
            // it stops there.
            it->points[0] = on;
            to->push_back(*it);
            it = from->erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace

std::string Rs274d::CutMeetingPleats(std::vector<CPleatRecord>* pleats, CPoint from, CPoint to, long long offset,
                                     const char* lineEnd) {
    std::string out;
    std::vector<CPleatRecord> met;
    // From here on the met pleats belong to this cut. They are gone from the caller's list, so a
    // second cut along the same line doesn't write them again.
    TakePleatsOnSegment(pleats, from, to, &met);
    const auto distance = [from](const CPleatRecord& r) {
        return std::hypot(static_cast<double>(r.points[0].x) - from.x, static_cast<double>(r.points[0].y) - from.y);
    };
    while (!met.empty()) {
        std::size_t best = 0;
        // Picks the nearest remaining pleat on each round. The "<=" lets a later pleat win a tie:
        // of two at distance 50, the second in the list is written first.
        for (std::size_t i = 1; i < met.size(); ++i)
            if (distance(met[i]) <= distance(met[best])) best = i;
        const CPleatRecord& r = met[best];
        // For a cut from (0, 0) to (100, 0) and a pleat at (40, 0) with its target at (40, 20),
        // this writes M14 to X40Y0, M19 to X40Y20 and M15 back to X40Y0. The M14 to X100Y0 after
        // the loop then goes on from the cut line. The reference r is dead after the erase below.
        out += PointRecord("M14*", r.points[0], offset) + lineEnd + PointRecord("M19*", r.points[1], offset) + lineEnd +
               PointRecord("M15*", r.points[0], offset) + lineEnd;
        met.erase(met.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return out + PointRecord("M14*", to, offset) + lineEnd;
}

// ---- the dialects that write as they go ------------------------------------------

const CRs274dDialect kTacDialect = {
    "TAC", 10.0, "\r\n", "H1*\r\nG71*\r\n", "M0*\r\n", {"M43*", "M44*", "M45*"}, {"", "", ""}, nullptr,
    true, true, "", true, false};
const CRs274dDialect kAssystDialect = {
    "ASSYST", 240.0 / 61.0, "", "H1*", "M0*", {"M43*", "M43*", "M45*"}, {"", "", ""}, nullptr,
    true, false, "", true, false};
// Marks are a move followed by the mark code: kind 3 at (10, 20) on the first page gives
// "M15*X10Y20*M44*". The null in otherMarkPrefix drops marks of other kinds.
const CRs274dDialect kGgtDialect = {
    "GGT", 100.0 / 25.4, "\r\n", "H1*M70*\r\nD2*M15*\r\n", "M0*\r\n", {"M15*", "M15*", "M15*"}, {"M43*", "M44*", "M45*"},
    nullptr, false, true, "D2*", false, false};
// Here otherMarkPrefix is set, so marks of kinds outside 2, 3 and 5 are written too.
const CRs274dDialect kPcamDialect = {
    "PCAM", 10.0, "\r\n", "H1*M70*\r\nG71*\r\n", "M15*M00*\r\n", {"P81*", "P81*", "P81*"}, {"", "", ""}, "P81*",
    false, true, "D2*", true, true};

// The dialect is held by reference and must outlive the driver. The tables above have static
// storage, which the four derived drivers rely on.
CRs274dDriver::CRs274dDriver(CPlotOutput& output, const CPlotJobInfo* job, const CRs274dDialect& dialect)
    : CPlotDriver(output, job), m_dialect(dialect) {
    MarkNoSelection();
}

void CRs274dDriver::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    Out(m_dialect.beginPlot);
    // Advance moves the page start to the end of the page before: after a first page of 5000 the
    // next one starts at 5000. Nothing resets the offsets, so a further BeginPlot on the same
    // driver also goes on behind what was already written.
    m_offsets.Advance(length);
}

void CRs274dDriver::NewPage(int length, int width, int startPen) {
    CPlotDriver::NewPage(length, width, startPen);
    m_offsets.Advance(length);
}

void CRs274dDriver::EndPlot() {
    CPlotDriver::EndPlot();
    Out(m_dialect.endPlot);
}

void CRs274dDriver::MoveTo(int x, int y) {
    m_ptLast = CPoint(x, y);
    // Makes the next PCAM cut open with "M14*" again. The other dialects write that code for each
    // cut and don't read the flag.
    m_bCutPending = true;
    Out(Point("M15*", m_ptLast) + m_dialect.lineEnd);
}

void CRs274dDriver::LineTo(int x, int y) {
    const CPoint q(x, y);
    // After a move, PCAM cuts to (10, 0) and (10, 10) come out as "M14*X10Y0*" and then the bare
    // "X10Y10*".
    if (m_dialect.pcam) {
        Out(Point(m_bCutPending ? "M14*" : "", q) + m_dialect.lineEnd);
        m_bCutPending = false;
    } else {
        // Only pleats recorded before this call can be met, so PleatMark has to come after
        // BeginPiece and before the cut that passes the pleat. Pleats and m_ptLast are both
        // without the page offset, which is added as the records are written.
        Out(Rs274d::CutMeetingPleats(&m_pleats, m_ptLast, q, m_offsets.start, m_dialect.lineEnd));
    }
    m_ptLast = q;
}

void CRs274dDriver::PlotMark(int x, int y, int kind, int) {
    // The slot picks matching entries from markPrefix and markSuffix. Slot -1 falls back to
    // otherMarkPrefix with no suffix.
    const int slot = kind == 2 ? 0 : kind == 3 ? 1 : kind == 5 ? 2 : -1;
    const char* prefix = slot >= 0 ? m_dialect.markPrefix[slot] : m_dialect.otherMarkPrefix;
    if (!prefix) return;
    const char* suffix = slot >= 0 ? m_dialect.markSuffix[slot] : "";
    Out(Point(prefix, CPoint(x, y)) + suffix + m_dialect.lineEnd);
}

void CRs274dDriver::PleatMark(int value, const std::array<CPoint, 6>& points) {
    if (!m_dialect.pcam) {
        // Held until LineTo passes the pleat's first point. A pleat that no cut meets is dropped
        // by the next BeginPiece.
        m_pleats.push_back({value, points});
        return;
    }
    // Two strokes that meet in points[1]: one comes from points[2], the other from points[3].
    // Points 0, 4 and 5 of the array are not used here.
    Out(Point("M15*V15*P16*PL*", points[2]) + Point("M14*", points[1]) + Point("M15*PR*", points[3]) +
        Point("M14*", points[1]) + "M15*P17*V10*" + m_dialect.lineEnd);
}

void CRs274dDriver::DriverText(int x, int y, const std::string& text) {
    if (m_dialect.writesText) Out(Point("M31*", CPoint(x, y)) + Rs274d::CleanText(text) + "*" + m_dialect.lineEnd);
}

void CRs274dDriver::PauseAt(int x, int y) {
    if (m_dialect.writesPause) Out(Point("M15*", CPoint(x, y)) + "M01*" + m_dialect.lineEnd);
}

void CRs274dDriver::BeginPiece(int number) {
    Out("N" + PlotInt(number) + "*" + m_dialect.pieceSuffix + m_dialect.lineEnd);
    // Pleats left over from the piece before must not be matched against this piece's cuts.
    m_pleats.clear();
}

void CRs274dDriver::EndPiece() {
    // m_ptLast follows moves and cuts but not marks, texts or pauses, so the closing move goes to
    // the end of the last stroke.
    Out((m_dialect.endPieceAtLast ? Point("M15*", m_ptLast) : std::string("M15*")) + m_dialect.lineEnd);
}

// ---- VL_RS274D: held back, shared lines removed ----------------------------------

void CCutPiece::End() {
    // Drops a step that lands on the point of the step kept before it. On one page the next step's
    // `previous` still names the right point, because both had the same coordinates.
    std::vector<CCutStep> kept;
    kept.reserve(steps.size());
    for (const CCutStep& s : steps)
        if (kept.empty() || !(kept.back().Absolute() == s.Absolute())) kept.push_back(s);
    steps = std::move(kept);
    // One unit (0.1 mm) of slack, so pieces that only touch still overlap.
    constexpr long long m = 1;
    if (!steps.empty()) {
        const CCutPoint first = steps.front().Absolute();
        box = {first.x, first.y, first.x, first.y};
        for (const CCutStep& s : steps) {
            const CCutPoint p = s.Absolute();
            box[0] = std::min(box[0], p.x);
            box[1] = std::min(box[1], p.y);
            box[2] = std::max(box[2], p.x);
            box[3] = std::max(box[3], p.y);
        }
    }
    // The lower edges are not pushed below zero: an x span of 0 to 100 becomes 0 to 101, one of 50
    // to 100 becomes 49 to 101. A piece without steps gets the box 0, 0, 1, 1.
    if (box[0] >= m) box[0] -= m;
    if (box[1] >= m) box[1] -= m;
    box[2] += m;
    box[3] += m;
    stepCount = static_cast<int>(steps.size());
}

std::string CCutPiece::Records() const {
    std::string out = "M15*N" + PlotInt(number) + "*";
    // Marks come before the path, with the code after the coordinates. Their x already holds the
    // page offset from PlotMark, so none is added here. Other kinds leave no record.
    for (const CMark& mark : marks) {
        const char* code = mark.kind == 2 ? "M43*" : mark.kind == 3 ? "M44*" : mark.kind == 5 ? "M45*" : nullptr;
        if (code) out += "X" + PlotInt(mark.x) + "Y" + PlotInt(mark.y) + code;
    }
    // Writing consumes the pleats a cut meets; the piece itself stays as it is.
    std::vector<CPleatRecord> open = pleats;
    for (const CCutStep& s : steps) {
        if (s.kind == CCutStep::kMove)
            out += Rs274d::PointRecord("M15*", CPoint(s.x, s.y), s.offset);
        else
            out += Rs274d::CutMeetingPleats(&open, s.previous, CPoint(s.x, s.y), s.offset, "");
    }
    return out;
}

CPlotDriver_VL_RS274D::CPlotDriver_VL_RS274D(CPlotOutput& output, const CPlotJobInfo* job) : CPlotDriver(output, job) {
    MarkNoSelection();
}

void CPlotDriver_VL_RS274D::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    m_offsets.Advance(length);
}

void CPlotDriver_VL_RS274D::NewPage(int length, int width, int startPen) {
    CPlotDriver::NewPage(length, width, startPen);
    m_offsets.Advance(length);
}

void CPlotDriver_VL_RS274D::BeginPiece(int number) {
    // Replacing m_pOpen frees a piece that was begun but not ended; such a piece doesn't reach the
    // plot.
    m_pOpen = std::make_unique<CCutPiece>();
    m_pOpen->number = number;
    m_pCurrent = m_pOpen.get();
}

void CPlotDriver_VL_RS274D::AddStep(int x, int y, int kind) {
    // Strokes outside a piece are dropped and leave m_ptLast as it was.
    if (!m_pCurrent) return;
    CCutStep step;
    step.x = x;
    step.y = y;
    step.kind = kind;
    // Has to be read before m_ptLast moves on below. Records() uses it as the start of the cut
    // when it looks for pleats.
    step.previous = m_ptLast;
    step.offset = m_offsets.start;
    m_pCurrent->steps.push_back(step);
    m_ptLast = CPoint(x, y);
}

void CPlotDriver_VL_RS274D::MoveTo(int x, int y) { AddStep(x, y, CCutStep::kMove); }
void CPlotDriver_VL_RS274D::LineTo(int x, int y) { AddStep(x, y, CCutStep::kCut); }

void CPlotDriver_VL_RS274D::PlotMark(int x, int y, int kind, int) {
    if (m_pCurrent) m_pCurrent->marks.push_back({x + m_offsets.start, y, kind});
}

void CPlotDriver_VL_RS274D::PleatMark(int value, const std::array<CPoint, 6>& points) {
    // Kept without the page offset, like the steps' x and y, since the two are matched against
    // each other.
    if (m_pCurrent) m_pCurrent->pleats.push_back({value, points});
}

void CPlotDriver_VL_RS274D::EndPiece() {
    if (!m_pCurrent) return;
    // Moving m_pOpen into the list hands over the pointer, not the object. m_pCurrent therefore
    // stays valid and later steps still join this piece until the next BeginPiece.
    m_pCurrent->End();
    // A piece ended twice is still one piece of the plot.
    if (m_pOpen) m_pieces.push_back(std::move(m_pOpen));
}

void CPlotDriver_VL_RS274D::EndPlot() {
    CPlotDriver::EndPlot();
    // Must run before any record is made, because it turns cuts into moves and hands pleats from
    // piece to piece.
    RemoveSharedLines(m_pieces);
    std::string out = "H1*G71*";
    for (const auto& piece : m_pieces) out += piece->Records();
    Out(out + "M0*");
}

namespace {

// The tolerance of the removal: 0.1 mm at 10 units a millimetre. Lines closer
// than this count as one; parts shorter than five of it are left alone.
constexpr long long kShareUnit = 1;

long long Length(CCutPoint a, CCutPoint b) {
    return CPlotDriver::Round(std::hypot(static_cast<double>(a.x - b.x), static_cast<double>(a.y - b.y)));
}

// Distance of p from the line through a and b, truncated toward zero.
double LineDistance(CCutPoint p, CCutPoint a, CCutPoint b) {
    // The line as la*x + lb*y + lc = 0. For a (0, 0) and b (100, 0), the point (50, 1) gives 100 /
    // 100 = 1. Truncation lets a distance of 1.9 pass as 1, within kShareUnit.
    const double la = static_cast<double>(b.y - a.y), lb = static_cast<double>(a.x - b.x);
    const double lc = -la * static_cast<double>(a.x) - lb * static_cast<double>(a.y);
    const double den = la * la + lb * lb;
    // If a and b coincide there is no line and the distance is 0. RemoveSharedLines keeps such
    // edges out with its length test.
    if (!(den > DBL_MIN)) return 0.0;
    return std::trunc(std::fabs(la * static_cast<double>(p.x) + lb * static_cast<double>(p.y) + lc) / std::sqrt(den));
}

bool InRange(long long v, long long a, long long b) { return v >= std::min(a, b) && v <= std::max(a, b); }

// Whether p lies within the edge c-d: along the edge's own axis when it is
// upright or level, in the box it spans otherwise.
bool WithinEdge(CCutPoint p, CCutPoint c, CCutPoint d) {
    if (c.x == d.x) return InRange(p.y, c.y, d.y);
    if (c.y == d.y) return InRange(p.x, c.x, d.x);
    return InRange(p.x, c.x, d.x) && InRange(p.y, c.y, d.y);
}

bool RangeInside(long long c, long long d, long long a, long long b) { return InRange(c, a, b) && InRange(d, a, b); }

bool Covers(CCutPoint a, CCutPoint b, CCutPoint c, CCutPoint d) {
    if (c.x == d.x) return RangeInside(c.y, d.y, a.y, b.y);
    if (c.y == d.y) return RangeInside(c.x, d.x, a.x, b.x);
    // One axis is enough on a slanted edge, since c and d were already found close to the line.
    // With a-b from (0, 0) to (100, 0) and c-d from (20, 0) to (80, 1), x lies inside although y =
    // 1 does not.
    return RangeInside(c.x, d.x, a.x, b.x) || RangeInside(c.y, d.y, a.y, b.y);
}

double Distance(CCutPoint a, CCutPoint b) {
    return std::hypot(static_cast<double>(a.x - b.x), static_cast<double>(a.y - b.y));
}

// Pleats of `from` on the segment a-b (without offset) go, snapped onto it,
// to the piece that cuts it.
void HandOverPleats(CCutPiece* from, CCutPiece* to, CPoint a, CPoint b) {
    TakePleatsOnSegment(&from->pleats, a, b, &to->pleats);
}

bool BoxesOverlap(const std::array<long long, 4>& a, const std::array<long long, 4>& b) {
    return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
}

// Compares g's edge a-b (steps sa and sb) with every edge of other; returns
// nothing, changes other's steps and both pieces' pleats.
void ShareEdge(CCutPiece* g, const CCutStep& sa, const CCutStep& sb, CCutPiece* other) {
    // Positions are compared with their page offsets, as the two pieces may lie on different
    // pages. The raw points serve the pleats, which are stored without offset.
    const CCutPoint a = sa.Absolute(), b = sb.Absolute();
    const CPoint rawA(sa.x, sa.y), rawB(sb.x, sb.y);
    auto& steps = other->steps;
    for (std::size_t j = 0; j + 1 < steps.size();) {
        const std::size_t mi = j + 1;
        // Copies, not references: the inserts below may move the vector's storage.
        const CCutPoint c = steps[j].Absolute(), d = steps[mi].Absolute();
        const CPoint rawC(steps[j].x, steps[j].y), rawD(steps[mi].x, steps[mi].y);
        j = mi;
        if (Length(c, d) < 5 * kShareUnit || LineDistance(c, a, b) > kShareUnit || LineDistance(d, a, b) > kShareUnit)
            continue;
        if (Covers(a, b, c, d)) {
            // The whole edge lies on g's edge, so the knife just travels along it. A move cuts no
            // pleats, which is why they go to g.
            steps[mi].kind = CCutStep::kMove;
            HandOverPleats(other, g, rawC, rawD);
            continue;
        }
        // An end of g's edge on an end of CD shares no more than the other end
        // says: counted within, it would make a cut of no length there.
        const bool inA = WithinEdge(a, c, d) && a != c && a != d;
        const bool inB = WithinEdge(b, c, d) && b != c && b != d;
        if (inA && inB) {
            // With c-d from 0 to 100 on a level line and g's edge from 30 to 60, this piece cuts
            // to 30, moves to 60 and cuts on to 100. The pleats between 30 and 60 go to g.
            HandOverPleats(other, g, rawA, rawB);
            // Cut up to the nearer end of g's edge, jump to the farther.
            const bool bNearerD = Distance(b, d) < Distance(a, d);
            CCutStep first = bNearerD ? sa : sb, second = bNearerD ? sb : sa;
            first.kind = CCutStep::kCut;
            first.previous = steps[mi].previous;
            second.kind = CCutStep::kMove;
            second.previous = CPoint(first.x, first.y);
            // The rest of the edge now starts at the farther end of g's edge. Left as it was,
            // `previous` would match pleats over the full old edge.
            steps[mi].previous = CPoint(second.x, second.y);
            steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(mi), {first, second});
            // Two steps were inserted before d, so d is now at mi + 2 and the next edge starts
            // there.
            j = mi + 2;
            continue;
        }
        // Both are false here: neither end of g's edge lies inside c-d, so there is no part to
        // split off.
        if (inA == inB) continue;
        const CCutStep& e = inA ? sa : sb;
        // ep is the end of g's edge inside c-d, op the one outside. The shared part runs from ep
        // to d or to c, whichever op is nearer to.
        const CCutPoint ep = e.Absolute(), op = inA ? b : a;
        const bool toD = Distance(op, d) < Distance(op, c);
        if (Length(ep, toD ? d : c) < 5 * kShareUnit) continue;
        HandOverPleats(other, g, CPoint(e.x, e.y), toD ? rawD : rawC);
        CCutStep inserted = e;
        inserted.previous = steps[mi].previous;
        // With c-d from 0 to 100 and g's edge from 60 to 150, this piece cuts to 60 and moves to
        // 100. If g's edge runs from -50 to 40, it moves to 40 and then cuts to 100.
        inserted.kind = toD ? CCutStep::kCut : CCutStep::kMove;
        if (toD) steps[mi].kind = CCutStep::kMove;
        steps[mi].previous = CPoint(e.x, e.y);
        steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(mi), inserted);
        j = mi + 1;
    }
}

}  // namespace

void CPlotDriver_VL_RS274D::RemoveSharedLines(std::vector<std::unique_ptr<CCutPiece>>& pieces) {
    for (std::size_t gi = 0; gi < pieces.size(); ++gi) {
        CCutPiece* g = pieces[gi].get();
        std::vector<CCutPiece*> candidates;
        for (std::size_t oi = 0; oi < pieces.size(); ++oi) {
            CCutPiece* other = pieces[oi].get();
            // Of two pieces with one number only the later cuts what they
            // share: compared both ways, neither would.
            const bool after = other->number > g->number || (other->number == g->number && oi < gi);
            if (oi != gi && after && BoxesOverlap(g->box, other->box)) candidates.push_back(other);
        }
        if (candidates.empty()) continue;
        for (std::size_t i = 0; i + 1 < g->steps.size(); ++i) {
            if (Length(g->steps[i].Absolute(), g->steps[i + 1].Absolute()) < 5 * kShareUnit) continue;
            // ShareEdge inserts into the other piece's steps and not into g's, so the references
            // to g's two steps stay valid through the loop.
            for (CCutPiece* other : candidates) ShareEdge(g, g->steps[i], g->steps[i + 1], other);
        }
    }
}
