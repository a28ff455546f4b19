/*
 * Runs the tablet reading dialog: it polls the link on a timer, delivers the queued events to the
 * reading window or to the tablet menu, and turns what was read into a piece of the style.
 * OnInitDialog builds the window, the sink that queues for it and the link that posts into the
 * sink, in that order, and the destructor takes them down in reverse. OnTimer is the regular path
 * in; menu cells call the same methods as the dialog's own commands. OnReadNew is the way out for
 * a piece: it fills in the entry texts, settles notches, darts and pleats on the border, then
 * gives the window a fresh piece. OnSupplementaryRead and OnEndReading both go through it, so a
 * piece being read is finished before anything else begins.
 */
#include "digitize/tablet/DigitizerReadDlg.h"

#include "digitize/tablet/TabletModels.h"
#include "model/ModelDocument.h"
#include "model/edit/ElementUpdate.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GStyle.h"
#include "model/elements/GDPLine.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GNotchBase.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "geometry/PointsLines.h"
#include "model/elements/GDPPoint.h"
#include "model/piece/GGrainLine.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/Tone.h"
#include "settings/DigitizerSettings.h"
#include "settings/ToolSettings.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

constexpr UINT kIdsReadDlgTitle = 0xE000;
// The strings have consecutive ids: OnInitDialog adds 0-4 to this one and 0-3 to the next, so
// their order must match the combo indices.
constexpr UINT kIdsNotchTypes = 20043;       // T, V, U, I, Box
constexpr UINT kIdsNotchPointTypes = 20103;  // the four point kinds

// The design point of the curve's control point nearest to a position within
// the tolerance, or null.
CGDPPoint* NearestCtrlPoint(const CGPCurve* curve, int size, CPoint at, double tolerance) {
    // Starting at the tolerance makes it an inclusive limit: a point exactly that far away still
    // counts. Because the test below is <=, the later of two equally near control points wins.
    // Control points without a design point are passed over.
    CGDPPoint* best = nullptr;
    double bestDistance = tolerance;
    for (POSITION pos = curve->GetFirstCtrlPointPosition(); pos;) {
        const CGPCtrlPoint* c = curve->GetNextCtrlPoint(pos);
        if (!c->m_pPoint) continue;
        const CPoint p = c->m_pPoint->GetPos(size);
        const double d = std::hypot(static_cast<double>(p.x) - at.x, static_cast<double>(p.y) - at.y);
        if (d <= bestDistance) {
            bestDistance = d;
            best = c->m_pPoint;
        }
    }
    return best;
}

}  // namespace

CDigitizerReadDlg::CDigitizerReadDlg(CGStyle* style, IDigitizerPieceHost* pieces, std::unique_ptr<IDigitizerPort> port)
    : CDialog(IDD_DIGITIZER_READ), m_pStyle(style), m_pPieces(pieces), m_pPort(std::move(port)) {}

CDigitizerReadDlg::~CDigitizerReadDlg() {
    // The link first: it holds the window's sink.
    m_pLink.reset();
    // The sink was built on the window's raw pointer, so it goes before the window.
    m_pSink.reset();
    m_pWnd.reset();
}

// The size is accepted or replaced as a pair: a stored 199 x 400 gives 730 x 428, not 200 x 400.
// Both limits are inclusive, so 200 x 150 and 8192 x 8192 are kept.
CSize CDigitizerReadDlg::StoredWindowSize() {
    const int w = g_DigitizerSettings.m_nReadWindowWidth, h = g_DigitizerSettings.m_nReadWindowHeight;
    if (w < 200 || h < 150 || w > 8192 || h > 8192) return CSize(730, 428);
    return CSize(w, h);
}

BOOL CDigitizerReadDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Everything read is placed and looked up by the base size, so a style without sizes gets one
    // here, before the window and the first piece are made from it.
    if (m_pStyle->GetSizeCount() == 0) {
        m_pStyle->InsertSize(0, "", RGB(0, 0, 0), 1, "", 1);
        m_pStyle->SetBaseSize(0);
    }
    m_nCurrentKind = DIGI_KIND_BORDER;
    const CDigitizerSettings& s = g_DigitizerSettings;
    const CSize stored = StoredWindowSize();
    m_nWindowWidth = stored.cx;
    m_nWindowHeight = stored.cy;
    m_pWnd = std::make_unique<CDigitizerWnd>(m_pStyle, this);
    m_pWnd->CreateElementHandlers();
    m_pWnd->SetPiece(new CGPattern(m_pStyle), false);
    // The setting counts from 1 and the combo from 0: a stored 3 selects index 2. A value outside
    // 1-5 selects the first type. The point kind on the next line is stored from 0 and falls back
    // to 2.
    m_nNotchType = g_NotchType >= 1 && g_NotchType <= 5 ? g_NotchType - 1 : 0;
    m_nNotchPointType = g_DigitizerNotchPointType >= 0 && g_DigitizerNotchPointType <= 3 ? g_DigitizerNotchPointType : 2;
    // The lists are filled before UpdateData below, which selects entries in them by index.
    // Without a site there are no controls to fill.
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(kNotchType);
        for (UINT i = 0; i < 5; ++i) site->AddString(kNotchType, LoadResString(kIdsNotchTypes + i));
        site->ResetContent(kNotchPointType);
        for (UINT i = 0; i < 4; ++i) site->AddString(kNotchPointType, LoadResString(kIdsNotchPointTypes + i));
        site->EnableControl(kSizeChoice, false);
        site->ShowControl(kSizeChoice, false);
        site->EnableControl(kSupplementary, m_pPieces && m_pPieces->SelectedPiece());
    }
    UpdateData(FALSE);
    m_pSink = std::make_unique<CQueuedWindowSink>(m_pWnd.get());
    const int tabletSize = s.m_nSize;
    // The port given to the constructor moves on to the link. When none was given the pointer is
    // null, and the link opens the port named in the settings.
    m_pLink = std::make_unique<CDigitizer>(m_pSink.get(), tabletSize, s, m_pStyle->GetUnitsPerMM(), std::move(m_pPort));
    // The callback captures this; the sink that holds it is owned by the dialog and is destroyed
    // with it.
    m_pSink->m_menuCell = [this](int cell) { OnMenuCell(cell); };
    m_pLink->RestoreMenu();
    m_pWnd->UpdateScale(m_nWindowWidth, m_nWindowHeight, tabletSize);
    return TRUE;
}

void CDigitizerReadDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kNotchType, m_nNotchType);
    DDX_CBIndex(pDX, kNotchPointType, m_nNotchPointType);
}

int CDigitizerReadDlg::PollIntervalMs() const { return tablet::PollIntervalOf(g_DigitizerSettings); }

// One tick: Poll queues events in the sink, then Deliver hands them on in order. The busy flag
// keeps a second tick out while a handler has a message box open, since the box runs its own
// message loop and the timer may fire in it. A tick that is turned away returns 0, the same as a
// quiet port.
int CDigitizerReadDlg::OnTimer() {
    if (m_bBusy || !m_pLink) return 0;
    m_bBusy = true;
    // Both states are noted before the poll, because Poll and the delivered events can change
    // them; the comparisons afterwards act only on the change.
    const bool teaching = m_pLink->IsTeachingMenu();
    const bool wasLost = m_pLink->IsPortLost();
    const int got = m_pLink->Poll();
    m_pSink->Deliver();
    m_bBusy = false;
    // Reported once, on the tick that loses the port; later ticks find wasLost set and stay
    // silent.
    if (!wasLost && m_pLink->IsPortLost()) ShowPortState(true);
    RefreshKindButtons();
    // A menu taught in this poll shows at once.
    if (teaching && !m_pLink->IsTeachingMenu()) Invalidate(CRect());
    return got;
}

// True means the link is usable: at once when it was never lost, or after a successful Reconnect.
// False means there is no link or the port is still away, and the caller may simply try again.
bool CDigitizerReadDlg::OnReconnect() {
    if (!m_pLink || !m_pLink->IsPortLost()) return m_pLink != nullptr;
    if (!m_pLink->Reconnect()) return false;
    ShowPortState(false);
    return true;
}

void CDigitizerReadDlg::ShowPortState(bool lost) {
    if (m_setStatus) m_setStatus(LoadResString(lost ? kIdsTabletGone : kIdsTabletBack));
    if (m_portLost) m_portLost(lost);
}

void CDigitizerReadDlg::SetCurrentKind(int kind) {
    m_nCurrentKind = kind;
    if (m_checkKind) m_checkKind(kind);
}

void CDigitizerReadDlg::ShowData() {
    if (GetSite()) UpdateData(FALSE);
}

void CDigitizerReadDlg::Invalidate(const CRect& rect) {
    if (m_invalidate) m_invalidate(rect);
}

void CDigitizerReadDlg::OnKindCommand(int kind) {
    // A refused kind still needs SetCurrentKind, because the clicked button may already show as
    // checked; it is set back to the kind in force.
    if (!IsKindEnabled(kind)) {
        // The button stays on the kind being read.
        SetCurrentKind(m_nCurrentKind);
        return;
    }
    SetCurrentKind(kind);
    // The points picked for grading are let go, and their crosses with them.
    if (m_pWnd) m_pWnd->Handler(DIGI_SLOT_GRADE_POINT)->Reset();
    Invalidate(CRect());
}

// Picking grade points is always possible. Any other kind must be in the table, with no dart in
// progress, and while a border is being read it must match the input state. With an inner border
// under way, for example, only the inner border and the grade points remain enabled.
bool CDigitizerReadDlg::IsKindEnabled(int kind) const {
    if (kind == DIGI_KIND_GRADE_POINT || !m_pWnd) return true;
    // The input state each kind reads in.
    static constexpr std::pair<int, int> kStates[] = {{DIGI_KIND_BORDER, DIGI_INPUT_BORDER},
                                                      {DIGI_KIND_OPEN_ASSIST, DIGI_INPUT_OPEN_ASSIST},
                                                      {DIGI_KIND_CLOSED_ASSIST, DIGI_INPUT_CLOSED_ASSIST},
                                                      {DIGI_KIND_INNER_BORDER, DIGI_INPUT_INNER_BORDER}};
    const auto* found = std::find_if(std::begin(kStates), std::end(kStates), [kind](auto e) { return e.first == kind; });
    // This test also guards the dereference of found on the next line.
    if (found == std::end(kStates) || m_pWnd->m_bDartInProgress) return false;
    const int state = found->second;
    // A line being read keeps its points in its own handler when the kind
    // changes; a border's points would be left without one.
    return !m_pWnd->IsReadingBorder() || m_pWnd->m_nInputState == state;
}

