/*
 * Measures stretches of draft lines and piece curves between two ends, size by size, and sets the
 * sum of a plus group against that of a minus group. Each end is a node, a numbered crossing or a
 * spot on a notch or hole; it is turned into a point per size, the stretch between the points is
 * measured, and ComputeTable builds sums and differences from the results. RecordToStyle stores
 * the comparison as a length record, for which ends without a point first get one. New nodes wait
 * in m_Pending until all ends are resolved, so that every lookup still runs on unchanged lines.
 */
#include "tools/grading/LengthComparison.h"

#include "geometry/Distances.h"
#include "geometry/LengthUnits.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/PolylineParts.h"
#include "model/edit/HolesOnSplitLines.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"
#include "tools/TKSTool.h"
#include "tools/grading/DistanceOfTwoPoints.h"
#include "tools/grading/PieceItemPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// FindPieceEnds refuses other kinds by this test. The two border kinds are handled as CGPCurve
// outlines, an assistant curve through the CGDPLine it wraps.
bool IsMeasuredKind(int kind) { return kind == PK_BORDER || kind == PK_INNER_BORDER || kind == PK_ASSISTANT_CURVE; }

// A null line gives an empty polyline, so callers can pass the cross line of an end without
// checking it first.
CPointList LinePolyline(CGDPLine* line, int size) {
    CPointList polyline;
    if (line) line->BuildSizePolyline(size, &polyline);
    return polyline;
}

// The crossing of a polyline with another, by its number from 1.
bool NthCrossing(const CPointList& a, const CPointList& b, int number, CPoint* out) {
    // The number counts crossings in the order IntersectPolylines delivers them, the same count
    // that CrossingNumber gives out. With three crossings, number 2 yields the second, while 0 and
    // 4 yield false and leave the output alone. A size whose lines cross less often than the
    // number asks therefore has no such end.
    CPointList crossings;
    IntersectPolylines(a, b, crossings);
    int n = 0;
    for (POSITION pos = crossings.GetHeadPosition(); pos;) {
        const CPoint p = crossings.GetNext(pos);
        if (++n == number) {
            *out = p;
            return true;
        }
    }
    return false;
}

// The range is checked against the point's own position count, so a point without a position for
// the size counts as an end not found. The output is written only on success.
bool PointIn(const CGDPPoint* point, int size, CPoint* out) {
    if (!point || size < 0 || size >= point->GetPosCount()) return false;
    *out = point->GetPos(size);
    return true;
}

// The piece of the style that holds the primitive, found without reading it.
CGPattern* FindOwningPiece(const CGStyle* style, const CGPPrimitive* primitive) {
    if (!style || !primitive) return nullptr;
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        // The search goes by the pointer alone. Asking the primitive for its piece would read an
        // object that may have been deleted since it was added to the comparison.
        if (piece->GetPrimitiveIndex(primitive) != -1) return piece;
    }
    return nullptr;
}

// Null also serves callers as the sign that a measured primitive is a CGPCurve and not an
// assistant curve.
CGDPLine* AssistantLine(CGPPrimitive* primitive) {
    return primitive && primitive->GetKind() == PK_ASSISTANT_CURVE ? static_cast<CGAssistantCurve*>(primitive)->GetLine()
                                                                   : nullptr;
}

// The part of a closed outline from a forward to b (the whole outline when
// they meet), measured.
int ClosedPartLength(int scale, const CPointList& outline, CPoint a, CPoint b) {
    // Equal ends mean once round, not zero. Otherwise the order of the ends matters: on an outline
    // of length 1000 where a to b measures 300, b to a measures 700.
    if (a == b) return PolylineLength(outline);
    CPointList part;
    if (!ExtractClosedPartForward(scale, outline, a.x, a.y, b.x, b.y, part)) return 0;
    return PolylineLength(part);
}

}  // namespace

// The value is shown in the user's unit and precision. When the bracketed exact value is added, it
// is for reading only, and CompareTextValue drops it again.
std::string CompareValueText(int value, int unitsPerMM) {
    std::string text = LengthToText(value, unitsPerMM, g_LengthUnit, g_LengthPrecision);
    if (g_ShowExactWithFractions && g_LengthUnit == 0)
        text += "(" + LengthToText(value, unitsPerMM, 1, 10000) + ")";
    return text;
}

int CompareTextValue(const std::string& text, int unitsPerMM) {
    // Without a bracket find gives npos and the whole text is kept; from "A(B)" only "A" is read
    // back.
    const std::string shown = text.substr(0, text.find('('));
    return TextToLength(shown, unitsPerMM, g_LengthUnit, g_FractionDefaultDenominator, g_LengthPrecision);
}

CPointList MeasuredPolyline(CGPPrimitive* primitive, int size) {
    CPointList polyline;
    if (!primitive) return polyline;
    const int kind = primitive->GetKind();
    if (kind == PK_BORDER || kind == PK_INNER_BORDER) {
        static_cast<CGPCurve*>(primitive)->GetPolyline(size, &polyline);
        // The start is repeated at the end so that the closing side counts: a square given as four
        // points would otherwise measure three sides. An outline that already ends at its start is
        // left as it is, and the empty test comes first because GetTail needs an element.
        if (!polyline.IsEmpty() && polyline.GetTail() != polyline.GetHead()) polyline.AddTail(polyline.GetHead());
    } else if (kind == PK_ASSISTANT_CURVE) {
        polyline = LinePolyline(AssistantLine(primitive), size);
    }
    return polyline;
}

// This is the inverse of NthCrossing: it gives the number from 1 of the crossing at p, or 0 when
// there is none. The comparison is exact, so p has to be a crossing as IntersectPolylines computes
// it, not a point near one. Of two equal crossings the first number is returned.
int CrossingNumber(const CPointList& a, const CPointList& b, CPoint p) {
    CPointList crossings;
    IntersectPolylines(a, b, crossings);
    int n = 0;
    for (POSITION pos = crossings.GetHeadPosition(); pos;) {
        ++n;
        if (crossings.GetNext(pos) == p) return n;
    }
    return 0;
}

