// The stitch and quilting dialogs: pattern tables, linked distances, limits.
#include "tooldialogs/cutting/LinePatternDialogs.h"

#include "model/file/StoredForm.h"
#include "platform/Rounding.h"
#include "tooldialogs/DialogText.h"

#include <cstdlib>

namespace linepattern {
namespace {

// Indexed by list place, not by stored code, so the order must match the places that PlaceOfCode
// gives; place 0 is the entry for code 0.
constexpr UINT kStraightPictures[kStraightCount] = {773, 774, 772, 760, 761, 762, 763, 764,
                                                    765, 766, 767, 768, 769, 770, 771};
constexpr UINT kCurvePictures[kCurveCount] = {773, 758, 759, 757, 756};
// Runs parallel to kCurvePictures: the same place must mean the same curve in both tables.
constexpr UINT kLengthHints[kCurveCount] = {796, 796, 804, 794, 792};

// Place of a code 0 or 2^(k-1) for k below count; 0 for any other code.
int PlaceOfCode(int code, int count) {
    // Code 0 and negative codes share place 0 with unknown ones. With count 15, code 4 matches at
    // k = 3, while 3 is no single bit and falls through to 0.
    if (code <= 0) return 0;
    for (int k = 1; k < count; ++k)
        if (code == 1 << (k - 1)) return k;
    return 0;
}
// The inverse of PlaceOfCode for valid places: 3 gives 1 << 2 = 4. Place 0, a negative place (a
// list without a selection) and one past the end all give code 0.
int CodeOfPlace(int index, int count) { return index > 0 && index < count ? 1 << (index - 1) : 0; }

}  // namespace

int StraightIndex(int code) { return PlaceOfCode(code, kStraightCount); }
int StraightCode(int index) { return CodeOfPlace(index, kStraightCount); }
// The shorter curve list knows fewer codes than the straight one: 16 is straight place 5, but as a
// curve code it lies past the last place and gives 0.
int CurveIndex(int code) { return PlaceOfCode(code, kCurveCount); }
int CurveCode(int index) { return CodeOfPlace(index, kCurveCount); }
// The range check lets callers pass a list's selection directly; -1 for no selection gets the
// empty picture instead of reading outside the table.
UINT StraightPicture(int index) {
    return index >= 0 && index < kStraightCount ? kStraightPictures[index] : IDB_PATTERN_EMPTY;
}
UINT CurvePicture(int index) { return index >= 0 && index < kCurveCount ? kCurvePictures[index] : IDB_PATTERN_EMPTY; }
UINT LengthHint(int index) { return index >= 0 && index < kCurveCount ? kLengthHints[index] : 0; }

// The places are grouped by number of lines: 1 and 2 are single lines, 3 to 6 the four pairs, 7 to
// 14 the eight triples. IsDashed subtracts the first place of each group, so both must change
// together if the list is reordered.
int LineCount(int straightCode) {
    const int index = StraightIndex(straightCode);
    return index == 0 ? 0 : index <= 2 ? 1 : index <= 6 ? 2 : 3;
}

bool IsDashed(int straightCode, int line) {
    const int index = StraightIndex(straightCode);
    const int count = LineCount(straightCode);
    if (line < 0 || line >= count) return false;
    // Singles don't follow the binary order of the larger groups: place 1 is solid and place 2
    // dashed.
    if (count == 1) return index == 2;
    // The pairs and triples run through dashed/solid like binary numbers,
    // dashed first and the top line the highest digit.
    const int pattern = count == 2 ? index - 3 : index - 7;
    return ((pattern >> (count - 1 - line)) & 1) == 0;
}

}  // namespace linepattern

// ---------------------------------------------------------------- shared

namespace {
int AbsLength(int v) { return v < 0 ? -v : v; }
// The wave's extent over two distances, added without overflow: lengths
// typed past what a file holds add up to the largest length (OK refuses them).
int WaveSpan(int a, int b) { return RoundClamp(static_cast<double>(a) + static_cast<double>(b)); }
}  // namespace

// The derived dialogs call this first and then exchange their own fields. The texts must be
// transferred before CheckStorable sees them, or it would test the previous contents.
void CLinePatternDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_PATTERN_STRAIGHT, m_nStraightIndex);
    DDX_CBIndex(pDX, IDC_PATTERN_CURVE, m_nCurveIndex);
    DDX_Text(pDX, IDC_WAVE_LENGTH, m_strWaveLength);
    DDX_Text(pDX, IDC_WAVE_HEIGHT, m_strWaveHeight);
    CheckStorable(pDX, m_strWaveLength);
    CheckStorable(pDX, m_strWaveHeight);
}

