// The design view's own commands: undo, redo and cancel, the plot and the
// paper guides, 1:1 display around the last pick, the floating merge style
// placed by a click, the reference-line commands, turning temporary assistant
// lines permanent, the pick engine's smallest-segment switch and the number of
// equal parts, the automatic arrangement of the shown pieces, and the
// reference-line input and focus-on-hover services other windows call.
#include "app/DesignView.h"

#include "app/AutoArrangeDlg.h"
#include "app/LanguageLibrary.h"
#include "app/MainFrame.h"
#include "app/document/ArrangePieces.h"
#include "legacy/convert/ConvertMessages.h"
#include "app/StyleDrawing.h"
#include "geometry/PointsLines.h"
#include "geometry/ViewDraw.h"
#include "model/ModelDocument.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPRefLine.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/pick/StylePick.h"
#include "model/piece/GPattern.h"
#include "output/PlotCommand.h"
#include "output/dialogs/PlotDialogs.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "settings/PlotSettings.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"
#include "template/TplStyle.h"
#include "template/curves/TplCurve.h"
#include "template/elements/TplLine.h"
#include "tools/drafting/RefLine.h"
#include "tools/select/SelectTool.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr int kFloatingCursor = 743;
// While a template follows the mouse: what the click does.
constexpr UINT IDS_PLACE_TEMPLATE_PROMPT = 62701;
// The name of a document that has none yet ("款式1"), as its plot is named.
constexpr UINT IDS_DEFAULT_DOCUMENT_NAME = 46509;
constexpr int kMaxEqualParts = 1000;
constexpr int kArrangeGapMM = 5;
constexpr int kArrangeBesideDraftingMM = 20;
// A negative gap would lay pieces over each other, a huge one overflow the band.
constexpr int kArrangeMaxGapMM = 1000;

}  // namespace

long long ParseEqualParts(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value > (LLONG_MAX - 9) / 10 ? LLONG_MAX : value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

bool CDesignView::OnEqualPartsChanged(const std::string& text) {
    const long long parts = ParseEqualParts(text);
    // More than a thousand parts would make every division pick crawl.
    if (parts <= 1 || parts > kMaxEqualParts) return false;
    g_EqualParts = int(parts);
    RedrawAll();
    return true;
}

void CDesignView::OnActualSizeAtPoint() {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const int pixels = shown ? shown->geometry().width() : 0;
    if (pixels <= 0 || g_ScreenWidthMM <= 0) return;
    const double scale = m_pDoc->GetUnitsPerMM() * (g_ScreenWidthMM / pixels);
    CPoint screenPt = GetCursorPos();
    CPoint model = ScreenToModel(screenPt);
    const CPickInfo& pick = m_pCurTool->m_PickState.m_Pick;
    switch (pick.m_nKind) {
    case PICK_FREE:
    case PICK_POINT:
    case PICK_ON_LINE:
    case PICK_ON_LINE_RATIO:
    case PICK_CROSSING:
    case PICK_DIVISION:
        if (pick.m_pPiece) {
            screenPt = pick.m_pPiece->PatternToScreen(pick.m_pt.x, pick.m_pt.y);
            model = ScreenToModel(screenPt);
        } else {
            model = pick.m_pt;
            screenPt = ModelToScreen(model);
        }
        break;
    default: break;
    }
    SetScaleAndOrigin(scale, int(std::lround(model.x - screenPt.x * scale)), int(std::lround(model.y - screenPt.y * scale)),
                      TRUE);
    RedrawAll();
}

// ---------------------------------------------------------------- arrangement

void CDesignView::OnAutoArrange() {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style) return;
    const int unitsPerMM = m_pDoc->GetUnitsPerMM();
    CAutoArrangeDlg dlg(style);
    dlg.m_nGap = kArrangeGapMM * unitsPerMM;
    dlg.m_bRotate = g_AutoArrangeOption;
    if (dlg.DoModal() != IDOK) return;
    g_AutoArrangeOption = dlg.m_bRotate ? 1 : 0;
    if (style->GetShownPatternCount() > 0) {
        // One undo entry before the first change takes the whole layout
        // back; a tool's unfinished step has left the style first.
        PushCommandUndo();
        CArrangeChoice choice;
        choice.m_sizes = dlg.m_chosenSizes;
        choice.m_nGap = std::clamp(dlg.m_nGap, 0, std::max(0, RoundClamp(double(kArrangeMaxGapMM) * unitsPerMM)));
        choice.m_bTurning = g_AutoArrangeOption != 0;
        choice.m_nStrip = RoundClamp((double(m_paper.m_nWidth) - m_paper.m_nMargin1 - m_paper.m_nMargin2) * unitsPerMM);
        if (g_ShowDrafting) {
            const CRect drafting = GetDraftingBounds();
            const double beside = double(kArrangeBesideDraftingMM) * unitsPerMM;
            choice.m_ptStart = CPoint(RoundClamp(double(drafting.right) + beside), drafting.bottom);
        }
        ArrangeShownPieces(*style, choice);
    }
    ZoomToFit();
    UpdatePaperBand();
    if (!g_ShowPaperRange) {
        g_ShowPaperRange = 1;
        m_bBandForArrangement = true;
    }
    if (g_MainFrame) g_MainFrame->RedrawBars();
    InvalidateView();
}