// The list the lookups are given, or the window's own queue of nodes still
// to insert: the same search.
template <class Node, class Nodes>
static int FindNodeAtT(int size, int x, int y, const Nodes& nodes, Node** found) {
    *found = nullptr;
    // The loop does not stop at a match, so the last of several nodes at one place wins: matches
    // at 1 and 3 return 3. With no match the result is -1 and the found pointer stays null.
    int index = -1, i = 0;
    for (Node* node : nodes) {
        CPoint p;
        if (node && PointIn(node->m_pPoint, size, &p) && p == CPoint(x, y)) {
            *found = node;
            index = i;
        }
        // Null nodes and nodes elsewhere are counted too, which keeps the index equal to the
        // position in the list.
        ++i;
    }
    return index;
}

// Positions are compared exactly, without a tolerance, so x and y must be the node's own
// coordinates in that size.
int FindNodeAt(int size, int x, int y, const CList<CGDCtrlPoint*>& nodes, CGDCtrlPoint** found) {
    return FindNodeAtT(size, x, y, nodes, found);
}

int FindCtrlPointAt(int size, int x, int y, const CList<CGPCtrlPoint*>& points, CGPCtrlPoint** found) {
    return FindNodeAtT(size, x, y, points, found);
}

// The kind of measure is not reset here, so m_nMeasure carries over to the next comparison.
void CLengthComparison::Clear(CGStyle* style) {
    m_Plus.Clear();
    m_Minus.Clear();
    m_pStyle = style;
    m_bRecordable = 1;
    // RecordToStyle refuses to run while this is set, so a comparison is stored at most once until
    // the next Clear.
    m_bRecorded = 0;
}

void CLengthComparison::AddLine(int group, CGDPLine* line, const CLengthEnds& ends) {
    // Lines and ends are parallel lists: entry i of one belongs to entry i of the other. Pieces
    // share the same m_Ends, so a group must hold either lines or pieces; a mixture would pair
    // items with the wrong ends.
    Group(group).m_Lines.push_back(line);
    Group(group).m_Ends.push_back(ends);
}

void CLengthComparison::AddPiece(int group, CGPPrimitive* primitive, const CLengthEnds& ends) {
    Group(group).m_Pieces.push_back(primitive);
    Group(group).m_Ends.push_back(ends);
}

// Items and ends are plain pointers into the style, so this check belongs before any measuring
// that follows a change to the style. It looks the pointers up in the style and its pieces before
// it reads through them. Without a style there is nothing to look up and the answer is true.
bool CLengthComparison::ItemsStillValid(const CGStyle* style) const {
    if (!style) return true;
    if (IsDrafting()) {
        auto groupValid = [&](const CLengthGroup& group) {
            if (group.m_Lines.size() != group.m_Ends.size()) return false;
            for (std::size_t i = 0; i < group.m_Lines.size(); ++i) {
                if (style->GetCtrlPointIndex(group.m_Lines[i]) == -1) return false;
                for (const CLengthEndRef& end : group.m_Ends[i]) {
                    // The point goes before the cross line, the same preference FindDraftEnds has,
                    // so what is checked is what will be read. An end that names neither makes the
                    // comparison invalid.
                    const CGDPPrimitive* named = end.m_pPoint ? static_cast<const CGDPPrimitive*>(end.m_pPoint)
                                                              : end.m_pCrossLine;
                    if (!named || style->GetCtrlPointIndex(named) == -1) return false;
                }
            }
            return true;
        };
        return groupValid(m_Plus) && groupValid(m_Minus);
    }
    auto piecesValid = [&](const CLengthGroup& group) {
        if (group.m_Pieces.size() != group.m_Ends.size()) return false;
        for (std::size_t i = 0; i < group.m_Pieces.size(); ++i) {
            CGPPrimitive* primitive = group.m_Pieces[i];
            CGPattern* piece = FindOwningPiece(style, primitive);
            if (!piece) return false;
            // Reading the kind has to wait until the owning piece is found, since before that the
            // pointer may lead to a deleted primitive.
            const int kind = primitive->GetKind();
            for (const CLengthEndRef& end : group.m_Ends[i]) {
                bool found = false;
                if (kind == PK_ASSISTANT_CURVE && end.m_pPoint) {
                    // Being in the piece is not enough: the point must also still be on this line,
                    // because the length is measured along the line from point to point.
                    found = piece->GetCtrlPointIndex(end.m_pPoint) != -1 && AssistantLine(primitive)->HasPoint(end.m_pPoint);
                } else if (kind != PK_ASSISTANT_CURVE && end.m_pCtrlPoint) {
                    found = static_cast<CGPCurve*>(primitive)->FindCtrlPoint(end.m_pCtrlPoint) != nullptr;
                } else if (end.m_pElement) {
                    // This covers a crossing with another element as well as an end on a notch or
                    // hole; in both cases the element must still be in the same piece.
                    found = piece->GetPrimitiveIndex(end.m_pElement) != -1;
                } else if (end.m_pCrossLine) {
                    found = piece->GetCtrlPointIndex(end.m_pCrossLine) != -1;
                }
                if (!found) return false;
            }
        }
        return true;
    };
    return piecesValid(m_Plus) && piecesValid(m_Minus);
}

// Both ends must be found for a true result. The first output may already be written when the
// second end fails, so the outputs count only on success.
bool CLengthComparison::FindDraftEnds(int size, CGDPLine* line, const CLengthEnds& ends, CPoint* a, CPoint* b) {
    const CPointList polyline = LinePolyline(line, size);
    CPoint* out[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        const CLengthEndRef& end = ends[static_cast<std::size_t>(i)];
        bool found = end.m_pPoint ? PointIn(end.m_pPoint, size, out[i])
                                  : NthCrossing(polyline, LinePolyline(end.m_pCrossLine, size), end.m_nIndex, out[i]);
        if (!found) {
            // One missing end marks the comparison as not recordable, until MeasureSize or Clear
            // sets the flag to 1 again.
            m_bRecordable = 0;
            return false;
        }
    }
    return true;
}

