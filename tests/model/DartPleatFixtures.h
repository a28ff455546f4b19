// A piece of three sizes (units per mm 100) to put darts and pleats on: graded
// points, straight design lines, a square border, and builders for every dart
// and pleat class; plus the small exact geometry the tests work expectations
// out with, independent of the model's own helpers.
#pragma once

#include "ModelFixtures.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GBorder.h"
#include "model/piece/GSeamAllowance.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// How many recorded calls begin with the prefix.
inline int CountCalls(const std::vector<std::string>& calls, const std::string& prefix) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

// Exact mirror image of p about the line through a and b, rounded at the end.
inline CPoint MirrorExact(CPoint p, CPoint a, CPoint b) {
    const double dx = b.x - static_cast<double>(a.x), dy = b.y - static_cast<double>(a.y);
    const double t = ((p.x - static_cast<double>(a.x)) * dx + (p.y - static_cast<double>(a.y)) * dy) / (dx * dx + dy * dy);
    const double fx = a.x + t * dx, fy = a.y + t * dy;
    return CPoint(static_cast<int>(std::lround(2 * fx - p.x)), static_cast<int>(std::lround(2 * fy - p.y)));
}

// Where the line through a and b meets the horizontal y = level.
inline CPoint AtLevel(CPoint a, CPoint b, int level) {
    const double t = (level - static_cast<double>(a.y)) / (b.y - static_cast<double>(a.y));
    return CPoint(static_cast<int>(std::lround(a.x + t * (b.x - a.x))), level);
}

inline bool Near(CPoint a, CPoint b, int tol) { return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol; }

// The list's points, for comparisons.
inline std::vector<CPoint> Pts(const CPointList& list) {
    std::vector<CPoint> out;
    for (const CPoint& p : list) out.push_back(p);
    return out;
}

class DartPleatTest : public ModelTest {
public:
    void SetUp() override {
        ModelTest::SetUp();
        m_style.reset(MakeStyle({"S", "M", "L"}, 1));
        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
    }

    int U() const { return m_style->GetUnitsPerMM(); }
    int Sizes() const { return m_style->GetSizeCount(); }

    // A piece point at (x, y) in size 0, moved by (dx, dy) in each size after.
    CGDPPoint* Pt(int x, int y, int dx = 0, int dy = 0) {
        auto* p = new CGDPPoint(m_piece, 0, 1);
        for (int s = 0; s < Sizes(); ++s) p->SetPos(s, x + dx * s, y + dy * s);
        m_piece->AddCtrlPoint(p);
        return p;
    }
    CGDPPoint* Pt(CPoint p, int dx = 0, int dy = 0) { return Pt(p.x, p.y, dx, dy); }

    // A straight design line of corner nodes through the points.
    CGDPLine* Line(std::initializer_list<CGDPPoint*> points) {
        auto* line = new CGDPLine(m_piece, 0, 1);
        CGDCtrlPointList nodes;
        for (CGDPPoint* p : points) nodes.AddTail(Node(p, NODE_CORNER));
        line->SetNodes(nodes);
        m_piece->AddCtrlPoint(line);
        return line;
    }

    // A square border of the side (the first side runs along y = 0 towards
    // +x, the piece lies at y > 0), in every size.
    template <class T = CGBorder>
    T* Square(int side = 10000) {
        auto* border = new T(m_piece);
        for (CPoint p : {CPoint(0, 0), CPoint(side, 0), CPoint(side, side), CPoint(0, side)}) {
            auto* c = new CGPCtrlPoint(border);
            c->m_nType = CPT_CORNER;
            c->m_pPoint = Pt(p);
            border->AddCtrlPointTail(c, 0);
        }
        return Add(border);
    }

    // Seam allowance of the width all round.
    void Allowance(CGPCurve* border, int width) {
        CGPCtrlPoint* first = border->GetCtrlPointByIndex(0);
        border->SetSeamAllowanceWhole(new CGSeamAllowance(first, width, width, 1, 0, nullptr));
        border->SetModified(-1);
    }

    template <class T>
    T* Add(T* item, int size = -1) {
        m_piece->AddPrimitive(item);
        m_piece->AddToSize(size, item);
        return item;
    }

    // A V dart from leg start P1 and leg end P2 to the apex; the dart line
    // straight from P1 to the apex (or stored from the apex). Points move by
    // dx per size.
    template <class T = CGVDart>
    T* VDart(CGPCurve* border, CPoint p1, CPoint p2, CPoint apex, int dx = 0, bool apexFirst = false) {
        CGDPPoint *a = Pt(p1, dx), *b = Pt(p2, dx), *t = Pt(apex, dx);
        auto* dart = new T(m_piece);
        dart->SetParams(CVDartParams{border, a, b, t, apexFirst ? Line({t, a}) : Line({a, t}), 1500});
        dart->SetNotches(LEG_NOTCH_CUT, LEG_NOTCH_T, 500, 200);
        dart->SetPunch(DRILL_MAKE, 300);
        return Add(dart);
    }

    // A tapered dart: mouth P1, P2, waist P3, tip P4; straight upper and
    // lower lines (the lower one stored from the tip when tipFirst).
    template <class T = CGTaperedDart>
    T* TaperedDart(CGPCurve* border, CPoint p1, CPoint p2, CPoint p3, CPoint p4, int dx = 0, bool tipFirst = false) {
        CGDPPoint *a = Pt(p1, dx), *b = Pt(p2, dx), *w = Pt(p3, dx), *t = Pt(p4, dx);
        auto* dart = new T(m_piece);
        dart->SetParams(CTaperedDartParams{border, a, b, w, t, Line({a, w}), tipFirst ? Line({t, w}) : Line({w, t}),
                                           1000, 500});
        dart->SetNotches(LEG_NOTCH_CUT, LEG_NOTCH_V, 500, 200);
        dart->SetPunch(DRILL_MAKE, 300);
        return Add(dart);
    }

    // A knife or box pleat: lines P1 to P2 and P3 to P4, a straight pleat line
    // along the first, lengths 0.
    template <class T>
    T* Pleat(CGPCurve* first, CGPCurve* second, CPoint p1, CPoint p2, CPoint p3, CPoint p4, int fold = 0,
             int hidden = 0, int dx = 0) {
        CGDPPoint *a = Pt(p1, dx), *b = Pt(p2, dx), *c = Pt(p3, dx), *d = Pt(p4, dx);
        auto* pleat = new T(m_piece, second ? 0 : 1);
        CPleatParams params;
        params.firstBorder = first;
        params.secondBorder = second;
        params.lineStart1 = a;
        params.lineEnd1 = b;
        params.lineStart2 = c;
        params.lineEnd2 = d;
        params.pleatLine = Line({a, b});
        params.foldToOtherSide = fold;
        params.hidden = hidden;
        pleat->SetParamsUniform(params, 0);
        pleat->SetNotches(LEG_NOTCH_CUT, LEG_NOTCH_T, 500, 200);
        return Add(pleat);
    }

    CPointList Polyline(CGPCurve* curve, int size) {
        CPointList out;
        curve->GetPolyline(size, &out);
        return out;
    }

    std::unique_ptr<CGStyle> m_style;
    CGPattern* m_piece = nullptr;
};
