/*
 * Lets the user put new texts on the drawing, carry existing ones with the mouse and edit them in
 * a dialog, both for free design texts and for texts of a piece. m_nState steers it: 0 is idle, 1
 * means a text hangs on the cursor until the next left press, 2 means the edit dialog is open. A
 * press on a text starts carrying it, while a press elsewhere and its release create a text
 * through AddText. Each of these calls SaveUndo before it touches the model, because giving up
 * relies on RollBack.
 */
#include "tools/editing/TextTool.h"

#include "geometry/Distances.h"
#include "geometry/PointsLines.h"
#include "model/CurrentUnits.h"
#include "model/edit/PatternGeometry.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPText.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GPatternText.h"
#include "model/piece/GPattern.h"
#include "platform/Rounding.h"
#include "settings/ViewSettings.h"
#include "tooldialogs/editing/TextDialogs.h"
#include "tools/ToolCatalog.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kTextPi = 3.14159265359;
constexpr int kDesignTextKind = 4;

// A pick in a piece has the piece's own coordinates. Bringing it to work coordinates makes a press
// and a release comparable even when they lie in different pieces.
CPoint PickWorkPoint(const CPickInfo& pick) {
    return pick.m_pPiece ? PatternToWorkPoint(pick.m_pPiece, pick.m_pt.x, pick.m_pt.y) : pick.m_pt;
}

double PieceTurnDegrees(const CGPattern* piece) {
    int shown = 0;
    CPoint offset, centre;
    double angle = 0.0;
    piece->GetPlacement(&shown, &offset, &centre, &angle);
    return angle * 180.0 / kTextPi;
}

// The new font of a text whose font is `was`.
LOGFONT MergedFont(const LOGFONT& was, const LOGFONT& chosen, int applyFont, int applyHeight) {
    // A text keeps its own angle whatever is chosen. For a text of height 500 and escapement 900
    // and a chosen font of height 700, applyFont alone gives the new face at 500 and 900, and
    // applyHeight alone gives the old face at 700.
    LOGFONT out = was;
    if (applyFont) {
        out = chosen;
        out.lfEscapement = was.lfEscapement;
        out.lfOrientation = was.lfOrientation;
        if (!applyHeight) out.lfHeight = was.lfHeight;
    } else if (applyHeight) {
        out.lfHeight = chosen.lfHeight;
    }
    return out;
}

void Repaint() { CTKSTool::Redraw(); }

// Around the anchor of a text, view pixels: what is typed shows there.
constexpr double kTextRoomPixels = 80.0;

// Tells the text dialog what it leaves in sight: the text's box and room
// around its anchor (view pixels, turned into the screen's with the view).
void KeepTextInSight(CTextDlgBase& dlg, CPoint anchor, const std::vector<CPoint>& box, LONG fontHeight) {
    CGStyle* style = CTKSTool::GetStyle();
    CRect view;
    if (!style || !g_ToolHost || !g_ToolHost->GetViewScreenRect(&view)) return;
    // The scale is in model units per pixel, with 1 standing in for a scale that is not positive.
    const double scale = style->GetViewScale() > 0.0 ? style->GetViewScale() : 1.0;
    // A font height of 1000 at scale 20 gives 200 pixels of room, while a height of 300 would give
    // 60 and is raised to 80. The absolute value is taken because LOGFONT heights may be negative.
    const int room = RoundClamp(std::max(kTextRoomPixels, 4.0 * std::abs(static_cast<double>(fontHeight)) / scale));
    CRect clear(anchor.x - room, anchor.y - room, anchor.x + room, anchor.y + room);
    // Each corner becomes a rectangle one pixel wide and high, since a union ignores empty
    // rectangles.
    for (const CPoint& p : box) clear.UnionRect(clear, CRect(p.x, p.y, p.x + 1, p.y + 1));
    clear.OffsetRect(view.left, view.top);
    dlg.m_rcKeepClear = clear;
    dlg.m_rcArea = view;
}

}  // namespace

CTString::CTString() {
    CTString::Reset();
}

