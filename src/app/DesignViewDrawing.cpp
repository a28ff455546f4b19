// The design view's painting: the kept frame through OpenGL (tiled, anchored) or the GDI path, the tools over it.
#include "app/DesignView.h"

#include "app/LanguageLibrary.h"
#include "app/MainFrame.h"
#include "app/StyleDrawing.h"
#include "geometry/MarkerText.h"
#include "geometry/PointsLines.h"
#include "geometry/ViewDraw.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPattern.h"
#include "platform/QtPainterDC.h"
#include "settings/Settings.h"
#include "tools/cutting/Scissors.h"

#include <QApplication>
#include <QElapsedTimer>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <thread>

// ---------------------------------------------------------------- repaints

void CDesignView::InvalidateView() {
    // Asked for after a change: the change counter makes the key differ.
    if (CGStyle* style = m_pDoc->GetStyle()) style->NoteChange();
    update();
}

void CDesignView::InvalidateToolGraphics() {
    // The kept frame stays: only what the tools draw over it is new.
    update();
}

void CDesignView::RedrawAll() {
    // What the picture depends on is in the kept frame's key: a redraw after
    // which nothing changed repaints from the kept frame.
    update();
}

void CDesignView::RedrawFromNothing() {
    DropKeptFrame();
    update();
}

void CDesignView::DropKeptFrame() {
    m_keptGl.Drop();
    m_bKeptRecord = false;
    m_keptImage.Drop();
}

void CDesignView::ReleaseReplacedStyleFrames() {
    DropKeptFrame();
    m_frameRecord.Release();
    m_keptRecord.Release();
    std::vector<unsigned char>().swap(m_tiledPixels);
    // The frames are recorded on this thread, which keeps their fills.
    ForgetKeptFills();
    // The band workers stay as they are: a record's drawing lets their
    // renderers catch up every few thousand vertices (CGLFrameRecord::
    // kFinishEvery), so a context holds no large frame's scenes once it is
    // drawn. Made anew and warmed, as they were before, they held more on
    // the style memory bench (the small style after the large one 430-456 MB
    // against 381-390 kept).
}

// ---------------------------------------------------------------- drawing

void CDesignView::initializeGL() {
    // A new context: a texture of the one before is no name in this one.
    m_keptGl = CKeptGlFrame();
    m_bKeptRecord = false;
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The band workers start now, on their own threads, so that the first
    // frame (after an open, most often) finds their displays, contexts and
    // framebuffers made instead of making them inside it.
    if (CTiledGlFrame* tiles = UsableTiles()) {
        const int margin = DrawsAnchored() ? m_anchor.Margin() : 0;
        tiles->Warm(width() + margin, height() + margin);
    }
}

void CDesignView::resizeGL(int w, int h) {
    OnSize(w, h);
}

void CDesignView::OnSize(int cx, int cy) {
    // Drawing code elsewhere reads the client area from here.
    g_ViewClientRect = CRect(0, 0, cx - 1, cy - 1);
    // A minimised window keeps its projection.
    if (cy <= 0) return;
    SetGLPixelProjection(cx, cy);
}

void CDesignView::paintGL() {
    ++m_nPaints;
    OnDraw(nullptr);
}

void CDesignView::OnDraw(CDC* pDC) {
    if (m_pDoc->IsReadingStyle() || g_InViewDraw) return;
    g_InViewDraw = 1;
    // A print always takes the GDI path, whatever the screen uses: the
    // client area as the screen shows it, pixel for pixel, drawn straight
    // onto the printer rather than copied through the back buffer.
    if (pDC && pDC->IsPrinting()) {
        DrawGdiOn(*pDC, width(), height(), kGdiKeptOnly | kGdiToolsOnly);
    } else {
        BuildOutlinesShowingProgress();
        if (!g_UseSmoothCurves) DrawGdi();
        else DrawOpenGL();
    }
    if (g_MainFrame) g_MainFrame->ShowPrompt(g_MainFrame->GetPromptId());
    g_InViewDraw = 0;
}

