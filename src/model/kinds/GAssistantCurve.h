// CGAssistantCurve: an inner line of a piece (kind 512). It wraps a design line
// of its piece and adds the output kind (pen, knife or second cutter), the
// temporary mark, two end ties (how each end follows the border) and optional
// notches where the line meets the cut line, with per-size notch records and
// a per-size screen cache. Drawing, plotting and picking are in
// draw/AssistantCurveDraw.cpp.
#pragma once

#include "geometry/Placement.h"
#include "geometry/ViewDraw.h"
#include "geometry/ViewTransform.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPPrimitive.h"

#include <array>
#include <vector>

class CGDPLine;
class CGDCtrlPoint;
class CGGradeDataLabel;

// Tie types of an assistant curve's end (stored; 0 in older data is free too).
enum : int {
    TIE_FREE = 1,
    TIE_FOLLOWS = 2,      // the end lies on the tied border curve and follows it
    TIE_BY_DISTANCE = 4,  // placed by its distance from border point A
    TIE_BY_RATIO = 8,     // placed by its ratio between border points A and B
};
// The tie types that place the end by border points.
constexpr int TIE_MASK_BY_POINTS = TIE_BY_DISTANCE | TIE_BY_RATIO;
// The tie types that hold on to the tied primitive.
constexpr int TIE_MASK_TIED = TIE_FOLLOWS | TIE_MASK_BY_POINTS;

struct CAssistantEnd {
    // Tie type (TIE_...): distance ties refer to the first further element,
    // ratio ties to the second.
    int m_nType = TIE_FREE;
    CGPPrimitive* m_pPrimitive = nullptr;
    CGDPPrimitive* m_pElement1 = nullptr;
    CGDPPrimitive* m_pElement2 = nullptr;
    bool operator==(const CAssistantEnd&) const = default;
};

// The end notches: at the first and last end (non-zero: a notch), the output
// (1 draw only with the pen, 0 or 2 cut with the knife), the notch type of
// CGNotchBase, depth and width in model units.
struct CAssistantNotchParams {
    int atStart = 0;
    int atEnd = 0;
    int output = 0;
    int type = 0;
    int depth = 0;
    int width = 0;
    bool operator==(const CAssistantNotchParams&) const = default;
};

// Output kinds.
enum : int { ASSIST_PEN = 0, ASSIST_KNIFE = 1, ASSIST_TOOL2 = 2 };

// Invariant: the per-size arrays hold one entry per size of the style.
// Ownership: the design line, the tie elements and the tie primitives belong
// to the piece; the curve never deletes them.
class CGAssistantCurve : public CGPPrimitive {
public:
    explicit CGAssistantCurve(CGPattern* piece);
    // A new assistant curve of the piece wrapping the line; the caller adds it.
    CGAssistantCurve(CGPattern* piece, CGDPLine* line);

    CGDPLine* GetLine() const { return m_pLine; }
    void SetLine(CGDPLine* line);
    // The line's plain polyline of a size, without its decoration.
    void GetPolyline(int size, CPointList* out) const;
    int GetLineStyle() const { return m_nOutputKind; }
    void SetLineStyle(int outputKind) { m_nOutputKind = outputKind; }
    int IsTemporary() const { return m_bTemporary; }
    void SetTemporary(int temporary) { m_bTemporary = temporary; }
    void GetParams(CAssistantEnd* start, CAssistantEnd* end) const;
    void SetParams(const CAssistantEnd& start, const CAssistantEnd& end);
    CAssistantNotchParams GetNotchParams() const { return m_Notch; }
    void SetNotchParams(const CAssistantNotchParams& params);
    int HasEndNotches() const { return m_Notch.atStart != 0 || m_Notch.atEnd != 0; }
    int GetNotchType() const { return m_Notch.type; }
    // The end notch records of a size as the last rebuild left them (all
    // points (0, 0) outside the sizes); they do not rebuild.
    CGNotchGeometry GetStartNotchGeometry(int size) const;
    CGNotchGeometry GetEndNotchGeometry(int size) const;
    // The notch of an end from the outline point Q into the piece towards E
    // along the line: none (all zero) when E is Q.
    CGNotchGeometry BuildEndNotch(CPoint q, CPoint e) const;
    // Temporary lines show while g_ShowTempAssistLines is on, permanent ones
    // while g_ShowAssistLines is.
    bool IsHidden() const;

    // The nearest node of the line in a size among the grading and the other
    // nodes that the wants allow and the display shows; and the nearest grade
    // label of its nodes. Both take a candidate at exactly the tolerance.
    int PickNodeByGrading(int size, int x, int y, double tol, CGDCtrlPoint** node, double* distance,
                          int wantGrading, int wantOther) const;
    // The same whether the line is shown or not: the piece's node pick finds
    // the nodes of hidden lines too.
    int NearestNodeByGrading(int size, int x, int y, double tol, CGDCtrlPoint** node, double* distance,
                             int wantGrading, int wantOther) const;
    int PickGradeLabel(int x, int y, double tol, CGGradeDataLabel** label, double* distance) const;

