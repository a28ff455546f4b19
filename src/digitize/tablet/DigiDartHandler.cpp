/*
 * Builds darts and pleats from presses on the digitizer and takes them back step by step. A main
 * press goes into m_main and, for darts, also into one or both legs as a node, while AddLegPoint
 * adds the shaping points between main presses. The press that completes the kind's count calls
 * Build, which hands points and nodes to a new element and empties the pending lists. Undo runs
 * the other way: UndoStep removes the newest pending point, or has Restore turn a built element
 * back into pending points. Until Build, the handler owns the pending points and nodes, and a main
 * point may sit in m_main and in both legs at once.
 */
#include "digitize/tablet/DigiHandlers.h"

#include "digitize/tablet/DigitizerWnd.h"
#include "geometry/ViewTransform.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GBoxPleat.h"
#include "model/kinds/GDartPleat.h"
#include "model/kinds/GInnerDart.h"
#include "model/kinds/GKnifePleat.h"
#include "model/kinds/GTaperedDart.h"
#include "model/kinds/GVDart.h"
#include "model/piece/GPattern.h"
#include "platform/Dc.h"
#include "platform/Tone.h"
#include "settings/PleatSettings.h"
#include "settings/SettingUnits.h"
#include "settings/ToolSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// The dart kinds of the window.
enum : int {
    // The numeric order matters. IsPleatKind tests the range 0 to 3, ElementPoints adds 1 to a
    // visible pleat kind to get its hidden one, and Build and Restore use kind <= KIND_V for the
    // pleats plus the V dart.
    KIND_KNIFE = 0, KIND_KNIFE_HIDDEN = 1, KIND_BOX = 2, KIND_BOX_HIDDEN = 3, KIND_V = 4, KIND_INNER_V = 5,
    KIND_TAPERED = 6, KIND_DIAMOND = 7, KIND_INNER_TAPERED = 8
};

bool IsPleatKind(int kind) { return kind >= KIND_KNIFE && kind <= KIND_BOX_HIDDEN; }

// Main points that make the element.
int MainPointsOf(int kind) {
    // These counts decide when OnDartPleatPoint calls Build. Restore keeps one point fewer, so the
    // two lists of three-point kinds have to agree.
    return kind == KIND_V || kind == KIND_INNER_V || kind == KIND_INNER_TAPERED ? 3 : 4;
}

// Main points whose press is also an outline point.
bool IsOutlinePress(int kind, int count) {
    // The count includes the press being handled. A pleat or tapered dart meets the outline at
    // presses 1 and 4, a V dart at 1 and 3; the inner kinds and the diamond add no outline point.
    if (IsPleatKind(kind) || kind == KIND_TAPERED) return count == 1 || count == 4;
    if (kind == KIND_V) return count == 1 || count == 3;
    return false;
}

// The node only refers to the point, so two nodes can share one. Code that deletes a node has to
// decide separately whether its point goes too.
CGDCtrlPoint* NewNode(CGDPPoint* point, int type, int grading) {
    auto* node = new CGDCtrlPoint();
    node->m_pPoint = point;
    node->m_nType = type;
    node->m_nGrading = grading;
    return node;
}

