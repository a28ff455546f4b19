// The craft picture tool: a group of drafting elements (points, lines, texts)
// or of one piece's point marks, assistant curves and texts, gathered by
// clicks and boxes, shown in a frame whose handles move, stretch and turn the
// whole group as one picture. Finishing writes the group back: drafting
// elements and piece texts take the moved positions, piece marks and curves
// either move in every size (the same map applied to each size's positions)
// or become one craft picture of the piece (Shift toggles which). The model
// changes only at the finish, after one undo entry.
#pragma once

#include "platform/Lists.h"
#include "settings/CommandIds.h"
#include "tools/FrameToolServices.h"
#include "tools/TKSTool.h"

#include <functional>
#include <string>
#include <vector>

class CGCraftPicture;
class CViewTransform;
class CGDPText;
class CGPicturePart;
class CGPatternText;
class CGPPrimitive;

// The program's offscreen picture for a copy to the clipboard: a width x
// height colour bitmap filled with the background, drawn on by the callback
// (bitmap pixels), then put on the clipboard. Without one the copy says it is
// not available yet.
using CBitmapCopier = std::function<void(int width, int height, COLORREF background,
                                         const std::function<void(CDC*)>& draw)>;
void SetBitmapCopier(CBitmapCopier copier);
// The largest side a copied bitmap gets; a larger group is scaled down.
constexpr int kMaxCopyBitmapSide = 16384;

using CGPicturePartList = CList<CGPicturePart*>;

// The frame's handles.
enum : int {
    PICLIB_NONE = 0,
    PICLIB_EDGE_01 = 1,
    PICLIB_EDGE_12 = 2,
    PICLIB_EDGE_23 = 3,
    PICLIB_EDGE_30 = 4,
    PICLIB_INSIDE = 5,
    PICLIB_ROTATE = 6,
    PICLIB_CORNER_0 = 7,
    PICLIB_CORNER_1 = 8,
    PICLIB_CORNER_2 = 9,
    PICLIB_CORNER_3 = 10,
};

class CTPicLib : public CTKSTool, public CPictureLibraryTool {
public:
    static constexpr const char* kClassName = "CTPicLib";

    CTPicLib();
    void Reset() override;
    int OnShiftDown() override;
    int OnShiftUp() override;
    int OnConfirm() override { return 0; }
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

    // ---- the frame commands.
    int GetStep() const override { return m_nStep; }
    int CanSaveToLibrary() const { return m_nStep == 1 ? 1 : 0; }
    int CanCopyBitmap() const { return m_nStep == 1 ? 1 : 0; }
    void SaveLibrary(const std::string& path) override;
    void CopyBitmap() override;
    // The group as the frame shows it, drawn into a bitmap of the given size
    // with the model-to-bitmap transform; what CopyBitmap hands the copier.
    void DrawCopy(CDC* dc, const CViewTransform& view) const;
    // The bitmap's size and transform: the group's extent at the view's zoom.
    bool CopyLayout(CSize* size, CViewTransform* view) const;
    // Asks for a library file and reads its group into the operation with
    // the stored rectangle's top-left corner at the drop point (view
    // pixels), after one undo entry that the import owns; 1 when read.
    int ImportLibrary(CPoint dropPixels);
    // The same for a file already chosen.
    int ImportLibraryFile(const std::string& path, CPoint dropPixels);

    // ---- the frame (PicLibFrame.cpp).
    void PrepareFrame();
    // Without a drag the handle under the point; during a drag the dragged
    // handle moved to the point. The point is in the operation's frame.
    int TrackHandle(UINT flags, CPoint p);
    void StartDrag(CPoint p);
    void UpdateFrame();
    void ApplyFrame();
    // The frame's map of one point.
    CPoint MapPoint(CPoint p) const;
    void TransformPolylines(const CPointListArray& in, CPointListArray* out) const;
    void TransformTextsInSize(int size, std::vector<CPoint>* out) const;
    void OnAdjustDialog();
    void UpdateCursorTexts(int x, int y);
    void DrawFrame(CDC* dc) const;
    // The group's horizontal and vertical scale (1 along a direction of no extent).
    double ScaleX() const;
    // What operated element `index` draws along the plain polyline given: a
    // decorated line builds its decoration afresh along it (so a stretched
    // line keeps the height and step of its motif), anything else is the
    // polyline itself.
    void BuildMovedLine(int index, const CPointList& plain, CPointList* out) const;
    // The design line of operated element `index` (a piece curve's line); null for a point.
    CGDPLine* OperatedLine(int index) const;
    double ScaleY() const;

    // ---- state.
    CPoint m_dragPoint{0, 0};
    CPoint m_origCorners[4];
    CPoint m_corners[4];
    CPoint m_origCentre{0, 0};
    CPoint m_centre{0, 0};
    CPoint m_dragStartCorners[4];
    CPoint m_dragFeet[2];
    std::vector<CGDPPrimitive*> m_drElements;
    std::vector<CGPPrimitive*> m_pieceElements;
    CPointListArray m_origPolylines, m_curPolylines;
    CPointListArray m_origNodePoints, m_curNodePoints;
    std::vector<CGDPText*> m_drTexts;
    std::vector<CGPatternText*> m_pieceTexts;
    std::vector<CPoint> m_origTextPositions, m_curTextPositions;
    std::vector<std::string> m_origTexts, m_curTexts;
    std::vector<LOGFONT> m_origTextFonts, m_curTextFonts;
    int m_shiftHeld = 0;
    int m_makeComponent = 0;
    int m_started = 0;
    int m_hoverHandle = 0;
    int m_dragHandle = 0;
    double m_angle = 0.0;
    int m_frameHeight = 0;
    int m_frameWidth = 0;
    int m_sizeIndex = 0;
    CGPattern* m_pPiece = nullptr;
    // The previous and the current drag point.
    CPoint m_ptPrevDrag{0, 0};
    CPoint m_ptCurDrag{0, 0};
    // 1 from an import until the finish: the import's entry is the
    // operation's, so a way out takes it back.
    int m_imported = 0;

private:
    // The pointer in the operation's frame (the piece's, or the model's).
    CPoint ToFrame(CPoint pixels) const;
    CPoint FromFrame(CPoint p) const;
    void SetGatherFilter();
    void SetAdjustFilter();
    void UpdatePrompt(UINT flags);
    // Adds the element with its snapshot, or takes it and its snapshot out.
    void ToggleDraftElement(CGDPPrimitive* element);
    void TogglePieceElement(CGPPrimitive* primitive);
    void ToggleDraftText(CGDPText* text);
    void TogglePieceText(CGPatternText* text);
    void EraseTextSnapshot(int index);
    void ToggleBoxCatch();
    void EnterAdjusting();
    int HasOperated() const;
    // The nodes' (or the point's) positions of an operated element in a size.
    CPointList ElementNodePositions(int index, int size) const;
    void SetElementNodes(int index, int size, const CPointList& points);
    // A text's box corners as the model holds it in a size.
    void TextBoxCorners(int index, int size, CPoint out[4]) const;
    void FinishDrafting();
    void FinishPiece();
    void MakeCraftPicture();
    void AddLineParts(int index, CGDPLine* line, CGCraftPicture* picture, CGPicturePartList* parts) const;
    // The key points of a moved piece of one segment (its nodes in the
    // operation size, its polyline there before the move, the node type the
    // key points are taken for).
    void FitSegmentPoints(int u, const CPointList& nodes, const CPointList& before, int type, const CPointList& piece,
                          CPointList* out) const;
    void TakeSnapshots();
};
