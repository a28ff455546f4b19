#include "model/edit/PieceMirror.h"

#include "geometry/GeomConst.h"
#include "geometry/PointsLines.h"
#include "model/edit/NodeEditing.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GButtonHole.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GPatternText.h"
#include "model/kinds/GQuiltLines.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/piece/GSeamAllowance.h"
#include "model/piece/GSeamParam.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

CPoint Reflect(CPoint p, CPoint start, CPoint end) {
    CPoint out = p;
    MirrorPoint2P(p, start, end, out);
    return out;
}

// A direction in degrees reflected about the line start-end.
double ReflectDirection(double degrees, CPoint start, CPoint end) {
    // Axis-parallel axes exactly, so that a flip made twice gives back the angle.
    double axis = 0.0;
    if (start.y == end.y)
        axis = 0.0;
    else if (start.x == end.x)
        axis = 90.0;
    else
        axis = std::atan2(static_cast<double>(end.y) - start.y, static_cast<double>(end.x) - start.x) * 180.0 / kPi;
    return 2.0 * axis - degrees;
}

bool IsStitchType(int type) { return type > 0 && type <= 0x2000 && (type & (type - 1)) == 0; }
bool IsCurveStitchType(int type) { return type == 1 || type == 2 || type == 4 || type == 8; }
bool HasStitchType(const CGStitchGroup& g) { return IsStitchType(g.m_nLineType) || IsCurveStitchType(g.m_nPatternType); }

void TakeHalf(CMirrorSeamItem* item, CGPCtrlPoint* point, const CGStitchGroup& g) {
    item->Clear();
    item->ctrlPoint = point;
    item->straightType = g.m_nLineType;
    item->curveType = g.m_nPatternType;
    item->valueA = g.m_nDistanceA;
    item->valueB = g.m_nDistanceB;
    item->valueC = g.m_nDistanceC;
    item->valueD = g.m_nPatternLength;
    item->valueE = g.m_nPatternHeight;
}

void WriteHalf(CGStitchGroup& g, const CMirrorSeamItem& item, int extend, int length) {
    g.m_nLineType = item.straightType;
    g.m_nPatternType = item.curveType;
    g.m_nDistanceA = item.valueA;
    g.m_nDistanceB = item.valueB;
    g.m_nDistanceC = item.valueC;
    g.m_nPatternLength = item.valueD;
    g.m_nPatternHeight = item.valueE;
    g.m_bKeepEnds = extend;
    g.m_nLength = length;
    g.m_bEnabled = 1;
}

int SwappedCornerSide(int type) {
    // The "at end" and "at start" variants come in pairs: 2/3, 4/5, 6/7, 8/9.
    if (type >= SEAM_CORNER_HEM_AT_END && type <= SEAM_CORNER_STEPPED_AT_START) return type % 2 == 0 ? type + 1 : type - 1;
    return type;
}

// The middle of a dart's mouth in a size, rounded as the dart rounds it.
CPoint MouthMiddle(const CGDPPoint* a, const CGDPPoint* b, int s) {
    const CPoint p = a->GetPos(s), q = b->GetPos(s);
    return CPoint(RoundClamp((static_cast<double>(p.x) + q.x) / 2.0), RoundClamp((static_cast<double>(p.y) + q.y) / 2.0));
}

// The point reflected in every size about the dart's middle line, from the
// middle of the mouth a-b to the tip.
void ReflectAboutDartMiddle(CGDPPoint* point, const CGDPPoint* a, const CGDPPoint* b, const CGDPPoint* tip) {
    if (!point) return;
    for (int s = 0; s < point->GetPosCount(); ++s) {
        const CPoint r = Reflect(point->GetPos(s), MouthMiddle(a, b, s), tip->GetPos(s));
        point->SetPos(s, r.x, r.y);
    }
    point->MarkChanged(-1);
}

// Punch codes 1 and 2 change places.
void TurnPunch(CGBorderDart* dart) {
    int command = 0, radius = 0;
    dart->GetPunch(&command, &radius);
    if (command == 1 || command == 2) dart->SetPunch(3 - command, radius);
}