// Drops the pointers without undoing anything, so a text being carried stays where it is. Paths
// that must take the move back call RollBack first.
void CTString::Reset() {
    CTKSTool::Reset();
    m_PressPick.Clear();
    m_nState = 0;
    m_pDesignText = nullptr;
    m_pPieceText = nullptr;
    m_nTextSize = -1;
    m_bPressed = 0;
}

void CTString::Deactivate() {
    // Only a carried text is taken back here, as the edit dialog in state 2 settles its own
    // outcome.
    if (m_nState == 1) RollBack();
    CTKSTool::Deactivate();
}

bool CTString::PickIsText() const {
    const CPickInfo& pick = m_PickState.m_Pick;
    if (pick.m_nKind == PICK_PIECE_ELEMENT) return pick.m_pHost && pick.m_pHost->GetKind() == PK_TEXT;
    if (pick.m_nKind == PICK_ELEMENT)
        return !pick.m_pHost && pick.m_pElement && pick.m_pElement->GetKind() == kDesignTextKind;
    return false;
}

int CTString::OnMouseMove(UINT flags, CPoint pt) {
    SetCursorId(kCursorString);
    SetPrompt(kPromptString);
    // State 2 also ends here: CarryTo ignores it, so mouse moves during the edit dialog neither
    // pick nor move anything.
    if (m_nState != 0) {
        CarryTo(pt);
        return 1;
    }
    CGStyle* style = GetStyle();
    CPickState& state = m_PickState;
    state.Reset();
    state.m_nPromptId = static_cast<int>(kPromptString);
    // With the button held the masks for texts are not set again after the reset, as the drag is
    // meant to find a place and a direction.
    if (!m_bPressed) {
        state.m_nDetailMask = PD_ELEMENT | PD_PIECE_ELEMENT;
        state.m_nElementKinds = 4;
        state.m_nPieceKinds = PK_TEXT;
    }
    // The base size first, then every size, then the free position.
    state.m_nSizeFilter = style ? style->GetBaseSizeIndex() : -1;
    int found = CTKSTool::OnMouseMove(flags, pt);
    if (!found) {
        state.m_nSizeFilter = -1;
        found = CTKSTool::OnMouseMove(flags, pt);
    }
    if (!found) {
        state.m_nDetailMask = PD_FREE;
        found = CTKSTool::OnMouseMove(flags, pt);
    }
    RedrawToolGraphics();
    return found;
}

void CTString::CarryTo(CPoint pt) {
    CGStyle* style = GetStyle();
    if (!style || m_nState != 1) return;
    if (m_pDesignText) {
        // Moves by the distance from the last cursor position instead of jumping to the cursor, so
        // the text keeps its offset from the point where it was grabbed.
        const CPoint now = style->ScreenToModel(pt), was = style->ScreenToModel(m_LastCursor);
        const CPoint at = m_pDesignText->GetPosition();
        m_pDesignText->SetPosition(at.x + now.x - was.x, at.y + now.y - was.y);
    } else if (m_pPieceText) {
        CGPattern* piece = m_pPieceText->GetPattern();
        CGDPPoint* anchor = m_pPieceText->GetAnchor();
        if (piece && anchor) {
            // Both cursor positions are converted by the piece, so the step is in the coordinates
            // of the anchor.
            const CPoint now = piece->ScreenToPattern(pt.x, pt.y), was = piece->ScreenToPattern(m_LastCursor.x, m_LastCursor.y);
            const CSize d(now.x - was.x, now.y - was.y);
            // A text taken in the base size moves in all sizes by the same step, unless
            // g_MatchOneSize is set. Taken in another size, it moves in that size alone.
            const bool everySize = !g_MatchOneSize && m_nTextSize == style->GetBaseSizeIndex();
            for (int s = 0; s < anchor->GetPosCount(); ++s)
                if (s == m_nTextSize || everySize) {
                    const CPoint p = anchor->GetPos(s);
                    anchor->SetPos(s, p.x + d.cx, p.y + d.cy);
                }
            piece->UpdateCtrlPoint(anchor);
        }
    }
    // Has to follow the move, as the next step is measured from here. Without it each move would
    // add the earlier distance again.
    m_LastCursor = pt;
    Repaint();
}

