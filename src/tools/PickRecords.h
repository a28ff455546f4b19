// The records of a pick: a line chosen by a pick (CLineRef), a control point or
// node picked on a piece (CPickElemRef), a text beside the cursor
// (CCursorText), the pick result (CPickInfo) and the pick filter and state that
// every tool keeps (CPickState). Tools copy, compare and keep these records
// between steps, so their fields, defaults and equality are part of the tools'
// interface. Coordinates are model units: a piece's own frame for a pick in a
// piece (m_pPiece set), the style's for the drafting area.
// Ownership: the records point into the style and own only their lists and
// texts; they are valid while the style they point into is unchanged.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <string>
#include <vector>

class CGDPLine;
class CGDPPoint;
class CGDCtrlPoint;
class CGDPPrimitive;
class CGPCtrlPoint;
class CGPPrimitive;
class CGPattern;

// Pick kinds (CPickInfo::m_nKind).
enum : int {
    PICK_NONE = 0,
    PICK_FREE = 1,              // nothing hit: the cursor position
    PICK_POINT = 2,             // an existing design point
    PICK_ON_LINE = 4,           // on a line, m_nDistance from the reference end
    PICK_ON_LINE_RATIO = 8,     // on a line, m_dRatio from the reference end
    PICK_CROSSING = 16,         // the crossing of m_Line1 and m_Line2
    PICK_DIVISION = 32,         // a point dividing a line into equal parts
    PICK_POINT_OFFSET = 64,     // kind 2 moved by m_szOffset
    PICK_CROSSING_OFFSET = 128, // kind 16 moved by m_szOffset
    PICK_DIVISION_OFFSET = 256, // kind 32 moved by m_szOffset
    PICK_ELEMENT = 512,         // a whole design element of the drafting area
    PICK_PIECE_ELEMENT = 1024,  // a whole primitive of a piece
    PICK_CTRL_POINT = 2048,     // a control point or node of a piece curve
};

// A pick of a position on a line (at a length or a ratio from its reference end).
inline bool IsOnLinePick(int kind) {
    return kind == PICK_ON_LINE || kind == PICK_ON_LINE_RATIO;
}

// Where a pick searches (CPickState::m_nKindMask).
enum : int { PICK_AREA_DRAFTING = 1, PICK_AREA_PIECES = 2 };

// What a pick may find (CPickState::m_nDetailMask).
enum : int {
    PD_FREE = 0x1,
    PD_POINT = 0x2,
    PD_ON_LINE = 0x4,
    PD_ON_CANDIDATE = 0x8,
    PD_CANDIDATE_NODE = 0x10,
    PD_CANDIDATE_CROSSING = 0x20,
    PD_CROSSING = 0x40,
    PD_DIVISION = 0x80,
    PD_CANDIDATE_DIVISION = 0x100,
    PD_ELEMENT = 0x200,
    PD_PIECE_ELEMENT = 0x400,
    PD_SEGMENTS = 0x800,  // box pick: border segments; element pick: no whole borders
    PD_BORDER_GRADING = 0x1000,
    PD_BORDER_OTHER = 0x2000,
    PD_ASSIST_GRADING = 0x4000,
    PD_ASSIST_OTHER = 0x8000,
    PD_CAND_BORDER_GRADING = 0x10000,
    PD_CAND_BORDER_OTHER = 0x20000,
    PD_CAND_ASSIST_GRADING = 0x40000,
    PD_CAND_ASSIST_OTHER = 0x80000,
    PD_DEFAULT = 0x47,
};

// A line chosen by a pick: a drafting line (or the line an assistant curve
// wraps) or a piece curve, the part of it that was hit and its polyline in the
// size of the pick.
struct CLineRef {
    CGDPLine* m_pLine = nullptr;
    CGPPrimitive* m_pCurve = nullptr;
    std::vector<CGPCtrlPoint*> m_CtrlPoints;  // the hit segment's; empty: the whole line
    int m_nSegmentKind = 0;                   // the segment walk's type code, 0 none
    CPointList m_Polyline;

    void Clear() { *this = CLineRef(); }
    bool operator==(const CLineRef&) const = default;
};

// A control point or node picked on a piece.
struct CPickElemRef {
    CGPCtrlPoint* m_pCtrlPoint = nullptr;
    CGDCtrlPoint* m_pNode = nullptr;  // a node of the line an assistant curve wraps
    CGPPrimitive* m_pCurve = nullptr;
    int m_nSize = 0;