bool IsAnchorShared(const CGPattern* piece, CGPatternText* text) {
    const CGDPPoint* anchor = text->GetAnchor();
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (p != text && p->UsesElement(anchor)) return true;
    }
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;) {
        const CGDPPrimitive* e = piece->GetNextCtrlPoint(pos);
        if (e != anchor && e->UsesElement(anchor)) return true;
    }
    CGDPPoint *a = nullptr, *b = nullptr;
    piece->GetSymmetryAxis(&a, &b);
    return anchor == a || anchor == b;
}

}  // namespace

void ReverseStitchRecords(const std::vector<CGPCtrlPoint*>& points) {
    std::vector<CGPCtrlPoint*> withRecord;
    for (CGPCtrlPoint* p : points)
        if (p && p->m_pStitch) withRecord.push_back(p);
    const std::size_t k = withRecord.size();
    std::vector<CMirrorSeamItem> items;
    CMirrorSeamItem item;
    for (std::size_t i = 0; i < k; ++i) {
        CGPCtrlPoint* p = withRecord[i];
        CGPCtrlPoint* next = withRecord[(i + 1) % k];
        const CGStitchGroup& fwd = p->m_pStitch->m_forward;
        const CGStitchGroup& back = p->m_pStitch->m_backward;
        if (fwd.m_bEnabled && HasStitchType(fwd)) {
            TakeHalf(&item, p, fwd);
            item.endCtrlPoint = fwd.m_nLength == 0 ? next : nullptr;
            item.signedLength = fwd.m_nLength;
            item.startExtend = fwd.m_bKeepEnds;
            item.endExtend = fwd.m_nLength == 0 ? next->m_pStitch->m_backward.m_bKeepEnds : back.m_bKeepEnds;
            items.push_back(item);
        }
        // A backward half of length 0 ends a run: the run's start rebuilds it.
        if (back.m_bEnabled && back.m_nLength != 0 && HasStitchType(back)) {
            TakeHalf(&item, p, back);
            item.signedLength = -back.m_nLength;
            items.push_back(item);
        }
    }
    for (CGPCtrlPoint* p : withRecord) {
        for (CGStitchGroup* g : {&p->m_pStitch->m_backward, &p->m_pStitch->m_forward}) {
            g->m_bEnabled = 0;
            g->m_nLength = 0;
        }
    }
    for (const CMirrorSeamItem& it : items) {
        if (!it.endCtrlPoint) continue;
        if (it.endCtrlPoint == it.ctrlPoint) {
            it.ctrlPoint->m_pStitch->m_forward.m_bEnabled = 1;
            continue;
        }
        // The run now starts at its old end and ends at its old start.
        WriteHalf(it.endCtrlPoint->m_pStitch->m_forward, it, it.startExtend, 0);
        CGStitchGroup& end = it.ctrlPoint->m_pStitch->m_backward;
        end.m_nDistanceA = it.valueA;
        end.m_nDistanceB = it.valueB;
        end.m_nDistanceC = it.valueC;
        end.m_nLength = 0;
        end.m_bKeepEnds = it.endExtend;
        end.m_bEnabled = 1;
    }
    for (const CMirrorSeamItem& it : items) {
        if (it.endCtrlPoint) continue;
        const int length = std::abs(it.signedLength);
        if (it.signedLength >= 0)
            WriteHalf(it.ctrlPoint->m_pStitch->m_backward, it, it.endExtend, length);
        else
            WriteHalf(it.ctrlPoint->m_pStitch->m_forward, it, it.startExtend, length);
    }
}

double MirroredNotchRatio(double ratio) {
    // The walk reads a negative ratio from the far point back; 0 has no
    // negative of its own, so the smallest negative stands for it.
    if (ratio == 0.0) return -DBL_MIN;
    return -ratio;
}

bool CPieceMirror::WasMirrored(const CGDPPoint* point) const {
    return std::find(m_mirrored.begin(), m_mirrored.end(), point) != m_mirrored.end();
}

void CPieceMirror::MirrorDesignPoint(CGDPPoint* point, CPoint start, CPoint end, int size) {
    if (!point || start == end || (size == -1 && WasMirrored(point))) return;
    for (int s = 0; s < point->GetPosCount(); ++s) {
        if (size != -1 && s != size) continue;
        const CPoint r = Reflect(point->GetPos(s), start, end);
        point->SetPos(s, r.x, r.y);
    }
    point->MarkChanged(-1);
    if (!WasMirrored(point)) m_mirrored.push_back(point);
}