void CLinePatternDlg::CheckStorable(CDataExchange* pDX, const std::string& text) const {
    // The limit applies only while ConfirmValues runs. The edit handlers also call
    // UpdateData(TRUE), and checking there would reject a value while it is still being typed.
    if (pDX->m_bSaveAndValidate && m_bConfirming)
        DDV_MinMaxInt(pDX, DialogTextLength(text), -kModelValueLimit, kModelValueLimit);
}

// Sets numbers, list places and texts together so that they agree; the controls change only at the
// next UpdateData(FALSE). A code without a place of its own selects place 0, and confirming then
// turns it into code 0.
void CLinePatternDlg::SetPattern(int straightCode, int curveCode, int waveLength, int waveHeight) {
    m_nStraightCode = straightCode;
    m_nCurveCode = curveCode;
    m_nStraightIndex = linepattern::StraightIndex(straightCode);
    m_nCurveIndex = linepattern::CurveIndex(curveCode);
    m_nWaveLength = waveLength;
    m_nWaveHeight = waveHeight;
    m_strWaveLength = DialogLengthText(waveLength);
    m_strWaveHeight = DialogLengthText(waveHeight);
}

bool CLinePatternDlg::ConfirmValues() {
    // The flag is raised for this one exchange and lowered before the result is tested, so a
    // refused OK doesn't leave later edits being validated. UpdateData reaches the derived
    // DoDataExchange, so the derived fields are checked too.
    m_bConfirming = true;
    const BOOL valid = UpdateData(TRUE);
    m_bConfirming = false;
    if (!valid) return false;
    // The codes follow the lists only here, after validation; until then they keep the values from
    // SetPattern, even if another entry is selected.
    m_nStraightCode = linepattern::StraightCode(m_nStraightIndex);
    m_nCurveCode = linepattern::CurveCode(m_nCurveIndex);
    return true;
}

// Updates number and text but not the control, so the calling handler has to finish with
// UpdateData(FALSE).
void CLinePatternDlg::SetWaveHeight(int height) {
    m_nWaveHeight = height;
    m_strWaveHeight = DialogLengthText(height);
}

// Expects the texts to be freshly read by UpdateData(TRUE). Other ids change nothing, so the
// derived handlers can pass on any id they don't handle.
void CLinePatternDlg::OnWaveEdit(int id) {
    if (id == IDC_WAVE_LENGTH) m_nWaveLength = DialogTextLength(m_strWaveLength);
    if (id == IDC_WAVE_HEIGHT) m_nWaveHeight = DialogTextLength(m_strWaveHeight);
}

void CLinePatternDlg::FillPatternLists() {
    m_nStraightIndex = linepattern::StraightIndex(m_nStraightCode);
    m_nCurveIndex = linepattern::CurveIndex(m_nCurveCode);
    // Without a site there are no controls to fill, but the places above are still set.
    if (CDialogSite* site = GetSite()) {
        for (auto [id, count] : {std::pair{IDC_PATTERN_STRAIGHT, linepattern::kStraightCount},
                                 std::pair{IDC_PATTERN_CURVE, linepattern::kCurveCount}}) {
            // Emptying first keeps a repeated call from doubling the entries. The strings carry
            // nothing; what counts is that each list has one entry per place, since the exchange
            // selects by index.
            site->ResetContent(id);
            for (int k = 0; k < count; ++k) site->AddString(id, "");
        }
    }
}

// ---------------------------------------------------------------- 776

void CStitchDlg::DoDataExchange(CDataExchange* pDX) {
    CLinePatternDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PATTERN_A, m_strA);
    DDX_Text(pDX, IDC_PATTERN_B, m_strB);
    DDX_Text(pDX, IDC_STITCH_C, m_strC);
    DDX_Text(pDX, IDC_STITCH_LENGTH, m_strStitchLength);
    DDX_Check(pDX, IDC_STITCH_EXTEND, m_bExtend);
    // The limit is tested after all four texts have been transferred, and like the wave texts only
    // on confirming.
    for (const std::string* text : {&m_strA, &m_strB, &m_strC, &m_strStitchLength}) CheckStorable(pDX, *text);
}