bool CLengthComparison::FindPieceEnds(int size, CGPPrimitive* primitive, const CLengthEnds& ends, CPoint* a, CPoint* b) {
    // Other kinds have no measured polyline, and the callers cast the primitive by its kind after
    // this succeeds.
    if (!IsMeasuredKind(primitive->GetKind())) return false;
    const CPointList polyline = MeasuredPolyline(primitive, size);
    CGPattern* piece = primitive->GetPattern();
    CPoint* out[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        const CLengthEndRef& end = ends[static_cast<std::size_t>(i)];
        bool found = false;
        // A node end carries either a design point, on an assistant curve, or a control point of a
        // border, whose design point is then read.
        if (end.m_nType == CLengthEndRef::END_NODE) {
            found = end.m_pPoint ? PointIn(end.m_pPoint, size, out[i])
                                 : end.m_pCtrlPoint && PointIn(end.m_pCtrlPoint->m_pPoint, size, out[i]);
        } else if (end.m_nType == CLengthEndRef::END_CROSSING) {
            // The partner of the crossing is a line or another element of the piece. If neither is
            // set, the polyline is empty and the end is not found.
            CPointList other = end.m_pCrossLine ? LinePolyline(end.m_pCrossLine, size) : MeasuredPolyline(end.m_pElement, size);
            found = NthCrossing(polyline, other, end.m_nIndex, out[i]);
        } else if (end.m_nType == CLengthEndRef::END_ELEMENT) {
            // Such an end stands on no point of the style: it is never recorded.
            m_bRecordable = 0;
            CGPPrimitive* element = end.m_pElement;
            if (element && piece && piece->IsInSize(size, element)) {
                // A notch record of that number; the hole of that number,
                // or the last hole of a size that has fewer.
                const bool notch = element->GetKind() == PK_NOTCH;
                const CPointList points = notch ? NotchRecordPoints(static_cast<CGNotchBase*>(element), size)
                                                : HoleRowPositions(element, size);
                const int count = points.GetCount();
                // Indices count from 0 here, unlike crossing numbers. With two positions, index 5
                // becomes 1 for a hole, while for a notch it stays 5 and finds nothing. With no
                // holes at all the result is -1, which the range test below turns away.
                const int index = notch ? end.m_nIndex : std::min(end.m_nIndex, count - 1);
                if (POSITION at = index >= 0 && index < count ? points.FindIndex(index) : nullptr) {
                    *out[i] = points.GetAt(at);
                    found = true;
                }
            }
        }
        if (!found) {
            m_bRecordable = 0;
            return false;
        }
    }
    return true;
}

int CLengthComparison::MeasureDraftItem(int size, CGDPLine* line, const CLengthEnds& ends) {
    const int scale = m_pStyle ? m_pStyle->GetUnitsPerMM() : 100;
    // Between two nodes the line measures itself from point to point, which needs no position
    // search. As soon as one end is a crossing, both ends are turned into positions and the
    // polyline is cut there.
    if (ends[0].m_pPoint && ends[1].m_pPoint) {
        CPoint a, b;
        // An end without a position in this size makes the item count as 0 instead of stopping the
        // whole measurement.
        if (!PointIn(ends[0].m_pPoint, size, &a) || !PointIn(ends[1].m_pPoint, size, &b)) return 0;
        if (m_nMeasure == MEASURE_X) return std::abs(a.x - b.x);
        if (m_nMeasure == MEASURE_Y) return std::abs(a.y - b.y);
        return line->GetLengthBetween(size, ends[0].m_pPoint, ends[1].m_pPoint, 1);
    }
    CPoint a, b;
    if (!FindDraftEnds(size, line, ends, &a, &b)) return 0;
    if (m_nMeasure == MEASURE_X) return std::abs(a.x - b.x);
    if (m_nMeasure == MEASURE_Y) return std::abs(a.y - b.y);
    const CPointList polyline = LinePolyline(line, size);
    // On a closed line two stretches join the ends. The counterclockwise one from a to b is taken,
    // so swapping the ends measures the other stretch. PartPolyline has to choose the same way, or
    // the picture would show a stretch that was not measured.
    if (!polyline.IsEmpty() && polyline.GetHead() == polyline.GetTail()) {
        CPointList part;
        if (!ExtractClosedPartCCW(scale, polyline, a.x, a.y, b.x, b.y, part)) return 0;
        return PolylineLength(part);
    }
    return PolylineLengthBetween(scale, a.x, a.y, b.x, b.y, polyline);
}

int CLengthComparison::MeasurePieceItem(int size, CGPPrimitive* primitive, const CLengthEnds& ends) {
    const int scale = m_pStyle ? m_pStyle->GetUnitsPerMM() : 100;
    CPoint a, b;
    if (!FindPieceEnds(size, primitive, ends, &a, &b)) return 0;
    if (m_nMeasure == MEASURE_X || m_nMeasure == MEASURE_Y) {
        CGPattern* piece = primitive->GetPattern();
        // X and Y are meant as the piece lies, so the difference is turned with the piece before
        // an axis is picked. If the piece is turned by a quarter, a difference of (300, 0) counts
        // 0 in X and 300 in Y. Only the difference is turned, not the two points.
        const CPoint d = piece ? piece->RotatePoint(b.x - a.x, b.y - a.y) : CPoint(b.x - a.x, b.y - a.y);
        return std::abs(m_nMeasure == MEASURE_X ? d.x : d.y);
    }
    if (primitive->GetKind() == PK_ASSISTANT_CURVE) {
        CGDPLine* line = AssistantLine(primitive);
        // As in the draft, two node ends are measured by the line itself, and mixed or crossing
        // ends by cutting its polyline.
        if (ends[0].m_pPoint && ends[1].m_pPoint) return line->GetLengthBetween(size, ends[0].m_pPoint, ends[1].m_pPoint, 1);
        return PolylineLengthBetween(scale, a.x, a.y, b.x, b.y, LinePolyline(line, size));
    }
    // Only borders get this far. They are closed, so the stretch runs forwards from a to b, and
    // equal ends give the whole outline.
    return ClosedPartLength(scale, MeasuredPolyline(primitive, size), a, b);
}

