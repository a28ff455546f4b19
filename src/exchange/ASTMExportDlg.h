// CASTMExportDlg: the options of the AAMA/ASTM export (which sizes, notches,
// piece texts, English characters, control points at notches). It opens with
// the choices last confirmed (g_ASTMExportOptions) and keeps them on OK.
#pragma once

#include "platform/Dialog.h"

class CASTMExporter;

class CASTMExportDlg : public CDialog {
public:
    enum { IDD = 875 };
    enum {
        kContentBase = 2810,       // radio group: base size only,
        kContentRuleFile = 2811,   // all sizes with a grade-rule file,
        kContentAllSizes = 2812,   // all sizes without it
        kOutputNotches = 2814,
        kEnglishText = 2815,
        kOutputText = 2098,
        kNotchCtrlPoints = 2472,
    };

    CASTMExportDlg() : CDialog(IDD) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    // A click on the notches check: control points at notches only with notches.
    void OnOutputNotches();
    // The five choices to the exporter.
    void ApplyTo(CASTMExporter& exporter) const;

    int m_bEnglishText = 1;
    int m_bOutputNotches = 1;
    int m_nContent = 1;
    int m_bOutputText = 1;
    int m_bNotchCtrlPoints = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