void CStitchDlg::SetValues(int straightCode, int curveCode, int a, int b, int c, int waveLength, int waveHeight,
                           int stitchLength, int notExtend) {
    SetPattern(straightCode, curveCode, waveLength, waveHeight);
    m_nA = a;
    m_nB = b;
    m_nC = c;
    m_nStitchLength = stitchLength;
    m_bNotExtend = notExtend;
    m_strA = DialogLengthText(a);
    m_strB = DialogLengthText(b);
    m_strC = DialogLengthText(c);
    m_strStitchLength = DialogLengthText(stitchLength);
    // The stored flag and the check box have opposite senses; OnOK inverts it back.
    m_bExtend = notExtend ? 0 : 1;
}

BOOL CStitchDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillPatternLists();
    // Passing the members back through SetValues rebuilds the texts from the numbers set before
    // opening. The lists must be filled by then, because UpdateData(FALSE) selects entries in
    // them.
    SetValues(m_nStraightCode, m_nCurveCode, m_nA, m_nB, m_nC, m_nWaveLength, m_nWaveHeight, m_nStitchLength,
              m_bNotExtend);
    UpdateData(FALSE);
    return TRUE;
}

void CStitchDlg::OnEditChange(int id) {
    // Reads every box first, so that the linked values are worked out from current texts and the
    // closing UpdateData(FALSE) doesn't overwrite typed ones with old contents.
    UpdateData(TRUE);
    switch (id) {
    case IDC_PATTERN_A: m_nA = DialogTextLength(m_strA); break;
    case IDC_PATTERN_B:
        // The second gap follows the first, the wave spans both.
        m_nB = DialogTextLength(m_strB);
        // Typing -300 (in length units) for B sets C to -300 too and the wave height to 300 + 300
        // = 600. This replaces a C or a height typed earlier.
        m_nC = m_nB;
        m_strC = m_strB;
        SetWaveHeight(WaveSpan(AbsLength(m_nB), AbsLength(m_nC)));
        break;
    // The link runs one way: C changes the height but leaves B alone, which is how the two gaps
    // can be made to differ.
    case IDC_STITCH_C:
        m_nC = DialogTextLength(m_strC);
        SetWaveHeight(WaveSpan(AbsLength(m_nB), AbsLength(m_nC)));
        break;
    case IDC_STITCH_LENGTH: m_nStitchLength = DialogTextLength(m_strStitchLength); break;
    default: OnWaveEdit(id); break;
    }
    UpdateData(FALSE);
}

void CStitchDlg::OnOK() {
    // On a refused value the dialog stays open and none of the numbers below are touched.
    if (!ConfirmValues()) return;
    // All lengths are read again from the texts. A keeps its sign, while the gaps and the wave's
    // measures are stored as amounts, so -300 typed for B becomes 300.
    m_nA = DialogTextLength(m_strA);
    m_nB = AbsLength(DialogTextLength(m_strB));
    m_nC = AbsLength(DialogTextLength(m_strC));
    m_nWaveLength = AbsLength(DialogTextLength(m_strWaveLength));
    m_nWaveHeight = AbsLength(DialogTextLength(m_strWaveHeight));
    m_nStitchLength = DialogTextLength(m_strStitchLength);
    m_bNotExtend = m_bExtend ? 0 : 1;
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- 777

void CStitchEdgesDlg::DoDataExchange(CDataExchange* pDX) {
    CLinePatternDlg::DoDataExchange(pDX);
    // The index k is 0 for A, 1 for B and 2 for C in the id, text and check arrays alike.
    for (int k = 0; k < 3; ++k) {
        DDX_Text(pDX, kStartIds[k], m_strStart[k]);
        DDX_Text(pDX, kEndIds[k], m_strEnd[k]);
        DDX_Check(pDX, kEndOnIds[k], m_bEndOn[k]);
        CheckStorable(pDX, m_strStart[k]);
        CheckStorable(pDX, m_strEnd[k]);
    }
    DDX_Check(pDX, IDC_STITCH_EXTEND, m_bExtend);
}

void CStitchEdgesDlg::SetValues(int straightCode, int curveCode, int a1, int b1, int c1, int a2, int b2, int c2,
                                int waveLength, int waveHeight, int notExtend) {
    SetPattern(straightCode, curveCode, waveLength, waveHeight);
    const int start[3] = {a1, b1, c1}, end[3] = {a2, b2, c2};
    for (int k = 0; k < 3; ++k) {
        m_nStart[k] = start[k];
        m_nEnd[k] = end[k];
        m_strStart[k] = DialogLengthText(start[k]);
        m_strEnd[k] = DialogLengthText(end[k]);
        // The check box isn't stored but derived: 300 and 500 tick it and enable the end box, 300
        // and 300 leave it clear. An end set apart but equal to its start therefore comes back
        // unticked.
        m_bEndOn[k] = end[k] != start[k] ? 1 : 0;
        EnableDlgItem(kEndIds[k], m_bEndOn[k] != 0);
    }
    m_bNotExtend = notExtend;
    m_bExtend = notExtend ? 0 : 1;
}

BOOL CStitchEdgesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillPatternLists();
    SetValues(m_nStraightCode, m_nCurveCode, m_nStart[0], m_nStart[1], m_nStart[2], m_nEnd[0], m_nEnd[1], m_nEnd[2],
              m_nWaveLength, m_nWaveHeight, m_bNotExtend);
    UpdateData(FALSE);
    return TRUE;
}

