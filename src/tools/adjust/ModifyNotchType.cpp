// The notch-type tool: picks, the two dialogs, drawing.
#include "tools/adjust/ModifyNotchType.h"

#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/pick/PatternSelection.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/adjust/NotchTypeDlg.h"

#include <algorithm>

// The global pattern selection is emptied together with the tool's own lists, since it mirrors
// them. The redraw depends on g_ToolHost, so Reset can also run while there is no host.
void CTModifyNotchType::Reset() {
    m_Pieces.clear();
    m_Notches.clear();
    m_Candidates.clear();
    g_PatternSelection.ClearLists();
    if (g_ToolHost) Redraw();
    CTKSTool::Reset();
}

// m_Pieces is the master list; the global selection is rebuilt from it each time, so changes made
// there by others do not last.
void CTModifyNotchType::MirrorSelection() const {
    g_PatternSelection.ClearPatterns();
    for (CGPattern* piece : m_Pieces) g_PatternSelection.Add(piece);
}

// Looks in the base size and returns the first hit in piece order, which need not be the nearest.
// Within a piece its notches come before the notched ends of assistant lines. The result is
// written just when 1 is returned.
int CTModifyNotchType::PickNotch(UINT flags, CPoint pt, CNotchRef* out) const {
    CGStyle* style = GetStyle();
    // Holding Ctrl hides the notches, so with nothing chosen yet OnMouseMove goes on to pick the
    // piece beneath.
    if ((flags & MK_CONTROL) || !style) return 0;
    const int b = style->GetBaseSizeIndex();
    // The base index is checked before it is used, and a base size that is not shown has no
    // notches to pick.
    if (b < 0 || b >= style->GetSizeCount() || !style->GetSize(b)->IsShown()) return 0;
    const double tolerance = g_PickRadius * style->GetViewScale();
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        // The last test keeps the index within a piece that has lists for fewer sizes.
        if (!piece->IsShown() || piece->IsShadow() || b >= piece->GetSizeListCount()) continue;
        const CPoint p = piece->ScreenToPattern(pt.x, pt.y);
        for (POSITION e = piece->GetFirstInSize(b); e;) {
            CGPPrimitive* primitive = piece->GetNextInSize(b, e);
            if (primitive->GetKind() != PK_NOTCH) continue;
            CPoint nearest;
            double d = 0.0;
            if (!primitive->HitTest(b, p.x, p.y, tolerance, &nearest, &d)) continue;
            *out = CNotchRef{static_cast<CGNotchBase*>(primitive), nullptr, 0, b};
            return 1;
        }
        CNotchPick end;
        // For an assistant line the reference stores the curve and which end was hit, 0 for the
        // start and 1 for the end.
        if (PickAssistantNotchInSize(piece, b, p.x, p.y, tolerance, &end)) {
            *out = CNotchRef{nullptr, static_cast<CGAssistantCurve*>(end.m_pCurve), end.m_bAtStart ? 0 : 1, b};
            return 1;
        }
    }
    return 0;
}

int CTModifyNotchType::PickPiece(UINT flags, CPoint pt) {
    CPickState& state = m_PickState;
    state.m_nKindMask = PICK_AREA_PIECES;
    state.m_nSizeFilter = StyleBaseSize();
    state.m_nDetailMask = PD_FREE;
    state.m_pPieceFilter = nullptr;
    return CTKSTool::OnMouseMove(flags, pt);
}

// What has been chosen so far decides what can be picked: after a notch, further notches; after a
// piece, further pieces. With nothing chosen a notch wins over the piece it lies on.
int CTModifyNotchType::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorModifyNotchType);
    MirrorSelection();
    m_Candidates.clear();
    // Without this a piece found by an earlier move would remain in the pick, and OnLButtonDown
    // would take it for the piece under the click.
    m_PickState.m_Pick.Clear();
    int found = 0;
    CNotchRef ref;
    if (!m_Notches.empty()) {
        if ((found = PickNotch(flags, pt, &ref))) m_Candidates.push_back(ref);
    } else if (!m_Pieces.empty()) {
        found = PickPiece(flags, pt);
    } else if ((found = PickNotch(flags, pt, &ref))) {
        m_Candidates.push_back(ref);
    } else {
        found = PickPiece(flags, pt);
    }
    SetPrompt(IDS_PROMPT_NOTCH_TYPE);
    RedrawToolGraphics();
    return found;
}

