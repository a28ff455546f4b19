/*
 * Lets the user choose a notch type, depth and width and, on request, cut mode and angle, either
 * as results for the caller or applied at once over a scope of pieces. Both dialogs open from the
 * global notch settings through InitShared, and on OK ReadShared turns the exchanged texts into
 * model lengths and an angle. Edited lays those results over existing attributes, so ReadShared
 * has to run before it. The replacing dialog then walks the pieces and writes back only the
 * notches and lines whose attributes really differ.
 */
#include "tooldialogs/adjust/NotchTypeDlg.h"

#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/elements/GStyle.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GNotchBase.h"
#include "model/piece/GPattern.h"
#include "platform/NumberText.h"
#include "settings/ToolSettings.h"
#include "tooldialogs/DialogText.h"
#include "tooldialogs/NotchAttrDlg.h"
#include "tooldialogs/RadioGroup.h"
#include "tooldialogs/SelectPatternDlg.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kNotchTypeItems = 5;
constexpr const char* kNotchTypeItemNames[kNotchTypeItems] = {"T", "V", "U", "I", "Box"};

std::string NotchTypeAngleText(double angle) { return FixedText(std::isfinite(angle) ? angle : 0.0, 2); }

// Turns the 1-based type setting into a list index; a setting outside 1 to 5 falls back to index
// 0. A setting of 3 gives index 2, the U entry.
int DefaultNotchTypeIndex() { return g_NotchType >= 1 && g_NotchType <= kNotchTypeItems ? g_NotchType - 1 : 0; }

}  // namespace

CNotchTypeDlgBase::CNotchTypeDlgBase(UINT id) : CDialog(id) {}

void CNotchTypeDlgBase::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_NTYPE_DEPTH, m_strDepth);
    DDX_Text(pDX, IDC_NTYPE_WIDTH, m_strWidth);
    DDX_Check(pDX, IDC_NTYPE_CHANGE_CUT, m_bChangeCutMode);
    ExchangeRadioGroup<2>(pDX, {IDC_NTYPE_CUT, IDC_NTYPE_DRAW_ONLY}, m_nCutRadio);
    DDX_Check(pDX, IDC_NTYPE_CHANGE_ANGLE, m_bChangeAngle);
    DDX_Text(pDX, IDC_NTYPE_ANGLE, m_strAngle);
}

// Fills the members only, so the caller must follow with UpdateData(FALSE) to show them. The two
// change checks keep their state, and the enabling follows them.
void CNotchTypeDlgBase::InitShared() {
    m_strDepth = LengthToTextCurrent(NotchAbsLength(SettingToUnits(g_NotchDepth)));
    m_strWidth = LengthToTextCurrent(NotchAbsLength(SettingToUnits(g_NotchWidth)));
    m_nCutRadio = 0;
    m_strAngle = NotchTypeAngleText(g_NotchAngle);
    EnableShared();
}

void CNotchTypeDlgBase::EnableShared() {
    EnableDlgItem(IDC_NTYPE_CUT, m_bChangeCutMode != 0);
    EnableDlgItem(IDC_NTYPE_DRAW_ONLY, m_bChangeCutMode != 0);
    EnableDlgItem(IDC_NTYPE_ANGLE, m_bChangeAngle != 0);
}

void CNotchTypeDlgBase::ReadShared() {
    // Depth and width are sizes: a typed sign is dropped, as the notch
    // attribute dialog does.
    m_nDepth = NotchAbsLength(TextToLengthCurrent(m_strDepth));
    m_nWidth = NotchAbsLength(TextToLengthCurrent(m_strWidth));
    // No radio chosen (-1) counts as 0, the same as the first radio.
    m_nCutMode = m_nCutRadio == 1 ? 1 : 0;
    // The number at the start of the text; none (or one out of range) is 0.
    m_dAngle = DialogTextNumber(m_strAngle);
}

CNotchAttributes CNotchTypeDlgBase::Edited(const CNotchAttributes& was, int type) const {
    CNotchAttributes next = was;
    next.type = type;
    next.depth = m_nDepth;
    next.width = m_nWidth;
    if (m_bChangeCutMode) next.output = m_nCutMode;
    if (m_bChangeAngle) next.angle = m_dAngle;
    return next;
}

// This overload never looks at the angle check, so a ticked angle changes border notches only.
CAssistantNotchParams CNotchTypeDlgBase::Edited(const CAssistantNotchParams& was, int type) const {
    CAssistantNotchParams next = was;
    next.type = type;
    next.depth = m_nDepth;
    next.width = m_nWidth;
    if (m_bChangeCutMode) next.output = m_nCutMode;
    return next;
}

void CNotchTypeDlgBase::OnChangeCutMode() {
    // The check is read from its control first, since EnableShared goes by the member.
    UpdateData(TRUE);
    EnableShared();
}

void CNotchTypeDlgBase::OnChangeAngle() {
    UpdateData(TRUE);
    EnableShared();
    if (m_bChangeAngle && GetSite()) GetSite()->SetFocus(IDC_NTYPE_ANGLE, true);
}

// ---- 982.

CNotchTypeDlg::CNotchTypeDlg() : CNotchTypeDlgBase(IDD_NOTCH_TYPE) {
    m_nType = g_NotchType;
    m_dAngle = g_NotchAngle;
}