// The press order of an element's points and its leg lines; false for an
// element this handler does not build.
bool ElementPoints(CGPPrimitive* element, int* kind, std::vector<CGDPPoint*>* points, CGDPLine** legA,
                   CGDPLine** legB) {
    *legA = *legB = nullptr;
    // A pleat is pressed down one line and back up the other, so the second line's end comes
    // before its start. A hidden box pleat gives 2 + 1 = KIND_BOX_HIDDEN. The leg lines stay null,
    // as pleats keep no leg nodes here.
    if (element->GetKind() == PK_PLEAT) {
        CPleatParams p;
        static_cast<CGPleat*>(element)->GetParams(&p);
        const bool box = element->GetSubKind() == PLEAT_BOX;
        *kind = (box ? KIND_BOX : KIND_KNIFE) + (p.hidden ? 1 : 0);
        *points = {p.lineStart1, p.lineEnd1, p.lineEnd2, p.lineStart2};
        return true;
    }
    if (element->GetKind() != PK_DART) return false;
    switch (element->GetSubKind()) {
        // The apex is the second press, between the two leg ends. Only one leg line exists, from
        // legStart to the apex.
        case DART_V: {
            CVDartParams p;
            static_cast<CGVDartBase*>(element)->GetParams(&p);
            *kind = KIND_V;
            *points = {p.legStart, p.apex, p.legEnd};
            *legA = p.dartLine;
            return true;
        }
        case DART_INNER_V: {
            CInnerVDartParams p;
            static_cast<CGInnerVDart*>(element)->GetParams(&p);
            *kind = KIND_INNER_V;
            *points = {p.legStart, p.apex, p.legEnd};
            *legA = p.dartLine;
            return true;
        }
        case DART_TAPERED: {
            CTaperedDartParams p;
            static_cast<CGTaperedDartBase*>(element)->GetParams(&p);
            *kind = KIND_TAPERED;
            *points = {p.mouthStart, p.waistPoint, p.tipPoint, p.mouthEnd};
            *legA = p.upperLine;
            *legB = p.lowerLine;
            return true;
        }
        case DART_DIAMOND: {
            CDiamondDartParams p;
            static_cast<CGDiamondDart*>(element)->GetParams(&p);
            *kind = KIND_DIAMOND;
            *points = {p.mouthStart, p.waistPoint, p.tipPoint, p.mouthEnd};
            *legA = p.upperLine;
            *legB = p.lowerLine;
            return true;
        }
        // Both tips are main points here: the first leg runs from firstTip to the waist, the
        // second from the waist to secondTip.
        case DART_INNER_TAPERED: {
            CInnerTaperedDartParams p;
            static_cast<CGInnerTaperedDart*>(element)->GetParams(&p);
            *kind = KIND_INNER_TAPERED;
            *points = {p.firstTip, p.waistPoint, p.secondTip};
            *legA = p.firstLine;
            *legB = p.secondLine;
            return true;
        }
        default: return false;
    }
}

}  // namespace

CDigiDartPleatHandler::CDigiDartPleatHandler(CDigitizerWnd* window) : CDigiElementHandler(window) {
    // Undo records of pending points carry this one object whatever the kind. UndoStep tells them
    // from records of built elements by asking whether the element belongs to the piece.
    m_pPreview = std::make_unique<CGVDart>(window->GetPiece());
}

// Frees the points and nodes still pending; those already handed to an element are no longer in
// the lists.
CDigiDartPleatHandler::~CDigiDartPleatHandler() { Reset(); }

int CDigiDartPleatHandler::Kind() const {
    const int kind = m_pWnd->m_nDartKind;
    // A value outside the enumeration counts as a V dart, so the callers need no default case.
    return kind >= KIND_KNIFE && kind <= KIND_INNER_TAPERED ? kind : KIND_V;
}

const CGDPPoint* CDigiDartPleatHandler::GetLegPoint(int leg, int index) const {
    const auto& nodes = leg == 0 ? m_legA : m_legB;
    // Any leg other than 0 means the second one, and an index out of range gives null.
    return index >= 0 && index < static_cast<int>(nodes.size()) ? nodes[static_cast<size_t>(index)]->m_pPoint
                                                                 : nullptr;
}

void CDigiDartPleatHandler::Reset() {
    ClearPending();
    // Only the bookkeeping is dropped; the elements themselves are not deleted here.
    m_built.clear();
}

void CDigiDartPleatHandler::ClearPending() {
    // Collects each point once before deleting, because a point can be reached by several ways.
    // The waist of a tapered dart is in m_main and has a node in each leg; it is skipped in both
    // legs and added once from m_main. Without this it would be deleted more than once.
    auto isMain = [this](const CGDPPoint* p) { return std::find(m_main.begin(), m_main.end(), p) != m_main.end(); };
    std::vector<CGDPPoint*> doomed;
    for (auto* leg : {&m_legA, &m_legB}) {
        for (CGDCtrlPoint* node : *leg) {
            if (node->m_pPoint && !isMain(node->m_pPoint) &&
                std::find(doomed.begin(), doomed.end(), node->m_pPoint) == doomed.end())
                doomed.push_back(node->m_pPoint);
            // Nodes are not shared between the legs, so each can be deleted as it is met.
            delete node;
        }
        leg->clear();
    }
    for (CGDPPoint* p : m_main) doomed.push_back(p);
    m_main.clear();
    for (CGDPPoint* p : doomed) {
        // The window holds a bare pointer to the grade point, which would dangle if the point were
        // deleted first.
        if (m_pWnd->GetGradePoint() == p) m_pWnd->SetGradePoint(nullptr);
        delete p;
    }
    m_bFirstMadeBorderPoint = false;
    m_pWnd->m_bDartInProgress = 0;
}