void CDigitizerReadDlg::RefreshKindButtons() {
    if (!m_enableKind) return;
    for (int kind : {DIGI_KIND_BORDER, DIGI_KIND_OPEN_ASSIST, DIGI_KIND_CLOSED_ASSIST, DIGI_KIND_INNER_BORDER,
                     DIGI_KIND_GRADE_POINT})
        m_enableKind(kind, IsKindEnabled(kind));
}

void CDigitizerReadDlg::OnNotchTypeChanged() {
    UpdateData(TRUE);
    // Stores the type counted from 1, the form OnInitDialog reads back: index 0 becomes 1.
    g_NotchType = m_nNotchType + 1;
    // Choice 0 stands for every size: OnReadNew passes m_nSizeChoice - 1, here -1, to AddFabric.
    m_nSizeChoice = 0;
}

void CDigitizerReadDlg::OnNotchPointTypeChanged() {
    UpdateData(TRUE);
    g_DigitizerNotchPointType = m_nNotchPointType;
    m_nSizeChoice = 0;
}

void CDigitizerReadDlg::OnWindowResized(int width, int height) {
    // An empty size, such as 0 x 0, is ignored, so the last usable size stays for the scale and
    // for OnEndReading to store.
    if (width <= 0 || height <= 0) return;
    m_nWindowWidth = width;
    m_nWindowHeight = height;
    if (m_pWnd) m_pWnd->UpdateScale(width, height, g_DigitizerSettings.m_nSize);
    if (GetSite()) GetSite()->EnableControl(kSupplementary, m_pPieces && m_pPieces->SelectedPiece());
    Invalidate(CRect());
}

// Ends the current piece and starts an empty one. There are three outcomes: a piece with a border
// in the base size is finished and kept, a supplementary piece without one is deleted from the
// style, and a new piece without one is dropped when SetPiece replaces it. The supplementary flag
// is read first, before the window's state is reset.
void CDigitizerReadDlg::OnReadNew() {
    if (!m_pWnd) return;
    CModelDocument* doc = GetModelDocument();
    const bool supplementary = m_pWnd->m_bSupplementary != 0;
    // A supplementary read works on a piece of the style, which all that
    // follows changes. A piece being read is the window's own until it is
    // finished: one with nothing worth keeping leaves the style untouched, so
    // looking in and ending the reading is no edit.
    if (supplementary && doc) doc->PushUndo();
    m_pWnd->m_ptLastInput = CPoint(-1, -1);
    m_pWnd->m_bDartInProgress = 0;
    m_pWnd->m_nInputState = DIGI_INPUT_IDLE;
    // What sits on an outline left unclosed goes with it, before finishing
    // looks at the piece's notches.
    m_pWnd->DropPendingDetails();
    CGPattern* piece = m_pWnd->GetPiece();
    CGPPrimitive* border = nullptr;
    const int base = m_pStyle->GetBaseSizeIndex();
    if (piece && piece->FindInSize(base, PK_BORDER, &border) && border) {
        // A supplementary read has pushed its undo entry above, so a call pushes one entry at
        // most. It must come before the first change to the piece or the style.
        if (!supplementary && doc) doc->PushUndo();
        piece->MarkChanged(-1);
        std::string* texts = m_pLink ? m_pLink->m_strEntry : nullptr;
        if (texts) {
            // The slots are fixed by number: 0-2 go to the piece (name, description, code), 3, 4,
            // 5 and 8 to the style (name, description, order number, customer), 6 and 7 are the
            // fabric's name and copies. An empty slot leaves the present value alone.
            if (!texts[0].empty()) piece->m_strName = texts[0];
            if (!texts[1].empty()) piece->m_strDescription = texts[1];
            if (!texts[2].empty()) piece->m_strCode = texts[2];
            if (!texts[3].empty()) m_pStyle->SetStyleName(texts[3]);
            if (!texts[4].empty()) m_pStyle->SetDescription(texts[4]);
            if (!texts[5].empty()) m_pStyle->SetOrderNo(texts[5]);
            if (!texts[8].empty()) m_pStyle->SetCustomer(texts[8]);
            // Either text is enough here: a name without copies gets the default number.
            // m_nSizeChoice 0 becomes -1, every size, and 1 becomes size index 0.
            if (!texts[6].empty() || !texts[7].empty())
                CDigitizer::AddFabric(piece, m_nSizeChoice - 1, texts[6], texts[7]);
            // The texts belong to the finished piece; left in place they would be applied to the
            // next one too.
            for (int i = 0; i < CDigitizer::kEntryTextCount; ++i) texts[i].clear();
        }
        // A piece must not end up without a fabric: it gets an unnamed one with the default count
        // in each size. Three sizes and a default of 2 give 2, 2, 2.
        if (piece->GetFabrics().IsEmpty()) {
            CArray<int> counts;
            for (int s = 0; s < m_pStyle->GetSizeCount(); ++s) counts.Add(g_DefaultPieceCount);
            piece->GetFabrics().AddTail(CGPieceFabric("", counts));
        }
        // The details are collected first, because finishing them can delete a notch or replaced
        // points from the piece, which must not happen while its primitives are being walked.
        std::vector<CGPPrimitive*> details;
        for (POSITION pos = piece->GetFirstPrimitivePosition(); pos;) {
            CGPPrimitive* p = piece->GetNextPrimitive(pos);
            if (p->GetKind() == PK_NOTCH || p->GetKind() == PK_DART || p->GetKind() == PK_PLEAT) details.push_back(p);
        }
        // AttachNotch may delete the notch it is given, so p must not be used after the call.
        for (CGPPrimitive* p : details) {
            if (p->GetKind() == PK_NOTCH)
                AttachNotch(piece, p);
            else
                FinishDartPleat(piece, p, static_cast<CGPCurve*>(border));
        }
        CGPPrimitive* grain = nullptr;
        if (!piece->FindInSize(base, PK_GRAIN_LINE, &grain) || !grain) RegenerateGrainline(piece);
        // The window has to let go of the piece before SetPiece below, which would otherwise
        // discard the finished piece along with the reading.
        m_pWnd->TakePiece();
        // A supplementary piece is already in the style: adding it again would list it twice, and
        // its placement is left as it was.
        if (!supplementary) {
            AlignGrain(piece);
            m_pStyle->AddPattern(piece);
            UpdatePatternInSize(-1, piece);
            piece->MarkChanged(-1);
        }
        if (m_pPieces) {
            m_pPieces->PiecesChanged();
            m_pPieces->SetModified();
        }
    } else if (supplementary && piece) {
        // A style piece left without a border leaves the style.
        m_pWnd->TakePiece();
        // The selection is cleared while the piece still exists, so it is never left pointing at a
        // deleted one.
        if (m_pPieces) m_pPieces->ClearSelection();
        m_pStyle->DeletePattern(piece);
        if (m_pPieces) {
            m_pPieces->PiecesChanged();
            m_pPieces->SetModified();
        }
    }
    // A piece without a border that was never the style's goes with SetPiece.
    m_pWnd->SetPiece(new CGPattern(m_pStyle), false);
    Invalidate(CRect());
    RefreshKindButtons();
    if (m_pPieces) m_pPieces->RedrawBars();
}