    void Clear() { *this = CPickElemRef(); }
    bool operator==(const CPickElemRef&) const = default;
    int IsGradePoint() const;
    CGDPPoint* GetDesignPoint() const;
};

// One text drawn beside the cursor.
struct CCursorText {
    CCursorText() = default;
    CCursorText(CPoint pos, std::string text) : m_ptPos(pos), m_strText(std::move(text)) {}

    CPoint m_ptPos{0, 0};
    std::string m_strText;
    int m_bHighlight = 0;  // drawn in the first mark colour inside a frame

    bool operator==(const CCursorText&) const = default;
    // label + the length in the current unit and precision + the unit's short name.
    void SetLengthText(const std::string& label, int length, int unitsPerMM);
};

// The result of one pick.
struct CPickInfo {
    int m_nKind = PICK_NONE;
    CGPattern* m_pPiece = nullptr;  // null: the drafting area
    CPoint m_pt{0, 0};
    CLineRef m_Line1;
    CLineRef m_Line2;
    CGDPPoint* m_pPoint = nullptr;
    int m_nSize = 0;
    CGDPPrimitive* m_pElement = nullptr;  // a design element, or kind 2048's design point
    CGPPrimitive* m_pHost = nullptr;
    CPoint m_ptRef{0, 0};  // reference end (4, 8), the point (2), before the offset (64, 128, 256)
    int m_nDistance = 0;
    double m_dRatio = 0.0;
    int m_bFromStart = 1;
    CSize m_szOffset{0, 0};
    CPickElemRef m_Elem;
    CGDPPrimitive* m_pSnapLine1 = nullptr;  // the reference line snapped to
    CGDPPrimitive* m_pSnapLine2 = nullptr;  // the second one of a crossing

    void Clear() { *this = CPickInfo(); }
    bool operator==(const CPickInfo&) const = default;
    // Becomes the pick of a control point (or, with none, of a node) of the
    // curve at its position in the size; the rest cleared.
    void SetCtrlPoint(CGPattern* piece, int size, CGPPrimitive* curve, CGPCtrlPoint* point, CGDCtrlPoint* node);
    // The design point the pick stands for, made (and added to its piece or to
    // the style) where the pick is no existing point, hidden and in the colour
    // of new lines; null for kinds 0, 512 and 1024. A point at a crossing (or
    // offset from one) follows the crossing from the pick's size outwards,
    // size by size, to the crossing nearest that of the size before. The
    // caller pushes its undo entry first.
    CGDPPoint* MakePoint();
};

// The position in every size of the point a pick stands for, as MakePoint
// would place it; the style is left as it was: a point made for the question
// is deleted again, and an existing point (kinds 2 and 2048) is only read.
// Empty for a pick that stands for no point.
std::vector<CPoint> GetPickSizePositions(const CPickInfo& pick);

// An element a tool picked, a number the tool gives it (the notch tools keep
// 0 and 1 for their two sides) and the pick that found it. Tools keep these
// by value in lists and find an entry by element and tag; the pick rides
// along and is not compared.
struct CElementPick {
    CObject* m_pElement = nullptr;
    int m_nTag = 0;
    CPickInfo m_Pick;

    bool operator==(const CElementPick& other) const {
        return m_pElement == other.m_pElement && m_nTag == other.m_nTag;
    }
};

// The pick filter and state of a tool.
struct CPickState {
    CPickState() { Reset(); }

    int m_nKindMask = 3;
    int m_nDetailMask = PD_DEFAULT;
    int m_nElementKinds = 3;    // 1 point, 2 line, 4 text, 8 reference line
    int m_nPieceKinds = 0x303;  // borders, inner borders, point marks, assistant curves
    int m_nSizeFilter = -1;     // -1: every shown size
    CGPattern* m_pPieceFilter = nullptr;
    CLineRef m_Candidate;
    CPickInfo m_Pick;
    std::vector<CCursorText> m_CursorTexts;
    int m_nPromptId = 0;

    void Reset();
    // Texts and prompt take no part.
    bool operator==(const CPickState& o) const;
    // Only this piece (pieces only), or the drafting area only for null.
    void SetPieceFilter(CGPattern* piece);
};