int CTModifyNotchType::OnLButtonDown(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    CGPattern* bodyPiece = pick.m_nKind == PICK_FREE ? pick.m_pPiece : nullptr;
    // In piece mode a click toggles: with A and B chosen, clicking A leaves B. Removing the last
    // piece empties the list, and the next click may choose a notch again.
    if (!m_Pieces.empty()) {
        if (!bodyPiece) return 0;
        auto at = std::find(m_Pieces.begin(), m_Pieces.end(), bodyPiece);
        if (at != m_Pieces.end()) m_Pieces.erase(at);
        else m_Pieces.push_back(bodyPiece);
        MirrorSelection();
        Redraw();
        return 1;
    }
    if (!m_Notches.empty()) {
        // At most one candidate exists after a move; a click beside every notch adds nothing and
        // keeps the choice.
        m_Notches.insert(m_Notches.end(), m_Candidates.begin(), m_Candidates.end());
    } else if (bodyPiece) {
        m_Pieces.push_back(bodyPiece);
        MirrorSelection();
    } else if (!m_Candidates.empty()) {
        m_Notches.push_back(m_Candidates.front());
    } else {
        // A click on empty space with nothing chosen goes straight to the replacement dialog, here
        // with an empty piece selection.
        Apply();
        Finish();
        return 1;
    }
    Redraw();
    return 1;
}

int CTModifyNotchType::OnRButtonDown(UINT flags, CPoint pt) {
    // With nothing chosen the right button keeps its general meaning from the base class;
    // otherwise it ends the choice and opens the matching dialog.
    if (m_Pieces.empty() && m_Notches.empty()) return CTKSTool::OnRButtonDown(flags, pt);
    Apply();
    Finish();
    return 1;
}

int CTModifyNotchType::RunDialog(CDialog& dlg) { return static_cast<int>(dlg.DoModal()); }

// Picked notches and picked pieces exclude each other, so a filled notch list settles which of the
// two dialogs runs.
void CTModifyNotchType::Apply() {
    if (!m_Notches.empty()) {
        ApplyToPickedNotches();
        return;
    }
    // The dialog is not given the pieces directly; the global selection is brought up to date
    // before it opens.
    MirrorSelection();
    CReplaceNotchTypeDlg dlg;
    // Undo is passed as a callback and not saved here, so opening and closing the dialog does not
    // by itself push an entry.
    dlg.m_fnBeforeChange = [this] { SaveUndo(); };
    RunDialog(dlg);
    if (dlg.m_nChanged) Redraw();
}

void CTModifyNotchType::ApplyToPickedNotches() {
    CNotchTypeDlg dlg;
    // Leaving the dialog without OK returns before SaveUndo, so neither the notches nor the undo
    // list change.
    if (RunDialog(dlg) != IDOK) return;
    // One entry covers the whole loop, so a single undo restores every picked notch.
    SaveUndo();
    for (const CNotchRef& ref : m_Notches) {
        if (ref.m_pNotch) {
            // The dialog's edits are applied to each notch's own current attributes, not to one
            // common set.
            ref.m_pNotch->SetNotchAttributes(dlg.Edited(ref.m_pNotch->GetNotchAttributes(), dlg.m_nType));
            ref.m_pNotch->SetModified(-1);
        } else if (ref.m_pCurve) {
            // One set of values for both ends of the line.
            ref.m_pCurve->SetNotchParams(dlg.Edited(ref.m_pCurve->GetNotchParams(), dlg.m_nType));
            ref.m_pCurve->SetModified(-1);
        }
    }
    Redraw();
}

void CTModifyNotchType::Cancel() {
    Reset();
    Redraw();
}

void CTModifyNotchType::Finish() {
    Reset();
    CTKSTool::Finish();
    Redraw();
}

// A piece notch can be highlighted as a primitive, but a notch at the end of an assistant line is
// part of the curve, so its shape is built here from the geometry of that end and the curve's
// parameters.
void CTModifyNotchType::DrawRef(CDC* dc, const CNotchRef& ref) const {
    if (ref.m_pNotch) {
        HighlightPrimitive(dc, ref.m_pNotch, ref.m_nSize, false, g_MarkColor1);
        return;
    }
    if (!ref.m_pCurve || !ref.m_pCurve->GetPattern()) return;
    CGStyle* style = GetStyle();
    const CGNotchGeometry shape =
        ref.m_nEnd == 0 ? ref.m_pCurve->GetStartNotchGeometry(ref.m_nSize) : ref.m_pCurve->GetEndNotchGeometry(ref.m_nSize);
    const CAssistantNotchParams n = ref.m_pCurve->GetNotchParams();
    std::vector<CPointList> polylines;
    NotchShapePolylines(n.type, n.width, shape, style ? style->GetViewScale() : 1.0, &polylines);
    for (const CPointList& polyline : polylines)
        DrawPointList(ref.m_pCurve->GetPattern(), dc, polyline, 0, g_LineThickness + 1.0f, g_MarkColor1);
}

void CTModifyNotchType::Draw(CDC* dc) {
    // The notch under the cursor is drawn along with the chosen ones in the same colour, which
    // shows beforehand what a click would take.
    for (const CNotchRef& ref : m_Candidates) DrawRef(dc, ref);
    for (const CNotchRef& ref : m_Notches) DrawRef(dc, ref);
}