void CDigitizerReadDlg::OnReRead() {
    if (m_pWnd) m_pWnd->ReRead();
    RefreshKindButtons();
}

void CDigitizerReadDlg::OnSupplementaryRead() {
    OnReadNew();
    // The selection is asked for only after OnReadNew, which can delete a style piece and clear
    // the selection. With nothing selected, the reading goes on with the fresh piece OnReadNew has
    // set.
    CGPattern* selected = m_pPieces ? m_pPieces->SelectedPiece() : nullptr;
    if (!selected || !m_pWnd) return;
    // What the tablet reads from here goes straight into a piece of the
    // style: one entry before it, so Undo takes the reading back.
    if (CModelDocument* doc = GetModelDocument()) doc->PushUndo();
    m_pWnd->SetPiece(selected, true);
    SetCurrentKind(DIGI_KIND_OPEN_ASSIST);
    Invalidate(CRect());
}

void CDigitizerReadDlg::OnEndReading() {
    if (!m_pWnd) {
        if (GetSite()) GetSite()->EndModal(IDCANCEL);
        return;
    }
    CGPPrimitive* border = nullptr;
    CGPattern* piece = m_pWnd->GetPiece();
    // Closed means the piece has a border in the base size, the same test by which OnReadNew
    // decides to keep it.
    const bool closed = piece && piece->FindInSize(m_pStyle->GetBaseSizeIndex(), PK_BORDER, &border) && border;
    auto* reading = static_cast<CDigiBorderHandler*>(m_pWnd->Handler(DIGI_SLOT_BORDER));
    // Only an outline with at least four pending points is worth the question; three or fewer are
    // dropped without asking. Any answer but Yes keeps the dialog open with the reading unchanged.
    if (!closed && reading->GetPendingCount() > 3 &&
        VLMessageBox(LoadResString(kIdsUnclosedBorder), MB_YESNO | MB_ICONQUESTION, LoadResString(kIdsReadDlgTitle)) !=
            IDYES)
        return;
    // Finishes and stores the piece, so ending with IDCANCEL below loses nothing that was closed.
    OnReadNew();
    g_DigitizerSettings.m_nReadWindowWidth = m_nWindowWidth;
    g_DigitizerSettings.m_nReadWindowHeight = m_nWindowHeight;
    if (GetSite()) GetSite()->EndModal(IDCANCEL);
}