    // End notches and the output-kind mark; tools that preview end notches
    // call these directly.
    void DrawNotchShape(CDC* dc, COLORREF colour, const CGNotchGeometry& g, const CViewTransform& view) const;
    void PlotNotchShape(CPlotJob* job, const CGNotchGeometry& g, const CViewTransform& view) const;
    void DrawEndNotch(CDC* dc, const CGNotchGeometry& g, const CPlacement& placement, int size, COLORREF colour,
                      const CViewTransform& view) const;
    void PlotEndNotch(CPlotJob* job, const CGNotchGeometry& g, const CPlacement& placement, int size,
                      const CViewTransform& view) const;
    static void DrawOutputMark(CDC* dc, int outputKind, int x, int y, COLORREF colour);

    CRect CalcPlacedRect(int size, const CPlacement& placement) override;
    void InsertSize(int index) override;
    void RemoveSize(int index) override;
    void SetModified(int size) override;
    void Rebuild(int size) override;
    int HitTestEx(int size, int x, int y, double tol, CGDPPrimitive** first, CGDPPrimitive** second, CPoint* hit,
                  double* distance) override;
    int HitTestPoint(int size, int x, int y, double tol, CGDPPrimitive** element, double* distance) override;
    int HitTest(int size, int x, int y, double tol, CPoint* nearest, double* distance) override;
    int PickPoint(int size, int x, int y, double tol, CGDPPrimitive** line, CGDPPrimitive** point,
                  double* distance) override;
    void ReplaceElement(CGDPPrimitive* oldElement, CGDPPrimitive* newElement) override;
    void GetElements(CGDPPrimitiveList* list) override;
    int UsesElement(const CGDPPrimitive* element) override;
    int ReplacePrimitive(CGPPrimitive* oldPrimitive, CGPPrimitive* newPrimitive) override;
    void GetPrimitives(CGPPrimitiveList* list) override;
    int UsesPrimitive(const CGPPrimitive* primitive) override;
    void DrawWithColor(CDC* dc, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    void PlotWithColor(CPlotJob* job, const CPlacement& placement, int size, COLORREF colour,
                       const CViewTransform& view) override;
    int Load(CArchive& ar) override;
    int StoreSize(int size, CArchive& ar, int mirrored) override;
    int Store(CArchive& ar) override;
    void CopyFrom(const CGPPrimitive* other) override;
    CGPPrimitive* Clone(CGDPPrimitiveList* sources, CGDPPrimitiveList* copies, int flag) override;
    void Scale(double factor) override;
    void ResolveRefs() override;
    void MarkElementsUsed() override;
    void RegisterWithElements() override;
    void InvalidateRect(int size) override;
    int HasRequiredRefs() const override { return m_pLine != nullptr; }

    // For tests of the screen cache: how many polylines the last repaints
    // converted to the screen.
    int GetScreenConversions() const { return m_nScreenConversions; }

private:
    bool HasSize(int size) const { return size >= 0 && size < static_cast<int>(m_ScreenValid.size()); }
    // The screen cache of a size (every size for -1) is stale.
    void ForgetScreen(int size);
    int UnitsPerMM() const;
    // The line's polyline of a size as drawn: plain for decoration style 1,
    // else decorated.
    void GetShownPolyline(int size, CPointList* out) const;
    // Whether end notches show while the seam lines are hidden.
    bool EndNotchesShown() const;
    // The end notch of one end of L on the outline O; false for none.
    bool EndNotchOn(CPointList& line, const CPointList& outline, bool start, CGNotchGeometry* out) const;

    CGDPLine* m_pLine = nullptr;
    int m_nOutputKind = ASSIST_PEN;
    int m_bTemporary = 0;
    CAssistantEnd m_ends[2];
    CAssistantNotchParams m_Notch;
    std::vector<CGNotchGeometry> m_StartNotches;
    std::vector<CGNotchGeometry> m_EndNotches;
    // The screen cache: one view and turn for the whole curve.
    std::vector<int> m_ScreenValid;
    CViewTransform m_screenView;
    CPlacement m_screenTurn;
    std::vector<CDPointList> m_ScreenPolylines;
    std::vector<CDPointList> m_ScreenMirroredPolylines;
    // The OpenGL strips of the two lists above, made again with them.
    std::vector<std::array<CKeptStrip, 2>> m_ScreenStrips;
    int m_nScreenConversions = 0;
    // Read or copied indices, bound by ResolveRefs: the line, and per end the
    // tie primitive and the two tie elements.
    int m_nLineIndex = -1;
    int m_nTieIndices[2][3] = {{-1, -1, -1}, {-1, -1, -1}};
};

// Enters the assistant curve in the primitive factory (idempotent).
void RegisterAssistantCurveKind();
