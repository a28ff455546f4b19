// Styles and byte builders shared by the design-file tests: a rich style with
// every kind the reader can read so far (outlines with seam records, seam-line
// copies and a link between two pieces' records), and a little-endian byte
// writer for hand-built files that does not go through the archive.
#pragma once

#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GBorder.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPRefLine.h"
#include "model/elements/GDPText.h"
#include "model/elements/GGradeDataLabel.h"
#include "model/piece/GGrainLine.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GMeasure.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GPointMark.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GButtonHole.h"
#include "model/file/StyleFile.h"
#include "model/kinds/GCraftPicture.h"
#include "model/kinds/GDrillHole.h"
#include "model/kinds/GLaserTemplate.h"
#include "model/kinds/GQuiltLines.h"
#include "ModelFixtures.h"
#include "TextTestSupport.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Equal byte strings, or the first offset where they part.
inline ::testing::AssertionResult SameBytes(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    const auto [pa, pb] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (pa == a.end() && pb == b.end()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at "
                                         << (pa - a.begin());
}

// Appends values in the file's byte order.
class CByteBuilder {
public:
    CByteBuilder& Int(int v) { return Raw(&v, 4); }
    CByteBuilder& Dword(DWORD v) { return Raw(&v, 4); }
    CByteBuilder& Double(double v) { return Raw(&v, 8); }
    CByteBuilder& Byte(BYTE v) { return Raw(&v, 1); }
    CByteBuilder& Point(int x, int y) { return Int(x).Int(y); }
    // ASCII text with the one-byte length prefix.
    CByteBuilder& Text(const std::string& s) {
        Byte(static_cast<BYTE>(s.size()));
        return Raw(s.data(), s.size());
    }
    CByteBuilder& Bytes(const std::vector<BYTE>& more) {
        m_bytes.insert(m_bytes.end(), more.begin(), more.end());
        return *this;
    }
    std::vector<BYTE> m_bytes;

private:
    CByteBuilder& Raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const BYTE*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
        return *this;
    }
};

// The offset of the first run of these int32 values in the bytes (the size
// of the bytes when there is none).
inline std::size_t FindInts(const std::vector<BYTE>& bytes, std::initializer_list<int> ints) {
    std::vector<BYTE> pattern;
    for (int v : ints) {
        const auto* b = reinterpret_cast<const BYTE*>(&v);
        pattern.insert(pattern.end(), b, b + 4);
    }
    return static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) -
                                    bytes.begin());
}

// The bytes of one piece record, its design elements numbered while it is
// written.
inline std::vector<BYTE> PieceRecordBytes(CGPattern* piece) {
    piece->NumberCtrlPoints();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        piece->WriteCode(ar);
        ar.Close();
    }
    piece->ClearCtrlPointNumbers();
    return file.Detach();
}

inline CGDPPoint* AddStylePoint(CGStyle* style, int x, int y, int step) {
    auto* p = new CGDPPoint(style, RGB(1, 2, 3), 1);
    for (int s = 0; s < style->GetSizeCount(); ++s) p->SetPos(s, x + step * s, y - step * s);
    style->AddCtrlPoint(p);
    return p;
}

inline CGDPPoint* AddPieceGradedPoint(CGPattern* piece, int x, int y, int step, int visible) {
    auto* p = new CGDPPoint(piece, RGB(4, 5, 6), visible);
    for (int s = 0; s < piece->GetStyle()->GetSizeCount(); ++s) p->SetPos(s, x + step * s, y + step * s);
    piece->AddCtrlPoint(p);
    return p;
}

// A design line through the points, one node each of the given type.
template <class Owner>
CGDPLine* AddLine(Owner* owner, const std::vector<CGDPPoint*>& points, int type, int closed) {
    auto* line = new CGDPLine(owner, RGB(7, 8, 9), 1);
    CGDCtrlPointList nodes;
    for (CGDPPoint* p : points) {
        auto* n = new CGDCtrlPoint();
        n->m_pPoint = p;
        n->m_nType = type;
        nodes.AddTail(n);
    }
    line->SetNodes(nodes);
    line->SetClosed(closed);
    owner->AddCtrlPoint(line);
    return line;
}

// A corner of a piece curve standing on a design point of the piece.
inline CGPCtrlPoint* AddCurveCorner(CGPCurve* curve, CGDPPoint* point) {
    auto* c = new CGPCtrlPoint(curve);
    c->m_nType = CPT_CORNER;
    c->m_pPoint = point;
    curve->AddCtrlPointTail(c, 0);
    return c;
}

// A curve of the given kind through new hidden graded points of the piece
// (the step grows the curve by that much per size to the right and down),
// added to the piece and to the sizes [first, last].
template <class T>
T* AddRectCurve(CGPattern* piece, CRect r, int step, int first, int last) {
    auto* curve = new T(piece);
    for (CPoint p : {r.TopLeft(), CPoint(r.right, r.top), r.BottomRight(), CPoint(r.left, r.bottom)}) {
        auto* point = new CGDPPoint(piece, RGB(4, 5, 6), 0);
        for (int s = 0; s < piece->GetStyle()->GetSizeCount(); ++s)
            point->SetPos(s, p.x + (p.x == r.right ? step * s : 0), p.y + (p.y == r.bottom ? step * s : 0));
        piece->AddCtrlPoint(point);
        AddCurveCorner(curve, point);
    }
    piece->AddPrimitive(curve);
    for (int s = first; s <= last; ++s) piece->AddToSize(s, curve);
    return curve;
}