// ---------------------------------------------------------------- floating merge style

void CDesignView::BeginPlaceMergeStyle(std::unique_ptr<CGStyle> style) {
    if (!style) return;
    m_pTemplateUnderlay.reset();  // one object floats at a time
    m_pMergeStyle = std::move(style);
    // The centre of what floats, in the work area as it is drawn: the
    // drafting and the pieces where they lie (a piece's own bounds are
    // before its placement, so a style of only pieces floated out of sight
    // and landed away from the click).
    m_pMergeStyle->EnsureOutlinesBuilt();
    m_rcUnderlay = DraftingBounds(m_pMergeStyle.get());
    m_rcUnderlay.UnionRect(m_rcUnderlay, ShownPiecesBounds(m_pMergeStyle.get()));
    const int base = m_pMergeStyle->GetBaseSizeIndex();
    for (int i = 0; m_rcUnderlay.IsRectEmpty() && i < m_pMergeStyle->GetPatternCount(); ++i)
        if (CGPattern* piece = m_pMergeStyle->GetPatternAt(i)) m_rcUnderlay.UnionRect(m_rcUnderlay, piece->GetPlacedBounds(base));
    StartFloating();
}

void CDesignView::BeginPlaceTemplate(CTplStyle* tpl) {
    if (!tpl) return;
    m_pMergeStyle.reset();
    m_pTemplateUnderlay.reset(tpl);
    m_rcUnderlay = tpl->GetBounds(tpl->GetBaseSizeIndex());
    StartFloating();
    if (g_MainFrame) {
        m_nPromptBeforeTemplate = g_MainFrame->GetPromptId();
        g_MainFrame->ShowPrompt(IDS_PLACE_TEMPLATE_PROMPT);
    }
}

void CDesignView::KeepTemplatePrompt() {
    // The tool goes on hearing the mouse while a template floats, and asks
    // for its own prompt: that becomes the one to go back to, and the line
    // goes on saying what the click does.
    if (!m_nPromptBeforeTemplate || !g_MainFrame || g_MainFrame->GetPromptId() == IDS_PLACE_TEMPLATE_PROMPT) return;
    m_nPromptBeforeTemplate = g_MainFrame->GetPromptId();
    g_MainFrame->ShowPrompt(IDS_PLACE_TEMPLATE_PROMPT);
}

void CDesignView::EndTemplatePrompt() {
    if (!m_nPromptBeforeTemplate) return;
    if (g_MainFrame) g_MainFrame->ShowPrompt(m_nPromptBeforeTemplate);
    m_nPromptBeforeTemplate = 0;
}

void CDesignView::StartFloating() {
    // A second object replaces the first; the cursor it found stays the one to go back to.
    if (m_nCursorId != kFloatingCursor) m_nSavedCursorId = m_nCursorId;
    SetToolCursor(kFloatingCursor);
    InvalidateToolGraphics();
}

CPoint CDesignView::FloatingCentre() const {
    return CPoint((m_rcUnderlay.left + m_rcUnderlay.right) / 2, (m_rcUnderlay.top + m_rcUnderlay.bottom) / 2);
}

double CDesignView::FloatingUnitRatio() const {
    // A template keeps its own units per millimetre; a merge style lands
    // unconverted.
    const int own = m_pTemplateUnderlay ? m_pTemplateUnderlay->GetScale() : 0;
    return own > 0 ? double(m_pDoc->GetUnitsPerMM()) / own : 1.0;
}