void CDigiDartPleatHandler::SetInProgress() { m_pWnd->m_bDartInProgress = m_main.empty() ? 0 : 1; }

bool CDigiDartPleatHandler::AddBorderPoint(int x, int y) {
    // The input state picks the border handler that receives the point. In any other state nothing
    // is added and the result is false, so undo later has no border point to take back.
    if (m_pWnd->m_nInputState == DIGI_INPUT_BORDER)
        return static_cast<CDigiBorderHandler*>(m_pWnd->Handler(DIGI_SLOT_BORDER))->AddPoint(x, y, 1, 0);
    if (m_pWnd->m_nInputState == DIGI_INPUT_INNER_BORDER)
        return static_cast<CDigiBorderHandler*>(m_pWnd->Handler(DIGI_SLOT_INNER_BORDER))->AddPoint(x, y, 1, 0);
    return false;
}

void CDigiDartPleatHandler::TakeBackBorderPoint(bool made) {
    if (!made) return;
    // Assumes the input state is still the one in which the border point was made, since the slot
    // is worked out afresh.
    const int slot = m_pWnd->m_nInputState == DIGI_INPUT_BORDER ? DIGI_SLOT_BORDER : DIGI_SLOT_INNER_BORDER;
    CDigiElementHandler* border = m_pWnd->Handler(slot);
    CDigitizerWnd::CUndoRecord record {};
    // The border handler undoes its step only when the window yields a record for that handler's
    // preview, so an unrelated record is not replayed through it.
    if (m_pWnd->PopUndoIf(border->GetPreview(), &record))
        border->UndoStep(m_pWnd->GetPiece(), record.size, record.element);
}

void CDigiDartPleatHandler::OnDartPleatPoint(int x, int y) {
    CGPattern* piece = m_pWnd->GetPiece();
    if (!piece) return;
    // A press less than a millimetre from the last main point is dropped silently. With 40 units
    // per millimetre, 39 units away is ignored and 40 counts.
    if (!m_main.empty() && DistanceTo(m_main.back(), x, y) < m_pWnd->GetStyle()->GetUnitsPerMM()) return;
    const int kind = Kind();
    CGDPPoint* point = NewPoint(x, y);
    m_main.push_back(point);
    m_pWnd->SetGradePoint(point);
    const int n = static_cast<int>(m_main.size());
    // The border point is added before this handler records its own step, so undo meets the dart's
    // record first and the border's after it. The short circuit keeps inner presses away from the
    // border handler.
    const bool made = IsOutlinePress(kind, n) && AddBorderPoint(x, y);
    // Kept for UndoStep, which removes the first outline point along with the first main point.
    if (n == 1) m_bFirstMadeBorderPoint = made;
    if (n == MainPointsOf(kind)) {
        // The third press of this kind also ends the second leg, so it must become a node before
        // Build makes the line. No undo record is pushed, because Build pushes one for the whole
        // element.
        if (kind == KIND_INNER_TAPERED) AddMainToLegs(false);
        Build();
        // Build has just appended the element with false; the flag of the closing press is filled
        // in here so that Restore can take its outline point back.
        if (!m_built.empty()) m_built.back().second = made;
    } else if (IsPleatKind(kind)) {
        // Pleat points stay in m_main only, so the tone and undo record that AddMainToLegs would
        // give are made here.
        TonePoint();
        m_pWnd->PushUndo(GetReadSize(), m_pPreview.get());
    } else {
        AddMainToLegs(true);
    }
    SetInProgress();
}

