// The design view: the OpenGL work area that draws the open style and hands
// every mouse and key message to the current tool, with the view's own input
// (Space and keypad zoom, the wheel, the middle button, arrow scrolling), the
// view scale, origin and scroll bars, the zooms, the tool switch and the undo,
// redo and cancel commands. CDesignViewArea puts it beside its scroll bars.
#pragma once

#include "app/KeptFrame.h"
#include "app/StyleDrawing.h"
#include "app/TiledFrame.h"
#include "geometry/GLRecord.h"
#include "geometry/ViewDraw.h"
#include "output/PlotPaper.h"
#include "platform/WheelSteps.h"

#include "app/document/ShellDocument.h"
#include "tools/CursorHold.h"
#include "tools/TKSTool.h"
#include "tools/editing/Zoom.h"

#include <QElapsedTimer>
#include <QImage>
#include <QOpenGLWidget>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QScrollBar;
class CDesignView;
class QTimer;
class CTGLine;
class CRulerBar;
class CGPattern;
class CGStyle;
class CTplStyle;

// The integer at the start of a text: blanks, a sign, digits (saturating);
// 0 without digits.
long long ParseEqualParts(const std::string& text);

// Virtual keys the view routes.
constexpr UINT VK_BACK = 8;
constexpr UINT VK_TAB = 9;
constexpr UINT VK_RETURN = 13;
constexpr UINT VK_SHIFT = 16;
constexpr UINT VK_CONTROL = 17;
constexpr UINT VK_MENU = 18;
constexpr UINT VK_ESCAPE = 27;
constexpr UINT VK_SPACE = 32;
constexpr UINT VK_END = 35;
constexpr UINT VK_HOME = 36;
constexpr UINT VK_LEFT = 37;
constexpr UINT VK_UP = 38;
constexpr UINT VK_RIGHT = 39;
constexpr UINT VK_DOWN = 40;
constexpr UINT VK_INSERT = 45;
constexpr UINT VK_DELETE = 46;
constexpr UINT VK_NUMPAD0 = 96;
constexpr UINT VK_ADD = 107;
constexpr UINT VK_SUBTRACT = 109;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F6 = 0x75;
// Held with a left press: the piece under the cursor leaves the work area.
constexpr UINT kVkTakeOff = 'U';

// Scroll-bar codes of the scroll messages.
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_LEFT = 6;
constexpr UINT SB_RIGHT = 7;
constexpr UINT SB_ENDSCROLL = 8;

// A scroll bar's range, page and position as the view computes them; the
// maximum includes the page, and a bar whose minimum equals its maximum is hidden.
struct CScrollInfo {
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;
    int nPos = 0;
    bool operator==(const CScrollInfo&) const = default;
};

// The one design view, set while it exists.
extern CDesignView* g_DesignView;

class CDesignView : public QOpenGLWidget, public CToolHost, public CZoomHost, public CCursorHolder {
public:
    explicit CDesignView(CShellDocument* doc, QWidget* parent = nullptr);
    ~CDesignView() override;

    CShellDocument* GetDocument() const { return m_pDoc; }

    // --- tools ---
    // Tools are made once with the view and never destroyed while it lives:
    // the tool catalog makes and owns one of every tool it has a factory for,
    // under the command that makes it current or under its class name. The
    // catalog says what each tool command does; a command whose tool is
    // missing is disabled. InstallTool adds or replaces one in the catalog
    // (tests hand in their own tools).
    void InstallTool(UINT storedCmdId, std::unique_ptr<CTKSTool> tool);
    // The zoom tool that the Space key engages; without one, Space only
    // records that it is held and mouse input while engaged goes nowhere.
    void InstallZoomTool(std::unique_ptr<CTKSTool> tool);
    CTKSTool* GetCurrentTool() const override { return m_pCurTool; }
    UINT GetCurToolCmd() const { return m_nCurToolCmd; }
    CTKSTool* GetToolForCommand(UINT id) const override;
    CTKSTool* GetToolByClass(std::string_view className) const override;
    // Runs a tool command; false when the id is no tool command or its tool is missing.
    bool OnToolCommand(UINT id);
    bool IsToolCommandEnabled(UINT id) const;
    // Check state for a menu item or toolbar button of a tool command.
    bool IsToolCommandChecked(UINT id) const;
    void SwitchTool(CTKSTool* tool, UINT storedId, int cursorId, bool always, bool redraw);
    // Deactivates and activates the current tool, so that it drops what it
    // held of a style that has been replaced.
    void ReactivateTool();
    void SetToolCursor(int id) override;
    int GetCursorId() const { return m_nCursorId; }