int CTString::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_nState != 0) {
        // Put down where it was carried; the pick-up's entry takes it back.
        Reset();
        Repaint();
        return 1;
    }
    OnMouseMove(flags, pt);
    const CPickInfo& pick = m_PickState.m_Pick;
    if (PickIsText()) {
        // Saved before the first step of the carry, so Cancel and Deactivate can roll back to the
        // place where the text was picked up.
        SaveUndo();
        if (pick.m_nKind == PICK_PIECE_ELEMENT) {
            m_pPieceText = dynamic_cast<CGPatternText*>(pick.m_pHost);
            m_nTextSize = pick.m_nSize;
        } else {
            m_pDesignText = dynamic_cast<CGDPText*>(pick.m_pElement);
        }
        m_LastCursor = pt;
        m_nState = 1;
    } else {
        // Nothing is created yet. The press is only remembered, and its release decides on
        // position and angle.
        m_bPressed = 1;
        m_PressPick = pick;
        m_PressPoint = PickWorkPoint(pick);
    }
    Repaint();
    return 1;
}

int CTString::OnLButtonUp(UINT flags, CPoint pt) {
    OnMouseMove(flags, pt);
    // The release after a pick-up ends here, so the text is carried with the button up. The
    // release after putting a text down ends here too, since Reset has cleared m_bPressed.
    if (m_nState != 0 || PickIsText() || !m_bPressed) return 1;
    AddText();
    Reset();
    Deactivate();
    Repaint();
    return 1;
}

void CTString::AddText() {
    CGStyle* style = GetStyle();
    if (!style) return;
    const CPickInfo release = m_PickState.m_Pick;
    const CPoint r = PickWorkPoint(release), s = PickWorkPoint(m_PressPick);
    // The pick radius in pixels, times the view scale, gives model units, so the same hand
    // movement counts as a drag at every zoom.
    const double tolerance = g_PickRadius * style->GetViewScale();
    LOGFONT font = g_TextToolFont;
    font.lfHeight = SettingToUnits(g_TextToolFont.lfHeight);
    CPickInfo place = release;
    // A drag sets the text at the press point along the drag, and a mere click sets it at the
    // release point with the font's own angle.
    if (PointDistance(s, r) > tolerance) {
        place = m_PressPick;
        const double d = GetLineAngle(s, r) * 180.0 / kTextPi;
        // Escapement counts in tenths of a degree. A drag at 30 degrees gives 330 and so 3300, and
        // in a piece turned by 10 degrees it gives 340 and so 3400.
        const double a = 360.0 - d + (place.m_pPiece ? PieceTurnDegrees(place.m_pPiece) : 0.0);
        font.lfEscapement = RoundClamp(a * 10.0);
    }
    // Comes before the anchor and the text are added, so that RollBack removes both.
    SaveUndo();
    CGPattern* piece = place.m_pPiece;
    CGPatternText* pieceText = nullptr;
    CGDPText* designText = nullptr;
    if (piece) {
        auto* anchor = new CGDPPoint(piece, g_LineColor, 1);
        anchor->SetPos(-1, place.m_pt.x, place.m_pt.y);
        // The text enters the model empty, and the dialog then works on the real element.
        pieceText = CGPatternText::CGPatternTextFromParams(piece, anchor, font, "");
        piece->AddCtrlPoint(anchor);
        piece->AddPrimitive(pieceText);
        piece->AddToSize(-1, pieceText);
    } else {
        designText = new CGDPText(style, g_LineColor, 1);
        designText->SetTextAttributes(place.m_pt, "", font);
        style->AddCtrlPoint(designText);
    }
    CStringDlg dlg;
    KeepTextInSight(dlg, piece ? piece->PatternToScreen(place.m_pt.x, place.m_pt.y) : style->ModelToScreen(place.m_pt),
                    {}, font.lfHeight);
    dlg.m_pPieceText = pieceText;
    dlg.m_pDesignText = designText;
    dlg.m_bPieceText = pieceText != nullptr;
    dlg.m_fnRepaint = [] { Repaint(); };
    const bool ok = dlg.DoModal() == IDOK;
    // A piece text has wording per size, so it counts as blank only when all sizes agree and that
    // common text is blank.
    const bool blank = pieceText ? AllTextsEqual(dlg.m_SizeTexts) && IsBlankText(dlg.m_SizeTexts.front())
                                 : IsBlankText(dlg.m_strText) != 0;
    // Cancel leaves the style as it was: no new text, no font given to the
    // others. After OK every text takes the font chosen in the font dialog.
    if (!ok) {
        RollBack();
        return;
    }
    // The font every text takes: the dialog's own, with the height and angle
    // typed after the font choice; a design text's as it now holds it.
    LOGFONT chosen = dlg.m_WorkingFont;
    // Read before a blank design text is deleted further down.
    if (designText) {
        CPoint at;
        std::string text;
        designText->GetTextAttributes(&at, &text, &chosen);
    }
    const bool everyText = dlg.m_bAllFont || dlg.m_bAllHeight;
    if (blank) {
        if (!everyText) {
            RollBack();
            return;
        }
        // The entry stays to hold the change of every text: the blank new
        // text goes within it.
        if (pieceText) piece->DeletePrimitive(-1, pieceText);
        else style->DeleteCtrlPoint(designText);
    }
    if (everyText) ApplyFontToAllTexts(GetStyle(), chosen, dlg.m_bAllFont, dlg.m_bAllHeight);
}

