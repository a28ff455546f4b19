// The dialogs that choose a line pattern by its picture: CStitchDlg 776 and
// CStitchEdgesDlg 777 "缝迹线" (stitch lines along a border, from one control
// point or between two), and CQuiltDlg 755 "绗缝线" (bands of quilting lines
// filling an area of a piece). Each shows the straight pattern and the curve
// pattern as picture lists with a combined preview (the view draws them), takes
// the distances in the user's unit and hands every value back to the tool; they
// change nothing themselves.
//
// A pattern's place in its list is also its code: place 0 is no pattern (code
// 0), place k the code 2^(k-1). Straight codes 1 and 2 are single lines, 4 to
// 32 pairs, 64 to 8192 triples; curve codes 1, 2, 4 and 8 are the sine wave,
// the zigzag, the square wave and the scallops.
//
// Lengths beyond what a design file can hold are refused when the dialog is
// confirmed; angle texts read without the locale, text that is no number as 0.
#pragma once

#include "platform/Dialog.h"
#include "platform/Types.h"

#include <string>

constexpr UINT IDD_QUILT = 755;
constexpr UINT IDD_STITCH = 776;
constexpr UINT IDD_STITCH_EDGES = 777;

constexpr int IDC_PATTERN_STRAIGHT = 2673;
constexpr int IDC_PATTERN_CURVE = 2674;
constexpr int IDC_PATTERN_A = 2675;
constexpr int IDC_PATTERN_B = 2676;
constexpr int IDC_STITCH_C = 2681;
constexpr int IDC_QUILT_C = 2112;
constexpr int IDC_STITCH_A1 = 2687;
constexpr int IDC_STITCH_B1 = 2688;
constexpr int IDC_STITCH_C1 = 2689;
constexpr int IDC_STITCH_A2 = 2696;
constexpr int IDC_STITCH_B2 = 2694;
constexpr int IDC_STITCH_C2 = 2695;
constexpr int IDC_STITCH_A2_ON = 2691;
constexpr int IDC_STITCH_B2_ON = 2098;
constexpr int IDC_STITCH_C2_ON = 2692;
constexpr int IDC_STITCH_LENGTH = 2575;
constexpr int IDC_WAVE_LENGTH = 2226;
constexpr int IDC_WAVE_HEIGHT = 2259;
constexpr int IDC_WAVE_LENGTH_HINT = 2720;
constexpr int IDC_WAVE_HEIGHT_HINT = 2721;
constexpr int IDC_STITCH_EXTEND = 2685;
constexpr int IDC_PATTERN_PREVIEW = 2283;
constexpr int IDC_QUILT_CROSSED = 2669;  // 2669, 2670: one radio group
constexpr int IDC_QUILT_ONE_WAY = 2670;
constexpr int IDC_QUILT_ANGLE = 2671;
constexpr int IDC_QUILT_CROSS_ANGLE = 2672;
constexpr int IDC_QUILT_EXTEND = 2679;

// The pictures: pattern pictures 756 to 774, wave hints 792 to 805, the
// explanations 839 (quilting), 840 (stitch edges) and 841 (stitch point).
constexpr UINT IDB_PATTERN_EMPTY = 773;
constexpr UINT IDB_QUILT_EXPLAINED = 839;
constexpr UINT IDB_STITCH_EDGES_EXPLAINED = 840;
constexpr UINT IDB_STITCH_POINT_EXPLAINED = 841;

namespace linepattern {
constexpr int kStraightCount = 15;
constexpr int kCurveCount = 5;
// Code -> place (a code that is no pattern's is place 0) and back (a place
// outside the list is code 0).
int StraightIndex(int code);
int StraightCode(int index);
int CurveIndex(int code);
int CurveCode(int index);
// The picture of a place; an index outside the list gives the empty picture.
UINT StraightPicture(int index);
UINT CurvePicture(int index);
// The wave-length hint of a curve place (the height hint is the next id);
// 0 outside the list.
UINT LengthHint(int index);
// Lines of a straight code: 0, 1, 2 or 3.
int LineCount(int straightCode);
// Whether the line k (0 top) of a straight code is dashed.
bool IsDashed(int straightCode, int line);
}  // namespace linepattern