    // CToolHost
    void DisengageZoom() override;
    void ShowPrompt(UINT id) override;
    CPoint GetCursorPos() const override;
    // A tool holds the cursor on a constrained handle (where the platform lets it).
    void MoveCursorTo(CPoint viewPoint) override;
    void HandOverTo(CTKSTool* tool, int cursorId) override;
    bool GetViewScreenRect(CRect* rect) const override;
    void InvalidateView() override;
    void InvalidateToolGraphics() override;
    void ShowToolPanel(CPoint pt) override;
    void RedrawBars() override;
    void RepaintPieceListBar() override;
    void OpenPieceData() override;
    void RefreshPieceData() override;
    void ShowLineStyleCombos(bool show) override;
    void StartToolTimer(UINT id, int intervalMs, std::function<void(UINT)> tick) override;
    void KillToolTimer(UINT id) override;
    void EnablePieceGrab(bool enable) override;

    // CZoomHost (the zoom and point tools)
    CRect GetZoomClientRect() const override { return CRect(0, 0, ClientWidth(), ClientHeight()); }
    void RestoreSavedCursor() override;
    bool IsSpaceKeyDown() const override { return IsKeyDown(VK_SPACE); }
    void GetZoomRouting(bool* engaged, bool* spaceHeld) const override;
    void SetZoomRouting(bool engaged, bool spaceHeld) override;

    // --- undo, redo, cancel ---
    void OnUndo();
    bool OnUpdateUndo() const;
    void OnRedo();
    bool OnUpdateRedo() const;
    void OnCancel();

    // --- input, with the platform's message arguments ---
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnLButtonUp(UINT flags, CPoint pt);
    void OnLButtonDblClk(UINT flags, CPoint pt);
    void OnRButtonDown(UINT flags, CPoint pt);
    void OnRButtonUp(UINT flags, CPoint pt);
    void OnRButtonDblClk(UINT flags, CPoint pt);
    void OnMButtonDown(UINT flags, CPoint pt);
    void OnMButtonUp(UINT flags, CPoint pt);
    void OnMouseMove(UINT flags, CPoint pt);
    // One wheel message (delta in 1/120 notch); pt in client coordinates.
    // False when not handled.
    bool OnMouseWheel(UINT flags, int delta, CPoint pt);
    void OnKeyDown(UINT vk, UINT repeat, UINT flags);
    void OnKeyUp(UINT vk, UINT repeat, UINT flags);
    // Whether the view has seen the key go down and not up.
    bool IsKeyDown(UINT vk) const override { return m_keysDown.count(vk) != 0; }

    bool IsZoomEngaged() const { return m_bZoomEngaged; }
    bool IsSpaceHeld() const { return m_bSpaceHeld; }

    // --- scale, origin, scrolling, zoom ---
    void SetScaleAndOrigin(double scale, int x, int y, BOOL updateScrollBars);
    void SetScale(double scale, BOOL updateScrollBars);
    void UpdateScrollBars() override;
    // The union of everything shown; false when nothing is shown.
    bool GetDrawingExtent(CRect* extent);
    // Its parts (model units; empty when nothing counts): the drafting, one
    // piece in its shown sizes, the pieces in the work area.
    CRect GetDraftingBounds() const;
    CRect GetPieceShownSizesBounds(CGPattern* piece) const;
    CRect GetShownPiecesBounds() const;
    // Command ID_PLOT: the plot dialog, then the plot of the shown work area.
    void OnPlot();
    // The plotter paper in the work area: the paper from "plotset.ini", the
    // band placed under the drawing, the printer's page size (0.1 mm).
    void ReadPlotPaper();
    void UpdatePaperBand();
    CSize GetPrinterPaperSize();
    // Commands ID_SHOW_PAPER_RANGE (the paper band) and ID_SHOW_PRINT_FRAME
    // (one printer page's frame).
    void OnShowPaperRange();
    void OnShowPrintFrame();
    bool IsPrintFrameShown() const { return m_bShowPrintFrame; }
    int GetBandTop() const { return m_nBandTop; }
    int GetBandBottom() const { return m_nBandBottom; }
    const CPlotPaper& GetPlotPaper() const { return m_paper; }
    // Puts a piece into the work area; its offset, centre and angle stay.
    void ShowPieceInWorkArea(CGPattern* piece);
    // The zero point of the rulers and the style's pick point.
    void SetOrigin(int x, int y) override;
    void OnHScroll(UINT code, int thumbPos);
    void OnVScroll(UINT code, int thumbPos);
    void ZoomToFit() override;
    // ZoomToFit's scale and origin for a style; one the view does not show
    // yet keeps them in its viewport.
    void FitStyleToView(CGStyle* style);
    void ZoomToRect(int left, int top, int right, int bottom) override;
    void ZoomActualSize() override;
    // After File New and Open and commands that replace the style.
    void ResetAfterOpen();
    // The scale and origin that show the extent e (kept when it is too small).
    void FitTransform(const CRect& e, bool hasExtent, double* scale, CPoint* origin);
    // The style's view scale and origin shown, a scale that is no number or
    // not above zero taken as a millimetre a pixel, one beyond the zoom's
    // limits taken back to them (an open, a restored position memory).
    void ApplyStyleView();