void CDesignView::PlaceFloatingObject(int x, int y) {
    if (m_pTemplateUnderlay) {
        PushCommandUndo();
        const int converted = m_pDoc->ConvertTemplate(m_pTemplateUnderlay.get(), x, y, 1);
        if (!converted) {
            // Out of a design file's range: the style goes back as it was.
            m_pDoc->Undo();
            m_pDoc->DropNewestRedo();
            VLMessageBox(LoadResString(IDS_CONVERT_OUT_OF_RANGE), MB_OK | MB_ICONERROR);
        }
        m_pTemplateUnderlay.reset();
        EndTemplatePrompt();
    } else if (m_pMergeStyle) {
        PushCommandUndo();
        m_pDoc->MergeStyle(m_pMergeStyle.get(), x, y);
        m_pMergeStyle.reset();
    }
    SetToolCursor(m_nSavedCursorId);
    if (g_MainFrame) g_MainFrame->RedrawBars();
    InvalidateView();
}

void CDesignView::DropFloatingObject() {
    if (!IsObjectFloating()) return;
    m_pMergeStyle.reset();
    m_pTemplateUnderlay.reset();
    EndTemplatePrompt();
    SetToolCursor(m_nSavedCursorId);
    InvalidateToolGraphics();
}

void CDesignView::DrawFloatingObject(CDC* pDC) {
    if (!IsObjectFloating()) return;
    // The object's centre under the cursor, at its own units per pixel.
    const CPoint cursor = GetCursorPos();
    const CPoint centre = FloatingCentre();
    const CViewTransform view = m_pDoc->GetViewport();
    const double scale = view.Scale() / FloatingUnitRatio();
    const CPoint origin(RoundClamp(centre.x - cursor.x * scale), RoundClamp(centre.y - cursor.y * scale));
    if (m_pMergeStyle) {
        // Pieces draw through their style's view and their own offsets: the
        // floating style's view becomes the floating transform, and every
        // offset moves with its origin, so where the pieces lie in that
        // style's work area (and what a click merges) stays as it was.
        const CSize shift = origin - m_pMergeStyle->GetViewOrigin();
        for (POSITION pos = m_pMergeStyle->GetFirstPatternPosition(); pos;) {
            CGPattern* piece = m_pMergeStyle->GetNextPattern(pos);
            int shown = 0;
            CPoint offset, pivot;
            double angle = 0.0;
            piece->GetPlacement(&shown, &offset, &pivot, &angle);
            piece->SetPlacement(shown, offset + shift, pivot, angle);
        }
        m_pMergeStyle->SetViewport(CViewTransform(scale, origin));
        DrawStyleInView(m_pMergeStyle.get(), pDC, m_pMergeStyle->GetViewport(),
                        CRect(0, 0, ClientWidth(), ClientHeight()), nullptr);
        return;
    }
    const CViewTransform own(scale, origin);
    const int base = m_pTemplateUnderlay->GetBaseSizeIndex();
    if (pDC) {
        CPen pen(PS_SOLID, 1, g_LineColor);
        CPen* old = pDC->SelectObject(&pen);
        for (CTplElement* element : m_pTemplateUnderlay->Elements()) element->Draw(base, pDC, own);
        pDC->SelectObject(old);
        return;
    }
    // Through OpenGL: each visible line between the ends it shows, each
    // visible curve as its shown polyline in the base size (a closed curve
    // back to its start).
    for (CTplElement* element : m_pTemplateUnderlay->Elements()) {
        if (!element->IsVisible()) continue;
        CPointList points;
        int lineType = PS_SOLID;
        if (auto* line = dynamic_cast<CTplLine*>(element)) {
            CPoint a, b;
            if (!line->GetShownPositions(base, a, b)) continue;
            points.AddTail(a);
            points.AddTail(b);
            lineType = line->GetLineType();
        } else if (auto* curve = dynamic_cast<CTplCurveShaped*>(element)) {
            curve->GetPolyline(base, points);
            if (curve->ClosesShown() && points.GetCount() > 2) points.AddTail(points.GetHead());
            lineType = curve->GetDrawnLineType();
        }
        if (points.GetCount() < 2) continue;
        DrawPointList(nullptr, points, lineType, g_LineThickness + 1.0f, g_LineColor, own);
    }
}

// ---------------------------------------------------------------- reference lines

bool CDesignView::OnUpdateAngleRefLine() const {
    auto* select = dynamic_cast<CTSelect*>(m_pCurTool);
    return select && select->GetSelection().size() > 1;
}

