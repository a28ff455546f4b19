// The design view's drawing of a style: the fill pass, the reference lines,
// the drafting area and the pieces with their shadows in the view's order.
// Each element draws itself; this file decides what, in which size and order.
#include "app/StyleDrawing.h"

#include "geometry/PointsLines.h"
#include "geometry/ViewDraw.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/pick/StylePick.h"
#include "platform/ParallelEach.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

bool Meets(const CRect& a, const CRect& b) {
    return !a.IsRectEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool IsPlacedPiece(const CGPattern* piece) { return piece->IsShown() && !piece->IsShadow(); }

// Only shown sizes are drawn, so only they are asked for their bounds (which
// would build a size's outlines).
bool MeetsInAnySize(CGStyle* style, CGPattern* piece, const CRect& visible) {
    for (int s = 0; s < style->GetSizeCount(); ++s)
        if (style->GetSize(s)->IsShown() && Meets(piece->GetPlacedBounds(s), visible)) return true;
    return false;
}

// The border and inner borders of a size, turned by the placement: piece
// coordinates that the placement offset maps to the screen.
void PlacedOutlines(CGPattern* piece, int size, CPointListArray* outlines) {
    const CPlacement placement = piece->GetPlacement();
    bool border = false;
    for (POSITION pos = piece->GetFirstInSize(size); pos;) {
        CGPPrimitive* p = piece->GetNextInSize(size, pos);
        const int kind = p->GetKind();
        const bool outer = kind == PK_BORDER && !border;
        if (!outer && kind != PK_INNER_BORDER) continue;
        auto* curve = dynamic_cast<CGPCurve*>(p);
        if (!curve) continue;
        CPointList poly;
        curve->GetPolyline(size, &poly);
        if (poly.GetCount() < 3) continue;
        CPointList turned = placement.Turn(poly);
        // The border comes first: the GDI fill paints the inner ones over it.
        if (outer) {
            border = true;
            outlines->InsertAt(0, turned);
        } else {
            outlines->Add(turned);
        }
    }
    if (!border) outlines->RemoveAll();
}

void FillPiece(CGPattern* piece, CDC* dc, int base, COLORREF pen, COLORREF fill, double scale) {
    CPointListArray outlines;
    PlacedOutlines(piece, base, &outlines);
    if (outlines.IsEmpty()) return;
    const CViewTransform view = piece->GetPlacedView(scale);
    const float width = g_LineThickness + 1.0f;
    if (!dc) {
        // One tessellated polygon: inner borders cut holes.
        DrawFilledPointLists(nullptr, outlines, 0, width, pen, fill, view);
        return;
    }
    for (int i = 0; i < outlines.GetSize(); ++i)
        DrawFilledPointList(dc, outlines[i], 0, width, pen, i == 0 ? fill : g_ViewBackColor, view);
}

bool InAnyList(const CPieceFillLists* lists, const CGPattern* piece) {
    if (!lists) return false;
    for (const auto& list : lists->m_lists)
        if (std::find(list.begin(), list.end(), piece) != list.end()) return true;
    return false;
}

bool BelongsToStyle(CGStyle* style, const CGPattern* piece) { return style->FindPattern(piece) != nullptr; }

// ahead: the outlines being built meanwhile, each piece's base size waited for.
void FillPass(CGStyle* style, CDC* dc, double scale, const CRect& visible, const CPieceFillLists* lists,
              COutlineBuildAhead* ahead) {
    const int base = style->GetBaseSizeIndex();
    const COLORREF pen = style->GetSize(base)->GetColor();
    auto fillIfVisible = [&](CGPattern* piece, COLORREF fill) {
        if (ahead) ahead->WaitFirst(piece);
        if (Meets(piece->GetPlacedBounds(base), visible)) FillPiece(piece, dc, base, pen, fill, scale);
    };
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (IsPlacedPiece(piece) && !InAnyList(lists, piece)) fillIfVisible(piece, g_PieceColor);
    }
    if (!lists) return;
    const COLORREF colours[3] = {g_SelectedPieceColor, g_PieceMarkColor1, g_PieceMarkColor2};
    for (int i = 0; i < 3; ++i)
        for (CGPattern* piece : lists->m_lists[i])
            if (BelongsToStyle(style, piece) && IsPlacedPiece(piece)) fillIfVisible(piece, colours[i]);
}

// Non-base sizes that are no group base, then non-base group bases, both
// without seam allowance amounts; then the base size, which lies on top and
// alone labels the amounts.
void DrawShownSizes(CGStyle* style, CGPattern* piece, CDC* dc, double scale, int showSeamAmount) {
    const int base = style->GetBaseSizeIndex();
    const CViewTransform view = piece->GetPlacedView(scale);
    g_ShowSeamAmount = 0;
    for (const int groupBases : {0, 1})
        for (int s = 0; s < style->GetSizeCount(); ++s) {
            const CGSize* size = style->GetSize(s);
            if (s != base && size->IsShown() && (size->IsGroupBase() ? 1 : 0) == groupBases)
                piece->DrawSizeElements(dc, s, view);
        }
    g_ShowSeamAmount = showSeamAmount;
    if (style->GetSize(base)->IsShown()) piece->DrawSizeElements(dc, base, view);
}