bool CLengthComparison::PartPolyline(int group, std::size_t item, int size, CPointList* out) {
    // Emptying the list before any check means that an item number out of range leaves no old
    // stretch behind for the caller to draw.
    out->RemoveAll();
    const CLengthGroup& g = Group(group);
    if (item >= g.m_Ends.size()) return false;
    const int scale = m_pStyle ? m_pStyle->GetUnitsPerMM() : 100;
    // Finding ends for a picture must not change what may be recorded.
    const int recordable = m_bRecordable;
    CPoint a, b;
    bool found = false;
    if (IsDrafting()) {
        // This return comes before any search for ends, so m_bRecordable still has its old value
        // and needs no restoring.
        if (item >= g.m_Lines.size()) return false;
        CGDPLine* line = g.m_Lines[item];
        if (FindDraftEnds(size, line, g.m_Ends[item], &a, &b)) {
            const CPointList polyline = LinePolyline(line, size);
            // Where both ends meet on a closed line, the whole line is copied; otherwise the part
            // is cut counterclockwise, as MeasureDraftItem does.
            if (!polyline.IsEmpty() && polyline.GetHead() == polyline.GetTail())
                found = a == b ? (*out = polyline, true) : ExtractClosedPartCCW(scale, polyline, a.x, a.y, b.x, b.y, *out) != 0;
            else
                found = ExtractOpenPart(scale, polyline, a.x, a.y, b.x, b.y, *out) != 0;
        }
    } else if (item < g.m_Pieces.size() && FindPieceEnds(size, g.m_Pieces[item], g.m_Ends[item], &a, &b)) {
        CGPPrimitive* primitive = g.m_Pieces[item];
        const CPointList polyline = MeasuredPolyline(primitive, size);
        if (primitive->GetKind() == PK_ASSISTANT_CURVE) {
            // As measured: a closed line runs forwards round from the start,
            // and ends at one point take the whole line.
            const CGDPLine* line = AssistantLine(primitive);
            // The comma expression copies the line first and then reports success only if there is
            // something to draw.
            if (a == b) found = (*out = polyline, !polyline.IsEmpty());
            else if (line && line->IsClosed())
                found = ExtractClosedPartForward(scale, polyline, a.x, a.y, b.x, b.y, *out) != 0;
            else
                found = ExtractOpenPart(scale, polyline, a.x, a.y, b.x, b.y, *out) != 0;
        } else
            found = a == b ? (*out = polyline, true) : ExtractClosedPartForward(scale, polyline, a.x, a.y, b.x, b.y, *out) != 0;
    }
    // FindDraftEnds and FindPieceEnds clear the flag when an end is missing, so the value from
    // before the search is put back whether or not the stretch was found.
    m_bRecordable = recordable;
    return found;
}

void CLengthComparison::MeasureSize(int size, std::vector<int>* plus, std::vector<int>* minus) {
    // Every call starts as recordable, and the searches for ends below clear the flag when one
    // fails.
    m_bRecordable = 1;
    // The caller passes the same two lists for size after size, so old values must go before the
    // new ones are appended.
    plus->clear();
    minus->clear();
    if (!m_pStyle) return;
    // The drafting area has one shape: every size shows the base size's.
    if (IsDrafting()) size = m_pStyle->GetBaseSizeIndex();
    auto measureGroup = [&](const CLengthGroup& group, std::vector<int>* out) {
        if (IsDrafting()) {
            for (std::size_t i = 0; i < group.m_Lines.size() && i < group.m_Ends.size(); ++i)
                out->push_back(MeasureDraftItem(size, group.m_Lines[i], group.m_Ends[i]));
            return;
        }
        for (std::size_t i = 0; i < group.m_Pieces.size() && i < group.m_Ends.size(); ++i) {
            CGPPrimitive* primitive = group.m_Pieces[i];
            // The primitive is read without a lookup, so after a change to the style
            // ItemsStillValid has to pass before this runs.
            CGPattern* piece = primitive->GetPattern();
            // An item that is absent from the size contributes 0 and is not skipped. That keeps
            // value i with item i in every size, which the columns of the table depend on.
            if (!piece || !piece->IsInSize(size, primitive)) out->push_back(0);
            else out->push_back(MeasurePieceItem(size, primitive, group.m_Ends[i]));
        }
    };
    measureGroup(m_Plus, plus);
    measureGroup(m_Minus, minus);
}

std::vector<CLengthSizeValues> CLengthComparison::ComputeTable() {
    std::vector<CLengthSizeValues> table;
    if (!m_pStyle || IsEmpty()) return table;
    const int units = m_pStyle->GetUnitsPerMM();
    const int sizes = m_pStyle->GetSizeCount();
    std::vector<int> plus, minus;
    for (int s = 0; s < sizes; ++s) {
        MeasureSize(s, &plus, &minus);
        CLengthSizeValues line;
        line.m_nSize = s;
        // Adding in double keeps a long list of lengths from overflowing an int before RoundClamp
        // brings the sum back to one.
        double sumPlus = 0, sumMinus = 0;
        for (int v : plus) sumPlus += v;
        for (int v : minus) sumMinus += v;
        // The sums as shown: L must be what the user can add up on screen.
        line.m_nPlusSum = RoundClamp(sumPlus);
        line.m_nMinusSum = RoundClamp(sumMinus);
        // The sum goes to text and back, so it loses what the display does not show. With 100
        // units per millimetre, a display of one decimal in millimetres and a sum of 1234, the
        // text is 12.3 and reads back as 1230; against a minus sum of 1000 L becomes 230, not 234.
        line.m_nPlus = CompareTextValue(CompareValueText(line.m_nPlusSum, units), units);
        line.m_nMinus = CompareTextValue(CompareValueText(line.m_nMinusSum, units), units);
        // One operand is made double before the subtraction, so two large values of opposite sign
        // cannot overflow an int.
        line.m_dL = static_cast<double>(line.m_nPlus) - line.m_nMinus;
        line.m_Items = plus;
        // The plus items come first and the minus items after them, so a reader needs the size of
        // the plus group to know where the minus items begin.
        line.m_Items.insert(line.m_Items.end(), minus.begin(), minus.end());
        table.push_back(std::move(line));
    }
    // Differences: a group's base size to the overall base and to the next
    // group's base toward it; other sizes to their group base and to their
    // neighbour toward it.
    const int groups = m_pStyle->GetGroupCount();
    const int baseGroup = m_pStyle->GetBaseSizeGroup();
    // The overall base group uses the style's base size, another group its first size plus its own
    // offset, kept inside the group. A group of three sizes that starts at size 5 with offset 7
    // gives 5 + 2 = 7. The inner max keeps the upper bound from falling below the lower one for a
    // group without sizes, which std::clamp does not allow.
    auto groupBase = [&](int g) {
        if (g == baseGroup) return m_pStyle->GetBaseSizeIndex();
        return m_pStyle->GetGroupFirstSize(g) +
               std::clamp(m_pStyle->GetGroupBaseOffset(g), 0, std::max(0, m_pStyle->GetSizeCountInGroup(g) - 1));
    };
    // A size outside the table counts as 0, so a neighbour or group base that does not exist
    // cannot index past the end.
    auto L = [&](int s) { return s >= 0 && s < sizes ? table[static_cast<std::size_t>(s)].m_dL : 0.0; };
    const double base = L(groupBase(baseGroup));
    for (int g = 0; g < groups; ++g) {
        const int first = m_pStyle->GetGroupFirstSize(g);
        const int c = groupBase(g) - first;
        for (int k = 0; k < m_pStyle->GetSizeCountInGroup(g); ++k) {
            const int s = first + k;
            if (s >= sizes) break;
            CLengthSizeValues& line = table[static_cast<std::size_t>(s)];
            // Take one group with L values 10, 12, 15, 19, 24 and the base at the third. The first
            // size gets 10 - 15 = -5 to the base and 10 - 12 = -2 to its neighbour; the last gets
            // 24 - 15 = 9 and 24 - 19 = 5.
            if (k == c) {
                if (g == baseGroup) {
                    line.m_dDL = line.m_dDDL = 0;
                } else {
                    line.m_dDL = line.m_dL - base;
                    // The neighbour is the next group on the way to the base group: with base
                    // group 1, group 3 is compared with group 2 and group 0 with group 1.
                    line.m_dDDL = line.m_dL - L(groupBase(g > baseGroup ? g - 1 : g + 1));
                }
            } else {
                line.m_dDL = line.m_dL - L(first + c);
                line.m_dDDL = line.m_dL - L(k < c ? s + 1 : s - 1);
            }
        }
    }
    return table;
}