// Settles a notch on its curve, or on the border when it has none. Its point A is used as it is
// when the curve already has it; otherwise a near control point takes its place, or A becomes a
// new node in the nearest segment. The notch is then set again in its own mode.
void CDigitizerReadDlg::AttachNotch(CGPattern* piece, CGPPrimitive* element) {
    auto* notch = static_cast<CGNotchBase*>(element);
    CNotchPlacement placement;
    notch->GetPlacement(&placement);
    // A notch without its point has no position and is removed; the caller's pointer is dead after
    // this.
    if (!placement.pointA) {
        m_pWnd->DeleteFromPiece(-1, element);
        return;
    }
    const int base = m_pStyle->GetBaseSizeIndex();
    CGPCurve* curve = placement.curve;
    if (!curve) {
        CGPPrimitive* border = nullptr;
        if (!piece->FindInSize(base, PK_BORDER, &border) || !border) return;
        curve = static_cast<CGPCurve*>(border);
    }
    // Already a control point of the curve: only a notch that had no curve yet still needs to be
    // told which one it sits on.
    if (curve->FindCtrlPointByPoint(placement.pointA)) {
        if (!placement.curve) notch->SetAtCtrlPoint(curve, placement.backEdge, placement.pointA);
        return;
    }
    // The piece must hold the point before a curve node of the piece rests on it.
    if (!piece->FindCtrlPoint(placement.pointA)) piece->AddCtrlPoint(placement.pointA);
    const CPoint at = placement.pointA->GetPos(base);
    CPoint hit;
    double distance = 0.0;
    POSITION start = nullptr, atEnd = nullptr, end = nullptr;
    CGDPPoint* point = placement.pointA;
    // 1.5 mm in model units: at 40 units per mm, 60 units.
    const double tolerance = 1.5 * m_pStyle->GetUnitsPerMM();
    // Existing control points are tried before segments, so no second node is put in right beside
    // one.
    if (CGDPPoint* near = NearestCtrlPoint(curve, base, at, tolerance)) {
        point = near;
    } else if (curve->PickSegmentPositions(base, tolerance, at.x, at.y, &hit, &distance, &start, &atEnd, &end)) {
        // The pick can land on a segment's end, whose point is then reused; only a hit inside a
        // segment adds a node.
        if (atEnd) {
            point = curve->GetCtrlPointAt(atEnd)->m_pPoint;
        } else if (start) {
            // The kind packs two choices: 0 and 1 are straight, 2 and 3 curved; the even ones are
            // graded, the odd ones not. Kind 2 thus gives a curved, graded node.
            const int kind = DigiNotchPointKind();
            auto* node = new CGPCtrlPoint();
            node->m_nType = kind < 2 ? CPT_STRAIGHT : CPT_CURVE;
            node->m_bGrading = kind % 2 == 0 ? 1 : 0;
            node->m_pPoint = placement.pointA;
            node->m_pCurve = curve;
            curve->InsertCtrlPointAfter(start, node, 1);
        }
    }
    const int sizes = m_pStyle->GetSizeCount();
    switch (placement.mode) {
        case NOTCH_BY_RATIO:
            // One ratio per size is needed; missing ones are filled with 0. The distances in the
            // default case are treated the same way.
            placement.ratios.resize(static_cast<size_t>(sizes), 0.0);
            notch->SetByPosition(curve, point, placement.pointB, placement.ratios, placement.count, placement.spacing,
                                 placement.oneWay);
            break;
        case NOTCH_AT_CTRL_POINT: notch->SetAtCtrlPoint(curve, placement.backEdge, point); break;
        default:
            placement.distances.resize(static_cast<size_t>(sizes), 0);
            notch->SetByDistance(curve, point, placement.distances, placement.count, placement.spacing,
                                 placement.oneWay);
            break;
    }
}

// Turns the piece so that its grain line, as shown, lies at the nearest multiple of 90 degrees. A
// line shown at 87 degrees is turned by 3, one at 100 by -10; at exactly 45 std::round goes away
// from zero, so it goes to 90.
void CDigitizerReadDlg::AlignGrain(CGPattern* piece) {
    CGPPrimitive* found = nullptr;
    CGStyle* style = piece->GetStyle();
    const int base = style ? style->GetBaseSizeIndex() : 0;
    if (!piece->FindInSize(base, PK_GRAIN_LINE, &found) || !found) return;
    CGDPPoint *start = nullptr, *end = nullptr;
    static_cast<CGGrainLine*>(found)->GetEnds(&start, &end);
    if (!start || !end) return;
    const CPoint a = start->GetPos(base), b = end->GetPos(base);
    // Two equal ends give no direction to align.
    if (a == b) return;
    constexpr double kPi = 3.14159265358979323846;
    const double total = (GetLineAngle(a, b) + piece->GetRotation()) * 180.0 / kPi;
    const double nearest = std::round(total / 90.0) * 90.0;
    // Within a thousandth of a degree the placement is left untouched.
    if (std::fabs(nearest - total) < 0.001) return;
    // Where the start appears under the present placement; it must be read before SetPlacement
    // changes that.
    const CPoint shown = piece->GetPlacement().Apply(a);
    int visible = 0;
    CPoint offset, centre;
    double angle = 0.0;
    // Only the visible flag and the angle are carried over; the old offset and centre are replaced
    // below.
    piece->GetPlacement(&visible, &offset, &centre, &angle);
    // The difference is in degrees, the placement's angle in radians.
    angle += (nearest - total) * kPi / 180.0;
    // Turned about itself, the start stays put when the offset takes it there.
    piece->SetPlacement(visible, CPoint(a.x - shown.x, a.y - shown.y), a, angle);
}