// A piece with fabrics, its own points and line, a grain line in every size
// but the last, alignment and axis points and placement memories; a border on
// the line's points with seam records, a stitch record and a grade label, and
// an inner border in the first two sizes. With seamLines, both outlines have
// seam-line copies (the border's holding the cut line).
inline CGPattern* AddRichPiece(CGStyle* style, const std::string& name, int offset, bool seamLines = false) {
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    piece->m_strName = name;
    piece->m_strDescription = "front";
    piece->m_strCode = "F-" + name;
    piece->m_dShrinkageX = 0.02;
    piece->m_dShrinkageY = -0.01;
    piece->m_nFoldFlags = 1;
    piece->m_nGrainDirection = 3;
    piece->m_dMaxTilt = 2.5;
    piece->m_nCutLoss = 30;
    piece->m_nSpareNumber = 7;
    CArray<int> counts;
    for (int s = 0; s < style->GetSizeCount(); ++s) counts.Add(s + 1);
    piece->GetFabrics().AddTail(CGPieceFabric("Lining", counts));
    CGDPPoint* a = AddPieceGradedPoint(piece, offset, 0, 50, 1);
    CGDPPoint* b = AddPieceGradedPoint(piece, offset + 10000, 0, 60, 1);
    CGDPPoint* c = AddPieceGradedPoint(piece, offset + 10000, 20000, 70, 1);
    AddLine(piece, {a, b, c}, NODE_CURVE, 0);
    CGDPPoint* g1 = AddPieceGradedPoint(piece, offset + 5000, 2000, 10, 0);
    CGDPPoint* g2 = AddPieceGradedPoint(piece, offset + 5000, 18000, 10, 0);
    auto* grain = new CGGrainLine(piece, g1, g2);
    grain->SetTextAcross(1);
    piece->AddPrimitive(grain);
    for (int s = 0; s + 1 < style->GetSizeCount(); ++s) piece->AddToSize(s, grain);
    piece->SetAlignmentPoints(a, nullptr);
    piece->SetSymmetryAxis(a, b);
    piece->SetAttachmentCounts(3, 1);
    piece->SetPlacement(1, CPoint(offset, 500), CPoint(100, 200), 0.25);
    piece->SetMemory(2, 1, CPoint(1, 2), CPoint(3, 4), 0.5);

    // The outline's corners stand on the line's points and one more.
    auto* border = new CGBorder(piece);
    CGDPPoint* d = AddPieceGradedPoint(piece, offset, 20000, 40, 0);
    CGPCtrlPoint* first = AddCurveCorner(border, a);
    AddCurveCorner(border, d);
    CGPCtrlPoint* third = AddCurveCorner(border, c);
    AddCurveCorner(border, b);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    first->m_pSeam = new CGSeamAllowance(first, 1000, 1000, 1, 0, nullptr);
    third->m_pSeam = new CGSeamAllowance(third, 1500, 1000, 6, 200, nullptr);
    third->m_bGrading = 1;
    int values[2 * CGStitchGroup::kValueCount] = {};
    values[0] = 1;                                     // backward group on
    values[CGStitchGroup::kValueCount] = 1;            // forward group on
    values[CGStitchGroup::kValueCount + 4] = 300;      // its first distance
    third->m_pStitch = new CGSeamParam(third, values);
    first->m_pGradeLabel = new CGGradeDataLabel(first, CPoint(300, -200));
    auto* inner = AddRectCurve<CGInnerBorder>(piece, CRect(offset + 3000, 5000, offset + 6000, 9000), 20, 0, 1);
    CGPCtrlPoint* innerFirst = inner->GetCtrlPointByIndex(0);
    innerFirst->m_pSeam = new CGSeamAllowance(innerFirst, 500, 500, 1, 0, nullptr);
    if (seamLines) {
        auto* line = AddRectCurve<CGSeamLine>(piece, CRect(offset - 1000, -1000, offset + 11000, 21000), 70, 0, 2);
        line->SetBorder(border, 1);
        border->SetSeamLinePartner(line);
        auto* innerLine = AddRectCurve<CGInnerSeamLine>(piece, CRect(offset + 3500, 5500, offset + 5500, 8500), 20, 0, 1);
        innerLine->SetBorder(inner, 0);
        inner->SetSeamLinePartner(innerLine);
    }
    return piece;
}

// The border of a piece made by AddRichPiece.
inline CGBorder* RichBorder(CGPattern* piece) {
    CGPPrimitive* found = nullptr;
    piece->FindInSize(0, PK_BORDER, &found);
    return dynamic_cast<CGBorder*>(found);
}

// ---- Notches and assistant curves ---------------------------------------------
// On the back piece: a notch of each placement mode on the border (one-way by
// distance on the plain polyline, by ratio, at a corner), one on the inner
// border, a seam-line copy of the border (which the border does not name)
// holding a notch made from the first (partner and source) and a corner notch
// without a source; assistant curves with every tie type and output kind,
// temporary and permanent, with end notches and without, one on a decorated line.
struct CRichNotches {
    CGNotch *byDistance = nullptr, *byRatio = nullptr, *atCorner = nullptr, *onInner = nullptr;
    CGSeamLine* seamLine = nullptr;
    CGSeamLineNotch *copy = nullptr, *withoutSource = nullptr;
    CGAssistantCurve* curves[4] = {};
};