namespace {

// The static lives inside the function so that it exists from the first call on, whichever source
// file makes that call during start-up. There is one editor for the program, and setting another
// replaces it.
std::function<void(CGStyle*)>& RecordEditor() {
    static std::function<void(CGStyle*)> editor;
    return editor;
}

// Null is the sign that no design point stands at the end yet, as with a crossing, and that
// ResolveEndsToPoints must have one made.
CGDPPoint* PointOfEnd(const CLengthEndRef& end) {
    return end.m_pPoint ? end.m_pPoint : end.m_pCtrlPoint ? end.m_pCtrlPoint->m_pPoint : nullptr;
}

// The type a new node takes between the nodes a and b of the segment it lies
// on (line node types), and whether an arc node is added beside it.
int NewNodeType(int a, int b, bool* arcMid) {
    *arcMid = false;
    // The types of the two neighbours decide. Corner to corner or to a curve node gives a curve
    // node; corner to an arc node gives a corner and asks for an extra arc node.
    if (a == NODE_CORNER) {
        if (b == NODE_CORNER || b == NODE_CURVE || b == NODE_CURVE_NATURAL) return NODE_CURVE;
        *arcMid = b == NODE_ARC;
        return NODE_CORNER;
    }
    if (a == NODE_CURVE || a == NODE_CURVE_NATURAL) return NODE_CURVE;
    *arcMid = a == NODE_ARC;
    return NODE_CORNER;
}

// The same for a control point of a piece curve.
int NewCtrlPointType(int a, int b, bool* arcMid) {
    *arcMid = false;
    // Straight and corner starts are treated alike. Followed by a curve, corner or straight point
    // they give a curve point, followed by an arc point they give a straight one plus an arc
    // point, and followed by any other type they give 0.
    if (a == CPT_STRAIGHT || a == CPT_CORNER) {
        if (b == CPT_STRAIGHT || b == CPT_CURVE || b == CPT_FREE_CURVE || b == CPT_CORNER) return CPT_CURVE;
        if (b == CPT_ARC) {
            *arcMid = true;
            return CPT_STRAIGHT;
        }
        return 0;
    }
    if (a == CPT_CURVE || a == CPT_FREE_CURVE) return CPT_CURVE;
    *arcMid = a == CPT_ARC;
    return CPT_STRAIGHT;
}

// The point half-way along the polyline.
bool HalfWay(int scale, const CPointList& part, CPoint* out) {
    // A single point has no length to halve. Otherwise the distance is taken from the head of the
    // part, so a part 300 long gives the point at 150.
    if (part.GetCount() < 2) return false;
    double length = 0;
    PolylineLengthEx(part, length);
    return PointAtDistanceOnOpen(scale, part, part.GetHead().x, part.GetHead().y, length / 2.0, *out) != 0;
}

}  // namespace

void SetLengthRecordEditor(std::function<void(CGStyle*)> editor) { RecordEditor() = std::move(editor); }

void OpenLengthRecordEditor(CGStyle* style) {
    // Without an editor set, or without a style, the call does nothing, so recording works with no
    // editor installed.
    if (RecordEditor() && style) RecordEditor()(style);
}

// The new point is registered with the owner of the line it will sit on, a piece's point with the
// piece and a draft point with the style. ItemsStillValid looks for points in just those places.
CGDPPoint* CLengthComparison::NewEndPoint(CGPattern* piece, CPoint p) {
    CGDPPoint* point = piece ? new CGDPPoint(piece, g_LineColor, 0) : new CGDPPoint(m_pStyle, g_LineColor, 0);
    if (piece)
        piece->AddCtrlPoint(point);
    else
        m_pStyle->AddCtrlPoint(point);
    point->SetPos(-1, p.x, p.y);
    return point;
}

CLengthComparison::CPendingNodes& CLengthComparison::PendingEntry(CGDPLine* line, CGPCurve* curve) {
    // There is one entry per line or curve, so all new nodes of a line can be sorted and inserted
    // together. Callers use the returned reference only until the next entry is asked for, since
    // adding one may move the others.
    for (CPendingNodes& entry : m_Pending)
        if (entry.m_pLine == line && entry.m_pCurve == curve) return entry;
    m_Pending.push_back(CPendingNodes{line, curve, {}, {}});
    return m_Pending.back();
}