void CDesignView::DrawOpenGL() {
    glDisable(GL_DEPTH_TEST);
    const CViewTransform view = m_pDoc->GetViewport();
    // Where the context draws on the CPU, the frame is drawn at an anchored
    // origin, larger than the view (KeptFrame.h): a pan by whole pixels inside
    // its margin shows another window of the kept frame.
    const bool anchored = m_pDoc->HasStyle() && DrawsAnchored();
    const CFrameAnchor::SPlace place = anchored ? m_anchor.For(view) : CFrameAnchor::SPlace{view, CPoint(0, 0)};
    const bool kept = m_pDoc->HasStyle() && m_keptGl.IsValidFor(KeptFrameKey(place.anchored));
    if (kept) {
        m_keptGl.Draw(place.at);
        if (anchored) m_anchor.Use(place, view);
    } else {
        SetGLViewClearColour();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Without a style only the background shows: the frame buffer of this
    // widget is new after each resize, so there is no previous frame to keep.
    if (!m_pDoc->HasStyle()) return;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!kept && !(anchored && DrawAnchoredKeptPart(place)) && !DrawKeptPartAsTiles()) {
        DrawKeptPart(nullptr);
        // Keyed as the style stands after the drawing, whose lazy builds count as no change.
        m_keptGl.Capture(KeptFrameKey(view), width(), height());
    }
    DrawToolGraphics(nullptr);
    glDisable(GL_BLEND);
    glPopMatrix();
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    glFinish();
}

std::array<float, 4> CDesignView::ViewClearColour() {
    // The clear colour divides by 256, so white is 255/256 in each channel.
    return {GetRValue(g_ViewBackColor) / 256.0f, GetGValue(g_ViewBackColor) / 256.0f,
            GetBValue(g_ViewBackColor) / 256.0f, 0.0f};
}

void CDesignView::SetGLViewClearColour() {
    const std::array<float, 4> c = ViewClearColour();
    glClearColor(c[0], c[1], c[2], c[3]);
}

void CDesignView::SetFrameTiles(int tiles) {
    m_nFrameTiles = std::clamp(tiles, 1, CTiledGlFrame::kMaxTiles);
    m_pTiles.reset();
}

void CDesignView::SetFrameMargin(int pixels) {
    m_anchor = CFrameAnchor(std::clamp(pixels, 0, 4096));
    DropKeptFrame();
}

bool CDesignView::IsSoftwareRendered() {
    if (m_softwareRenderer < 0) m_softwareRenderer = CTiledGlFrame::IsSoftwareRenderer() ? 1 : 0;
    return m_softwareRenderer != 0;
}

bool CDesignView::DrawsAnchored() { return m_bAnchoring && IsSoftwareRendered(); }

CTiledGlFrame* CDesignView::UsableTiles() {
    if (m_nFrameTiles < 2 || !IsSoftwareRendered()) return nullptr;
    if (!m_pTiles || m_pTiles->Tiles() != m_nFrameTiles) m_pTiles = std::make_unique<CTiledGlFrame>(m_nFrameTiles);
    // A driver that refused a worker's context or framebuffer once draws
    // every frame in the view's own context from then on.
    return m_pTiles->IsUsable() ? m_pTiles.get() : nullptr;
}

bool CDesignView::DrawRecordAsTiles(CTiledGlFrame& tiles, int w, int h) {
    // Cleared as a frame drawn in the view's own context is.
    return tiles.Draw(m_frameRecord, w, h, ViewClearColour(), m_tiledPixels);
}

bool CDesignView::DrawRecordAsTilesWhileRecorded(CTiledGlFrame& tiles, int w, int h) {
    // A style's frame draws about ten vertices a point in each shown size
    // (outlines, seams, marks): the estimate paces the first frame after an
    // open, whose own count comes only as it is recorded.
    if (const CGStyle* style = m_pDoc->GetStyle()) {
        std::size_t shown = 0;
        for (int s = 0; s < style->GetSizeCount(); ++s) shown += style->GetSize(s)->IsShown() ? 1 : 0;
        std::size_t points = static_cast<std::size_t>(std::max(0, style->GetCtrlPointCount()));
        for (POSITION pos = style->GetFirstPatternPosition(); pos;)
            points += static_cast<std::size_t>(std::max(0, style->GetNextPattern(pos)->GetCtrlPointCount()));
        m_frameRecord.ExpectVertices(10 * shown * points);
    }
    return tiles.DrawWhileRecorded(m_frameRecord, w, h, ViewClearColour(), m_tiledPixels,
                                   [this] { DrawKeptPart(nullptr); });
}