// Returns false only when the caller must use the border's point in *replacement instead of the
// leg. True means the leg itself stays: it was on the border already, nothing was within 1.5 mm,
// or it has just been inserted as a border node.
bool CDigitizerReadDlg::SnapDartLegToBorder(CGPCurve* border, CGDPPoint* leg, CGDPPoint** replacement) const {
    *replacement = nullptr;
    if (!border || !leg || border->FindCtrlPointByPoint(leg)) return true;
    const int base = m_pStyle->GetBaseSizeIndex();
    const double tolerance = 1.5 * m_pStyle->GetUnitsPerMM();
    const CPoint at = leg->GetPos(base);
    if (CGDPPoint* near = NearestCtrlPoint(border, base, at, tolerance)) {
        *replacement = near;
        return false;
    }
    CPoint hit;
    double distance = 0.0;
    POSITION start = nullptr, atEnd = nullptr, end = nullptr;
    if (!border->PickSegmentPositions(base, tolerance, at.x, at.y, &hit, &distance, &start, &atEnd, &end)) return true;
    if (atEnd) {
        *replacement = border->GetCtrlPointAt(atEnd)->m_pPoint;
        return false;
    }
    if (!end) return true;
    // The new node rests on the leg's own design point, so border and dart share one point and
    // moving it moves both.
    auto* node = new CGPCtrlPoint();
    node->m_nType = CPT_CURVE;
    node->m_bGrading = 1;
    node->m_pPoint = leg;
    node->m_pCurve = border;
    border->InsertCtrlPointBefore(end, node, 1);
    return true;
}

// Moves a line's node from one point to another. Only the first match is changed; a null line is
// allowed, for legs that have no line to follow.
void CDigitizerReadDlg::RelinkNode(CGDPLine* line, CGDPPoint* from, CGDPPoint* to) {
    if (!line || from == to) return;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    for (POSITION pos = nodes.GetHeadPosition(); pos;) {
        CGDCtrlPoint* node = nodes.GetNext(pos);
        if (node->m_pPoint == from) {
            node->m_pPoint = to;
            // A line end resting on another shape's point follows it in every
            // size; a plain node there would have the shape's next refit give
            // the shape a twin of the point and leave the line on the old one.
            node->m_nGrading = 1;
            line->MarkChanged(-1);
            return;
        }
    }
}

// Slides the apex parallel to the line through the legs, in each size, until its foot falls on
// their middle; its depth stays the same. With legs at (0,0) and (100,0) and the apex at (30,80),
// the foot is (30,0) and the middle (50,0), so the apex moves to (50,80).
void CDigitizerReadDlg::CenterApex(CGDPPoint* apex, const CGDPPoint* leg1, const CGDPPoint* leg2) const {
    if (!apex || !leg1 || !leg2) return;
    for (int s = 0; s < m_pStyle->GetSizeCount(); ++s) {
        const CPoint a = apex->GetPos(s), b = leg1->GetPos(s), c = leg2->GetPos(s);
        // Coinciding legs define no line to drop a foot on; that size keeps its apex.
        if (b == c) continue;
        const CPoint m((b.x + c.x) / 2, (b.y + c.y) / 2);
        CPoint f;
        FootOnLine2P(a, b, c, f);
        apex->SetPos(s, a.x + (m.x - f.x), a.y + (m.y - f.y));
    }
}