void CLengthComparison::QueueLineNode(CGDPPoint** point, CGDPLine* line) {
    // The point is passed by address because it may be exchanged for one that already stands at
    // the place. Nothing is queued when the line has the point already.
    if (!*point || !line || line->HasPoint(*point)) return;
    const int b = m_pStyle->GetBaseSizeIndex();
    // The tolerance is a tenth of a millimetre: 10 units at 100 units per millimetre.
    const double tol = 0.1 * m_pStyle->GetUnitsPerMM();
    const CPoint p = (*point)->GetPos(b);
    CPoint hit;
    double distance = 0;
    CGDCtrlPoint *start = nullptr, *on = nullptr, *end = nullptr;
    if (!line->HitTestNodes(b, tol, p.x, p.y, &hit, &distance, &start, &on, &end)) return;
    if (on) {
        // The line has a node there already: the record names its point.
        *point = on->m_pPoint;
        return;
    }
    CPendingNodes& entry = PendingEntry(line, nullptr);
    CGDCtrlPoint* queued = nullptr;
    // Queued nodes are not on the line yet, so the hit test above cannot see them. Without this
    // lookup two items ending at the same place would put two nodes there.
    if (FindNodeAtT(b, p.x, p.y, entry.m_Nodes, &queued) >= 0) {
        *point = queued->m_pPoint;
        return;
    }
    bool arcMid = false;
    auto* node = new CGDCtrlPoint();
    node->m_pPoint = *point;
    node->m_nType = NewNodeType(start->m_nType, end->m_nType, &arcMid);
    entry.m_Nodes.push_back(node);
    if (!arcMid) return;
    // An arc through the new node keeps its bow: a further arc node half-way
    // along the part of the old arc that the new node cuts off.
    const int u = m_pStyle->GetUnitsPerMM();
    const CPointList polyline = LinePolyline(line, b);
    // The side without the old arc node is the one that needs a new one. Take a corner S, arc node
    // M and corner E. A node P between S and M gets the extra arc node between S and P, and M goes
    // on serving P to E. If P lies between M and E, the start is M and the part runs from P to E.
    const CPoint from = start->m_nType == NODE_ARC ? p : start->m_pPoint->GetPos(b);
    const CPoint to = start->m_nType == NODE_ARC ? end->m_pPoint->GetPos(b) : p;
    CPointList part;
    CPoint mid;
    if (!ExtractOpenPart(u, polyline, from.x, from.y, to.x, to.y, part) || !HalfWay(u, part, &mid)) return;
    CGDPPoint* arcPoint = NewEndPoint(line->GetOwnerPattern(), mid);
    line->GradePointAlong(b, arcPoint);
    auto* arcNode = new CGDCtrlPoint();
    arcNode->m_pPoint = arcPoint;
    arcNode->m_nType = NODE_ARC;
    entry.m_Nodes.push_back(arcNode);
}

void CLengthComparison::QueueCurveCtrlPoint(CGDPPoint** point, CGPCurve* curve) {
    if (!*point || !curve || curve->FindCtrlPointByPoint(*point)) return;
    const int b = m_pStyle->GetBaseSizeIndex();
    const int u = m_pStyle->GetUnitsPerMM();
    const CPoint p = (*point)->GetPos(b);
    CPoint hit;
    double distance = 0;
    CGPCtrlPoint *start = nullptr, *on = nullptr, *end = nullptr;
    // Both neighbours are required here because their types decide the type of the new control
    // point.
    if (!curve->PickSegmentEx(b, 0.1 * u, p.x, p.y, &hit, &distance, &start, &on, &end) || !start || !end) return;
    if (on) {
        *point = on->m_pPoint;
        return;
    }
    CPendingNodes& entry = PendingEntry(nullptr, curve);
    CGPCtrlPoint* queued = nullptr;
    // As for lines, a control point waiting at this place is shared and no second one is queued.
    if (FindNodeAtT(b, p.x, p.y, entry.m_Points, &queued) >= 0) {
        *point = queued->m_pPoint;
        return;
    }
    bool arcMid = false;
    auto* cp = new CGPCtrlPoint(curve);
    cp->m_pPoint = *point;
    cp->m_nType = NewCtrlPointType(start->m_nType, end->m_nType, &arcMid);
    entry.m_Points.push_back(cp);
    if (!arcMid) return;
    const CPoint a = start->m_pPoint->GetPos(b), e = end->m_pPoint->GetPos(b);
    CPointList through, part;
    CPoint mid;
    // A closed outline offers two ways between the neighbours, so the stretch that passes through
    // the new point is cut out first. The halves can then be cut from it as from an open line.
    if (!ExtractClosedPartThrough(u, MeasuredPolyline(curve, b), a.x, a.y, p.x, p.y, e.x, e.y, through)) return;
    // The side is chosen as in QueueLineNode: after an arc start the part from the new point to
    // the end, else the part from the start to the new point.
    const CPoint from = start->m_nType == CPT_ARC ? p : a;
    const CPoint to = start->m_nType == CPT_ARC ? e : p;
    if (!ExtractOpenPart(u, through, from.x, from.y, to.x, to.y, part) || !HalfWay(u, part, &mid)) return;
    CGDPPoint* arcPoint = NewEndPoint(curve->GetPattern(), mid);
    curve->GradePointAlongCurve(b, arcPoint);
    auto* arcCp = new CGPCtrlPoint(curve);
    arcCp->m_pPoint = arcPoint;
    arcCp->m_nType = CPT_ARC;
    entry.m_Points.push_back(arcCp);
}

namespace {

// The queued nodes (or control points) in insertion order, each with the
// start of the segment it lies on, found before anything is inserted: the
// farthest along the polyline first, so that nodes sharing a segment end up
// in order after its start. Nodes without a segment are deleted.
template <class Node, class Start, class FindStart>
std::vector<std::pair<Node*, Start>> InsertionOrder(int scale, int base, const CPointList& polyline,
                                                    const std::vector<Node*>& queued, FindStart findStart) {
    std::vector<CPoint> order;
    for (Node* node : queued) order.push_back(node->m_pPoint->GetPos(base));
    // Sorting and then walking backwards gives the right order on a shared segment. For P at 20
    // and Q at 60 after a start S, Q is inserted after S first and P after S next, which leaves S,
    // P, Q.
    SortPointsAlongPolyline(scale, polyline, &order);
    std::vector<std::pair<Node*, Start>> out;
    // Two queued nodes can share one position, so each sorted position must pick a node that has
    // not been used yet.
    auto taken = [&](const Node* node) {
        return std::any_of(out.begin(), out.end(), [&](const auto& i) { return i.first == node; });
    };
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Node* node = nullptr;
        for (Node* candidate : queued)
            if (!node && candidate->m_pPoint->GetPos(base) == *it && !taken(candidate)) node = candidate;
        Start start{};
        if (node && findStart(*it, &start)) out.push_back({node, start});
    }
    // Nodes in the result pass to the line or curve when they are inserted. Those left over have
    // no other owner, so they are deleted here; their design points are not.
    for (Node* node : queued)
        if (!taken(node)) delete node;
    return out;
}

}  // namespace

