// The length comparison: two groups of lengths (added and subtracted), each a
// drafting line or a piece curve measured between two end references, and
// their values in every size. The compare-length tool fills the groups; the
// comparison window shows the table this computes. The ends are kept as
// references (a node, a crossing with another line, a piece element) so that
// every size and every later edit of the style is measured again.
//
// Nothing here follows a stored pointer before it has been found among the
// live elements of the style: a line deleted since it was picked, and a new
// element made at its address, must never be measured as the old one.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CGDCtrlPoint;
class CGDPLine;
class CGDPPoint;
class CGPCtrlPoint;
class CGPCurve;
class CGPPrimitive;
class CGPattern;
class CGStyle;

// One end of a measured length.
struct CLengthEndRef {
    enum : int { END_NODE = 0, END_CROSSING = 1, END_ELEMENT = 3 };

    CGDPPoint* m_pPoint = nullptr;          // at this design point (a node of the line)
    CGPCtrlPoint* m_pCtrlPoint = nullptr;   // at this control point of the measured curve
    CGDPLine* m_pCrossLine = nullptr;       // the crossing with this design line
    CGPPrimitive* m_pElement = nullptr;     // the crossing piece curve, or the notch / hole
    int m_nType = END_NODE;
    int m_nIndex = 0;  // crossings from 1 in the order they are found; holes and notch records from 0

    bool IsNode() const { return m_nType == END_NODE && (m_pPoint || m_pCtrlPoint); }
    bool operator==(const CLengthEndRef&) const = default;
};
// Start and end of one measured length.
using CLengthEnds = std::array<CLengthEndRef, 2>;

// One group: drafting lines or piece curves (kind 1, 2 or 512), and the ends
// of each in the order they were added.
struct CLengthGroup {
    std::vector<CGDPLine*> m_Lines;
    std::vector<CGPPrimitive*> m_Pieces;
    std::vector<CLengthEnds> m_Ends;

    int Count() const { return static_cast<int>(m_Ends.size()); }
    void Clear() { *this = CLengthGroup(); }
};

// What the values measure.
enum : int { MEASURE_LENGTH = 0, MEASURE_X = 1, MEASURE_Y = 2 };

// One size line of the table, values in model units. The sums are those the
// window shows (read back from their text), so L matches the screen.
struct CLengthSizeValues {
    int m_nSize = 0;
    int m_nPlusSum = 0, m_nMinusSum = 0;  // the sums as measured
    int m_nPlus = 0, m_nMinus = 0;        // the same read back from their text
    double m_dL = 0, m_dDL = 0, m_dDDL = 0;
    std::vector<int> m_Items;  // the added items' values, then the subtracted ones'
};

// The text of a value as the window shows it: the current unit and precision,
// with the exact inch value in brackets when the exact-with-fractions option is
// on and the unit is inch with fractions.
std::string CompareValueText(int value, int unitsPerMM);
// The model length the shown text stands for (the bracketed part left out).
int CompareTextValue(const std::string& text, int unitsPerMM);

class CLengthComparison {
public:
    // Empties both groups and binds to the style (null allowed).
    void Clear(CGStyle* style);
    CGStyle* GetStyle() const { return m_pStyle; }

    // The groups: the added lengths and the subtracted ones.
    CLengthGroup& Group(int index) { return index == 0 ? m_Plus : m_Minus; }
    const CLengthGroup& Plus() const { return m_Plus; }
    const CLengthGroup& Minus() const { return m_Minus; }
    bool IsEmpty() const { return m_Plus.Count() + m_Minus.Count() == 0; }
    // Drafting lines are compared (else piece curves).
    bool IsDrafting() const { return !m_Plus.m_Lines.empty(); }
    void AddLine(int group, CGDPLine* line, const CLengthEnds& ends);
    void AddPiece(int group, CGPPrimitive* primitive, const CLengthEnds& ends);

    void SetMeasure(int measure) { m_nMeasure = measure; }
    int GetMeasure() const { return m_nMeasure; }

    // 1 while every item still names live elements of this style.
    bool ItemsStillValid(const CGStyle* style) const;