inline void AddRichNotch(CGPattern* piece, CGNotchBase* notch, int type, int first, int last, double angle = 0.0) {
    CNotchAttributes a;
    a.type = type;
    a.depth = 400 + 10 * type;
    a.width = 200 + 10 * type;
    a.angle = angle;
    a.output = type % 2;
    a.matchNumber = type;
    a.matchX = type & 1;
    a.matchY = (type >> 1) & 1;
    notch->SetNotchAttributes(a);
    piece->AddPrimitive(notch);
    for (int s = first; s <= last; ++s) piece->AddToSize(s, notch);
}

inline CRichNotches AddRichNotchesAndAssistantCurves(CGPattern* piece, int offset) {
    CRichNotches r;
    CGBorder* border = RichBorder(piece);
    CGPPrimitive* found = nullptr;
    piece->FindInSize(0, PK_INNER_BORDER, &found);
    auto* inner = static_cast<CGInnerBorder*>(found);
    CGDPPoint* a = border->GetCtrlPointByIndex(0)->m_pPoint;
    CGDPPoint* d = border->GetCtrlPointByIndex(1)->m_pPoint;
    CGDPPoint* c = border->GetCtrlPointByIndex(2)->m_pPoint;
    CGDPPoint* b = border->GetCtrlPointByIndex(3)->m_pPoint;

    r.byDistance = new CGNotch(piece);
    r.byDistance->SetByDistance(border, a, {500, 600, 700}, 2, 300, 1);
    r.byDistance->SetPolylinePlacement();
    AddRichNotch(piece, r.byDistance, NOTCH_V, 0, 2, 15.0);
    r.byRatio = new CGNotch(piece, border, a, c, 0.5, 3, 200);
    r.byRatio->SetByPosition(border, a, c, {0.25, 0.5, 0.75}, 3, 200, 0);
    AddRichNotch(piece, r.byRatio, NOTCH_U, 0, 1, -30.0);
    r.atCorner = new CGNotch(piece, border, 1, d);
    AddRichNotch(piece, r.atCorner, NOTCH_BOX, 0, 2);
    r.onInner = new CGNotch(piece, inner, inner->GetCtrlPointByIndex(0)->m_pPoint, -250, 1, 0);
    AddRichNotch(piece, r.onInner, NOTCH_T, 0, 1);

    r.seamLine = AddRectCurve<CGSeamLine>(piece, CRect(offset - 1000, -1000, offset + 11000, 21000), 70, 0, 2);
    r.seamLine->SetBorder(border, 0);
    r.copy = new CGSeamLineNotch(piece, r.seamLine, r.seamLine->GetCtrlPointByIndex(0)->m_pPoint, 800, 1, 0);
    r.copy->SetSource(r.byDistance, 1);
    r.byDistance->SetSeamLinePartner(r.copy);
    AddRichNotch(piece, r.copy, NOTCH_I, 0, 2);
    r.withoutSource = new CGSeamLineNotch(piece, r.seamLine, 0, r.seamLine->GetCtrlPointByIndex(2)->m_pPoint);
    AddRichNotch(piece, r.withoutSource, NOTCH_T, 1, 2);

    CGDPPoint* p1 = AddPieceGradedPoint(piece, offset + 3000, 5000, 10, 1);
    CGDPPoint* p2 = AddPieceGradedPoint(piece, offset + 7000, 15000, 20, 1);
    CGDPPoint* p3 = AddPieceGradedPoint(piece, offset + 5000, 2000, 0, 1);
    CGDPPoint* p4 = AddPieceGradedPoint(piece, offset + 5000, 25000, 30, 1);
    CGDPLine* lines[4] = {AddLine(piece, {p1, p2}, NODE_CORNER, 0), AddLine(piece, {p3, p4}, NODE_CORNER, 0),
                          AddLine(piece, {p1, p4}, NODE_CORNER, 0), AddLine(piece, {p2, p3}, NODE_CORNER, 0)};
    lines[1]->SetLineType(1);
    lines[3]->SetDecoration(2, 1, 300, 1000);
    const CAssistantNotchParams none;
    const CAssistantNotchParams both{1, 1, 0, NOTCH_T, 500, 300};
    const CAssistantNotchParams first{1, 0, 1, NOTCH_U, 400, 600};
    const CAssistantNotchParams valuesOnly{0, 0, 2, NOTCH_V, 300, 200};
    const CAssistantEnd freeEnd;
    const CAssistantEnd onBorder{2, border, nullptr, nullptr};
    const CAssistantEnd byDistance{4, border, a, b};
    const CAssistantEnd byRatio{8, border, c, d};
    const CAssistantEnd onInner{2, inner, nullptr, nullptr};
    const struct {
        int output, temporary;
        CAssistantEnd start, end;
        CAssistantNotchParams notches;
    } made[4] = {
        {ASSIST_PEN, 0, freeEnd, freeEnd, none},
        {ASSIST_KNIFE, 1, onBorder, onBorder, both},
        {ASSIST_TOOL2, 0, byDistance, byRatio, first},
        {ASSIST_PEN, 1, onInner, freeEnd, valuesOnly},
    };
    for (int i = 0; i < 4; ++i) {
        auto* curve = new CGAssistantCurve(piece, lines[i]);
        curve->SetLineStyle(made[i].output);
        curve->SetTemporary(made[i].temporary);
        curve->SetParams(made[i].start, made[i].end);
        curve->SetNotchParams(made[i].notches);
        piece->AddPrimitive(curve);
        piece->AddToSize(-1, curve);
        r.curves[i] = curve;
    }
    return r;
}