void CLengthComparison::CommitPendingInserts() {
    const int b = m_pStyle->GetBaseSizeIndex();
    const int u = m_pStyle->GetUnitsPerMM();
    // The tolerance matches the one used for queueing, so a place that lay on a segment then is
    // found again now.
    const double tol = 0.1 * u;
    for (CPendingNodes& entry : m_Pending) {
        CPoint hit;
        double distance = 0;
        if (CGDPLine* line = entry.m_pLine) {
            // All segment starts are looked up before the first insert, while the line still has
            // the shape the nodes were queued for.
            const auto inserts = InsertionOrder<CGDCtrlPoint, POSITION>(
                u, b, LinePolyline(line, b), entry.m_Nodes, [&](CPoint at, POSITION* start) {
                    POSITION on = nullptr, end = nullptr;
                    return line->HitSegmentNodes(b, tol, at.x, at.y, &hit, &distance, start, &on, &end) && *start;
                });
            for (const auto& [node, start] : inserts) line->InsertNode(start, node);
            line->MarkChanged(-1);
        } else if (CGPCurve* curve = entry.m_pCurve) {
            const auto inserts = InsertionOrder<CGPCtrlPoint, CGPCtrlPoint*>(
                u, b, MeasuredPolyline(curve, b), entry.m_Points, [&](CPoint at, CGPCtrlPoint** start) {
                    CGPCtrlPoint *on = nullptr, *end = nullptr;
                    return curve->PickSegmentEx(b, tol, at.x, at.y, &hit, &distance, start, &on, &end) && *start;
                });
            // The start is kept as a control point and turned into its place in the curve at each
            // insert, after the earlier inserts have been made.
            for (const auto& [cp, start] : inserts) curve->InsertCtrlPointAfter(curve->FindCtrlPoint(start), cp, 0);
            curve->SetModified(-1);
        }
    }
    // The nodes have now been handed over or deleted, so the entries must go; a second commit
    // would use them again.
    m_Pending.clear();
}

void CLengthComparison::MakeDraftEndPoints(CGDPLine* line, CLengthEnds* ends, std::array<CGDPPoint*, 2>* points) {
    const int b = m_pStyle->GetBaseSizeIndex();
    const double tol = 0.1 * m_pStyle->GetUnitsPerMM();
    CPoint at[2];
    // If an end cannot be found in the base size, both ends fall back to the point of the line's
    // first node, or to null for a line without nodes.
    if (!FindDraftEnds(b, line, *ends, &at[0], &at[1])) {
        POSITION first = line->GetFirstNodePosition();
        CGDCtrlPoint* node = first ? line->GetNextNode(first) : nullptr;
        (*points)[0] = (*points)[1] = node ? node->m_pPoint : nullptr;
        return;
    }
    // Only points made here get positions in the other sizes below. When queueing exchanges a new
    // point for an existing one, that point is not in this list and keeps its own grading.
    std::vector<CGDPPoint*> made;
    for (std::size_t i = 0; i < 2; ++i) {
        CGDPPoint*& point = (*points)[i];
        if (point) continue;
        CGDPLine* crossing = (*ends)[i].m_pCrossLine;
        CPoint hit;
        double distance = 0;
        CGDCtrlPoint *start = nullptr, *on = nullptr, *end = nullptr;
        // If the crossing line already has a node at the place, its point is used and is queued
        // for the measured line too, so that both lines share one point.
        if (crossing && crossing->HitTestNodes(b, tol, at[i].x, at[i].y, &hit, &distance, &start, &on, &end) && on) {
            point = on->m_pPoint;
            QueueLineNode(&point, line);
        } else {
            point = NewEndPoint(nullptr, at[i]);
            made.push_back(point);
            QueueLineNode(&point, line);
            // The same new point is queued for both lines, so the crossing becomes a real common
            // point of the two.
            QueueLineNode(&point, crossing);
        }
    }
    for (int t = 0; t < m_pStyle->GetSizeCount(); ++t) {
        CPoint there[2];
        // A size in which either end is missing is skipped, and the new points keep the position
        // they already have there.
        if (t == b || !FindDraftEnds(t, line, *ends, &there[0], &there[1])) continue;
        for (std::size_t i = 0; i < 2; ++i)
            if (std::find(made.begin(), made.end(), (*points)[i]) != made.end())
                (*points)[i]->SetPos(t, there[i].x, there[i].y);
    }
}