    // The items' values in one size (drafting: the base size's values).
    // Ends that cannot be found give 0 and lower the recordable flag, as do
    // ends at notches and holes.
    void MeasureSize(int size, std::vector<int>* plus, std::vector<int>* minus);
    // Every size, in style order, with the sums, L and its differences.
    std::vector<CLengthSizeValues> ComputeTable();
    int IsRecordable() const { return m_bRecordable; }
    // The measured part of the i-th item of a group in a size, for drawing;
    // false when its ends are not found there.
    bool PartPolyline(int group, std::size_t item, int size, CPointList* out);

    // Keeps the comparison as a length record of the style (one undo entry):
    // an end at a crossing first becomes a new hidden point, inserted into the
    // measured line (or curve) and the crossing one, placed at every size's
    // crossing. False (nothing done) when an end is at a notch or hole, or
    // when it was kept already since the last Clear. The record's editor is
    // opened afterwards when the record holds more than one added item or a
    // subtracted one, or when no free name was left.
    bool RecordToStyle();
    int IsRecorded() const { return m_bRecorded; }

private:
    // Nodes and control points waiting to be inserted into one line or curve.
    struct CPendingNodes {
        CGDPLine* m_pLine = nullptr;
        CGPCurve* m_pCurve = nullptr;
        std::vector<CGDCtrlPoint*> m_Nodes;
        std::vector<CGPCtrlPoint*> m_Points;
    };
    // Every end gets a design point; the points of each item, added group first.
    std::vector<std::array<CGDPPoint*, 2>> ResolveEndsToPoints();
    void MakeDraftEndPoints(CGDPLine* line, CLengthEnds* ends, std::array<CGDPPoint*, 2>* points);
    void MakePieceEndPoints(CGPPrimitive* primitive, CLengthEnds* ends, std::array<CGDPPoint*, 2>* points);
    // Queues the point as a new node of the line (or control point of the
    // curve) where it lies; a point already queued there at that place is
    // taken instead.
    void QueueLineNode(CGDPPoint** point, CGDPLine* line);
    void QueueCurveCtrlPoint(CGDPPoint** point, CGPCurve* curve);
    CPendingNodes& PendingEntry(CGDPLine* line, CGPCurve* curve);
    void CommitPendingInserts();
    // A new hidden point, owned by the piece (or the style), at p in every size.
    CGDPPoint* NewEndPoint(CGPattern* piece, CPoint p);

    bool FindDraftEnds(int size, CGDPLine* line, const CLengthEnds& ends, CPoint* a, CPoint* b);
    bool FindPieceEnds(int size, CGPPrimitive* primitive, const CLengthEnds& ends, CPoint* a, CPoint* b);
    int MeasureDraftItem(int size, CGDPLine* line, const CLengthEnds& ends);
    int MeasurePieceItem(int size, CGPPrimitive* primitive, const CLengthEnds& ends);

    CLengthGroup m_Plus, m_Minus;
    CGStyle* m_pStyle = nullptr;
    int m_nMeasure = MEASURE_LENGTH;
    int m_bRecordable = 1;
    int m_bRecorded = 0;
    std::vector<CPendingNodes> m_Pending;
};

// The editor of the style's length records (the size-variables dialog), which
// the program installs; a recording opens it when there is more to name.
void SetLengthRecordEditor(std::function<void(CGStyle*)> editor);
void OpenLengthRecordEditor(CGStyle* style);

// The polyline of a line or piece curve in a size as it is measured: a piece
// curve closed by its first point; an assistant curve by its design line.
CPointList MeasuredPolyline(CGPPrimitive* primitive, int size);
// The number (from 1) of the crossing at p among the crossings of the two
// polylines, in the order they are found; 0 when p is none of them.
int CrossingNumber(const CPointList& a, const CPointList& b, CPoint p);

// The last of the nodes (or control points) whose design point stands at
// (x, y) exactly in the size: its index, -1 (and null) for none.
int FindNodeAt(int size, int x, int y, const CList<CGDCtrlPoint*>& nodes, CGDCtrlPoint** found);
int FindCtrlPointAt(int size, int x, int y, const CList<CGPCtrlPoint*>& points, CGPCtrlPoint** found);