void CPieceMirror::MirrorDesignLine(CGDPLine* line, CPoint start, CPoint end) {
    if (!line || start == end) return;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    for (CGDCtrlPoint* node : nodes)
        for (CGDPPoint* p : {node->m_pPoint, node->m_pStartTangent, node->m_pEndTangent})
            if (p && !WasMirrored(p)) MirrorDesignPoint(p, start, end, -1);
    // The decoration drawn on one side goes to the other.
    int style = 0, variant = 0, height = 0, step = 0;
    line->GetDecoration(&style, &variant, &height, &step);
    if (variant == 2 || variant == 4) line->SetDecoration(style, 6 - variant, height, step);
    line->MarkChanged(-1);
}

void CPieceMirror::MirrorCurve(CGPCurve* curve) {
    if (!curve) return;
    CCtrlPointList points;
    curve->CopyCtrlPoints(&points);
    for (CGPCtrlPoint* p : points) {
        if (p->m_nType == CPT_OPENING_FIRST)
            p->m_nType = CPT_OPENING_SECOND;
        else if (p->m_nType == CPT_OPENING_SECOND)
            p->m_nType = CPT_OPENING_FIRST;
        if (CGSeamAllowance* seam = p->m_pSeam) {
            std::swap(seam->m_nWidthBefore, seam->m_nWidthAfter);
            seam->m_nCornerType = SwappedCornerSide(seam->m_nCornerType);
        }
    }
    ReverseCurve(curve);
}

void CPieceMirror::TurnText(CGPatternText* text, bool toOtherCorner) {
    if (!text || m_start == m_end) return;
    CGDPPoint* anchor = nullptr;
    std::vector<std::string> texts;
    LOGFONT font{};
    text->GetTextAttributes(&anchor, &texts, &font);
    if (!anchor) return;
    // The mirror image of the box read the right way round starts at the
    // reflection of the old height corner (the caller reflects the anchor) and
    // runs in the reflected direction.
    if (toOtherCorner) {
        for (int s = 0; s < anchor->GetPosCount(); ++s) {
            CPoint c0, c1, c2, c3;
            text->GetTextCorners(s, &c0, &c1, &c2, &c3);
            anchor->SetPos(s, c1.x, c1.y);
        }
        anchor->MarkChanged(-1);
    }
    // A text runs at minus its escapement (turned from +x towards -y, the
    // way the screen reads it), so its direction is reflected as that and the
    // escapement is minus the result. The piece's turn in the work area turns
    // the axis and the text alike and so drops out.
    double tenths = -ReflectDirection(-font.lfEscapement / 10.0, m_start, m_end) * 10.0;
    tenths = std::fmod(tenths, 3600.0);
    if (tenths < 0) tenths += 3600.0;
    font.lfEscapement = RoundClamp(tenths) % 3600;
    text->SetTextAttributes(anchor, texts, font);
}