void CDigiDartPleatHandler::AddMainToLegs(bool record) {
    const int kind = Kind();
    const int n = static_cast<int>(m_main.size());
    const bool twoLegs = kind == KIND_TAPERED || kind == KIND_DIAMOND || kind == KIND_INNER_TAPERED;
    // Press 1 starts leg A, press 2 ends A and, with two legs, starts B, and press 3 ends B. A
    // tapered dart thus gets A = {p1 ... p2} and B = {p2 ... p3}, with p2 in both.
    const bool toA = n <= 2, toB = twoLegs && n >= 2;
    if (!twoLegs && n > 2) {
        ToneRefused();
        return;
    }
    CGDPPoint* point = m_main.back();
    const int u = m_pWnd->GetStyle()->GetUnitsPerMM();
    // The size test spares the first node, whose point is a main point held in m_main as well. The
    // nodes after it belong to this leg alone, so their points can be deleted with them.
    auto trim = [&](std::vector<CGDCtrlPoint*>& leg) {
        // Leg points within a millimetre of the main point give way to it.
        while (leg.size() > 1 && DistanceTo(leg.back()->m_pPoint, point->GetPos(GetReadSizeOrBase()).x,
                                            point->GetPos(GetReadSizeOrBase()).y) < u) {
            CGDCtrlPoint* node = leg.back();
            leg.pop_back();
            if (m_pWnd->GetGradePoint() == node->m_pPoint) m_pWnd->SetGradePoint(nullptr);
            delete node->m_pPoint;
            delete node;
        }
    };
    if (toA) {
        trim(m_legA);
        m_legA.push_back(NewNode(point, NODE_CORNER, 1));
    }
    if (toB) {
        trim(m_legB);
        m_legB.push_back(NewNode(point, NODE_CORNER, 1));
    }
    TonePoint();
    m_pWnd->SetGradePoint(point);
    if (record) m_pWnd->PushUndo(GetReadSize(), m_pPreview.get());
}

void CDigiDartPleatHandler::AddLegPoint(int x, int y, int grading, int curve) {
    if (!m_pWnd->GetPiece()) return;
    const int kind = Kind();
    const int n = static_cast<int>(m_main.size());
    // The number of main points pressed so far selects the leg: after one it is A, after two it is
    // B for the kinds with two legs. Pleats, and presses before the first or after the last of
    // these points, leave it null and sound the refusal.
    std::vector<CGDCtrlPoint*>* leg = nullptr;
    if (kind == KIND_V || kind == KIND_INNER_V) {
        if (n == 1) leg = &m_legA;
    } else if (!IsPleatKind(kind)) {
        if (n == 1) leg = &m_legA;
        if (n == 2) leg = &m_legB;
    }
    if (!leg) {
        ToneRefused();
        return;
    }
    if (!leg->empty()) {
        // Compared in the base size; a point under a millimetre from the leg's newest one is
        // ignored before any tone sounds.
        const CPoint last = leg->back()->m_pPoint->GetPos(m_pWnd->GetStyle()->GetBaseSizeIndex());
        if (std::hypot(static_cast<double>(x) - last.x, static_cast<double>(y) - last.y) <
            m_pWnd->GetStyle()->GetUnitsPerMM())
            return;
    }
    if (grading)
        ToneMarkedPoint();
    else
        TonePoint();
    CGDPPoint* point = NewPoint(x, y);
    leg->push_back(NewNode(point, curve ? NODE_CURVE : NODE_CORNER, grading));
    // An ungraded point clears the grade point, so the previous one does not stay selected.
    m_pWnd->SetGradePoint(grading ? point : nullptr);
    m_pWnd->PushUndo(GetReadSize(), m_pPreview.get());
}

CGDPLine* CDigiDartPleatHandler::MakeLegLine(const std::vector<CGDCtrlPoint*>& leg) const {
    CGPattern* piece = m_pWnd->GetPiece();
    auto* line = new CGDPLine(piece, RGB(0, 0, 0), 1);
    line->SetLineType(0);
    line->SetDecoration(1, 1, 0, 1);
    CGDCtrlPointList nodes;
    for (size_t i = 0; i < leg.size(); ++i) {
        nodes.AddTail(leg[i]);
        // The first and last nodes are main points that Build has already added to the piece. Of a
        // leg with four nodes, only those at index 1 and 2 are added here.
        if (i > 0 && i + 1 < leg.size()) piece->AddCtrlPoint(leg[i]->m_pPoint);
    }
    line->SetNodes(nodes);
    piece->AddCtrlPoint(line);
    return line;
}