// ---- Texts and point marks --------------------------------------------------------
// Two design texts (one of two lines, one of a space at a quarter turn with
// every font field set), and on the back piece a text with its own wording in
// each size, a text in the first two sizes, a point mark in every size and one
// in the first size, and reserved counts 3 and 2. They follow the notches,
// assistant curves, darts and pleats among the back piece's primitives.
constexpr int kRichBackTextsAndMarks = 4;
inline void AddRichTextsAndMarks(CGStyle* style, CGPattern* back) {
    LOGFONT plain;
    plain.lfHeight = 500;
    plain.lfWeight = FW_NORMAL;
    plain.SetFaceName("Courier New");
    auto* title = new CGDPText(style, RGB(20, 30, 40), 1);
    title->SetTextAttributes(CPoint(5000, 45000), "Front\r\nJacket", plain);
    style->AddCtrlPoint(title);
    const LOGFONT turned = FontWithEveryField();
    auto* blank = new CGDPText(style, RGB(50, 60, 70), 1);
    blank->SetTextAttributes(CPoint(6000, 47000), " ", turned);
    style->AddCtrlPoint(blank);

    CGDPPoint* at = AddPieceGradedPoint(back, 42000, 5000, 30, 1);
    LOGFONT label = plain;
    label.lfHeight = 400;
    label.lfEscapement = 450;
    std::vector<std::string> wording;
    for (int s = 0; s < style->GetSizeCount(); ++s) wording.push_back("Back " + style->GetSize(s)->GetName());
    auto* perSize = CGPatternText::CGPatternTextWithAttributes(back, at, wording, label);
    back->AddPrimitive(perSize);
    back->AddToSize(-1, perSize);
    auto* early = CGPatternText::CGPatternTextFromParams(back, at, turned, "cut 2\nlining");
    back->AddPrimitive(early);
    for (int s = 0; s < 2; ++s) back->AddToSize(s, early);
    CGDPPoint* marked = AddPieceGradedPoint(back, 43000, 6000, 40, 0);
    auto* mark = CGPointMark::CGPointMarkWithPoint(back, marked);
    back->AddPrimitive(mark);
    back->AddToSize(-1, mark);
    auto* firstOnly = CGPointMark::CGPointMarkWithPoint(back, at);
    back->AddPrimitive(firstOnly);
    back->AddToSize(0, firstOnly);
    back->SetAttachmentCounts(3, 2);
}

// ---- Drill holes, buttonholes and craft pictures --------------------------------
// Below the back's outline: an open line, a closed square and a point, with
// drill holes on the point and along both lines in both modes (gaps, groups,
// hidden ends, backwards), a buttonhole of every type (one outside the
// geometry's domain) on points and lines, some turning with the line, and a
// craft picture with a part of every kind (an open spline with tangent points,
// an unknown kind).
// The primitives the block adds after the notches and assistant curves.
constexpr int kRichHolePrimitives = 5 + 10 + 1;
struct CRichHoles {
    std::vector<CGDrillHole*> drills;
    std::vector<CGButtonHole*> buttons;
    CGCraftPicture* picture = nullptr;
};