int CTString::OnEnterDown() {
    EditText();
    return 1;
}

int CTString::OnRButtonDown(UINT flags, CPoint pt) {
    // The right button does nothing while a text is carried or edited.
    if (m_nState != 0) return 1;
    const int kind = m_PickState.m_Pick.m_nKind;
    if (kind == PICK_PIECE_ELEMENT || kind == PICK_ELEMENT) {
        EditText();
        return 1;
    }
    return CTKSTool::OnRButtonDown(flags, pt);
}

void CTString::EditText() {
    if (m_nState != 0 || !PickIsText()) return;
    CGStyle* style = GetStyle();
    if (!style) return;
    // A copy, so that the choice of branch does not depend on the live pick state.
    const CPickInfo pick = m_PickState.m_Pick;
    SaveUndo();
    // Set before the dialog opens: it blocks a second EditText and stops mouse moves from carrying
    // the text.
    m_nState = 2;
    CTextEditDlg dlg;
    if (pick.m_nKind == PICK_PIECE_ELEMENT) {
        m_pPieceText = dynamic_cast<CGPatternText*>(pick.m_pHost);
        m_nTextSize = pick.m_nSize;
        dlg.m_pPieceText = m_pPieceText;
    } else {
        m_pDesignText = dynamic_cast<CGDPText*>(pick.m_pElement);
        dlg.m_pDesignText = m_pDesignText;
    }
    KeepEditedTextInSight(dlg);
    dlg.m_fnRepaint = [] { Repaint(); };
    if (dlg.DoModal() == IDOK) {
        LOGFONT font;
        if (m_pPieceText) {
            CGDPPoint* anchor = nullptr;
            std::vector<std::string> texts;
            // The font is fetched before a blank text is deleted, because the call for all texts
            // below still needs it.
            m_pPieceText->GetTextAttributes(&anchor, &texts, &font);
            if (AllTextsEqual(dlg.m_SizeTexts) && IsBlankText(dlg.m_SizeTexts.front()))
                if (CGPattern* piece = m_pPieceText->GetPattern()) piece->DeletePrimitive(-1, m_pPieceText);
        } else if (m_pDesignText) {
            CPoint at;
            std::string text;
            m_pDesignText->GetTextAttributes(&at, &text, &font);
            if (IsBlankText(dlg.m_strText)) style->DeleteCtrlPoint(m_pDesignText);
        }
        if (dlg.m_bAllFont || dlg.m_bAllHeight) ApplyFontToAllTexts(style, font, dlg.m_bAllFont, dlg.m_bAllHeight);
    } else {
        // Takes the model back to the entry saved before the dialog opened.
        RollBack();
    }
    Reset();
    Repaint();
}