void CDigitizerReadDlg::FinishDartPleat(CGPattern* piece, CGPPrimitive* element, CGPCurve* border) {
    // Each outline point takes the border's point where it lies on one; the
    // point it replaces leaves the piece once nothing rests on it.
    std::vector<CGDPPoint*> replaced;
    // The leg is taken by reference, so a swap lands directly in the caller's parameter struct;
    // SetParams must follow for the element to learn of it.
    auto snap = [&](CGDPPoint*& leg, CGDPLine* line) {
        CGDPPoint* replacement = nullptr;
        if (!SnapDartLegToBorder(border, leg, &replacement) && replacement) {
            RelinkNode(line, leg, replacement);
            replaced.push_back(leg);
            leg = replacement;
        }
    };
    // Runs after SetParams: until then the element still rests on the old points and they would
    // not count as unused. The window's grade point is cleared first, since it would otherwise
    // point at a deleted one.
    auto dropReplaced = [&] {
        for (CGDPPoint* old : replaced) {
            if (m_pWnd && m_pWnd->GetGradePoint() == old) m_pWnd->SetGradePoint(nullptr);
            if (piece && piece->FindCtrlPoint(old)) piece->DeleteCtrlPointIfUnused(nullptr, old);
        }
    };
    // Turns the border nodes under the two legs into the ends of the opening. It has to follow the
    // snapping, which is what puts the legs on the border; a leg that is not there is skipped.
    auto markOpening = [&](CGDPPoint* first, CGDPPoint* second) {
        if (CGPCtrlPoint* c = border->FindCtrlPointByPoint(first)) c->m_nType = CPT_OPENING_FIRST;
        if (CGPCtrlPoint* c = border->FindCtrlPointByPoint(second)) c->m_nType = CPT_OPENING_SECOND;
        border->SetModified(-1);
    };
    if (element->GetKind() == PK_PLEAT) {
        auto* pleat = static_cast<CGPleat*>(element);
        CPleatParams p;
        pleat->GetParams(&p);
        p.firstBorder = p.secondBorder = border;
        snap(p.lineStart1, p.pleatLine);
        // The second start has no line here to relink, hence the null.
        snap(p.lineStart2, nullptr);
        p.lengths.resize(static_cast<size_t>(m_pStyle->GetSizeCount()), 0);
        pleat->SetParams(p);
        dropReplaced();
        return;
    }
    switch (element->GetSubKind()) {
        case DART_V: {
            auto* dart = static_cast<CGVDartBase*>(element);
            CVDartParams p;
            dart->GetParams(&p);
            p.border = border;
            // Both legs of a V dart are nodes of one line; a tapered dart below has a separate
            // line for each side.
            snap(p.legStart, p.dartLine);
            snap(p.legEnd, p.dartLine);
            dart->SetParams(p);
            markOpening(p.legStart, p.legEnd);
            // Works on the design points themselves, so it needs no further SetParams; it uses the
            // legs as they are after snapping.
            CenterApex(p.apex, p.legStart, p.legEnd);
            break;
        }
        case DART_TAPERED: {
            auto* dart = static_cast<CGTaperedDartBase*>(element);
            CTaperedDartParams p;
            dart->GetParams(&p);
            p.border = border;
            snap(p.mouthStart, p.upperLine);
            snap(p.mouthEnd, p.lowerLine);
            dart->SetParams(p);
            markOpening(p.mouthStart, p.mouthEnd);
            CenterApex(p.tipPoint, p.mouthStart, p.mouthEnd);
            break;
        }
        // Inner darts do not open on the border: nothing is snapped or marked, only the tip is
        // centred.
        case DART_INNER_V: {
            CInnerVDartParams p;
            static_cast<CGInnerVDart*>(element)->GetParams(&p);
            CenterApex(p.apex, p.legStart, p.legEnd);
            break;
        }
        case DART_DIAMOND: {
            CDiamondDartParams p;
            static_cast<CGDiamondDart*>(element)->GetParams(&p);
            CenterApex(p.tipPoint, p.mouthStart, p.mouthEnd);
            break;
        }
        default: break;
    }
    dropReplaced();
    element->SetModified(-1);
}

// False, with the rectangle untouched, when no menu has been taught or the settings give the grid
// no rows or columns.
bool CDigitizerReadDlg::MenuRect(CRect* rect) const {
    if (!m_pLink || !m_pLink->HasMenu() || g_DigitizerSettings.m_nMenuColumns <= 0 ||
        g_DigitizerSettings.m_nMenuRows <= 0)
        return false;
    const CPoint a = m_pLink->MenuOrigin(), b = m_pLink->MenuFarCorner();
    *rect = CRect(a.x, a.y, b.x, b.y);
    return true;
}

void CDigitizerReadDlg::OnSetMenu() {
    if (!m_pLink) return;
    // No poll runs while the question is open.
    const bool busy = m_bBusy;
    m_bBusy = true;
    const int answer =
        VLMessageBox(LoadResString(kIdsSetMenu), MB_YESNO | MB_ICONQUESTION, LoadResString(kIdsReadDlgTitle));
    // The earlier value comes back rather than false, so a call made during a tick does not unlock
    // polling before that tick is done.
    m_bBusy = busy;
    if (answer == IDYES) m_pLink->StartMenuTeach();
}

// Targets 0-8 are entry slots, 9 is text placed on the piece and -1 is none. The link must exist.
// The window's text mode follows the target, so it has to be changed through here.
void CDigitizerReadDlg::SetTextTarget(int target) {
    m_pLink->m_nTextTarget = target;
    if (m_pWnd) m_pWnd->m_bTextMode = target == 9;
}

// Stores a fabric once both its name and its copies are present, then clears the one slot the
// caller names; the caller clears the other. After a name and copies "2", cell 81 adds the fabric
// and begins a new name, whereas cell 82 after a name alone adds nothing and keeps the name.
void CDigitizerReadDlg::AddFabricFromEntries(int emptied) {
    std::string* texts = m_pLink->m_strEntry;
    if (!texts[6].empty() && !texts[7].empty() && m_pWnd && m_pWnd->GetPiece()) {
        CDigitizer::AddFabric(m_pWnd->GetPiece(), m_nSizeChoice - 1, texts[6], texts[7]);
        texts[emptied].clear();
    }
}

// Sends typed or preset text to the current target. Without a target, or with empty text, nothing
// happens and no tone sounds.
void CDigitizerReadDlg::TypeText(const std::string& text, bool preset) {
    const int target = m_pLink->m_nTextTarget;
    if (target < 0 || target >= CDigitizer::kEntryTextCount || text.empty()) return;
    if (target == 9) {
        auto* handler = static_cast<CDigiTextHandler*>(m_pWnd->Handler(DIGI_SLOT_TEXT));
        // A character is taken once the text has its direction; before, the
        // handler sounds its refusal and the rising tone is not due.
        const bool taken = preset || handler->GetDirection();
        if (preset)
            handler->AppendString(text);
        else
            handler->AppendChar(text[0]);
        Invalidate(CRect());
        if (!taken) return;
    } else if (target == 7) {
        // Copies take single digits only; anything else is dropped without a tone.
        if (preset || text[0] < '0' || text[0] > '9') return;
        m_pLink->m_strEntry[7] += text;
    } else {
        m_pLink->m_strEntry[target] += text;
    }
    ToneRising();
}