    const CScrollInfo& GetScrollInfo(bool horizontal) const { return horizontal ? m_hScroll : m_vScroll; }
    CPoint GetScrollBase() const { return m_ptScrollBase; }
    double GetScale() const;
    CPoint GetOrigin() const;
    // Model point of a client point and back, at the style's scale and origin.
    CPoint ScreenToModel(CPoint pt) const;
    CPoint ModelToScreen(CPoint pt) const;
    // Client size in pixels.
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }

    // The virtual key of a Qt key event (US layout: shifted symbols give the
    // key they are on), 0 for keys the view does not know.
    static UINT VirtualKeyOf(int qtKey, bool keypad);
    // The character of a virtual key without Shift or Ctrl; 0 when it gives
    // no single character.
    static char CharOfVirtualKey(UINT vk);
    // The character a tool gets for a key: the virtual key's, except that the
    // main row's '+' (Shift+= on a US keyboard, a key of its own elsewhere)
    // stays '+', which typed lengths read as a sum.
    char TypedCharOf(UINT vk) const { return vk == 0xBB && m_bPlusKey ? '+' : CharOfVirtualKey(vk); }

    // Repaints everything: the kept frame is drawn again while its key holds
    // (the view, the display switches, the shown sizes and placements, the
    // selection, the current tool and the style's change counter), so a
    // redraw after which nothing changed costs one copy. Whoever changed the
    // style without raising its change counter asks for InvalidateView, which
    // raises it; a change of settings the key does not hold (colours, fonts)
    // asks for RedrawFromNothing, which drops the kept frame.
    void RedrawAll();
    void RedrawFromNothing();
    // How many frames drew the style rather than a kept frame, and how many
    // paints ran at all (for tests).
    int GetFullFrameCount() const { return m_nFullFrames; }
    // What the view holds for its style's frames beyond the kept picture (the
    // frames' records, the tiled pixels and the fills kept on the view's
    // thread), in bytes; none once an open has replaced the style, until the
    // next frame.
    std::size_t HeldFrameBytes() const {
        return m_frameRecord.HeldBytes() + m_keptRecord.HeldBytes() + m_tiledPixels.capacity() + KeptFillBytes();
    }
    // How many screen tiles (threads) an OpenGL full frame is drawn as; one
    // draws it in the view's own context. Set before the first frame: a new
    // count starts new workers.
    void SetFrameTiles(int tiles);
    int GetFrameTiles() const { return m_nFrameTiles; }
    // Whether the last full OpenGL frame was drawn as tiles.
    bool WasLastFrameTiled() const { return m_bLastFrameTiled; }
    // Whether OpenGL frames are drawn anchored, larger than the view (on a
    // renderer that draws on the CPU, while a framebuffer can be had); the
    // anchor of the last frame shown.
    bool IsFrameAnchored() { return DrawsAnchored(); }
    const CFrameAnchor& GetFrameAnchor() const { return m_anchor; }
    // The anchored frame's margin in pixels each way (a new one drops the anchor).
    void SetFrameMargin(int pixels);
    // How the last full anchored frame was drawn: whole, only the part where
    // its record differed from the kept frame's (that part), or nothing (the
    // record drew the same).
    static constexpr int kDrewWhole = 0;
    static constexpr int kDrewPart = 1;
    static constexpr int kDrewNothing = 2;
    int GetLastFramePart() const { return m_nLastFramePart; }
    // The part where the last anchored frame's record differed from the kept one's.
    const CGLFrameRecord::STile& GetLastDamage() const { return m_lastDamage; }
    int GetPaintCount() const { return m_nPaints; }
    // Told after every tool switch (the frame refreshes its bars).
    void SetStateChangedHandler(std::function<void()> handler) { m_fnStateChanged = std::move(handler); }

    // --- the view's own commands (DesignViewCommands.cpp) ---
    // ID_ACTUAL_SIZE_AT_POINT: 1:1 around the current tool's last pick, else the cursor.
    void OnActualSizeAtPoint();
    // A style to merge floats under the cursor until a click places it (one
    // undo entry); Esc drops it without one; undo is disabled meanwhile.
    void BeginPlaceMergeStyle(std::unique_ptr<CGStyle> style);
    // A drafting template (the view owns it from now on) floats the same way,
    // drawn at its own scale, lines and curves; the prompt line says what the
    // click does until a click drafts it into the style (one undo entry) or
    // Esc drops it. Beyond a design file's range a click says so and leaves
    // the style as it was.
    void BeginPlaceTemplate(CTplStyle* tpl);
    // The prompt the floating template covered, shown again once it lands or goes.
    void EndTemplatePrompt();
    // After the tool heard a move: the placing prompt back when it put its own up.
    void KeepTemplatePrompt();
    void PlaceFloatingObject(int x, int y);
    bool IsObjectFloating() const { return m_pMergeStyle != nullptr || m_pTemplateUnderlay != nullptr; }
    bool IsTemplateFloating() const { return m_pTemplateUnderlay != nullptr; }
    void DropFloatingObject();
    // ID_ANGLE_REF_LINE (enabled with two or more selected points),
    // ID_DELETE_ALL_REF_LINES, ID_TEMP_LINES_PERMANENT,
    // ID_PICK_SMALLEST_SEGMENT.
    void OnAngleRefLine();
    bool OnUpdateAngleRefLine() const;
    void OnDeleteAllRefLines();
    void OnMakeTempLinesPermanent();
    void OnPickSmallestSegment();
    // ID_AUTO_ARRANGE: the arrangement dialog, then the shown pieces laid out side by
    // side in the plotter paper's band (one undo entry), the view zoomed to
    // fit and the paper range shown (until another style is opened or made,
    // when the arrangement switched it on).
    void OnAutoArrange();
    // ID_EQUAL_PARTS_CHANGED: the equal-parts box's text; 2 to 1000 parts take effect.
    bool OnEqualPartsChanged(const std::string& text);
    // Mouse input to the reference-line tool while a line is dragged out.
    void BeginRefLineInput() override;
    void EndRefLineInput() override;
    bool IsRefLineInput() const { return m_bRefLineDrag; }
    // A left press on a ruler: a new horizontal (the horizontal ruler) or
    // vertical line follows the cursor until the release; nothing while the
    // reference-line tool already has the mouse or is not there.
    void OnRulerPress(bool horizontal);
    // The nested reference-line tool of the catalog; null without one.
    CTGLine* RefLineTool() const;
    // The reference-line tool lets go of what it held and the view takes its
    // mouse back: after commands and document changes that replace lines.
    void StopRefLineTool();
    void SetFocusOnHover(BOOL on) { m_bFocusOnHover = on != 0; }
    bool IsFocusOnHover() const { return m_bFocusOnHover; }

    // Draws the view: with pDC null the screen (OpenGL, or the GDI path into
    // the back buffer when smooth curves are off); a printing pDC always
    // takes the GDI path, drawn straight onto the printer.
    void OnDraw(CDC* pDC);

    // The scroll bars the area shows (set by CDesignViewArea).
    void AttachScrollBars(QScrollBar* horizontal, QScrollBar* vertical);
    // The two rulers (set by CDesignViewArea): they follow the scale, the
    // visible origin, the zero point (the style's pick point) and the mouse.
    void AttachRulers(CRulerBar* horizontal, CRulerBar* vertical);
    void SyncRulers();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The mouse target for the left button (may engage the zoom tool) and for
    // the other mouse messages.
    CTKSTool* LeftButtonTarget();
    // With U or F6 held, a left press takes the first placed piece whose
    // base-size outline with seam allowance holds the point out of the work
    // area; false when it hits none (the press goes on to the tool).
    bool TakePieceOffWorkArea(CPoint pt);
    CGPattern* FindPlacedPieceAt(CPoint pt) const;
    CTKSTool* MouseTarget() const;
    // The reference-line tool while it has the mouse, else the current tool:
    // double clicks and the tool drawing go there.
    CTKSTool* NestedOrCurrentTool() const;
    // A key while the reference-line tool has the mouse: passed on as a
    // character; true when the tool took the key (no other tool gets it).
    bool RefLineKey(UINT vk, bool down);
    void KeypadZoom(bool zoomIn);
    // The zoom tool, when the installed one is the program's own.
    CTZoom* ZoomTool() const { return dynamic_cast<CTZoom*>(m_pZoom); }
    // After a wheel scroll or zoom or a keypad zoom: a dragged piece (the zoom
    // tool's or the move tool's) stays under the cursor, and the Space press
    // that came with the zoom grabs nothing.
    void AfterZoomDuringSpace(CPoint cursor);
    double ClampZoomScale(double scale) const;
    void OnSize(int cx, int cy);
    void DrawOpenGL();
    void DrawGdi();
    // The GDI path onto any device context of w x h pixels: text colour and
    // font, then the background and the kept part, the tools' graphics or both.
    static constexpr int kGdiKeptOnly = 1;
    static constexpr int kGdiToolsOnly = 2;
    void DrawGdiOn(CDC& dc, int w, int h, int parts);
    // pDC null: through OpenGL. The part a kept frame holds, then what the
    // tools draw over it.
    void DrawKeptPart(CDC* pDC);
    // Builds the outlines the frame draws, with the progress in the status
    // line once it has taken longer than kBuildQuietMs.
    void BuildOutlinesShowingProgress();
    static constexpr qint64 kBuildQuietMs = 500;
    static constexpr qint64 kBuildTellMs = 100;  // between two progress texts
    // Curve sizes to build that an OpenGL frame builds itself, a core: about
    // 300 ms of building, so well before a progress would show.
    static constexpr int kBuildInFrameEachCore = 3000;
    void DrawToolGraphics(CDC* pDC);
    void DrawFloatingObject(CDC* pDC);
    // The middle of the floating object's bounds, in its own units, and the
    // style's units per one of them.
    CPoint FloatingCentre() const;
    double FloatingUnitRatio() const;
    void StartFloating();
    // What the kept frame depends on, as the view is now, drawn through `view`
    // (the view's own or its anchored one).
    CKeptFrameKey KeptFrameKey(const CViewTransform& view) const;
    // The fill pass's three lists, from the program's piece selection.
    static CPieceFillLists SelectionFillLists();
    void DropKeptFrame();
    // What the frames of a replaced style hold: the kept frame, the records'
    // memory, the tiled pixels and the band workers' contexts.
    void ReleaseReplacedStyleFrames();
    // The style's part of a full OpenGL frame drawn as tiles into the kept
    // frame, which is then drawn; false when it could not be (nothing drawn).
    bool DrawKeptPartAsTiles();
    // The same at the anchored view, larger than the view, in tiles or into
    // the kept frame's framebuffer, then its window at `place` drawn; false
    // (and no anchored frames from then on) where neither could be had.
    bool DrawAnchoredKeptPart(const CFrameAnchor::SPlace& place);
    // The frame's record, drawn as tiles of a w x h frame.
    bool DrawRecordAsTiles(CTiledGlFrame& tiles, int w, int h);
    // The kept part recorded into the frame's record (a recording alive) while
    // the workers draw its tiles from it as it comes.
    bool DrawRecordAsTilesWhileRecorded(CTiledGlFrame& tiles, int w, int h);
    // The workers while they may draw the frame, else null.
    CTiledGlFrame* UsableTiles();
    bool IsSoftwareRendered();
    bool DrawsAnchored();
    // The background an OpenGL frame is cleared to, in every context that draws it.
    static std::array<float, 4> ViewClearColour();
    static void SetGLViewClearColour();
    void DrawPaperBand(CDC* pDC);
    void DrawPieceOutsideMark(CDC* pDC, CGPattern* piece);
    void DrawPrintPageFrame(CDC* pDC);
    void ApplyScrollInfo(bool horizontal, const CScrollInfo& info);
    void OnScroll(bool horizontal, UINT code, int thumbPos);
    bool IsScrollBarShown(bool horizontal) const;
    int ScrollBarExtent() const;
    UINT KeyFlags() const;
    void AfterStyleReplaced();

    CShellDocument* m_pDoc;
    CPlotPaper m_paper;
    int m_nBandTop = 0, m_nBandBottom = 0;
    bool m_bShowPrintFrame = false;
    // The paper band was switched on by the arrangement, not by its command:
    // it shows that style's layout and goes with the style.
    bool m_bBandForArrangement = false;
    int m_nPrinterPaperWidth = 0, m_nPrinterPaperHeight = 0;
    bool m_bFocusOnHover = true;
    CPoint m_ptScrollBase{0, 0};
    CTKSTool* m_pCurTool = nullptr;  // not owning; never null
    UINT m_nCurToolCmd = 0;
    CTKSTool* m_pZoom = nullptr;
    int m_nCursorId = 0;
    int m_nSavedCursorId = 0;
    UINT m_nPromptBeforeTemplate = 0;  // the prompt a floating template's own prompt covers
    bool m_bZoomEngaged = false;
    bool m_bSpaceHeld = false;
    bool m_bSwallowClick = false;
    bool m_bRefLineDrag = false;
    QElapsedTimer m_middleButtonTicks;
    CWheelSteps m_wheel;  // wheel delta not yet a whole notch
    std::set<UINT> m_keysDown;
    bool m_bPlusKey = false;  // the key being handled is the main row's '+'
    CRect m_rcExtent;
    int m_nExtentLeft = 0;
    CScrollInfo m_hScroll, m_vScroll;
    QScrollBar* m_pHBar = nullptr;
    QScrollBar* m_pVBar = nullptr;
    CRulerBar* m_pHRuler = nullptr;
    CRulerBar* m_pVRuler = nullptr;
    // The tool's rubber-band anchor in model units: it stays on the same model
    // point across zooms and scrolls.
    CPoint m_ptToolAnchor{0, 0};
    // The drawing without OpenGL goes to this back buffer first; it lives on
    // between frames and is made again only when the client size changes.
    QImage m_bmBack;
    int m_nBackWidth = 0;
    int m_nBackHeight = 0;
    bool m_bBackValid = false;
    // The finished frame before the tools drew, on each path.
    CKeptGlFrame m_keptGl;
    CKeptImageFrame m_keptImage;
    // The full frame recorded and drawn as screen tiles on several threads.
    int m_nFrameTiles = CTiledGlFrame::DefaultTiles();
    std::unique_ptr<CTiledGlFrame> m_pTiles;
    CGLFrameRecord m_frameRecord;
    std::vector<unsigned char> m_tiledPixels;
    bool m_bLastFrameTiled = false;
    // Whether the view's context renders on the CPU (-1 until its first frame):
    // only then are full frames drawn in bands, and anchored.
    int m_softwareRenderer = -1;
    // The anchor of the kept OpenGL frame; off once no framebuffer could be had.
    CFrameAnchor m_anchor;
    bool m_bAnchoring = true;
    // The record of the kept anchored frame and its key, while the kept
    // picture is what it draws: what the next frame's record is compared
    // with, its vertices' room handed to m_frameRecord (GiveVerticesTo).
    CGLFrameRecord m_keptRecord;
    CKeptFrameKey m_keptRecordKey;
    bool m_bKeptRecord = false;
    int m_nLastFramePart = kDrewWhole;
    CGLFrameRecord::STile m_lastDamage;
    int m_nFullFrames = 0;
    int m_nPaints = 0;
    std::unique_ptr<CGStyle> m_pMergeStyle;
    // The tools' running timers by id; none while no tool animates.
    std::map<UINT, QTimer*> m_ToolTimers;
    std::unique_ptr<CTplStyle> m_pTemplateUnderlay;
    CRect m_rcUnderlay;
    std::function<void()> m_fnStateChanged;
};

// The view with its two scroll bars: the frame's client.
class QBoxLayout;
class CRulerView;

class CDesignViewArea : public QWidget {
public:
    explicit CDesignViewArea(CShellDocument* doc, QWidget* parent = nullptr);
    CDesignView* View() const { return m_pView; }
    // A bar along one side of the view and its scroll bars (0 left, 1 right,
    // 2 top, 3 bottom), moved there when it was placed before.
    void PlaceSideBar(QWidget* bar, int side);
    // The rulers above and left of the view, shown or hidden together.
    CRulerView* Ruler(bool horizontal) const { return horizontal ? m_pHRuler : m_pVRuler; }
    void ShowRulers(bool show);
    // Both rulers' spacing again (the unit changed) and their pens from the
    // tick colour setting, then a repaint.
    void RefreshRulers();
    void RefreshRulerPens();

private:
    CDesignView* m_pView;
    CRulerView* m_pHRuler;
    CRulerView* m_pVRuler;
    QWidget* m_pRulerCorner;
    QBoxLayout* m_pOuter;
};

// The OpenGL format of the view: a compatibility context (the drawing uses
// OpenGL 1.1 calls), depth buffer, double buffering. Set as the default before
// the application object exists.
void SetDesignViewSurfaceFormat();