inline CRichHoles AddRichHolesAndPictures(CGPattern* piece, int offset) {
    CRichHoles r;
    CGDPPoint* q1 = AddPieceGradedPoint(piece, offset + 2000, 30000, 10, 1);
    CGDPPoint* q2 = AddPieceGradedPoint(piece, offset + 9000, 30000, 20, 1);
    CGDPPoint* q3 = AddPieceGradedPoint(piece, offset + 5000, 32000, 5, 1);
    CGDPLine* line = AddLine(piece, {q1, q2}, NODE_CORNER, 0);
    std::vector<CGDPPoint*> corners;
    for (CPoint p : {CPoint(2000, 34000), CPoint(9000, 34000), CPoint(9000, 39000), CPoint(2000, 39000)})
        corners.push_back(AddPieceGradedPoint(piece, offset + p.x, p.y, 0, 0));
    CGDPLine* square = AddLine(piece, corners, NODE_CORNER, 1);
    const auto add = [&](CGPPrimitive* p) {
        piece->AddPrimitive(p);
        piece->AddToSize(-1, p);
    };

    r.drills.push_back(new CGDrillHole(piece, q3, CGDrillAttr{0, 200, 2, 1, 0}));
    r.drills.push_back(new CGDrillHole(piece, line, {3, 3, 4}, q1, 1, {500, 600, 700}, {{1200, 1500}, {1300}, {}},
                                       CGDrillAttr{1, 150, 0, 0, 1}));
    auto* backwards = new CGDrillHole(piece, square, {2, 2, 2}, corners[2], 0, {400, 410, 420},
                                      {{2500}, {2600}, {2700}}, CGDrillAttr{3, 250, 0, 0, 0});
    CHoleRowParams p;
    backwards->GetParams(&p);
    p.groupSize = 2;
    p.groupSpacings = {300, 310, 320};
    backwards->SetParams(p);
    r.drills.push_back(backwards);
    r.drills.push_back(new CGDrillHole(piece, line, {4, 4, 4}, q1, {0, 0, 0}, q2, {100, 110, 120}, 0, 1, 2,
                                       {450, 450, 450}, CGDrillAttr{2, 180, 4, 0, 1}));
    r.drills.push_back(new CGDrillHole(piece, square, {3, 3, 3}, corners[0], {0, 0, 0}, corners[2], {0, 0, 0}, 1, 0,
                                       1, {0, 0, 0}, CGDrillAttr{4, 220, 0, 1, 1}));
    for (CGDrillHole* d : r.drills) add(d);

    const auto spacing = [&](CGDPLine* on, CGDPPoint* start, int direction, const CGButtonHoleAttr& a) {
        return new CGButtonHole(piece, on, {2, 2, 3}, start, direction, {300, 350, 400}, {{2200}, {2300, 100}, {}},
                                a);
    };
    const auto evenly = [&](CGDPLine* on, CGDPPoint* first, CGDPPoint* last, int group, const CGButtonHoleAttr& a) {
        return new CGButtonHole(piece, on, {3, 3, 3}, first, {200, 200, 250}, last, {150, 150, 150}, 1, 0, group,
                                {700, 700, 700}, a);
    };
    r.buttons = {
        new CGButtonHole(piece, q3, CGButtonHoleAttr(0, 15.0, 1000, 600, 100, 0, 0)),
        spacing(line, q1, 1, CGButtonHoleAttr(1, 0.0, 3000, 500, 200, 0, 0)),
        evenly(line, q1, q2, 1, CGButtonHoleAttr(2, 30.0, 3000, 500, 800, 600, 100)),
        spacing(square, corners[1], 0, CGButtonHoleAttr(3, 0.0, 3000, 500, 200, 400, 600)),
        new CGButtonHole(piece, q3, CGButtonHoleAttr(4, 45.0, 3000, 400, 600, 100, 800)),
        evenly(square, corners[0], corners[2], 1, CGButtonHoleAttr(5, 0.0, 3000, 400, 900, 100, 0)),
        spacing(line, q2, 0, CGButtonHoleAttr(6, 90.0, 1000, 200, 0, 0, 0)),
        new CGButtonHole(piece, q1, CGButtonHoleAttr(7, -20.0, 1000, 400, 100, 0, 0)),
        evenly(line, q1, q2, 2, CGButtonHoleAttr(8, 0.0, 500, 300, 0, 0, 0)),
        new CGButtonHole(piece, q2, CGButtonHoleAttr(1, 0.0, 500, 500, 100, 0, 0)),
    };
    for (int i : {1, 3, 6}) r.buttons[static_cast<std::size_t>(i)]->SetExtraValue(1);
    for (CGButtonHole* b : r.buttons) add(b);

    r.picture = new CGCraftPicture(piece);
    CGPicturePartList parts;
    const auto part = [&](int kind, int type, int width, std::initializer_list<CPoint> points, int t0, int t1) {
        CPointList list;
        for (CPoint pt : points) list.AddTail(CPoint(offset + pt.x, pt.y));
        parts.AddTail(new CGPicturePart(r.picture, kind, type, width, list, t0, t1));
    };
    part(PICTURE_POINT, 0, 1, {CPoint(3000, 41000)}, 0, 0);
    part(PICTURE_OPEN_SPLINE, 1, 2, {CPoint(3000, 42000), CPoint(4000, 43000), CPoint(5000, 42000)}, 0, 0);
    part(PICTURE_OPEN_SPLINE, 0, 1,
         {CPoint(2500, 44000), CPoint(3000, 44500), CPoint(4000, 45000), CPoint(5000, 44500), CPoint(5500, 44000)}, 1,
         1);
    part(PICTURE_CLOSED_SPLINE, 2, 1, {CPoint(6000, 41000), CPoint(8000, 41000), CPoint(8000, 43000)}, 0, 0);
    part(PICTURE_POLYLINE, 3, 0, {CPoint(6000, 44000), CPoint(7000, 45000), CPoint(8000, 44000)}, 0, 0);
    part(PICTURE_CLOSED_POLYLINE, 0, 3, {CPoint(6000, 46000), CPoint(8000, 46000), CPoint(7000, 47000)}, 0, 0);
    part(6, 0, 1, {CPoint(1, 2)}, 0, 0);
    r.picture->SetParts(parts);
    add(r.picture);
    return r;
}

