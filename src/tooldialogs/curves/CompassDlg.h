// The compasses' length dialogs: the single compass (702 "单圆规") takes the
// radius about the first centre, the double compass (703 "双圆规") the two
// radii. Every change goes to the tool, which rebuilds its construction; the
// point it finds is handed back to the tool as its pending pick, so that the
// next change keeps that side and the lengths stand beside it.
#pragma once

#include "tooldialogs/CursorDlg.h"

#include <string>

constexpr UINT IDD_COMPASS_LENGTH = 702;
constexpr UINT IDD_DOUBLE_COMPASS = 703;
constexpr int IDC_COMPASS_LENGTH = 2253;
constexpr int IDC_COMPASS_FIRST = 2586;
constexpr int IDC_COMPASS_SECOND = 2587;

// What the dialogs ask of the compasses.
class CCompassOwner {
public:
    virtual ~CCompassOwner() = default;
    // The radius about the first (0) or the second (1) centre, model units.
    virtual int CompassLength(int index) const = 0;
    // Takes the radii, rebuilds the construction and gives the point found in
    // the tool's frame; false when the circles meet nothing.
    virtual bool SolveCompass(int first, int second, CPoint* solution) = 0;
    // The pending pick moves there (CPointEntryOwner::PlacePickPoint).
    virtual CPointEntryOwner* CompassPointOwner() = 0;
};

class CCompassLengthDlg : public CCalcCursorDlg {
public:
    explicit CCompassLengthDlg(CCompassOwner* owner) : CCalcCursorDlg(IDD_COMPASS_LENGTH), m_pOwner(owner) {}
    BOOL OnInitDialog() override;
    // The change notification of edit 2253.
    void OnChangeLength();

    std::string m_strLength;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CCompassOwner* m_pOwner;
};

class CDoubleCompassDlg : public CCalcCursorDlg {
public:
    explicit CDoubleCompassDlg(CCompassOwner* owner) : CCalcCursorDlg(IDD_DOUBLE_COMPASS), m_pOwner(owner) {}
    BOOL OnInitDialog() override;
    // The change notification of edits 2586 and 2587.
    void OnChangeSides();

    std::string m_strFirst, m_strSecond;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CCompassOwner* m_pOwner;
};

// A typed or dialog length as a radius: its absolute value, 0 for a text
// that reads as none and for a value beyond the model's range.
int CompassRadius(int length);
