// COldLabel: the dimension annotation a construction point of the oldest
// format carries (a length, a length with leader lines, an angle, equal parts
// or a length along a curve), embedded by value in its owner. The owner says
// whether it is shown and answers what it shows (COldElement's GetLabel*Text
// and GetLabelRatioGeometry, at the base size); the label lays itself out on
// the first GetBounds after ResetLayout. Its bounds take part in the style's
// extent, which places a converted style, so the layout is kept exactly.
//
// The layout is a cache behind const (UI thread only). Text extents come from
// the one screen metrics provider in a copy of the style's label font (its
// first font, height 0 as 1), one UTF-8 character at a time; the text is in
// model units as measured.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

#include <string>
#include <utility>
#include <vector>

class CArchive;
class CDC;
class CViewTransform;
class COldStyle;
class COldElement;

// Equal-parts labels of more parts than this bound unite only their first and
// last arcs (the others are translates between them).
constexpr int kOldMaxLabelPartArcs = 1000;

class COldLabel {
public:
    enum : int { kLength = 0, kLeader = 1, kAngle = 2, kRatio = 3, kCurveLength = 4 };

    COldLabel() = default;
    COldLabel(const COldLabel& other) { *this = other; }
    COldLabel& operator=(const COldLabel& other);
    virtual ~COldLabel() = default;

    // Style, owner, kind; the distance ten millimetres at the style's scale;
    // every kind but the ratio sets placement 0.
    void InitLength(COldStyle* style, COldElement* owner) { Init(kLength, style, owner); }
    void InitLeader(COldStyle* style, COldElement* owner);
    void InitAngle(COldStyle* style, COldElement* owner) { Init(kAngle, style, owner); }
    void InitRatio(COldStyle* style, COldElement* owner) { Init(kRatio, style, owner); }
    void InitCurveLength(COldStyle* style, COldElement* owner) { Init(kCurveLength, style, owner); }
    void SetStyle(COldStyle* style) { m_pStyle = style; }
    COldStyle* GetStyle() const { return m_pStyle; }
    void SetOwner(COldElement* owner) { m_pOwner = owner; }
    COldElement* GetOwner() const { return m_pOwner; }

    int IsShown() const { return m_bShown; }
    void SetShown(int shown) { m_bShown = shown; }
    void ResetLayout() { m_bLayoutDirty = 1; }
    int IsLayoutDirty() const { return m_bLayoutDirty; }
    // Text, ends, arm ends, leader anchor, text rectangle and bounds.
    void Layout() const;
    // The text's extent in model units.
    CSize MeasureText() const;
    void PlaceText(int x, int y) const;
    // Empty while hidden; lays out first when dirty.
    CRect GetBounds() const;

    // ---- Picking, drawing and editing; each lays the label out first when dirty.
    // Inside the text rectangle as last drawn (grown about its centre by the
    // drawing's text scale); never while hidden, never for a ratio label.
    int HitTest(int x, int y) const;
    // Within the tolerance of the label's lines, arc or text (inside the text:
    // distance 0): the nearest distance. Never while hidden.
    int HitTestNear(int x, int y, double tolerance, double* distance) const;
    // A length label with leader lines: within the tolerance of their crossing.
    int HitLeaderAnchor(int x, int y, double tolerance, double* distance) const;
    // The lines with the pen the caller selected (a length's broken under its
    // text), the text in the style's first font turned by the placement.
    void Draw(CDC* dc, const CViewTransform& view) const;
    // Labels follow their owner's geometry: moving one alone does nothing.
    void Move(int, int) {}
    // The editing setters; each sets layout dirty. The text offset and the text
    // rectangle move by (dx, dy).
    void MoveTextBy(int dx, int dy);
    // The distance from the measured stretch (an angle's radius) that makes
    // the label pass through (x, y), signed by the side it lies on.
    void SetDistanceThrough(int x, int y);
    // The leader lines from the first end towards (x1, y1) and from the
    // second towards (x2, y2); their crossing holds the text.
    void SetLeaderLines(int x1, int y1, int x2, int y2);
    // Length to length with leader lines and back; a label that never had
    // leader lines takes the initial ones. Other kinds stay.
    void ToggleLeader();