void CStitchEdgesDlg::OnEditChange(int id) {
    UpdateData(TRUE);
    for (int k = 0; k < 3; ++k) {
        if (id == kStartIds[k]) {
            m_nStart[k] = DialogTextLength(m_strStart[k]);
            // An end value not set apart follows its start value.
            if (!m_bEndOn[k]) {
                m_nEnd[k] = m_nStart[k];
                m_strEnd[k] = m_strStart[k];
            }
            // The wave height depends on the start values of the two gaps only; A and the end
            // values don't change it.
            if (k > 0) {
                SetWaveHeight(WaveSpan(AbsLength(m_nStart[1]), AbsLength(m_nStart[2])));
            }
        } else if (id == kEndIds[k]) {
            m_nEnd[k] = DialogTextLength(m_strEnd[k]);
        }
    }
    // Runs for each id; it does nothing for the start and end boxes handled above.
    OnWaveEdit(id);
    UpdateData(FALSE);
}

void CStitchEdgesDlg::OnEndCheck(int k) {
    // Keeps k within the three-element arrays.
    if (k < 0 || k > 2) return;
    // The tick must be read before it decides which box is enabled and gets the focus: the end box
    // when ticked, otherwise the start box.
    UpdateData(TRUE);
    EnableDlgItem(kEndIds[k], m_bEndOn[k] != 0);
    if (CDialogSite* site = GetSite()) site->SetFocus(m_bEndOn[k] ? kEndIds[k] : kStartIds[k], true);
}