bool CDesignView::DrawAnchoredKeptPart(const CFrameAnchor::SPlace& place) {
    m_bLastFrameTiled = false;
    m_nLastFramePart = kDrewWhole;
    const CViewTransform view = m_pDoc->GetViewport();
    const int w = width() + m_anchor.Margin(), h = height() + m_anchor.Margin();
    // Where only the style's content changed since the kept frame, only the
    // pixels where the frame's record differs from the kept one's are drawn.
    const bool sameFrame = m_bKeptRecord && m_keptGl.HoldsPicture(w, h) &&
                           SameFrameButContent(m_keptRecordKey, KeptFrameKey(place.anchored));
    m_bKeptRecord = false;
    // A frame that is not the kept one with other content is drawn whole: in
    // tiles where there are workers, which draw their bands as it is recorded.
    CTiledGlFrame* streamTo = sameFrame ? nullptr : UsableTiles();
    bool tiled = false, into = false;
    {
        const CAnchoredStyleView moved(m_pDoc->GetStyle(), place.anchored, w, h);
        const CGLRecording recording(m_frameRecord);
        if (streamTo) tiled = DrawRecordAsTilesWhileRecorded(*streamTo, w, h);
        else DrawKeptPart(nullptr);
    }
    // Keyed as the style stands after the drawing, whose lazy builds count as no change.
    const CKeptFrameKey key = KeptFrameKey(place.anchored);
    CGLFrameRecord::STile damage{0, 0, w - 1, h - 1};
    const bool differs = !sameFrame || CGLFrameRecord::Damage(m_keptRecord, m_frameRecord, w, h, &damage);
    const long long damaged = differs ? damage.Pixels() : 0;
    // A change over most of the frame draws it whole (in tiles where there are workers).
    const bool part = sameFrame && 2 * damaged <= static_cast<long long>(w) * h;
    m_lastDamage = damage;
    if (!part && !streamTo)
        if (CTiledGlFrame* tiles = UsableTiles()) tiled = DrawRecordAsTiles(*tiles, w, h);
    if (tiled) {
        m_keptGl.CaptureImage(key, w, h, m_tiledPixels.data());
    } else if (part && damaged == 0) {
        m_nLastFramePart = kDrewNothing;
        m_keptGl.KeepUnder(key);
    } else if ((into = m_keptGl.BeginDrawInto(w, h))) {
        SetGLPixelProjection(w, h);
        glMatrixMode(GL_MODELVIEW);
        // A part under a scissor, every primitive that meets it drawn whole
        // in the frame's order, as a band of a tiled frame is drawn.
        if (part) {
            m_nLastFramePart = kDrewPart;
            glEnable(GL_SCISSOR_TEST);
            glScissor(damage.left, h - 1 - damage.bottom, damage.right - damage.left + 1,
                      damage.bottom - damage.top + 1);
        }
        SetGLViewClearColour();
        glClear(GL_COLOR_BUFFER_BIT);
        m_frameRecord.Draw(part ? &damage : nullptr);
        glDisable(GL_SCISSOR_TEST);
        m_keptGl.EndDrawInto(key);
        SetGLPixelProjection(width(), height());
        glMatrixMode(GL_MODELVIEW);
    }
    m_keptRecord.Swap(m_frameRecord);
    m_frameRecord.Clear();
    // The kept record is only compared with the next frame's: its vertices'
    // room goes to the record the next frame is made in (a large style's
    // frame holds 28 MB of vertices).
    m_keptRecord.GiveVerticesTo(m_frameRecord);
    if (!m_keptGl.IsValidFor(key)) {
        // No framebuffer to draw into: every frame is drawn at the view from now on.
        m_bAnchoring = false;
        m_keptRecord.Clear();
        return false;
    }
    m_keptGl.Draw(place.at);
    // The tools draw next under the state the frame would have left here
    // (a record drawn here leaves it so).
    if (!into) m_keptRecord.EndState().ApplyOver(m_keptRecord.StartState());
    m_keptRecordKey = key;
    m_bKeptRecord = true;
    m_anchor.Use(place, view);
    m_bLastFrameTiled = tiled;
    return true;
}

