// The buttonhole dialog (172 "扣眼"): the shape of a buttonhole, one of nine
// types with up to five size values, and its angle. A buttonhole handed in is
// changed live and put back by Cancel; OK keeps the type, angle and the
// type's values as the defaults for new buttonholes. The size values are
// held in setting units (1/10000 mm). The view shows the types in a
// buttonhole picture combo.
#pragma once

#include "platform/Dialog.h"

#include <array>
#include <functional>
#include <string>

class CGButtonHole;

constexpr UINT IDD_BUTTONHOLE_ATTR = 172;
constexpr int IDC_BHATTR_TYPE = 2423;
constexpr int IDC_BHATTR_ANGLE = 2089;
constexpr int IDC_BHATTR_FIXED_ANGLE = 2593;
// The value edits of V1 to V5, and the pictures beside them.
inline constexpr std::array<int, 5> kButtonHoleValueEdits{2408, 2410, 2409, 2411, 2418};
inline constexpr std::array<int, 5> kButtonHoleValuePictures{2404, 2405, 2406, 2407, 2416};
constexpr UINT IDS_BHATTR_BAD_INPUT = 20288;
constexpr UINT IDS_BHATTR_ABOVE_ZERO = 10016;
constexpr UINT IDS_BHATTR_NOT_NEGATIVE = 10017;
// The view's caption and labels.
constexpr UINT IDS_BHATTR_CAPTION = 43070;
constexpr UINT IDS_BHATTR_TYPE = 43071;
constexpr UINT IDS_BHATTR_ANGLE = 43072;
constexpr UINT IDS_BHATTR_FIXED_ANGLE = 43073;

// How many values a type shows (0 for a type outside 0-8).
int ButtonHoleValueCount(int type);
// The live check while typing: every shown value at least 0 and the type's
// own bound (a keyhole's length holds both eye radii, ...).
bool ButtonHoleValuesFit(int type, const std::array<int, 5>& values);
// OK's check: the index of the value that fails (the last one in order), and
// whether its bound is "greater than 0"; -1 when all pass.
int ButtonHoleValueFailure(int type, const std::array<int, 5>& values, bool* aboveZero);

// The shape editing of a buttonhole, shared by the buttonhole dialog and the
// buttonhole placing dialogs: the type with the values it shows, their live
// checks, the angle, the live apply to the buttonhole being edited, OK's
// check with the type, angle and values kept as defaults, and Cancel's
// restore. It works on the controls of the dialog it is part of.
class CButtonHoleShape {
public:
    explicit CButtonHoleShape(CDialog& owner) : m_Owner(owner) {}
    // Loads the buttonhole handed in (or the defaults) into the members;
    // called before the controls are written.
    void InitShape();
    // After the controls are written: the type's edits shown, the state
    // remembered for Cancel.
    void ShowShape();
    void ExchangeShape(CDataExchange* pDX);
    void OnTypeChanged();
    // A value edit changed, and left (an invalid value is reported once).
    void OnValueChanged(int index);
    void OnValueLeft(int index);
    void OnAngleChanged();
    // OK's check of the values read from the controls: false (reported,
    // the failing edit focused) when one is refused; otherwise the type,
    // angle and values become the defaults of new buttonholes.
    bool AcceptShape();
    // Cancel: the buttonhole handed in gets back what it had.
    void RestoreShape();

    // Which value edits the type shows.
    bool IsValueShown(int index) const { return index < ButtonHoleValueCount(m_nType); }

    CGButtonHole* m_pButtonHole = nullptr;
    // Set by the opener: repaints the design view after the buttonhole (or
    // the hole the dialog places) changed live.
    std::function<void()> m_fnRedraw;
    void RedrawView() const {
        if (m_fnRedraw) m_fnRedraw();
    }
    int m_nType = 0;  // -1: the remembered type
    double m_dAngle = 0.0;
    int m_bFixedAngle = 0;
    std::array<int, 5> m_Values{};
    std::array<std::string, 5> m_strValues;
    std::string m_strAngle;

private:
    void LayOut();
    void ValuesOfType(int type);
    void ReadValue(int index);
    void ReadAngle();
    void Apply();

    CDialog& m_Owner;
    // Minus the piece's turn in the work area (degrees): the angle is shown
    // relative to the work area unless it follows the line.
    double m_dPieceRotation = 0.0;
    double m_dShownAngle = 0.0;
    // The angle's text as the dialog opened with it.
    std::string m_strShownAngle;
    int m_bReporting = 0;
    int m_nSavedType = 0;
    double m_dSavedAngle = 0.0;
    std::array<int, 5> m_SavedValues{};
    int m_bSavedFixedAngle = 0;
};

class CButtonHoleAttrDlg : public CDialog, public CButtonHoleShape {
public:
    explicit CButtonHoleAttrDlg(UINT id = IDD_BUTTONHOLE_ATTR);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    int m_bFixedAngleEnabled = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