void CDigiDartPleatHandler::Build() {
    CGPattern* piece = m_pWnd->GetPiece();
    const int kind = Kind();
    const int u = m_pWnd->GetStyle()->GetUnitsPerMM();
    ToneFalling();
    CGDPPoint* p1 = m_main[0];
    CGDPPoint* p2 = m_main[1];
    CGDPPoint* p3 = m_main[2];
    // Stays null for the three-point kinds, whose branches below do not use it.
    CGDPPoint* p4 = m_main.size() > 3 ? m_main[3] : nullptr;
    // Must come before MakeLegLine, which leaves out the end points because they are added here.
    for (CGDPPoint* p : m_main) piece->AddCtrlPoint(p);
    const int tip = SettingToUnits(g_DartPunchTip, u), waist = SettingToUnits(g_DartPunchWaist, u),
              base = SettingToUnits(g_DartPunchBase, u), radius = SettingToUnits(g_DrillRadius, u);
    const int depth = SettingToUnits(g_NotchDepth, u), width = SettingToUnits(g_NotchWidth, u);
    CGPPrimitive* element = nullptr;
    // Settings for darts on the outline; innerCodes leaves out fold direction and notches.
    auto borderCodes = [&](CGBorderDart* dart) {
        dart->SetParam(g_MatchNotchValue1);
        dart->SetFoldDirection(g_MatchNotchValue2);
        dart->SetPunch(g_DrillCommand, radius);
        dart->SetNotches(g_NotchCommand, g_NotchType, depth, width);
    };
    auto innerCodes = [&](CGInnerDart* dart) {
        dart->SetParam(g_MatchNotchValue1);
        dart->SetPunch(g_DrillCommand, radius);
    };
    if (IsPleatKind(kind)) {
        // Only the first pleat line becomes a line object, with new nodes on p1 and p2; the second
        // is given to the pleat as two bare points.
        auto* line = new CGDPLine(piece, RGB(255, 255, 255), 1);
        CGDCtrlPointList nodes;
        nodes.AddTail(NewNode(p1, NODE_CORNER, 1));
        nodes.AddTail(NewNode(p2, NODE_CORNER, 1));
        line->SetNodes(nodes);
        piece->AddCtrlPoint(line);
        CPleatParams params;
        params.lineStart1 = p1;
        params.lineEnd1 = p2;
        params.lineStart2 = p4;
        params.lineEnd2 = p3;
        params.pleatLine = line;
        params.foldToOtherSide = m_pWnd->m_nFoldDirection;
        params.hidden = kind == KIND_KNIFE_HIDDEN || kind == KIND_BOX_HIDDEN ? 1 : 0;
        CGPleat* pleat = kind <= KIND_KNIFE_HIDDEN ? static_cast<CGPleat*>(new CGKnifePleat(piece, 1))
                                                   : static_cast<CGPleat*>(new CGBoxPleat(piece, 1));
        pleat->SetParamsUniform(params, 0);
        pleat->SetLineAttributes(SettingToUnits(g_PleatLineSettings.spacing, u), g_PleatLineSettings.count,
                                 SettingToUnits(g_PleatLineSettings.start, u));
        pleat->SetNotches(g_NotchCommand, g_NotchType, depth, width);
        element = pleat;
    } else if (kind == KIND_V || kind == KIND_INNER_V) {
        CGDPLine* legA = MakeLegLine(m_legA);
        if (kind == KIND_V) {
            auto* dart = new CGVDart(piece);
            borderCodes(dart);
            // SetParams takes both leg ends and then the apex, whereas the presses came as end,
            // apex, end; hence p1, p3, p2.
            dart->SetParams({nullptr, p1, p3, p2, legA, tip});
            element = dart;
        } else {
            auto* dart = new CGInnerVDart(piece);
            innerCodes(dart);
            dart->SetParams({p1, p3, p2, legA, tip, base});
            element = dart;
        }
    } else {
        CGDPLine* legA = MakeLegLine(m_legA);
        CGDPLine* legB = MakeLegLine(m_legB);
        if (kind == KIND_TAPERED) {
            auto* dart = new CGTaperedDart(piece);
            borderCodes(dart);
            // Press order is mouth start, waist, tip, mouth end, so p4 moves up beside p1 to match
            // the parameters.
            dart->SetParams({nullptr, p1, p4, p2, p3, legA, legB, tip, waist});
            element = dart;
        } else if (kind == KIND_DIAMOND) {
            auto* dart = new CGDiamondDart(piece);
            innerCodes(dart);
            dart->SetParams({p1, p4, p2, p3, legA, legB, tip, waist, base});
            element = dart;
        } else {
            auto* dart = new CGInnerTaperedDart(piece);
            innerCodes(dart);
            dart->SetParams({p1, p3, p2, legA, legB, tip, waist});
            element = dart;
        }
    }
    const int size = GetReadSize();
    AddToPiece(piece, size, element);
    // The record carries the element itself, not the preview, which is what leads UndoStep to
    // Restore.
    m_pWnd->PushUndo(size, element);
    // True for the pleats, the V dart and the tapered dart, the kinds whose presses IsOutlinePress
    // can accept.
    if (kind <= KIND_V || kind == KIND_TAPERED) {
        if (m_pWnd->m_nInputState == DIGI_INPUT_BORDER)
            static_cast<CDigiBorderHandler*>(m_pWnd->Handler(DIGI_SLOT_BORDER))->AddPendingDetail(element);
        else if (m_pWnd->m_nInputState == DIGI_INPUT_INNER_BORDER)
            static_cast<CDigiBorderHandler*>(m_pWnd->Handler(DIGI_SLOT_INNER_BORDER))->AddPendingDetail(element);
    }
    // The points and nodes are the element's now.
    m_main.clear();
    m_legA.clear();
    m_legB.clear();
    m_built.emplace_back(element, false);
    m_bFirstMadeBorderPoint = false;
}