void CNotchTypeDlg::DoDataExchange(CDataExchange* pDX) {
    CNotchTypeDlgBase::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_NTYPE_TYPE, m_nTypeIndex);
}

BOOL CNotchTypeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CDialogSite* site = GetSite()) {
        site->ResetContent(IDC_NTYPE_TYPE);
        for (const char* name : kNotchTypeItemNames) site->AddString(IDC_NTYPE_TYPE, name);
    }
    m_nTypeIndex = DefaultNotchTypeIndex();
    InitShared();
    // Selecting by index needs the entries in place, so this comes after the list is filled.
    UpdateData(FALSE);
    return TRUE;
}

void CNotchTypeDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // With nothing selected (-1), the type taken from the setting in the constructor stays.
    if (m_nTypeIndex >= 0 && m_nTypeIndex < kNotchTypeItems) m_nType = m_nTypeIndex + 1;
    ReadShared();
    EndDialog(IDOK);
}

// ---- 983.

CReplaceNotchTypeDlg::CReplaceNotchTypeDlg() : CNotchTypeDlgBase(IDD_REPLACE_NOTCH_TYPE) {}

void CReplaceNotchTypeDlg::DoDataExchange(CDataExchange* pDX) {
    CNotchTypeDlgBase::DoDataExchange(pDX);
    ExchangeRadioGroup<3>(pDX, {IDC_NTYPE_SCOPE_SELECTED, IDC_NTYPE_SCOPE_WORK_AREA, IDC_NTYPE_SCOPE_ALL}, m_nScope);
    // Entry i of the checks and of the radios stands for type i + 1, so both arrays must keep the
    // order of the type numbers.
    for (int i = 0; i < kNotchTypeItems; ++i) DDX_Check(pDX, kOldNotchTypeChecks[i], m_bOldTypes[i]);
    ExchangeRadioGroup<5>(pDX, {kNewNotchTypeRadios[0], kNewNotchTypeRadios[1], kNewNotchTypeRadios[2],
                                kNewNotchTypeRadios[3], kNewNotchTypeRadios[4]},
                          m_nNewTypeIndex);
}

BOOL CReplaceNotchTypeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const CGStyle* style = m_pStyle ? m_pStyle : GetCurrentStyle();
    m_nScope = InitialPieceScope(style);
    // The starting scope and wider ones can be chosen, narrower ones are greyed: starting at the
    // work area disables only the selected pieces, starting at all disables both others.
    EnableDlgItem(IDC_NTYPE_SCOPE_SELECTED, m_nScope == kScopeSelected);
    EnableDlgItem(IDC_NTYPE_SCOPE_WORK_AREA, m_nScope != kScopeAll);
    for (int& old : m_bOldTypes) old = 0;
    m_nNewTypeIndex = DefaultNotchTypeIndex();
    InitShared();
    UpdateData(FALSE);
    return TRUE;
}

void CReplaceNotchTypeDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    m_nNewType = m_nNewTypeIndex >= 0 && m_nNewTypeIndex < kNotchTypeItems ? m_nNewTypeIndex + 1 : DefaultNotchTypeIndex() + 1;
    // ApplyToScope works from the members set here and from the new type above, so both must be
    // ready before it runs.
    ReadShared();
    ApplyToScope();
    EndDialog(IDOK);
}

void CReplaceNotchTypeDlg::ApplyToScope() {
    m_nChanged = 0;
    CGStyle* style = m_pStyle ? m_pStyle : GetCurrentStyle();
    if (!style) return;
    // Gives the new type for a ticked old type and leaves others as they are, including numbers
    // outside 1 to 5. With T and V ticked and Box as the new type, 1 and 2 become 5 while 3 stays
    // 3.
    auto retyped = [&](int type) {
        return type >= 1 && type <= kNotchTypeItems && m_bOldTypes[type - 1] ? m_nNewType : type;
    };
    // Must run before the element is written, so that the undo entry holds the old state. The
    // count is tested before it is raised: only the first call (count 0) goes on to the hook or
    // the undo push, later ones just count.
    auto beforeChange = [&] {
        if (m_nChanged++) return;
        if (m_fnBeforeChange) m_fnBeforeChange();
        else if (CModelDocument* doc = GetModelDocument()) doc->PushUndo();
    };
    for (CGPattern* piece : PiecesOfScope(style, m_nScope)) {
        for (int i = 0; i < piece->GetPrimitiveCount(); ++i) {
            CGPPrimitive* primitive = piece->GetPrimitiveAt(i);
            if (auto* notch = dynamic_cast<CGNotchBase*>(primitive)) {
                const CNotchAttributes was = notch->GetNotchAttributes();
                const CNotchAttributes next = Edited(was, retyped(was.type));
                // A type that is not ticked still gets the new depth and width; only an element
                // that ends up identical is passed over, uncounted and without an undo entry.
                if (next == was) continue;
                beforeChange();
                notch->SetNotchAttributes(next);
                notch->SetModified(-1);
            } else if (auto* line = dynamic_cast<CGAssistantCurve*>(primitive); line && line->HasEndNotches()) {
                const CAssistantNotchParams was = line->GetNotchParams();
                const CAssistantNotchParams next = Edited(was, retyped(was.type));
                if (next == was) continue;
                beforeChange();
                line->SetNotchParams(next);
                line->SetModified(-1);
            }
        }
    }
}