// ---- Darts and pleats ------------------------------------------------------------------
// Every dart and pleat class on a piece made by AddRichPiece (the back: the
// front's reduced record is counted by the tests), each plain dart and pleat
// linked both ways with a seam-line copy on the same border, attributes all
// different so that a swapped field shows. Legs lie on the border's bottom
// side, which runs from right to left.
// The primitives the block adds: three copied pairs, the three inner darts,
// two copied pleats and a pleat without copy.
constexpr int kRichDartPleatPrimitives = 2 + 2 + 3 + 2 + 2 + 1;
inline void AddRichDartsAndPleats(CGPattern* piece, int offset) {
    CGBorder* border = RichBorder(piece);
    const auto point = [&](int x, int y) { return AddPieceGradedPoint(piece, offset + x, y, 10, 0); };
    const auto line = [&](CGDPPoint* a, CGDPPoint* b) { return AddLine(piece, {a, b}, NODE_CORNER, 0); };
    const auto add = [&](auto* item) {
        piece->AddPrimitive(item);
        piece->AddToSize(-1, item);
        return item;
    };
    CGDPPoint *v1 = point(8000, 0), *v2 = point(7000, 0), *va = point(7500, 5000);
    CGDPLine* vl = line(va, v1);  // stored from the apex
    CVDartParams vp{border, v1, v2, va, vl, 1500};
    auto* vDart = add(new CGVDart(piece));
    auto* vCopy = add(new CGSeamLineVDart(piece));
    for (CGVDartBase* d : {static_cast<CGVDartBase*>(vDart), static_cast<CGVDartBase*>(vCopy)}) {
        d->SetParams(vp);
        d->SetFoldDirection(DART_FOLD_CLOCKWISE);
        d->SetPunch(DRILL_M44, 310);
        d->SetNotches(LEG_NOTCH_M68, LEG_NOTCH_U, 520, 230);
    }
    vDart->SetSeamLinePartner(vCopy);
    vCopy->SetSources(vDart, 1);

    CGDPPoint *t1 = point(6000, 0), *t2 = point(4500, 0), *tw = point(5600, 3000), *tt = point(5250, 7000);
    CTaperedDartParams tp{border, t1, t2, tw, tt, line(t1, tw), line(tt, tw), 1100, 450};
    auto* tDart = add(new CGTaperedDart(piece));
    auto* tCopy = add(new CGSeamLineTaperedDart(piece));
    for (CGTaperedDartBase* d : {static_cast<CGTaperedDartBase*>(tDart), static_cast<CGTaperedDartBase*>(tCopy)}) {
        d->SetParams(tp);
        d->SetParam(DART_CUT);
        d->SetFoldDirection(DART_FOLD_COUNTER_CLOCKWISE);
        d->SetPunch(DRILL_M43, 320);
        d->SetNotches(LEG_NOTCH_CUT, LEG_NOTCH_BOX, 540, 250);
    }
    tDart->SetSeamLinePartner(tCopy);
    tCopy->SetSources(tDart, 0);

    CGDPPoint *i1 = point(2000, 10000), *i2 = point(3000, 10000), *ia = point(2500, 14000);
    auto* innerV = add(new CGInnerVDart(piece));
    innerV->SetParams(CInnerVDartParams{i1, i2, ia, line(i1, ia), 1200, 300});
    innerV->SetPunch(DRILL_DRAW_ONLY, 330);
    CGDPPoint *d1 = point(5000, 10000), *d2 = point(6000, 10000), *dw = point(5300, 12000), *dt = point(5500, 15000);
    auto* diamond = add(new CGDiamondDart(piece));
    diamond->SetParams(CDiamondDartParams{d1, d2, dw, dt, line(d1, dw), line(dw, dt), 1300, 350, 250});
    diamond->SetPunch(DRILL_M45, 340);
    diamond->SetParam(DART_PROCESS_NONE);
    CGDPPoint *e1 = point(7500, 9000), *e2 = point(7500, 15000), *ew = point(8000, 12000);
    auto* innerTapered = add(new CGInnerTaperedDart(piece));
    innerTapered->SetParams(CInnerTaperedDartParams{e1, e2, ew, line(e1, ew), line(ew, e2), 800, 150});

    // A through knife pleat across the piece with a length in one size, and
    // a hidden box pleat that ends inside; a visible box pleat without copy.
    CPleatParams kp;
    kp.firstBorder = kp.secondBorder = border;
    kp.lineStart1 = point(3500, 0);
    kp.lineEnd1 = point(3300, 20000);
    kp.lineStart2 = point(4000, 0);
    kp.lineEnd2 = point(3800, 20000);
    kp.pleatLine = line(kp.lineStart1, kp.lineEnd1);
    kp.lengths = {0, 6000, 0};
    kp.foldToOtherSide = 1;
    auto* knife = add(new CGKnifePleat(piece, 0));
    auto* knifeCopy = add(new CGSeamLineKnifePleat(piece, 0));
    for (CGPleat* p : {static_cast<CGPleat*>(knife), static_cast<CGPleat*>(knifeCopy)}) {
        p->SetParams(kp);
        p->SetNotches(LEG_NOTCH_CUT, LEG_NOTCH_V, 560, 270);
        p->SetLineAttributes(600, 3, 1700);
    }
    knife->SetSeamLinePartner(knifeCopy);
    knifeCopy->SetSources(knife, 1);

    CPleatParams bp;
    bp.firstBorder = border;
    bp.lineStart1 = point(2500, 0);
    bp.lineEnd1 = point(2500, 6000);
    bp.lineStart2 = point(1500, 0);
    bp.lineEnd2 = point(1500, 6000);
    bp.pleatLine = line(bp.lineStart1, bp.lineEnd1);
    bp.lengths = {0, 0, 0};
    bp.hidden = 1;
    auto* box = add(new CGBoxPleat(piece, 1));
    auto* boxCopy = add(new CGSeamLineBoxPleat(piece, 1));
    for (CGPleat* p : {static_cast<CGPleat*>(box), static_cast<CGPleat*>(boxCopy)}) {
        p->SetParams(bp);
        p->SetNotches(LEG_NOTCH_DRAW_ONLY, LEG_NOTCH_I, 580, 290);
        p->SetLineAttributes(650, 2, 1900);
    }
    box->SetSeamLinePartner(boxCopy);
    boxCopy->SetSources(box, 0);
    bp.lineStart1 = point(1200, 0);
    bp.lineEnd1 = point(1200, 5000);
    bp.lineStart2 = point(200, 0);
    bp.lineEnd2 = point(200, 5000);
    bp.pleatLine = line(bp.lineStart1, bp.lineEnd1);
    bp.lengths = {100, 200, 300};
    bp.hidden = 0;
    auto* visible = add(new CGBoxPleat(piece, 1));
    visible->SetParams(bp);
    visible->SetLineAttributes(500, 2, 1000);
}