void CDigiDartPleatHandler::RemoveNewest(int leg) {
    auto& nodes = leg == 0 ? m_legA : m_legB;
    if (nodes.empty()) return;
    CGDCtrlPoint* node = nodes.back();
    nodes.pop_back();
    CGDPPoint* point = node->m_pPoint;
    delete node;
    if (m_pWnd->GetGradePoint() == point) m_pWnd->SetGradePoint(nullptr);
    // Leg B's first node shares its point with the last node of leg A. Deleting the point now
    // would leave that node dangling, so it is kept until A's node is gone.
    const bool shared = leg == 1 && !m_legA.empty() && m_legA.back()->m_pPoint == point;
    if (!shared) delete point;
    if (!nodes.empty()) return;
    // An emptied leg started at the newest main point: it goes too.
    if (!m_main.empty() && m_main.back() == point) m_main.pop_back();
    // Undoing the waist when B = {p2}: B's node went above, m_main dropped p2, and now A loses its
    // node on p2 before the point is deleted. What remains is the state before the second main
    // press.
    if (leg == 1 && shared) {
        delete m_legA.back();
        m_legA.pop_back();
        delete point;
    }
}

void CDigiDartPleatHandler::Restore(CGPattern* piece, CGPPrimitive* element) {
    int kind = KIND_V;
    std::vector<CGDPPoint*> points;
    CGDPLine *lineA = nullptr, *lineB = nullptr;
    if (!ElementPoints(element, &kind, &points, &lineA, &lineB)) return;
    bool made = false;
    // Searched from the newest, as undo normally meets the latest element first. If the element is
    // not listed, made stays false and no border point is taken back.
    for (auto it = m_built.rbegin(); it != m_built.rend(); ++it)
        if (it->first == element) {
            made = it->second;
            // A reverse iterator's base lies one element further on, so stepping once before
            // converting gives the entry that was found.
            m_built.erase(std::next(it).base());
            break;
        }
    ClearPending();
    // Kind() reads the window, so the later undo steps and presses follow the restored element's
    // kind even if another was chosen meanwhile.
    m_pWnd->m_nDartKind = kind;
    // All main points but the last, because undoing the element undoes its closing press: two of
    // three, or three of four.
    const size_t kept = kind == KIND_V || kind == KIND_INNER_V || kind == KIND_INNER_TAPERED ? 2 : 3;
    std::vector<const CGDPPoint*> sources;
    for (size_t i = 0; i < kept && i < points.size(); ++i) {
        // Works on copies, since the element is deleted from the piece below; the copying has to
        // be finished before that.
        CGDPPoint* p = NewPoint(0, 0);
        if (points[i]) CopyPositions(p, points[i]);
        m_main.push_back(p);
        sources.push_back(points[i]);
    }
    auto rebuild = [&](CGDPLine* line, std::vector<CGDCtrlPoint*>& leg) {
        if (!line) return;
        CGDCtrlPointList nodes;
        line->GetNodes(&nodes);
        for (POSITION pos = nodes.GetHeadPosition(); pos;) {
            const CGDCtrlPoint* old = nodes.GetNext(pos);
            CGDPPoint* point = nullptr;
            // A node on a kept main point is tied to that point's copy in m_main, so the sharing
            // is rebuilt. ClearPending and RemoveNewest compare pointers and would otherwise treat
            // the waist as two points.
            for (size_t i = 0; i < sources.size(); ++i)
                if (sources[i] && sources[i] == old->m_pPoint) point = m_main[i];
            if (!point) {
                point = NewPoint(0, 0);
                if (old->m_pPoint) CopyPositions(point, old->m_pPoint);
            }
            leg.push_back(NewNode(point, old->m_nType, old->m_nGrading));
        }
    };
    rebuild(lineA, m_legA);
    rebuild(lineB, m_legB);
    m_pWnd->DeleteFromPiece(-1, element);
    if (kind <= KIND_V || kind == KIND_TAPERED) TakeBackBorderPoint(made);
    if (kind == KIND_INNER_TAPERED && !m_legB.empty()) {
        // The third main point is pressed again.
        CGDCtrlPoint* node = m_legB.back();
        // The second tip was not among the kept points, so rebuild gave it a point of its own, and
        // that can be deleted with its node.
        m_legB.pop_back();
        delete node->m_pPoint;
        delete node;
    }
    (void)piece;
}