    virtual int Load(CArchive& ar);
    virtual int Store(CArchive& ar) const;
    // operator= keeping this label's own style and owner.
    virtual void Assign(COldLabel other);

    int GetKind() const { return m_nKind; }
    int GetPlacement() const { return m_nPlacement; }
    void SetPlacement(int placement) { m_nPlacement = placement, m_bLayoutDirty = 1; }
    int GetDistance() const { return m_nDistance; }
    void SetDistance(int distance) { m_nDistance = distance, m_bLayoutDirty = 1; }
    CPoint GetTextOffset() const { return m_ptTextOffset; }
    int GetDivisions() const { return m_nDivisions; }
    void GetLeaders(double& a1, double& b1, double& a2, double& b2) const {
        a1 = m_dA1, b1 = m_dB1, a2 = m_dA2, b2 = m_dB2;
    }
    // The layout's results.
    const std::string& GetText() const { return m_strText; }
    CPoint GetFirstEnd() const { return m_ptFirst; }
    CPoint GetSecondEnd() const { return m_ptSecond; }
    CPoint GetLeaderAnchor() const { return m_ptAnchor; }
    CRect GetTextRect() const { return m_rcText; }
    CRect GetStoredBounds() const { return m_rcBounds; }
    int GetDirection() const { return m_nDirection; }

    // The sideways shift of the stretch e-f by the distance.
    static CSize SideShift(const CPoint& e, const CPoint& f, int distance);

    // One arc of an equal-parts label: centre, radius and its ends as the
    // arc from `to` to `from` (decreasing angle) that the bounds unite.
    struct SPartArc {
        CPoint centre;
        int radius = 0;
        CPoint from;
        CPoint to;
    };
    // The arcs of parts first to last (1-based) as last laid out; none for no parts.
    std::vector<SPartArc> PartArcs(int first, int last) const;

private:
    void Init(int kind, COldStyle* style, COldElement* owner);
    CRect ComputeBounds() const;
    // The owner's curve polyline moved onto the laid-out first end.
    CPointList ShiftedCurve() const;

    COldStyle* m_pStyle = nullptr;
    COldElement* m_pOwner = nullptr;
    mutable int m_bLayoutDirty = 1;
    int m_nKind = 0;
    mutable int m_nPlacement = 4;
    mutable std::string m_strText;
    mutable CPoint m_ptFirst;
    mutable CPoint m_ptSecond;
    mutable int m_nDistance = 0;
    CPoint m_ptTextOffset;
    mutable int m_nDivisions = 0;
    mutable int m_nDirection = 0;
    mutable CRect m_rcBounds;
    mutable CRect m_rcText;
    double m_dA1 = 0.0;
    double m_dB1 = 0.0;
    double m_dA2 = 0.0;
    double m_dB2 = 0.0;
    mutable CPoint m_ptAnchor;
    mutable CPoint m_ptArm1;
    mutable CPoint m_ptArm2;
    int m_bShown = 0;
    // How much the last drawing grew the text (a least text height); not copied.
    mutable double m_dTextScale = 1.0;
};

// The extent of a text on the screen DC in the font, one UTF-8 character at a
// time plus the DC's character extra between them (the old model's measure,
// shared by its labels and dimensions).
CSize MeasureOldText(LOGFONT font, const std::string& text);

// Label texts on the screen, shared by the points' labels and the named
// dimensions: the style's first font at the view's scale, raised to the least
// label height unless texts keep their true size, turned by the placement
// (0 level, 1 upside down, 2 and 3 on end); the box grows about its centre by
// the same factor.
struct COldScreenText {
    LOGFONT font;
    CRect box;
    double scale = 1.0;
};
COldScreenText OldScreenText(const COldStyle* style, const CDC* dc, const CViewTransform& view, const CRect& box,
                             int placement);
// Tenths of a degree a placement turns its text by.
int OldTextEscapement(int placement);
// The corner of the text box a placement's text starts at.
CPoint OldTextCorner(const CRect& box, int placement);
// The stretch a-b broken where it passes under the box (two crossings), else whole.
std::vector<std::pair<CPoint, CPoint>> OldBrokenLine(CPoint a, CPoint b, const CRect& box);