// ---- Quilting lines and laser templates ------------------------------------------
// On the back piece (border corners a, d, c, b; symmetry axis a b): quilting
// of the whole border out to the seam; of the left edge on the border, a
// line over the top and the rest of the border back, crossing zigzags; of a
// rectangle of plain segments, battlements on two companions. Laser
// templates along the border from a (on the axis: joined with its mirror),
// along the line, and along a plain segment.
// The primitives AddRichQuiltsAndLasers adds to the back piece.
constexpr int kRichQuiltPrimitives = 3 + 3;

struct CRichQuilts {
    std::vector<CGQuiltLines*> quilts;
    std::vector<CGLaserTemplate*> lasers;
};

inline CRichQuilts AddRichQuiltsAndLasers(CGPattern* piece, int offset) {
    CRichQuilts r;
    CGBorder* border = RichBorder(piece);
    CGDPPoint* corner[4] = {};
    for (int i = 0; i < 4; ++i) corner[i] = border->GetCtrlPointByIndex(i)->m_pPoint;
    CGDPPoint *a = corner[0], *d = corner[1], *c = corner[2];
    CGDPPoint* r1 = AddPieceGradedPoint(piece, offset + 1000, 10000, 20, 0);
    CGDPPoint* r2 = AddPieceGradedPoint(piece, offset + 6000, 10500, 20, 0);
    CGDPPoint* top = AddPieceGradedPoint(piece, offset + 5000, 22000, 30, 0);
    CGDPLine* over = AddLine(piece, {d, top, c}, NODE_CORNER, 0);
    std::vector<CGDPPoint*> box;
    for (CPoint p : {CPoint(2000, 12000), CPoint(8000, 12000), CPoint(8000, 16000), CPoint(2000, 16000)})
        box.push_back(AddPieceGradedPoint(piece, offset + p.x, p.y, 10, 0));
    const auto add = [&](CGPPrimitive* p) {
        piece->AddPrimitive(p);
        piece->AddToSize(-1, p);
    };
    const auto quilt = [&](const CQuiltParams& v, const CGCurveRangeList& ranges) {
        auto* q = new CGQuiltLines(piece);
        q->SetParams(v, ranges);
        q->SetModified(-1);
        add(q);
        r.quilts.push_back(q);
    };
    CQuiltParams v;
    v.straightPattern = 16;
    v.offsetA = 200;
    v.ref1 = r1;
    v.ref2 = r2;
    v.spacing = 4000;
    v.extendToSeam = 1;
    quilt(v, {new CGCurveRange(border, nullptr, a, a)});
    v = CQuiltParams{0, QUILT_ZIGZAG, 1, 0, 0, 2000, 300, r1, r2, 20.0, 70.0, 6000, 0};
    quilt(v, {new CGCurveRange(border, nullptr, a, d), new CGCurveRange(nullptr, over, d, c),
              new CGCurveRange(border, nullptr, c, a)});
    v = CQuiltParams{128, QUILT_BATTLEMENT, 0, 100, 150, 800, 150, r2, r1, 0.0, 0.0, 2500, 1};
    CGCurveRangeList plain;
    for (std::size_t i = 0; i < box.size(); ++i)
        plain.push_back(new CGCurveRange(nullptr, nullptr, box[i], box[(i + 1) % box.size()]));
    quilt(v, plain);

    const auto laser = [&](const CGCurveRangeList& ranges, int width, int start, int end) {
        auto* t = new CGLaserTemplate(piece);
        t->SetParams(ranges, width, start, end);
        add(t);
        r.lasers.push_back(t);
    };
    laser({new CGCurveRange(border, nullptr, a, c)}, 300, 100, -150);
    laser({new CGCurveRange(nullptr, over, d, c)}, 200, 0, 0);
    laser({new CGCurveRange(nullptr, nullptr, box[0], box[2])}, 250, -100, 0);
    return r;
}