int CDigiDartPleatHandler::UndoStep(CGPattern* piece, int, CGPPrimitive* element) {
    const int kind = Kind();
    const int n = static_cast<int>(m_main.size());
    if (IsPieceElement(element, piece)) {
        Restore(piece, element);
    } else if (IsPleatKind(kind)) {
        if (!m_main.empty()) {
            CGDPPoint* p = m_main.back();
            m_main.pop_back();
            if (m_pWnd->GetGradePoint() == p) m_pWnd->SetGradePoint(nullptr);
            delete p;
            // Of the pending pleat presses only the first can have made an outline point, so
            // nothing is taken back until m_main is empty.
            if (m_main.empty()) TakeBackBorderPoint(m_bFirstMadeBorderPoint);
        }
    } else if (n == 1) {
        RemoveNewest(0);
        // An empty leg A means the first main point itself has gone; while shaping points were
        // being removed, its outline point had to stay.
        if (m_legA.empty() && (kind == KIND_V || kind == KIND_TAPERED)) TakeBackBorderPoint(m_bFirstMadeBorderPoint);
    } else if (n == 2) {
        if (kind == KIND_V || kind == KIND_INNER_V) {
            // No leg points are accepted after the apex, so it is the newest node. RemoveNewest
            // drops a main point only when the leg becomes empty, and p1 is still there, so m_main
            // is shortened here.
            m_main.pop_back();  // its node holds the point
            RemoveNewest(0);
        } else {
            // Removes a shaping point of leg B or, once only the waist is left there, the waist
            // from both legs and m_main.
            RemoveNewest(1);
        }
    } else if (n == 3) {
        // The third main point ends leg B and nothing can follow it there. B keeps its earlier
        // nodes, so RemoveNewest would not take the point out of m_main.
        m_main.pop_back();
        RemoveNewest(1);
    }
    SetInProgress();
    return 1;
}

void CDigiDartPleatHandler::Draw(CDC* dc, double unitsPerPixel) {
    const CViewTransform view(unitsPerPixel, CPoint(0, 0));
    const int base = m_pWnd->GetStyle()->GetBaseSizeIndex();
    auto polyline = [&](const std::vector<CGDPPoint*>& points) {
        for (size_t i = 0; i < points.size(); ++i) {
            // Drawn in the base size whatever size is being read. An empty list draws nothing, and
            // a single point only moves the pen.
            const CPoint p = view.ModelToScreen(points[i]->GetPos(base));
            if (i == 0)
                dc->MoveTo(p);
            else
                dc->LineTo(p);
        }
    };
    auto legPoints = [](const std::vector<CGDCtrlPoint*>& leg) {
        std::vector<CGDPPoint*> out;
        for (const CGDCtrlPoint* node : leg) out.push_back(node->m_pPoint);
        return out;
    };
    const int kind = Kind();
    if (IsPleatKind(kind)) {
        // Pleats have no leg nodes, so the main points are joined directly in press order.
        polyline(m_main);
        return;
    }
    polyline(legPoints(m_legA));
    if (kind == KIND_V || kind == KIND_INNER_V) return;
    // Leg B already begins with the waist as its own first node, so its line starts where leg A
    // ends.
    std::vector<CGDPPoint*> b = legPoints(m_legB);
    if (kind != KIND_INNER_TAPERED && m_main.size() > 3) b.push_back(m_main[3]);
    polyline(b);
}