void CDesignView::OnAngleRefLine() {
    auto* select = dynamic_cast<CTSelect*>(m_pCurTool);
    CGStyle* style = m_pDoc->GetStyle();
    if (!style || !select || select->GetSelection().size() < 2) return;
    const int base = style->GetBaseSizeIndex();
    // Each point through its own piece's placement: the two may lie on
    // different pieces.
    const auto workArea = [base, style](const CSelItem& item) {
        const CPoint p = item.m_pPoint->GetPos(base);
        CGPattern* piece = item.m_pElement ? item.m_pElement->GetPattern() : nullptr;
        return piece ? style->ScreenToModelD(piece->PatternToScreenD(p.x, p.y)) : p;
    };
    const CPoint first = workArea(select->GetSelection().front());
    const CPoint last = workArea(select->GetSelection().back());
    PushCommandUndo();
    auto* line = new CGDPRefLine(style, 0xFFFFFF, 1);
    line->SetAngleLine(first.x, first.y, GetLineAngle(first, last));
    style->AddCtrlPoint(line);
    StopRefLineTool();
    InvalidateView();
}

void CDesignView::OnDeleteAllRefLines() {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style) return;
    PushCommandUndo();
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;) {
        const POSITION at = pos;
        CGDPPrimitive* element = style->GetNextCtrlPoint(pos);
        if (element && element->GetKind() == DP_REFLINE) {
            style->RemoveCtrlPointAt(at);
            delete element;
        }
    }
    StopRefLineTool();
    InvalidateView();
}

void CDesignView::OnMakeTempLinesPermanent() {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style) return;
    PushCommandUndo();
    for (int i = 0; i < style->GetPatternCount(); ++i) {
        CGPattern* piece = style->GetPatternAt(i);
        for (int k = 0; piece && k < piece->GetPrimitiveCount(); ++k)
            if (auto* curve = dynamic_cast<CGAssistantCurve*>(piece->GetPrimitiveAt(k))) curve->SetTemporary(0);
    }
    InvalidateView();
}

void CDesignView::OnPickSmallestSegment() {
    g_SelectSmallestSegment = g_SelectSmallestSegment ? 0 : 1;
    // The pick highlight follows the new setting at once.
    OnMouseMove(0, GetCursorPos());
}

void CDesignView::BeginRefLineInput() {
    m_bRefLineDrag = true;
    grabMouse();
}

void CDesignView::EndRefLineInput() {
    if (m_bRefLineDrag) releaseMouse();
    m_bRefLineDrag = false;
}

CTGLine* CDesignView::RefLineTool() const {
    return dynamic_cast<CTGLine*>(GetToolByClass("CTGLine"));
}

void CDesignView::OpenPieceData() {
    if (g_MainFrame && g_MainFrame->IsCommandEnabled(ID_PIECE_DATA)) g_MainFrame->OnCommand(ID_PIECE_DATA);
}

void CDesignView::ShowLineStyleCombos(bool show) {
    if (g_MainFrame) g_MainFrame->ShowLineStyleCombos(show);
}

void CDesignView::RefreshPieceData() {
    if (g_MainFrame) g_MainFrame->RefreshPieceData();
}

void CDesignView::OnRulerPress(bool horizontal) {
    CTGLine* tool = RefLineTool();
    if (!tool || m_bRefLineDrag || !m_pDoc->HasStyle()) return;
    tool->StartFromRuler(horizontal ? CTGLine::kNewHorizontal : CTGLine::kNewVertical);
    BeginRefLineInput();
}

void CDesignView::StopRefLineTool() {
    EndRefLineInput();
    // The tool's line may be gone with the style it lived in.
    if (CTGLine* tool = RefLineTool()) tool->Reset();
}

// ---------------------------------------------------------------- undo, redo, cancel

void CDesignView::AfterStyleReplaced() {
    // The document's undo and redo have let the current tool go of the style
    // they replaced (through the frame, its host); what is left is the redraw.
    if (g_MainFrame) g_MainFrame->RedrawBars();
    RedrawAll();
}

void CDesignView::OnUndo() {
    if (IsObjectFloating()) return;
    // While Space holds the zoom, undo only takes back the zoom tool's input.
    if (m_bZoomEngaged) {
        if (m_pZoom) m_pZoom->Cancel();
        return;
    }
    if (m_pCurTool->CanUndoStep()) {
        // A tool's step changes its own graphics; a step that changes the
        // style (the parallels' working copies) asks for the full redraw itself.
        m_pCurTool->UndoStep();
        InvalidateToolGraphics();
        return;
    }
    if (m_pDoc->Undo()) AfterStyleReplaced();
}