bool CDesignView::DrawKeptPartAsTiles() {
    m_bLastFrameTiled = false;
    CTiledGlFrame* tiles = UsableTiles();
    if (!tiles) return false;
    const int w = width(), h = height();
    const CViewTransform view = m_pDoc->GetViewport();
    bool tiled = false;
    {
        const CGLRecording recording(m_frameRecord);
        tiled = DrawRecordAsTilesWhileRecorded(*tiles, w, h);
    }
    // Keyed as the style stands after the drawing, whose lazy builds count as no change.
    const CKeptFrameKey key = KeptFrameKey(view);
    if (tiled) m_keptGl.CaptureImage(key, w, h, m_tiledPixels.data());
    if (tiled && m_keptGl.IsValidFor(key)) {
        m_keptGl.Draw();
        // The tools draw next under the state the frame would have left here.
        m_frameRecord.EndState().ApplyOver(m_frameRecord.StartState());
        m_bLastFrameTiled = true;
    } else {
        // Drawn here after all: the record holds the frame, its lazy builds done.
        m_frameRecord.Draw();
        m_keptGl.Capture(key, w, h);
    }
    m_frameRecord.Clear();
    return true;
}

void CDesignView::DrawGdi() {
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    if (!m_bBackValid || w != m_nBackWidth || h != m_nBackHeight) {
        m_bmBack = QImage(w, h, QImage::Format_RGB32);
        m_nBackWidth = w;
        m_nBackHeight = h;
        m_bBackValid = true;
    }
    const CKeptFrameKey key = KeptFrameKey(m_pDoc->GetViewport());
    if (m_keptImage.IsValidFor(key)) {
        // Copied over the back buffer, not shared with it: the tools draw on it next.
        m_bmBack = m_keptImage.Image().copy();
        CQtPainterDC dc(&m_bmBack);
        DrawGdiOn(dc, w, h, kGdiToolsOnly);
        dc.End();
    } else {
        {
            CQtPainterDC dc(&m_bmBack);
            DrawGdiOn(dc, w, h, kGdiKeptOnly);
            dc.End();
        }
        if (m_pDoc->HasStyle()) m_keptImage.Capture(KeptFrameKey(m_pDoc->GetViewport()), m_bmBack);
        CQtPainterDC dc(&m_bmBack);
        DrawGdiOn(dc, w, h, kGdiToolsOnly);
        dc.End();
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_bmBack);
}