// What the three dialogs share: the two picture lists and the wave edits.
class CLinePatternDlg : public CDialog {
public:
    explicit CLinePatternDlg(UINT id) : CDialog(id) {}

    int m_nStraightIndex = 0;
    int m_nStraightCode = 1;
    int m_nCurveIndex = 0;
    int m_nCurveCode = 2;
    int m_nWaveLength = 0;
    int m_nWaveHeight = 0;
    std::string m_strWaveLength, m_strWaveHeight;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The two lists get their rows and their places from the codes.
    void FillPatternLists();
    // Reads and checks the controls on OK, the codes from the places;
    // false when a length was refused.
    bool ConfirmValues();
    void SetWaveHeight(int height);
    // A typed change in the wave length or height edit.
    void OnWaveEdit(int id);
    // Codes, places and the wave's values with their texts.
    void SetPattern(int straightCode, int curveCode, int waveLength, int waveHeight);
    // Every length a text gives, checked against what a file can hold.
    void CheckStorable(CDataExchange* pDX, const std::string& text) const;
    bool m_bConfirming = false;
};

// 776: a run from one control point, a given length or the whole line.
class CStitchDlg : public CLinePatternDlg {
public:
    CStitchDlg() : CLinePatternDlg(IDD_STITCH) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    // A typed change in a length edit.
    void OnEditChange(int id);
    void SetValues(int straightCode, int curveCode, int a, int b, int c, int waveLength, int waveHeight,
                   int stitchLength, int notExtend);

    int m_nA = 0, m_nB = 0, m_nC = 0;
    int m_nStitchLength = 0;  // < 0: a run ending at the point; 0: the whole line
    int m_bNotExtend = 1;
    int m_bExtend = 0;        // the check "延长到边线"
    std::string m_strA, m_strB, m_strC, m_strStitchLength;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// 777: a run between two control points, its distances at both ends.
class CStitchEdgesDlg : public CLinePatternDlg {
public:
    CStitchEdgesDlg() : CLinePatternDlg(IDD_STITCH_EDGES) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnEditChange(int id);
    // A click on "A2=", "B2=" or "C2=" (k 0, 1, 2).
    void OnEndCheck(int k);
    void SetValues(int straightCode, int curveCode, int a1, int b1, int c1, int a2, int b2, int c2, int waveLength,
                   int waveHeight, int notExtend);

    int m_nStart[3] = {0, 0, 0};  // A1, B1, C1
    int m_nEnd[3] = {0, 0, 0};    // A2, B2, C2
    int m_bEndOn[3] = {0, 0, 0};
    int m_bNotExtend = 1;
    int m_bExtend = 0;
    std::string m_strStart[3], m_strEnd[3];

    static constexpr int kStartIds[3] = {IDC_STITCH_A1, IDC_STITCH_B1, IDC_STITCH_C1};
    static constexpr int kEndIds[3] = {IDC_STITCH_A2, IDC_STITCH_B2, IDC_STITCH_C2};
    static constexpr int kEndOnIds[3] = {IDC_STITCH_A2_ON, IDC_STITCH_B2_ON, IDC_STITCH_C2_ON};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// 755: bands of quilting lines, in one direction or crossed.
class CQuiltDlg : public CLinePatternDlg {
public:
    CQuiltDlg() : CLinePatternDlg(IDD_QUILT) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnEditChange(int id);
    // A click on "交叉线" or "单向线".
    void OnKind();
    void SetValues(int cross, int straightCode, int curveCode, int a, int b, int c, int waveLength, int waveHeight,
                   double angle, double crossAngle, int extend);

    int m_nA = 0, m_nB = 0, m_nC = 0;
    double m_dAngle = 0.0, m_dCrossAngle = 0.0;
    int m_bCross = 0;   // given by the tool
    int m_nKind = -1;   // 0 crossed bands, 1 one direction
    int m_bExtend = 0;  // "延长到缝份"
    std::string m_strA, m_strB, m_strC, m_strAngle, m_strCrossAngle;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableAngles();
};
