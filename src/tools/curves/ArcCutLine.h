// Arc corner cut: the corner where two lines meet rounded off by an arc of a
// typed radius. Two drafting lines, two segments of one piece border, or two
// assistant curves of one piece, each by a click or a box; the radius dialog
// opens at once and shows the arc live. The lines are cut back to the arc and
// joined by it, or with "保留切角" stay whole beside a line of its own.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/curves/ArcCutDlg.h"
#include "tools/TKSTool.h"

#include <vector>

class CGAssistantCurve;

class CTArcCutLine : public CTKSTool, public CArcCutOwner {
public:
    CTArcCutLine();

    void Reset() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    int CanUndoStep() override { return m_nStep > 0 || m_bBoxPick ? 1 : 0; }
    void Draw(CDC* dc) override;

    // The radius dialog's preview: the arc for the magnitude of the radius,
    // empty for 0 or when none fits.
    void PreviewRadius(int radius) override { SetRadius(radius); }
    void SetRadius(int radius);
    // The end whose part up to the point on the polyline is shorter (the
    // nearer end for a point off it); the first on a tie.
    static CPoint NearerEnd(const CPointList& polyline, CPoint point);

    // Line kinds.
    enum { kDraftLines = 0, kBorderSegments = 1, kAssistantCurves = 2 };

    CGPattern* m_pPiece = nullptr;
    int m_nSize = -1;
    std::vector<CLineRef> m_Lines;
    CPointList m_ClickPoints;
    CPointList m_Candidates;
    CPointList m_ptsArc;
    int m_nLineKind = kDraftLines;
    CPoint m_ptArcCentre{0, 0};
    CArcCutDlg m_dlg;

private:
    int UnitsPerMM() const;
    // The three pick filters, tried in this order.
    void SetFilter(int kind);
    bool Refused(int kind, const CPickInfo& pick) const;
    bool AcceptsSecond(const CPickInfo& pick) const;
    CLineRef RefOfPick(int kind, const CPickInfo& pick) const;
    CPointList PolylineOf(int kind, const CLineRef& ref) const;
    void FilterBox(int kind, CPoint centre, int keep);
    int FindLineRef(const CLineRef& ref) const;
    void PrepareCorner();
    bool ValidateLines();
    void BringToCorner();
    struct CCentres {
        std::vector<CPoint> centres, tangent1, tangent2;
    };
    CCentres FindArcCentres(int radius);
    CPointList KeyPoints(int index) const;
    CPointList TrimmedAtArc(int index) const;
    CGDPLine* MakeArcLine(CGDPLine* first, CGDPLine* second);
    void KeepCornerAsLine();
    void RebuildBorderCorner(const CPointList (&trimmed)[2]);
    void RebuildSegmentCtrlPoints(CGPCurve* curve, int type, const std::vector<CGPCtrlPoint*>& old,
                                  CPointList piece, std::vector<CGPCtrlPoint*>* made);
    CGDPPoint* NewPiecePoint(CPoint at);
};