// The pieces the drawing may draw, in its order, before their bounds are
// known: each placed piece's shown shadow before it (shadow true), then the piece.
template <class F>
void ForEachPlacedPiece(CGStyle* style, F f) {
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        if (!IsPlacedPiece(piece)) continue;
        int linkFlag = 0;
        CGPattern* shadow = nullptr;
        piece->GetShadowLink(&linkFlag, &shadow);
        if (shadow && shadow != piece && shadow->IsShadow() && piece->IsShadowShown()) f(shadow, true);
        f(piece, false);
    }
}

// Those drawn in the visible part. ahead: the outlines being built
// meanwhile, each piece waited for before its bounds are asked.
template <class F>
void ForEachDrawnPiece(CGStyle* style, const CRect& visible, F f, COutlineBuildAhead* ahead = nullptr) {
    ForEachPlacedPiece(style, [&](CGPattern* piece, bool shadow) {
        if (ahead) ahead->Wait(piece);
        if (MeetsInAnySize(style, piece, visible)) f(piece, shadow);
    });
}

void DrawPieces(CGStyle* style, CDC* dc, double scale, const CRect& visible, COutlineBuildAhead* ahead) {
    const int showSeamAmount = g_ShowSeamAmount;
    ForEachDrawnPiece(style, visible, [&](CGPattern* piece, bool shadow) {
        if (!shadow) g_LabelSize = GrainLineDrawSize(style, piece);
        DrawShownSizes(style, piece, dc, scale, showSeamAmount);
    }, ahead);
    g_LabelSize = -1;
    g_ShowSeamAmount = showSeamAmount;
}

// Pieces drawn before their curves' screen forms are made on threads, and
// the threads that make them at most.
constexpr std::size_t kMinPreparedPieces = 8;
constexpr unsigned kDefaultPrepareThreads = 4;
std::atomic<unsigned> g_PrepareThreads{kDefaultPrepareThreads};

std::vector<int> ShownSizes(CGStyle* style) {
    std::vector<int> sizes;
    for (int s = 0; s < style->GetSizeCount(); ++s)
        if (style->GetSize(s)->IsShown()) sizes.push_back(s);
    return sizes;
}

// The curves that more than one of the pieces holds in the sizes, sorted.
std::vector<const CGPCurve*> SharedCurves(const std::vector<CGPattern*>& pieces, const std::vector<int>& sizes) {
    std::vector<std::pair<const CGPCurve*, std::size_t>> held;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (const int s : sizes)
            for (POSITION pos = pieces[i]->GetFirstInSize(s); pos;)
                if (const auto* curve = dynamic_cast<const CGPCurve*>(pieces[i]->GetNextInSize(s, pos)))
                    held.emplace_back(curve, i);
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    std::vector<const CGPCurve*> shared;
    for (std::size_t k = 1; k < held.size(); ++k)
        if (held[k].first == held[k - 1].first) shared.push_back(held[k].first);
    return shared;
}

// The screen forms a piece's curves would make while it is drawn, made
// beforehand, except those of the curves shared with another drawn piece.
void PreparePieceScreenForms(CGPattern* piece, double scale, const std::vector<int>& sizes,
                             const std::vector<const CGPCurve*>& shared) {
    const CViewTransform view = piece->GetPlacedView(scale);
    const CPlacement placement = piece->GetPlacement();
    for (const int s : sizes)
        for (POSITION pos = piece->GetFirstInSize(s); pos;) {
            auto* curve = dynamic_cast<CGPCurve*>(piece->GetNextInSize(s, pos));
            if (curve && !std::binary_search(shared.begin(), shared.end(), curve))
                curve->PrepareScreenForms(placement, s, view);
        }
}

// Before an OpenGL frame: the screen forms the pieces' curves would make
// while they are drawn (after a zoom every one is made again), made on a few
// threads, a piece at a time, so that the drawing finds them made. The pieces
// and sizes are those DrawPieces draws, through the same views and
// placements; a curve that more than one drawn piece holds is left to the
// drawing, so no two threads touch one curve.
void PrepareScreenForms(CGStyle* style, double scale, const CRect& visible) {
    std::vector<CGPattern*> pieces;
    ForEachDrawnPiece(style, visible, [&pieces](CGPattern* piece, bool) { pieces.push_back(piece); });
    const unsigned threads = std::min<unsigned>(std::thread::hardware_concurrency(), g_PrepareThreads.load());
    if (pieces.size() < kMinPreparedPieces || threads < 2) return;
    const std::vector<int> sizes = ShownSizes(style);
    const std::vector<const CGPCurve*> shared = SharedCurves(pieces, sizes);
    ParallelEach(pieces.size(), static_cast<int>(threads),
                 [&](std::size_t i) { PreparePieceScreenForms(pieces[i], scale, sizes, shared); });
}

