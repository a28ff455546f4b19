// The stretching tool: a line (drafting line, a piece's border segment or
// assistant-curve line) brought to a typed length. Clicked in its first third
// the line changes at its start, in its last third at its end (lengthened
// straight on, or cut back); in its middle third, and always on a border, it
// is reshaped between its fixed ends (pulled towards or pushed away from the
// chord). It has no command: the pen hands it the release of a Shift right
// press on a line, and it finds it in the tool catalog by its class name.
//
// The tool works on a line of its own (m_pWorkLine) whose nodes share the
// picked line's design points: the preview moves the real points in the
// size that was hit, and Cancel puts them back. That line belongs to the tool,
// never to the style, and every reset deletes it.
#pragma once

#include "tooldialogs/StretchCurveDlg.h"
#include "tools/TKSTool.h"

#include <vector>

class CGDCtrlPoint;
class CGDPLine;

inline constexpr const char* kStretchCurveClass = "CTStretchCurve";
constexpr int kCursorStretchCurve = 645;

class CTStretchCurve : public CTKSTool, public CStretchCurveOwner {
public:
    CTStretchCurve();
    ~CTStretchCurve() override;

    void Reset() override;
    // The pen's hand-over: the press on the line.
    int OnLButtonDown(UINT flags, CPoint pt) override;
    int OnLButtonUp(UINT, CPoint) override { return 1; }
    int OnRButtonDown(UINT flags, CPoint pt) override;
    int OnRButtonUp(UINT, CPoint) override { return 1; }
    int OnMouseMove(UINT flags, CPoint pt) override;
    void Cancel() override;
    void Finish() override;
    int UndoStep() override;
    void Draw(CDC* dc) override;
    int CanUndoStep() override { return m_nStep > 0 ? 1 : 0; }

    void PreviewStretch(int length) override {
        m_nNewLength = length;
        UpdatePreview();
        Redraw();
    }
    // The working line and the starting state from the current pick; false
    // when the pick holds no line.
    bool PrepareStretch();
    // The preview (and in mode 1 the new positions) for m_nNewLength.
    void UpdatePreview();
    void ReshapeToLength();
    // Every point Q becomes Q + t·(F − Q), F its foot on the line P1 P2 (P1 when they coincide).
    static void ScaleDeviation(const CPointList& points, CPoint p1, CPoint p2, double t, CPointList* out);
    static void SetNodePositions(int size, const std::vector<CGDCtrlPoint*>& nodes, const CPointList& positions);
    static void GetNodePositions(int size, const std::vector<CGDCtrlPoint*>& nodes, CPointList* out);
    // Lengthens the line at its start (mode 2) or end (mode 3) in the size.
    void ExtendLineEnd(int size, CGDPLine* line, int mode, int difference);
    // A curved end segment fitted again through its course run on straight to
    // beyond: the nodes with the moving end last (first when atStart) become
    // the new list; false when no fit was found.
    bool RefitCurvedEnd(int size, CGDPLine* line, bool atStart, const CPointList& polyline, CPoint beyond,
                        CGDCtrlPointList* nodes);

    CPointList m_OldCourse, m_PreviewCourse, m_OldPositions, m_NewPositions;
    CGPattern* m_pPiece = nullptr;
    int m_nSize = -1;
    int m_nNewLength = 0;
    int m_nMode = 1;  // 1 reshape between fixed ends, 2 at the start, 3 at the end
    std::vector<CGDCtrlPoint*> m_WorkNodes;
    CGDPLine* m_pWorkLine = nullptr;
    double m_dOldLength = 0.0;
    CPickInfo m_SavedPick;

protected:
    // The dialog 643; IDOK or IDCANCEL (-1 when none can run).
    virtual int RunLengthDialog(int* newLength);

private:
    void DeleteWorkLine();
    double WorkLength();
    CGDPLine* PickedLine() const;
};