void CLengthComparison::MakePieceEndPoints(CGPPrimitive* primitive, CLengthEnds* ends,
                                           std::array<CGDPPoint*, 2>* points) {
    const int b = m_pStyle->GetBaseSizeIndex();
    const double tol = 0.1 * m_pStyle->GetUnitsPerMM();
    CGPattern* piece = primitive->GetPattern();
    // Exactly one of the two pointers below is set, and it tells from here on whether nodes or
    // control points are to be added.
    CGDPLine* wrapped = AssistantLine(primitive);
    auto* curve = wrapped ? nullptr : static_cast<CGPCurve*>(primitive);
    CPoint at[2];
    // With an end missing in the base size, both ends take the first point of the line or border,
    // as in the draft.
    if (!FindPieceEnds(b, primitive, *ends, &at[0], &at[1])) {
        CGDPPoint* first = nullptr;
        if (wrapped) {
            POSITION pos = wrapped->GetFirstNodePosition();
            if (CGDCtrlPoint* node = pos ? wrapped->GetNextNode(pos) : nullptr) first = node->m_pPoint;
        } else if (POSITION pos = curve->GetFirstCtrlPointPosition()) {
            first = curve->GetNextCtrlPoint(pos)->m_pPoint;
        }
        (*points)[0] = (*points)[1] = first;
        return;
    }
    std::vector<CGDPPoint*> made;
    for (std::size_t i = 0; i < 2; ++i) {
        CGDPPoint*& point = (*points)[i];
        if (point) continue;
        const CLengthEndRef& end = (*ends)[i];
        CPoint hit;
        double distance = 0;
        if (CGDPLine* crossing = end.m_pCrossLine) {
            CGDCtrlPoint *start = nullptr, *on = nullptr, *next = nullptr;
            // An existing node of the crossing line is preferred; only without one is a point made
            // and queued for that line. The measured line or border gets the point further down in
            // either case.
            if (crossing->HitTestNodes(b, tol, at[i].x, at[i].y, &hit, &distance, &start, &on, &next) && on) {
                point = on->m_pPoint;
            } else {
                point = NewEndPoint(piece, at[i]);
                made.push_back(point);
                QueueLineNode(&point, crossing);
            }
        } else if (auto* other = dynamic_cast<CGPCurve*>(end.m_pElement)) {
            CGPCtrlPoint *start = nullptr, *on = nullptr, *next = nullptr;
            if (other->PickSegmentEx(b, tol, at[i].x, at[i].y, &hit, &distance, &start, &on, &next) && on) {
                point = on->m_pPoint;
            } else {
                point = NewEndPoint(piece, at[i]);
                made.push_back(point);
                QueueCurveCtrlPoint(&point, other);
            }
        } else {
            // The end names neither a line nor a CGPCurve to share the point with, so the new
            // point goes on the measured primitive alone.
            point = NewEndPoint(piece, at[i]);
            made.push_back(point);
        }
        if (curve)
            QueueCurveCtrlPoint(&point, curve);
        else
            QueueLineNode(&point, wrapped);
    }
    for (int t = 0; t < m_pStyle->GetSizeCount(); ++t) {
        // The base positions are the starting values, so an end that is not found in size t leaves
        // its new point at the base place for that size.
        CPoint there[2] = {at[0], at[1]};
        if (t != b) FindPieceEnds(t, primitive, *ends, &there[0], &there[1]);
        for (std::size_t i = 0; i < 2; ++i)
            if (t != b && std::find(made.begin(), made.end(), (*points)[i]) != made.end())
                (*points)[i]->SetPos(t, there[i].x, there[i].y);
    }
    primitive->SetModified(-1);
}

std::vector<std::array<CGDPPoint*, 2>> CLengthComparison::ResolveEndsToPoints() {
    std::vector<std::array<CGDPPoint*, 2>> out;
    const bool drafting = IsDrafting();
    for (CLengthGroup* group : {&m_Plus, &m_Minus}) {
        for (std::size_t i = 0; i < group->m_Ends.size(); ++i) {
            CLengthEnds& ends = group->m_Ends[i];
            // An end that already has a design point keeps it; the functions that make points fill
            // in only the null entries.
            std::array<CGDPPoint*, 2> points = {PointOfEnd(ends[0]), PointOfEnd(ends[1])};
            if (!points[0] || !points[1]) {
                if (drafting && i < group->m_Lines.size()) {
                    MakeDraftEndPoints(group->m_Lines[i], &ends, &points);
                    // Later refreshes measure between the new points.
                    for (std::size_t k = 0; k < 2; ++k)
                        if (points[k]) ends[k] = CLengthEndRef{points[k], nullptr, nullptr, nullptr, CLengthEndRef::END_NODE, 0};
                } else if (!drafting && i < group->m_Pieces.size()) {
                    MakePieceEndPoints(group->m_Pieces[i], &ends, &points);
                }
            }
            // One pair is added per item, plus group first, even if a point is still null.
            // RecordToStyle counts through the pairs in the same order.
            out.push_back(points);
        }
    }
    // The inserts wait until every item is resolved. A node added earlier could change the shape
    // of a line, and with it the crossings that later items look up by number.
    CommitPendingInserts();
    return out;
}

bool CLengthComparison::RecordToStyle() {
    // The plus group must hold something; the minus group may be empty, which records a plain
    // length.
    if (!m_pStyle || m_bRecorded || (m_Plus.m_Lines.empty() && m_Plus.m_Pieces.empty())) return false;
    // An end at a notch or a hole has no line to carry a new point.
    for (const CLengthGroup* group : {&m_Plus, &m_Minus})
        for (const CLengthEnds& ends : group->m_Ends)
            for (const CLengthEndRef& end : ends)
                if (end.m_nType == CLengthEndRef::END_ELEMENT) return false;
    // The undo state has to be saved before the ends are resolved, because that already adds
    // points and nodes to the style.
    if (CToolDocument* document = GetToolDocument()) document->SaveUndo();
    auto* record = new CGLengthRecord(m_pStyle);
    const std::string name = NextFreeLengthRecordName(*m_pStyle);
    record->SetName(name);
    const std::vector<std::array<CGDPPoint*, 2>> points = ResolveEndsToPoints();
    CGLengthItemList items;
    const bool drafting = IsDrafting();
    std::size_t k = 0;
    // The index k runs on across both groups and is not reset: with two plus items and one minus
    // item, the pairs are 0 and 1, then 2.
    for (int sign : {1, 0}) {
        const CLengthGroup& group = sign ? m_Plus : m_Minus;
        for (std::size_t i = 0; i < group.m_Ends.size(); ++i, ++k) {
            CGDPPoint* a = points[k][0];
            CGDPPoint* b = points[k][1];
            if (drafting) {
                items.AddTail(new CGLengthItem(record, sign, a, b, static_cast<CGDPPrimitive*>(group.m_Lines[i])));
            } else if (CGDPLine* line = AssistantLine(group.m_Pieces[i])) {
                // For an assistant curve the record names the wrapped line, not the piece
                // primitive around it, since the end points are nodes of that line.
                items.AddTail(new CGLengthItem(record, sign, a, b, static_cast<CGDPPrimitive*>(line)));
            } else {
                items.AddTail(new CGLengthItem(record, sign, a, b, group.m_Pieces[i]));
            }
        }
    }
    const bool single = m_Plus.Count() == 1 && m_Minus.Count() == 0;
    record->SetItems(items);
    // The record must be in the style before the editor opens, because the editor is given only
    // the style.
    m_pStyle->AddLengthRecord(record);
    m_bRecorded = 1;
    // A single plus item with a free name is stored without asking. Several items, or an empty
    // name, open the editor so that the user can complete the record.
    if (!single || name.empty()) OpenLengthRecordEditor(m_pStyle);
    return true;
}