bool CDesignView::OnUpdateUndo() const {
    // A floating merge style disables undo until it is placed or dropped.
    if (IsObjectFloating()) return false;
    if (m_bZoomEngaged) return m_pDoc->CanUndo() || (m_pZoom && m_pZoom->CanUndoStep());
    return m_pDoc->CanUndo() || m_pCurTool->CanUndoStep();
}

void CDesignView::OnRedo() {
    if (m_bZoomEngaged || IsObjectFloating()) return;
    if (m_pDoc->Redo()) AfterStyleReplaced();
}

bool CDesignView::OnUpdateRedo() const {
    return !IsObjectFloating() && m_pDoc->CanRedo();
}

void CDesignView::OnCancel() {
    // A floating merge style goes first, without an undo entry.
    if (IsObjectFloating()) {
        DropFloatingObject();
        return;
    }
    if (m_bZoomEngaged) {
        if (m_pZoom) m_pZoom->Cancel();
        return;
    }
    // As for a step undo: the tool asks for the full redraw when its Cancel
    // changed the style.
    m_pCurTool->Cancel();
    InvalidateToolGraphics();
}

// ---------------------------------------------------------------- plot and paper guides

// Switching either guide on fits the view, so that the band or the page
// frame shows around everything laid out; switching it off leaves the view.
void CDesignView::OnShowPaperRange() {
    g_ShowPaperRange = !g_ShowPaperRange;
    // Switched by hand, the band is the user's: it stays for every style.
    m_bBandForArrangement = false;
    if (g_ShowPaperRange) {
        UpdatePaperBand();
        ZoomToFit();
    }
    RedrawAll();
}

void CDesignView::OnShowPrintFrame() {
    m_bShowPrintFrame = !m_bShowPrintFrame;
    if (m_bShowPrintFrame) {
        // The fit computes and stores the extent the frame encloses.
        ZoomToFit();
        GetPrinterPaperSize();
    }
    RedrawAll();
}

void CDesignView::OnPlot() {
    CGStyle* style = m_pDoc->GetStyle();
    if (!style) return;
    CPlotDlg dlg(style);
    dlg.m_onPaperChanged = [this] {
        ReadPlotPaper();
        UpdatePaperBand();
        RedrawAll();
    };
    if (dlg.DoModal() != IDOK) return;
    CPlotCommandInput in;
    in.style = style;
    in.overlap = dlg.IsSizesOverlapped();
    in.scale = dlg.m_dScale;
    in.chosenSizes = dlg.m_sizeSelected;
    const auto target = [this, &in](int outputToFile, const std::string& file) {
        in.toPlotFolder = outputToFile == 0;
        if (!in.toPlotFolder) {
            in.name = file;
            return;
        }
        // The plot is named after the document: its file name without folder
        // and extension, or the default name of an unsaved one.
        std::string name = m_pDoc->GetPathName();
        if (name.find('*') != std::string::npos) name.clear();
        name = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
        if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
        in.name = name.empty() ? LoadResString(IDS_DEFAULT_DOCUMENT_NAME) : name;
    };
    target(dlg.m_bOutputToFile, dlg.m_strOutputFile);
    in.settings = ReadPlotSettings();
    in.textScript = g_LanguageLibraryCode;
    in.draftingBounds = [this] { return GetDraftingBounds(); };
    in.piecesBounds = [this] { return GetShownPiecesBounds(); };
    CPlotCommandResult result = RunPlotCommand(in);
    // A profile whose settings name no driver (a fresh one: the stored
    // default is none) would refuse every plot: the refusal offers the
    // plotter setup, and a plotter chosen there plots at once.
    if (result.unknownDriver &&
        VLMessageBox(PlotChoosePlotterText(result), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        CPlotterSetupDlg setup;
        setup.m_bOutputToFile = dlg.m_bOutputToFile;
        setup.m_strOutputPath = dlg.m_strOutputFile;
        setup.m_onPaperChanged = dlg.m_onPaperChanged;
        if (setup.DoModal() != IDOK) return RedrawAll();
        target(setup.m_bOutputToFile, setup.m_strOutputPath);
        in.settings = ReadPlotSettings();
        result = RunPlotCommand(in);
    } else if (result.unknownDriver) {
        return RedrawAll();
    }
    if (!result.error.empty()) VLMessageBox(result.error, MB_OK | MB_ICONERROR);
    RedrawAll();
    if (result.plotted) {
        // Where the plot went, in the status bar and once in a box.
        const std::string text = PlotWrittenText(result);
        if (g_MainFrame) g_MainFrame->ShowNotice(text);
        VLMessageBox(text, MB_OK | MB_ICONINFORMATION);
    }
}