void CPieceMirror::MirrorItem(CGPPrimitive* primitive) {
    const int kind = primitive->GetKind();
    if (kind == PK_NOTCH || kind == PK_SEAM_LINE_NOTCH) {
        auto* notch = dynamic_cast<CGNotchBase*>(primitive);
        if (!notch) return;
        CNotchPlacement p;
        notch->GetPlacement(&p);
        if (p.mode == NOTCH_AT_CTRL_POINT) {
            notch->SetAtCtrlPoint(p.curve, p.backEdge ? 0 : 1, p.pointA);
            return;
        }
        // The curve runs the other way now: a distance from the reference
        // point turns its sign, a position is read from the other point.
        if (p.mode == NOTCH_BY_DISTANCE) {
            for (int& d : p.distances) d = -d;
            notch->SetByDistance(p.curve, p.pointA, p.distances, p.count, p.spacing, p.oneWay);
        } else {
            for (double& r : p.ratios) r = MirroredNotchRatio(r);
            notch->SetByPosition(p.curve, p.pointB, p.pointA, p.ratios, p.count, p.spacing, p.oneWay);
        }
        CNotchAttributes attributes = notch->GetNotchAttributes();
        attributes.angle = -attributes.angle;
        notch->SetNotchAttributes(attributes);
        return;
    }
    if (kind == PK_DART || kind == PK_SEAM_LINE_DART) {
        MirrorDart(dynamic_cast<CGDart*>(primitive));
        return;
    }
    if (kind == PK_PLEAT || kind == PK_SEAM_LINE_PLEAT) {
        auto* pleat = dynamic_cast<CGPleat*>(primitive);
        if (!pleat) return;
        CPleatParams p;
        pleat->GetParams(&p);
        std::swap(p.lineStart1, p.lineStart2);
        std::swap(p.lineEnd1, p.lineEnd2);
        if (pleat->GetSubKind() == 1) p.foldToOtherSide = p.foldToOtherSide ? 0 : 1;
        pleat->SetParams(p);
        return;
    }
    if (kind == PK_QUILT_LINES) {
        auto* quilt = dynamic_cast<CGQuiltLines*>(primitive);
        if (!quilt) return;
        CQuiltParams p;
        CGCurveRangeList ranges;
        quilt->GetParams(&p, &ranges);
        // The boundary runs the other way round.
        std::reverse(ranges.begin(), ranges.end());
        for (CGCurveRange* r : ranges) std::swap(r->m_pStart, r->m_pEnd);
        // Angles measured from the reference direction turn the other way:
        // the two crossing families change places.
        if (p.crossing) p.directionAngle = p.crossingAngle - p.directionAngle;
        quilt->SetParams(p, ranges);
        quilt->SetModified(-1);
        return;
    }
    if (kind == PK_BUTTONHOLE) {
        auto* hole = dynamic_cast<CGButtonHole*>(primitive);
        if (!hole || m_start == m_end) return;
        CGButtonHoleAttr attr = hole->GetAttributes();
        const CGDPPrimitive* anchor = hole->GetAnchor();
        // Measured against its line, whose direction the reflection reverses.
        if (anchor && anchor->GetKind() == DP_LINE && hole->GetExtraValue() != 0)
            attr.m_dAngle = -attr.m_dAngle;
        else
            attr.m_dAngle = ReflectDirection(attr.m_dAngle, m_start, m_end);
        hole->SetAttributes(attr);
    }
}

void CPieceMirror::MirrorTextsAndPoints(CGPattern* piece, const CGDPPoint* keepA, const CGDPPoint* keepB,
                                        bool perSize, CGDPPoint* a, CGDPPoint* b) {
    // A text takes its anchor to the other corner of its box, which it can
    // only do with an anchor of its own: a shared anchor is reflected like
    // any point and the text turns about it.
    std::vector<CGPatternText*> texts;
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;)
        if (auto* t = dynamic_cast<CGPatternText*>(piece->GetNextPrimitive(pos))) {
            if (t->GetAnchor() && !IsAnchorShared(piece, t))
                texts.push_back(t);
            else
                TurnText(t, false);
        }
    const auto axisIn = [&](int s, CPoint* start, CPoint* end) {
        *start = perSize ? a->GetPos(s) : m_start;
        *end = perSize ? b->GetPos(s) : m_end;
    };
    for (CGPatternText* t : texts) {
        TurnText(t, true);
        CGDPPoint* anchor = t->GetAnchor();
        if (!anchor) continue;
        for (int s = 0; s < anchor->GetPosCount(); ++s) {
            CPoint start, end;
            axisIn(s, &start, &end);
            const CPoint r = Reflect(anchor->GetPos(s), start, end);
            anchor->SetPos(s, r.x, r.y);
        }
        anchor->MarkChanged(-1);
    }
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;) {
        auto* point = dynamic_cast<CGDPPoint*>(piece->GetNextCtrlPoint(pos));
        if (!point || point == keepA || point == keepB) continue;
        if (std::any_of(texts.begin(), texts.end(), [point](CGPatternText* t) { return t->UsesElement(point); }))
            continue;
        if (!perSize) {
            MirrorDesignPoint(point, m_start, m_end, -1);
            continue;
        }
        for (int s = 0; s < point->GetPosCount(); ++s) {
            CPoint start, end;
            axisIn(s, &start, &end);
            MirrorDesignPoint(point, start, end, s);
        }
    }
}

void CPieceMirror::FinishPiece(CGPattern* piece, int curveMask) {
    CGDPPoint* axisA = nullptr;
    CGDPPoint* axisB = nullptr;
    piece->GetSymmetryAxis(&axisA, &axisB);
    piece->SetSymmetryAxis(axisB, axisA);
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
        CGPPrimitive* p = piece->GetNextPrimitive(pos);
        if (p->GetKind() & curveMask) MirrorCurve(dynamic_cast<CGPCurve*>(p));
    }
    for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) MirrorItem(piece->GetNextPrimitive(pos));
    // Left and right change places; the both-sides mark stays.
    int& side = piece->m_nPositioning;
    if (side & 1)
        side = (side & 4) + 2;
    else if (side & 2)
        side = (side & 4) + 1;
    // The piece's spare number is its mirrored flag.
    piece->m_nSpareNumber = piece->m_nSpareNumber ? 0 : 1;
    piece->MarkChanged(-1);
}