// Maps a cell of the tablet menu to its action by number range. The chain relies on its order:
// each upper limit assumes the lower cells were handled above it. Cells 94 and 95 match no branch
// and only repaint.
void CDigitizerReadDlg::OnMenuCell(int cell) {
    if (!m_pWnd || !m_pLink || cell < 0 || cell >= CDigitizer::kMenuCells) return;
    static constexpr int kKinds[] = {DIGI_KIND_BORDER, DIGI_KIND_OPEN_ASSIST, DIGI_KIND_CLOSED_ASSIST,
                                     DIGI_KIND_INNER_BORDER, DIGI_KIND_GRADE_POINT};
    // Cells 7 and 9 follow their printed labels: the diamond and the inner tapered dart.
    static constexpr int kDartKinds[] = {4, 5, 7, 6, 8, 0, 1, 2, 3};
    // One sign for each of the cells 60-78, 19 in all; cell 71 is the space. A sign added or
    // removed shifts all those after it.
    static constexpr const char* kSigns = "+-*/~!@#$%& ()'\"|,.";
    // Menu cells 85-90 and 87: their entry texts.
    auto select = [&](int target) {
        ToneRising();
        SetTextTarget(target);
        m_pLink->m_strEntry[target].clear();
    };
    if (cell <= 4) {
        // A kind the input state disables is refused.
        if (!IsKindEnabled(kKinds[cell])) {
            ToneRefused();
            return;
        }
        SetCurrentKind(kKinds[cell]);
        m_pWnd->Handler(DIGI_SLOT_GRADE_POINT)->Reset();
        ShowData();
    } else if (cell <= 13) {
        // Cells 5-13 index the table: cell 7 takes entry 2, kind 7.
        m_pWnd->m_nDartKind = kDartKinds[cell - 5];
        m_pWnd->Handler(DIGI_SLOT_DART_PLEAT)->Reset();
    } else if (cell == 14 || cell == 15) {
        m_pWnd->m_nFoldDirection = cell == 14 ? 1 : 0;
    } else if (cell <= 20) {
        // Cells 16-20 give index 0-4 for the combo, stored from 1 as in OnNotchTypeChanged.
        m_nNotchType = cell - 16;
        g_NotchType = m_nNotchType + 1;
        ShowData();
    } else if (cell == 21) {
        OnReadNew();
    } else if (cell == 22) {
        OnReRead();
    } else if (cell == 23) {
        OnEndReading();
        // The dialog may be closing, so nothing is repainted after this.
        return;
    } else if (cell <= 33) {
        TypeText(std::string(1, static_cast<char>('0' + cell - 24)), false);
    } else if (cell <= 59) {
        // Cells 34-59 are A to Z: cell 36 gives C, or c in lower case.
        const char letter = static_cast<char>((m_pLink->m_bUpperCase ? 'A' : 'a') + cell - 34);
        TypeText(std::string(1, letter), false);
    } else if (cell <= 78) {
        TypeText(std::string(1, kSigns[cell - 60]), false);
    } else if (cell == 79) {
        // Only placed text needs finishing; an entry slot stays the target until another is
        // chosen.
        if (m_pLink->m_nTextTarget == 9) {
            static_cast<CDigiTextHandler*>(m_pWnd->Handler(DIGI_SLOT_TEXT))->FinishText();
            SetTextTarget(-1);
        }
    } else if (cell == 80) {
        select(0);
    } else if (cell == 81) {
        ToneRising();
        // The fabric entered so far is stored before its name slot is cleared for the next one.
        AddFabricFromEntries(7);
        SetTextTarget(6);
        m_pLink->m_strEntry[6].clear();
    } else if (cell == 82) {
        ToneRising();
        AddFabricFromEntries(6);
        SetTextTarget(7);
        m_pLink->m_strEntry[7].clear();
    } else if (cell == 83 || cell == 84) {
        if (CGPattern* piece = m_pWnd->GetPiece()) piece->m_nPositioning = cell == 83 ? 1 : 2;
    } else if (cell == 85 || cell == 86 || (cell >= 87 && cell <= 90)) {
        // Cell 87, for instance, takes entry 2 and so selects slot 8, the customer.
        static constexpr int kTargets[] = {1, 2, 8, 3, 5, 4};  // cells 85-90
        select(kTargets[cell - 85]);
    } else if (cell == 91 || cell == 92) {
        ToneRising();
        m_pLink->m_bUpperCase = cell == 91 ? 1 : 0;
    } else if (cell == 93) {
        ToneRising();
        SetTextTarget(9);
        static_cast<CDigiTextHandler*>(m_pWnd->Handler(DIGI_SLOT_TEXT))->BeginText();
    } else if (cell >= 96) {
        // Cells 96-151 use indices 0-55, so the settings must hold 56 texts. They go in whole, as
        // presets.
        TypeText(g_DigitizerSettings.m_strFreeAreaTexts[cell - 96], true);
    }
    Invalidate(CRect());
}