void CDesignView::DrawGdiOn(CDC& dc, int w, int h, int parts) {
    CPen pen(PS_SOLID, 1, g_ViewBackColor);
    CBrush brush(g_ViewBackColor);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    COLORREF oldBack = dc.SetBkColor(g_ViewBackColor);
    if (parts & kGdiKeptOnly) {
        const CPoint client[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        dc.Polygon(client, 4);
    }
    COLORREF oldText = dc.SetTextColor(g_LineColor);
    LOGFONT lf = g_SystemDisplayFont;
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    if (lf.lfHeight == 0) lf.lfHeight = 8;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc.SelectObject(&font);
    int oldMode = dc.SetBkMode(TRANSPARENT);
    // Without a style only the background shows, as in the OpenGL path.
    if (m_pDoc->HasStyle()) {
        if (parts & kGdiKeptOnly) DrawKeptPart(&dc);
        if (parts & kGdiToolsOnly) DrawToolGraphics(&dc);
    }
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBack);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

CPieceFillLists CDesignView::SelectionFillLists() {
    CPieceFillLists lists;
    lists.m_lists[0] = g_PatternSelection.GetSelected();
    lists.m_lists[1] = g_PatternSelection.GetSecond();
    lists.m_lists[2] = g_PatternSelection.GetThird();
    return lists;
}

CKeptFrameKey CDesignView::KeptFrameKey(const CViewTransform& view) const {
    const CPieceFillLists lists = SelectionFillLists();
    const CRect& c = g_ViewClientRect;
    return MakeKeptFrameKey(m_pDoc->GetStyle(), view, width(), height(), &lists,
                            {m_bShowPrintFrame, m_nBandTop, m_nBandBottom, m_rcExtent.left, m_rcExtent.top,
                             m_rcExtent.right, m_rcExtent.bottom, m_nPrinterPaperWidth, m_nPrinterPaperHeight,
                             c.left, c.top, c.right, c.bottom, g_LineThickness > 0 ? 1 : 0,
                             // The current tool draws its fill inside the kept frame.
                             static_cast<long long>(reinterpret_cast<std::uintptr_t>(m_pCurTool))},
                            m_pDoc->GetViewport().Origin());
}

void CDesignView::BuildOutlinesShowingProgress() {
    // After an open nothing is built: the first frame builds what it draws,
    // and tells the user when that takes a while. Before anything is drawn:
    // the status line's repaint may take the window's OpenGL context.
    if (!m_pDoc->HasStyle()) return;
    // Through OpenGL a build that takes well under the quiet time is left to
    // the frame, which builds while it records (StyleDrawing.h).
    if (g_UseSmoothCurves) {
        const int cores = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
        const COutlineBuildScope scope = DrawnOutlineScope(m_pDoc->GetStyle());
        if (scope.sizes.empty() || CountUnbuiltOutlines(*m_pDoc->GetStyle(), scope) <= kBuildInFrameEachCore * cores)
            return;
    }
    QElapsedTimer clock;
    clock.start();
    bool told = false;
    qint64 toldAt = 0;
    BuildDrawnOutlines(m_pDoc->GetStyle(), [&](int done, int total) {
        const qint64 now = clock.elapsed();
        if (now < kBuildQuietMs || !g_MainFrame || (told && now - toldAt < kBuildTellMs && done < total)) return;
        if (!told) QApplication::setOverrideCursor(Qt::WaitCursor);
        told = true;
        toldAt = now;
        g_MainFrame->ShowWorkProgress(
            FormatResString(IDS_BUILDING_OUTLINES, {std::to_string(done), std::to_string(total)}));
    });
    if (!told) return;
    QApplication::restoreOverrideCursor();
    makeCurrent();
}

void CDesignView::DrawKeptPart(CDC* pDC) {
    ++m_nFullFrames;
    // Piece fills, reference lines, drafting and pieces: the style's drawing
    // in the view's order (StyleDrawing.h), then the view's paper guides.
    const CPieceFillLists lists = SelectionFillLists();
    // The scissors tool's filled contour lies over the piece fills, under every line.
    // Given only with that tool: a frame building its outlines waits for all of them before it.
    auto* scissors = dynamic_cast<CTScissors_R*>(m_pCurTool);
    std::function<void(CDC*)> contourFill;
    if (scissors) contourFill = [scissors](CDC* dc) { scissors->DrawContourFill(dc); };
    DrawStyleInView(m_pDoc->GetStyle(), pDC, m_pDoc->GetViewport(), g_ViewClientRect, &lists, contourFill);
    if (g_ShowPaperRange && g_ShowPieces && m_pDoc->GetStyle()) {
        CGStyle* style = m_pDoc->GetStyle();
        for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
            CGPattern* piece = style->GetNextPattern(pos);
            if (piece && piece->IsShown() && !piece->IsShadow()) DrawPieceOutsideMark(pDC, piece);
        }
    }
    DrawPaperBand(pDC);
    DrawPrintPageFrame(pDC);
}

void CDesignView::DrawToolGraphics(CDC* pDC) {
    // The tools draw on top of the kept part, every frame; the reference-line
    // tool in place of the current one while it has the mouse.
    NestedOrCurrentTool()->Draw(pDC);
    if (m_bZoomEngaged && m_pZoom) m_pZoom->Draw(pDC);
    DrawFloatingObject(pDC);
}

// ---------------------------------------------------------------- paper guides

