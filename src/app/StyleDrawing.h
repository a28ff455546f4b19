// The drawing of a style in the design view: piece fills, reference lines, the
// drafting area and the placed pieces in every shown size (base size on top,
// shadows first), with the bounds tests against the visible window. A null
// device context draws through the current OpenGL context. No Qt here.
#pragma once

#include "model/piece/GGrainLine.h"  // GrainLineDrawSize
#include "model/piece/OutlineBuild.h"
#include "platform/Types.h"

#include <functional>
#include <vector>

class CDC;
class CViewTransform;
class CGPattern;
class CGStyle;

// The three piece lists of the piece selection, which the fill pass colours
// after the pieces in no list (first list, then second, then third: the last wins).
struct CPieceFillLists {
    std::vector<CGPattern*> m_lists[3];
};

// The model rectangle the window shows through the view: the model point of
// screen (-1, -1) to that of the client's bottom-right, so one pixel of margin
// on each side.
CRect VisibleModelRect(const CViewTransform& view, const CRect& client);

// What a frame of the view draws and a read leaves unbuilt: the curves of the
// placed pieces and shadows in the shown sizes (and the base size when the
// pieces are filled); no sizes where no piece is drawn.
COutlineBuildScope DrawnOutlineScope(CGStyle* style);

// Builds that scope on every core; progress as BuildOutlines reports it.
// DrawStyleInView builds it first (through OpenGL while the frame is
// recorded), so a caller only needs it for the progress.
void BuildDrawnOutlines(CGStyle* style, const COutlineBuildProgress& progress = {});

// Before an OpenGL frame that draws many pieces, the screen forms of their
// curves (a zoom makes every one again) are made on up to this many threads
// (4 by default, at most the cores), so that the drawing finds them made; 1
// leaves them to the drawing, as a frame of few pieces does.
void SetScreenFormThreads(unsigned threads);

// Draws the style in the view's order within the client rectangle (pixels):
// fills, reference lines, drafting (the shown length records first), pieces.
// Settings read at every call: g_FillPieces, g_ShowPieces, g_ShowDrafting,
// g_ShowVariableNotes, g_ShowReferenceLines, the piece fill colours,
// g_ViewBackColor and g_LineThickness. g_LabelSize and
// g_ShowSeamAmount hold temporary values only while the pieces are drawn.
// afterFills, when given, draws right after the fills (the scissors tool's
// filled contour lies under the lines). Through OpenGL (dc null) the outlines
// left to build are built on threads as the frame is drawn: the base size of
// every piece before the fills, each piece whole, with its curves' screen
// forms, before it is drawn (COutlineBuildAhead); the frame is the same.
void DrawStyleInView(CGStyle* style, CDC* dc, const CViewTransform& view, const CRect& client,
                     const CPieceFillLists* lists = nullptr, const std::function<void(CDC*)>& afterFills = {});