void CPieceMirror::MirrorPattern(CGPattern* piece, CPoint start, CPoint end) {
    if (!piece || start == end) return;
    m_start = start;
    m_end = end;
    MirrorTextsAndPoints(piece, nullptr, nullptr, false, nullptr, nullptr);
    FinishPiece(piece, PK_MASK_BORDERS_AND_SEAMS);
}

void CPieceMirror::MirrorPatternAboutPoints(CGPattern* piece, CGDPPoint* a, CGDPPoint* b) {
    if (!piece || !a || !b || a == b || a->GetPosCount() == 0 || b->GetPosCount() == 0) return;
    const CGStyle* style = piece->GetStyle();
    const int base = style ? style->GetBaseSizeIndex() : 0;
    if (base < 0 || base >= a->GetPosCount() || base >= b->GetPosCount()) return;
    m_start = a->GetPos(base);
    m_end = b->GetPos(base);
    MirrorTextsAndPoints(piece, a, b, true, a, b);
    // The seam-line copies keep their order: their callers rebuild them.
    FinishPiece(piece, PK_MASK_BORDERS);
}

void CPieceMirror::TurnDartLine(CGDPLine* line, CGDPPoint* legStart, CGDPPoint* legEnd, CGDPPoint* tip) {
    if (!line || !FirstTurn(line)) return;
    // The line follows its leg to the other side of the dart's middle line and
    // starts at the new leg start; it may be stored from either end.
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    std::vector<CGDCtrlPoint*> list;
    for (CGDCtrlPoint* node : nodes) list.push_back(node);
    for (std::size_t i = 1; i + 1 < list.size(); ++i)
        if (list[i]->m_pPoint) ReflectAboutDartMiddle(list[i]->m_pPoint, legStart, legEnd, tip);
    if (!list.empty()) {
        for (CGDCtrlPoint* end : {list.front(), list.back()})
            if (end->m_pPoint == legStart) {
                end->m_pPoint = legEnd;
                break;
            }
    }
    line->MarkChanged(-1);
}

void CPieceMirror::MirrorDart(CGDart* dart) {
    if (auto* v = dynamic_cast<CGVDartBase*>(dart)) {
        CVDartParams p;
        v->GetParams(&p);
        if (!p.legStart || !p.legEnd || !p.apex) return;
        TurnDartLine(p.dartLine, p.legStart, p.legEnd, p.apex);
        std::swap(p.legStart, p.legEnd);
        v->SetParams(p);
        TurnPunch(v);
    } else if (auto* t = dynamic_cast<CGTaperedDartBase*>(dart)) {
        CTaperedDartParams p;
        t->GetParams(&p);
        if (!p.mouthStart || !p.mouthEnd || !p.waistPoint || !p.tipPoint) return;
        TurnDartLine(p.upperLine, p.mouthStart, p.mouthEnd, p.tipPoint);
        TurnDartLine(p.lowerLine, p.mouthStart, p.mouthEnd, p.tipPoint);
        if (FirstTurn(p.waistPoint)) ReflectAboutDartMiddle(p.waistPoint, p.mouthEnd, p.mouthStart, p.tipPoint);
        std::swap(p.mouthStart, p.mouthEnd);
        t->SetParams(p);
        TurnPunch(t);
    } else if (auto* d = dynamic_cast<CGDiamondDart*>(dart)) {
        CDiamondDartParams p;
        d->GetParams(&p);
        if (!p.mouthStart || !p.mouthEnd || !p.waistPoint || !p.tipPoint) return;
        std::swap(p.mouthStart, p.mouthEnd);
        if (FirstTurn(p.waistPoint)) ReflectAboutDartMiddle(p.waistPoint, p.mouthStart, p.mouthEnd, p.tipPoint);
        d->SetParams(p);
    }
}

bool CPieceMirror::FirstTurn(const void* what) {
    if (std::find(m_turned.begin(), m_turned.end(), what) != m_turned.end()) return false;
    m_turned.push_back(what);
    return true;
}