void CDesignView::DrawPaperBand(CDC* pDC) {
    const CViewTransform view = m_pDoc->GetViewport();
    const int u = m_pDoc->GetUnitsPerMM();
    if (!g_ShowPaperRange || m_nBandBottom - m_nBandTop < u || !(view.Scale() > 0)) return;
    // Across the client of the drawing (an anchored frame's is larger than the view).
    const CPoint a = view.ScreenToModel(CPoint(0, 0)),
                 b = view.ScreenToModel(CPoint(g_ViewClientRect.right + 1, g_ViewClientRect.bottom + 1));
    const float lineWidth = static_cast<float>(g_LineThickness + 1);
    for (int y : {m_nBandBottom, m_nBandTop}) {
        CPointList edge;
        edge.AddTail(CPoint(a.x, y));
        edge.AddTail(CPoint(b.x, y));
        DrawPointList(pDC, edge, 1, lineWidth, g_MarkColor1, view);
    }
    if (m_nBandBottom < a.y || m_nBandTop > b.y) return;
    for (int x : PageBreaks(m_nExtentLeft, m_paper, u, a.x, b.x)) {
        CPointList line;
        line.AddTail(CPoint(x, m_nBandTop));
        line.AddTail(CPoint(x, m_nBandBottom));
        DrawPointList(pDC, line, 1, lineWidth, g_MarkColor1, view);
    }
}

void CDesignView::DrawPieceOutsideMark(CDC* pDC, CGPattern* piece) {
    const CViewTransform view = m_pDoc->GetViewport();
    const int u = m_pDoc->GetUnitsPerMM();
    if (!g_ShowPaperRange || (m_rcExtent.Width() < u && m_rcExtent.Height() < u) || !(view.Scale() > 0)) return;
    CGStyle* style = m_pDoc->GetStyle();
    // The border in any shown size reaching over either edge of the band; a
    // piece showing its shadow is marked when the shadow reaches out too.
    const auto outside = [this, style](CGPattern* p) {
        // The kept bounds of all its elements hold the border's: a piece
        // inside the band by them, as most are, needs no walk of its border.
        const CRect all = GetPieceShownSizesBounds(p);
        if (all.top >= m_nBandTop && all.bottom <= m_nBandBottom) return false;
        for (int size = 0; size < style->GetSizeCount(); ++size) {
            if (!style->GetSize(size)->IsShown()) continue;
            const CRect border = p->GetPlacedKindBounds(size, 1);
            if (border.IsRectNull()) continue;
            if (border.top < m_nBandTop || border.bottom > m_nBandBottom) return true;
        }
        return false;
    };
    int linkFlag = 0;
    CGPattern* linked = nullptr;
    piece->GetShadowLink(&linkFlag, &linked);
    if (!outside(piece) && !(piece->IsShadowShown() && linked && linked != piece && outside(linked))) return;
    CGPPrimitive* found = nullptr;
    auto* grain = piece->FindInSize(style->GetBaseSizeIndex(), 4, &found) ? dynamic_cast<CGGrainLine*>(found) : nullptr;
    if (!grain) return;
    CGDPPoint *start = nullptr, *end = nullptr;
    grain->GetEnds(&start, &end);
    if (!start || !end) return;
    const int base = style->GetBaseSizeIndex();
    const CPoint p = start->GetPos(base), q = end->GetPos(base);
    const CPoint mid = PatternToWorkPoint(piece, RoundClamp((static_cast<double>(p.x) + q.x) / 2),
                                          RoundClamp((static_cast<double>(p.y) + q.y) / 2));
    DrawDot(pDC, mid.x, mid.y, g_MarkColor1, view, 10);
    DrawCircle(pDC, view.ModelToScreenD(mid), 10.0, 0, static_cast<float>(g_LineThickness + 1),
               0xFFFFFF ^ g_ViewBackColor, 0);
}

void CDesignView::DrawPrintPageFrame(CDC* pDC) {
    const CViewTransform view = m_pDoc->GetViewport();
    if (!m_bShowPrintFrame || !(view.Scale() > 0)) return;
    const std::vector<CPoint> frame =
        PrintPageFrame(m_rcExtent, m_nPrinterPaperWidth, m_nPrinterPaperHeight, m_pDoc->GetUnitsPerMM());
    if (frame.empty()) return;
    CPointList outline;
    for (const CPoint& p : frame) outline.AddTail(p);
    DrawPointList(pDC, outline, 1, static_cast<float>(g_LineThickness + 1), g_MarkColor2, view);
}