void CTString::KeepEditedTextInSight(CTextDlgBase& dlg) const {
    CGStyle* style = GetStyle();
    std::vector<CPoint> box;
    if (m_pPieceText) {
        CGPattern* piece = m_pPieceText->GetPattern();
        CGDPPoint* anchor = m_pPieceText->GetAnchor();
        if (!piece || !anchor) return;
        // Without a size of its own the text is measured in the base size.
        const int size = m_nTextSize >= 0 ? m_nTextSize : style->GetBaseSizeIndex();
        CPointList outline;
        m_pPieceText->GetTextOutline(size, &outline);
        // Outline and anchor are turned into view pixels, which KeepTextInSight expects.
        for (const CPoint& p : outline) box.push_back(piece->PatternToScreen(p.x, p.y));
        const CPoint at = anchor->GetPos(size);
        KeepTextInSight(dlg, piece->PatternToScreen(at.x, at.y), box, dlg.ElementFont().lfHeight);
    } else if (m_pDesignText) {
        CPointList corners;
        m_pDesignText->GetBoxCorners(&corners);
        for (const CPoint& p : corners) box.push_back(style->ModelToScreen(p));
        KeepTextInSight(dlg, style->ModelToScreen(m_pDesignText->GetPosition()), box, dlg.ElementFont().lfHeight);
    }
}

void CTString::Cancel() {
    // A text carried away goes back: the pick-up's entry is taken back.
    if (m_nState != 0) RollBack();
    CTKSTool::Cancel();
    Repaint();
}

int CTString::UndoStep() {
    Cancel();
    return 1;
}

// Goes through the free texts of the style and then the texts of each piece. Position or anchor
// and wording are read and written back as they were, so only the font changes, and each text
// merges the choice with its own font.
void CTString::ApplyFontToAllTexts(CGStyle* style, const LOGFONT& font, int applyFont, int applyHeight) {
    if (!style || (!applyFont && !applyHeight)) return;
    for (POSITION pos = style->GetFirstCtrlPointPosition(); pos;)
        if (auto* text = dynamic_cast<CGDPText*>(style->GetNextCtrlPoint(pos))) {
            CPoint at;
            std::string words;
            LOGFONT was;
            text->GetTextAttributes(&at, &words, &was);
            text->SetTextAttributes(at, words, MergedFont(was, font, applyFont, applyHeight));
        }
    for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
        CGPattern* piece = style->GetNextPattern(pos);
        for (POSITION p = piece->GetFirstPrimitivePosition(); p;)
            if (auto* text = dynamic_cast<CGPatternText*>(piece->GetNextPrimitive(p))) {
                CGDPPoint* anchor = nullptr;
                std::vector<std::string> texts;
                LOGFONT was;
                text->GetTextAttributes(&anchor, &texts, &was);
                text->SetTextAttributes(anchor, texts, MergedFont(was, font, applyFont, applyHeight));
            }
    }
}

void CTString::Draw(CDC* dc) {
    CGStyle* style = GetStyle();
    if (!style) return;
    if (m_nState != 0 && m_pDesignText) {
        HighlightDraftElement(dc, m_pDesignText);
    } else if (m_nState != 0 && m_pPieceText) {
        // Shows the text in the size it was picked in, or in the base size when none is set.
        HighlightPrimitive(dc, m_pPieceText, m_nTextSize >= 0 ? m_nTextSize : style->GetBaseSizeIndex(), false);
    } else if (PickIsText()) {
        CTKSTool::Draw(dc);
    }
    // Shows the line from the press to the present pick that will set the angle. Both ends are in
    // work coordinates, so it is drawn without a piece.
    if (m_bPressed) {
        CPointList direction;
        direction.AddTail(m_PressPoint);
        direction.AddTail(PickWorkPoint(m_PickState.m_Pick));
        DrawPointList(nullptr, dc, direction, 0, ToolLineWidth(), g_MarkColor1);
    }
}