// Where an OpenGL frame finds outlines to build (after an open): they are
// built on threads while the frame is recorded, the base size of every piece
// first for the fills, then each piece whole with its screen forms, in the
// style's order; the drawing waits for each piece it comes to. Null where
// everything was built here instead (see COutlineBuildAhead).
std::unique_ptr<COutlineBuildAhead> StartBuildAhead(CGStyle* style, const COutlineBuildScope& scope, bool fills,
                                                    double scale) {
    if (scope.sizes.empty() || CountUnbuiltOutlines(*style, scope) == 0) return nullptr;
    std::vector<CGPattern*> drawn;
    ForEachPlacedPiece(style, [&drawn](CGPattern* piece, bool) { drawn.push_back(piece); });
    auto sizes = std::make_shared<const std::vector<int>>(ShownSizes(style));
    auto shared = std::make_shared<const std::vector<const CGPCurve*>>(SharedCurves(drawn, *sizes));
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    // Every piece the drawing may draw, seen or not: its bounds take in
    // texts, whose measures are the interface thread's to ask.
    auto prepare = [scale, sizes, shared, drawn = std::move(drawn)](CGPattern* piece) {
        if (std::binary_search(drawn.begin(), drawn.end(), piece)) PreparePieceScreenForms(piece, scale, *sizes, *shared);
    };
    std::vector<int> first;
    if (fills) first.push_back(style->GetBaseSizeIndex());
    auto ahead = std::make_unique<COutlineBuildAhead>(*style, scope, std::move(first), std::move(prepare));
    if (!ahead->IsAhead()) return nullptr;
    return ahead;
}

}  // namespace

void SetScreenFormThreads(unsigned threads) { g_PrepareThreads = threads == 0 ? kDefaultPrepareThreads : threads; }

CRect VisibleModelRect(const CViewTransform& view, const CRect& client) {
    const CPoint topLeft = view.ScreenToModel(CPoint(-1, -1));
    const CPoint bottomRight = view.ScreenToModel(CPoint(client.right, client.bottom));
    return CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

COutlineBuildScope DrawnOutlineScope(CGStyle* style) {
    COutlineBuildScope scope;
    if (!style || !g_ShowPieces) return scope;
    const int base = style->GetBaseSizeIndex();
    for (int s = 0; s < style->GetSizeCount(); ++s)
        if (style->GetSize(s)->IsShown() || (s == base && g_FillPieces)) scope.sizes.push_back(s);
    scope.wanted = [](const CGPattern* piece) { return IsPlacedPiece(piece) || piece->IsShadow(); };
    return scope;
}

void BuildDrawnOutlines(CGStyle* style, const COutlineBuildProgress& progress) {
    const COutlineBuildScope scope = DrawnOutlineScope(style);
    if (scope.sizes.empty()) return;
    BuildOutlines(*style, scope, progress);
}

void DrawStyleInView(CGStyle* style, CDC* dc, const CViewTransform& view, const CRect& client,
                     const CPieceFillLists* lists, const std::function<void(CDC*)>& afterFills) {
    const double scale = view.Scale();
    if (!style || style->GetSizeCount() == 0 || !(scale > 0.0)) return;
    const int base = style->GetBaseSizeIndex();
    const CRect visible = VisibleModelRect(view, client);
    const bool fills = style->GetSize(base)->IsShown() && g_FillPieces && g_ShowPieces;
    // Through OpenGL the outlines left to build are built while the frame is
    // recorded (its bands drawn meanwhile); the drawing is the same.
    std::unique_ptr<COutlineBuildAhead> ahead;
    if (!dc) ahead = StartBuildAhead(style, DrawnOutlineScope(style), fills, scale);
    else BuildDrawnOutlines(style);
    if (fills) FillPass(style, dc, scale, visible, lists, ahead.get());
    if (ahead) ahead->ReleaseRest();
    if (afterFills) {
        // What a tool draws here may read any piece.
        if (ahead) ahead->WaitAll();
        afterFills(dc);
    }
    if (g_ShowReferenceLines)
        for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
            CGDPPrimitive* e = style->GetNextCtrlPoint(pos);
            if (e->GetKind() == DP_REFLINE) e->Draw(base, dc, view);
        }
    if (g_ShowDrafting && g_ShowVariableNotes && style->GetLengthRecordCount() > 0) {
        // A length record may measure a piece's curve.
        if (ahead) ahead->WaitAll();
        DrawLengthRecords(style, dc, view);
    }
    if (g_ShowDrafting)
        for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
            CGDPPrimitive* e = style->GetNextCtrlPoint(pos);
            if (e->GetKind() != DP_REFLINE && Meets(e->GetBounds(base), visible))
                e->Draw(base, dc, view);
        }
    if (g_ShowPieces) {
        // Built ahead, the screen forms were made with the outlines.
        if (!dc && !ahead) PrepareScreenForms(style, scale, visible);
        DrawPieces(style, dc, scale, visible, ahead.get());
    }
}