// Three sizes in two groups, base in the middle; materials, preview, rows, a
// length record, design points, lines and a reference line; two pieces and
// a shadow of the first; design texts, piece texts and point marks.
inline std::unique_ptr<CGStyle> MakeRichStyle() {
    auto style = std::make_unique<CGStyle>("PO-7", "Jacket", "Customer", "Spring", "pic.jpg", 112, 100);
    style->InsertSize(0, "S", RGB(255, 0, 0), 1, "A", 0);
    style->InsertSize(1, "M", RGB(0, 255, 0), 1, "A", 1);
    style->InsertSize(2, "XL", RGB(0, 0, 255), 0, "B", 1);
    style->SetBaseSize(1);
    style->AddMaterial("Wool", RGB(10, 20, 30));
    style->AddMaterial("Lining", RGB(40, 50, 60));
    CPreviewList preview;
    CPreviewLine stroke;
    stroke.m_crColor = RGB(1, 1, 1);
    stroke.m_nKind = 1;
    stroke.m_points.AddTail(CPoint(1, 2));
    stroke.m_points.AddTail(CPoint(30, 40));
    preview.AddTail(stroke);
    style->SetPreview(RGB(200, 200, 200), preview);
    CGMeasure* row = style->AddMeasure("Chest");
    for (int s = 0; s < 3; ++s) row->SetValue(s, 90000 + 4000 * s);

    CGDPPoint* p1 = AddStylePoint(style.get(), 0, 0, 100);
    CGDPPoint* p2 = AddStylePoint(style.get(), 30000, 0, 150);
    CGDPPoint* p3 = AddStylePoint(style.get(), 30000, 40000, 200);
    AddLine(style.get(), {p1, p2, p3}, NODE_CORNER, 1);
    auto* ref = new CGDPRefLine(style.get(), RGB(9, 9, 9), 1);
    ref->SetAngleLine(100, 200, 0.5);
    style->AddCtrlPoint(ref);

    auto* record = new CGLengthRecord(style.get());
    CGLengthItemList items;
    items.AddTail(new CGLengthItem(record, 1, p1, p2));
    record->SetItems(items);
    record->SetName("waist");
    style->AddLengthRecord(record);

    CGPattern* front = AddRichPiece(style.get(), "Front", 0, true);
    CGPattern* back = AddRichPiece(style.get(), "Back", 40000);
    AddRichNotchesAndAssistantCurves(back, 40000);
    AddRichDartsAndPleats(back, 40000);
    // A seam corner of the back takes its extension from the front's outline.
    CGPCtrlPoint* from = RichBorder(back)->GetCtrlPointByIndex(2);
    from->m_pSeam->m_pLink = RichBorder(front)->GetCtrlPointByIndex(0)->m_pSeam;
    // Each rebuild stores the linked extension of its size: settle it as the
    // writer's rebuild of every size in order leaves it.
    for (int s = 0; s < style->GetSizeCount(); ++s) RichBorder(back)->EnsureRebuilt(s);
    auto* shadow = new CGPattern(style.get());
    shadow->m_strName = "Front shadow";
    shadow->SetShadowLink(1, front);
    style->AddPattern(shadow);
    front->SetShadowLink(0, shadow);
    AddRichTextsAndMarks(style.get(), back);
    AddRichHolesAndPictures(back, 40000);
    AddRichQuiltsAndLasers(back, 40000);
    style->SetViewport(CViewTransform(0.75, CPoint(-10, 20)));
    style->SetPickPoint(5, 6);
    style->SetMemory(1, CViewTransform(2.0, CPoint(7, 8)), CPoint(9, 10));
    return style;
}

// The rich style through a read, a style copy, a piece copy in the same style
// and a clipboard copy read back: each writes the same bytes as its source, and
// `wired` checks the back piece's references after every step.
inline void ExpectRichStyleSurvivesReadAndCopies(const std::function<void(CGPattern*)>& wired) {
    std::unique_ptr<CGStyle> source = MakeRichStyle();
    wired(source->GetPatternAt(1));
    const std::vector<BYTE> bytes = WriteStyleBytes(*source, 1);
    CReadResult code;
    std::unique_ptr<CGStyle> read = ReadStyleBytes(bytes, &code);
    ASSERT_TRUE(read) << code.code;
    wired(read->GetPatternAt(1));
    EXPECT_EQ(WriteStyleBytes(*read, 1), bytes);

    CGStyle copy;
    copy.CopyFrom(read.get());
    wired(copy.GetPatternAt(1));
    EXPECT_EQ(WriteStyleBytes(copy, 1), bytes);

    // A piece copy in the same style writes the same piece record.
    auto* piece = new CGPattern(read.get());
    read->AddPattern(piece);
    read->GetPatternAt(1)->NumberCtrlPoints();
    piece->CopyFrom(read->GetPatternAt(1));
    read->GetPatternAt(1)->ClearCtrlPointNumbers();
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) piece->GetNextPrimitive(pos)->ResolveRefs();
    wired(piece);
    EXPECT_EQ(PieceRecordBytes(piece), PieceRecordBytes(read->GetPatternAt(1)));

    // The clipboard copy: the pieces alone, read back and written again.
    CList<CGPattern*> chosen;
    chosen.AddTail(read->GetPatternAt(1));
    chosen.AddTail(read->GetPatternAt(0));
    CGStyle clip;
    clip.CopySelectedPatterns(read.get(), chosen);
    wired(clip.GetPatternAt(0));
    const std::vector<BYTE> clipBytes = WriteStyleBytes(clip, 1);
    std::unique_ptr<CGStyle> pasted = ReadStyleBytes(clipBytes, &code);
    ASSERT_TRUE(pasted) << code.code;
    wired(pasted->GetPatternAt(0));
    EXPECT_EQ(WriteStyleBytes(*pasted, 1), clipBytes);
}

// A style of two sizes with one empty piece, settings reset; primitives added
// with Add are in every size unless a size is given.
class CSmallPieceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelSettings();
        m_style.reset(MakeStyle({"", ""}, 0));
        m_piece = new CGPattern(m_style.get());
        m_style->AddPattern(m_piece);
    }
    template <class T>
    T* Add(T* p, int size = -1) {
        m_piece->AddPrimitive(p);
        m_piece->AddToSize(size, p);
        return p;
    }
    std::unique_ptr<CGStyle> m_style;
    CGPattern* m_piece = nullptr;
};
