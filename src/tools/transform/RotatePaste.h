// The rotate tool: drafting points and lines, or point marks and assistant
// curves of one piece, are copied and the copies turned about a centre by the
// angle from a start point to an end point, in every size. In rotate mode the
// selected elements then go; in rotate-copy mode (the first) they stay. Shift
// switches, once per press. The end may be clicked, typed as an angle, held
// on a 45° direction on screen, or given in the rotation dialog.
#pragma once

#include "settings/CommandIds.h"
#include "tooldialogs/transform/RotateDlg.h"
#include "tools/TKSTool.h"

#include <vector>

class CTRotatePaste : public CTKSTool, public CRotateDlgOwner {
public:
    CTRotatePaste();

    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnConfirm() override;
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT flags, CPoint pt) override;
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override;
    void OnDialogEndPoint(int x, int y) override;

    // A pick's position in a size: a design point's own, else the pick point.
    static CPoint GetPickPosition(int size, const CPickInfo& pick);
    // The cursor held on the nearest of eight screen directions from the
    // centre when within 10°; 1 when it was.
    int SnapEndDirection(CPoint centre, CPoint start, CPoint* cursor);
    // The whole change of the model; 0 when refused (the tool stays in step 4).
    int ApplyRotation();

    std::vector<CGDPPrimitive*> m_selElements;
    std::vector<CGPPrimitive*> m_selPrimitives;
    CGPattern* m_pSelPiece = nullptr;
    int m_nSelSize = -1;
    CPickInfo m_Centre, m_Start, m_End;
    std::vector<CPointList> m_SourceOutlines;
    std::vector<CPointList> m_PreviewOutlines;
    int m_copyMode = 1;
    int m_bShiftDown = 0;
    int m_bShiftReleased = 1;
    int m_bSnapped = 0;
    CPoint m_ptLastMouse{0, 0};
    double m_dSnappedAngle = 0.0;

protected:
    // The rotation dialog; IDOK or IDCANCEL.
    virtual int RunRotateDialog(CRotateDlg* dlg) { return dlg->DoModal(); }

private:
    void SetPickFilter();
    bool IsPointPick(int kind) const;
    bool FarEnough(CPoint p, CPoint from) const;
    void BuildSourceOutlines();
    // The selected elements' geometry in the size, in selection order: a
    // point or point mark as its one position, a line or curve as its polyline.
    std::vector<CPointList> SelectionOutlines(int size) const;
    static CPointList ElementOutline(CGDPPrimitive* element, int size);
    static CPointList PrimitiveOutline(CGPPrimitive* primitive, int size);
    void UpdatePreview(CPoint centre, CPoint start, CPoint end);
    void ToggleElement(CGDPPrimitive* element);
    void TogglePrimitive(CGPPrimitive* primitive);
    void SpreadEndPointToSizes(CGDPPoint* c, CGDPPoint* s, CGDPPoint* e, int size, int mode);
    CPoint TurnedOnScreen(CPoint v) const;
};