// The end of A takes the sign of its start: -200 and 300 are stored as -200 and -300. A start of 0
// counts as positive.
void CStitchEdgesDlg::OnOK() {
    if (!ConfirmValues()) return;
    for (int k = 0; k < 3; ++k) {
        m_nStart[k] = DialogTextLength(m_strStart[k]);
        m_nEnd[k] = DialogTextLength(m_strEnd[k]);
    }
    // A gives the side of the border at both ends; the gaps are amounts.
    m_nEnd[0] = m_nStart[0] >= 0 ? AbsLength(m_nEnd[0]) : -AbsLength(m_nEnd[0]);
    for (int k = 1; k < 3; ++k) {
        m_nStart[k] = AbsLength(m_nStart[k]);
        m_nEnd[k] = AbsLength(m_nEnd[k]);
    }
    m_nWaveLength = AbsLength(DialogTextLength(m_strWaveLength));
    m_nWaveHeight = AbsLength(DialogTextLength(m_strWaveHeight));
    m_bNotExtend = m_bExtend ? 0 : 1;
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- 755

void CQuiltDlg::DoDataExchange(CDataExchange* pDX) {
    CLinePatternDlg::DoDataExchange(pDX);
    // One kind is shown as two buttons through local flags, which are worked out from m_nKind
    // before the exchange so that they show it.
    int crossed = m_nKind == 0 ? 1 : 0, oneWay = m_nKind == 1 ? 1 : 0;
    DDX_Check(pDX, IDC_QUILT_CROSSED, crossed);
    DDX_Check(pDX, IDC_QUILT_ONE_WAY, oneWay);
    // When reading, crossed wins if both are set, and if neither is set the old kind stays.
    if (pDX->m_bSaveAndValidate && (crossed || oneWay)) m_nKind = crossed ? 0 : 1;
    DDX_Text(pDX, IDC_PATTERN_A, m_strA);
    DDX_Text(pDX, IDC_PATTERN_B, m_strB);
    DDX_Text(pDX, IDC_QUILT_C, m_strC);
    DDX_Text(pDX, IDC_QUILT_ANGLE, m_strAngle);
    DDX_Text(pDX, IDC_QUILT_CROSS_ANGLE, m_strCrossAngle);
    DDX_Check(pDX, IDC_QUILT_EXTEND, m_bExtend);
    // Only the lengths are held to the storable limit; the angles are not.
    for (const std::string* text : {&m_strA, &m_strB, &m_strC}) CheckStorable(pDX, *text);
}

// Depends on m_nKind alone, so the kind must be set or read before the call; both angle boxes are
// usable only for kind 0.
void CQuiltDlg::EnableAngles() {
    EnableDlgItem(IDC_QUILT_ANGLE, m_nKind == 0);
    EnableDlgItem(IDC_QUILT_CROSS_ANGLE, m_nKind == 0);
}

void CQuiltDlg::SetValues(int cross, int straightCode, int curveCode, int a, int b, int c, int waveLength,
                          int waveHeight, double angle, double crossAngle, int extend) {
    m_bCross = cross;
    // The kind is derived from m_bCross, also when OnInitDialog calls this, so a kind set on its
    // own before opening is replaced.
    m_nKind = cross ? 0 : 1;
    EnableAngles();
    SetPattern(straightCode, curveCode, waveLength, waveHeight);
    m_nA = a;
    m_nB = b;
    m_nC = c;
    m_dAngle = angle;
    m_dCrossAngle = crossAngle;
    m_bExtend = extend;
    m_strA = DialogLengthText(a);
    m_strB = DialogLengthText(b);
    m_strC = DialogLengthText(c);
    m_strAngle = DialogNumberText(angle, 3);
    m_strCrossAngle = DialogNumberText(crossAngle, 3);
}

BOOL CQuiltDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillPatternLists();
    SetValues(m_bCross, m_nStraightCode, m_nCurveCode, m_nA, m_nB, m_nC, m_nWaveLength, m_nWaveHeight, m_dAngle,
              m_dCrossAngle, m_bExtend);
    UpdateData(FALSE);
    return TRUE;
}

void CQuiltDlg::OnKind() {
    // Brings the clicked button into m_nKind; without it EnableAngles would act on the previous
    // kind.
    UpdateData(TRUE);
    EnableAngles();
    UpdateData(FALSE);
}

void CQuiltDlg::OnEditChange(int id) {
    UpdateData(TRUE);
    switch (id) {
    case IDC_QUILT_ANGLE:
        m_dAngle = DialogTextNumber(m_strAngle);
        // An angle of 30 sets the cross angle to 60. The cross angle can then be edited by itself
        // without moving the angle.
        m_dCrossAngle = 2.0 * m_dAngle;
        m_strCrossAngle = DialogNumberText(m_dCrossAngle, 3);
        break;
    case IDC_QUILT_CROSS_ANGLE: m_dCrossAngle = DialogTextNumber(m_strCrossAngle); break;
    case IDC_PATTERN_A:
        // The second line keeps the first one's distance; the wave spans both.
        m_nA = DialogTextLength(m_strA);
        // Typing 300 gives B 300 as well and a wave height of 600. The distances are added with
        // their signs, unlike in the stitch dialogs.
        m_nB = m_nA;
        m_strB = m_strA;
        SetWaveHeight(WaveSpan(m_nA, m_nB));
        break;
    case IDC_PATTERN_B:
        m_nB = DialogTextLength(m_strB);
        SetWaveHeight(WaveSpan(m_nA, m_nB));
        break;
    case IDC_QUILT_C: m_nC = DialogTextLength(m_strC); break;
    default: OnWaveEdit(id); break;
    }
    UpdateData(FALSE);
}

void CQuiltDlg::OnOK() {
    if (!ConfirmValues()) return;
    // Lengths keep their signs here. The cross angle comes from its own text, not from doubling
    // the angle again, so one typed separately survives. Kind and extend are already current from
    // the exchange in ConfirmValues.
    m_nA = DialogTextLength(m_strA);
    m_nB = DialogTextLength(m_strB);
    m_nC = DialogTextLength(m_strC);
    m_nWaveLength = DialogTextLength(m_strWaveLength);
    m_nWaveHeight = DialogTextLength(m_strWaveHeight);
    m_dAngle = DialogTextNumber(m_strAngle);
    m_dCrossAngle = DialogTextNumber(m_strCrossAngle);
    EndDialog(IDOK);
}
