// The HP-GL/2 drivers: commands end with CR LF, several mnemonics run together
// on one line. HPGL2 sets up every strip as a page of its own; PROJET and
// STREAMJET are roll drivers (one program, tiles one after another along x).
#pragma once

#include "output/PlotDriver.h"

// "HPGL/2", "HPGL/2_1PAGE".
class CPlotDriver_HPGL2 : public CPlotDriver {
public:
    CPlotDriver_HPGL2(CPlotOutput& output, const CPlotJobInfo* job);
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;
    void SelectKnife(int pen, int lineType, double widthMM, double patternMM) override;
    void SetPenColor(int pen, COLORREF colour) override;
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void NextFrame() override;
    void EndPlot() override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    double GetUnitsPerMM() const override { return 40.0; }

protected:
    // The "LT" command of a line type; empty for types outside 0 to 3.
    virtual std::string LineTypeCommand(int lineType, double patternMM) const;
};

// The roll form shared by PROJET and STREAMJET.
class CRollHPGL2Driver : public CPlotDriver_HPGL2 {
public:
    using CPlotDriver_HPGL2::CPlotDriver_HPGL2;
    void SelectKnife(int pen, int lineType, double widthMM, double patternMM) override;
    void SetPenColor(int pen, COLORREF colour) override;
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void NextFrame() override;
    void EndPlot() override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;

protected:
    virtual const char* OpeningCommand() const = 0;
    // Pen and line type each tested on its own, then the width as the driver
    // wants it.
    void SelectEach(int pen, int lineType, double widthMM, double patternMM);

    int m_nStartOffset = 0;
    int m_nEndOffset = 0;
};

// "HPGL/2_PROJET".
class CPlotDriver_HPGL2_PROJET : public CRollHPGL2Driver {
public:
    using CRollHPGL2Driver::CRollHPGL2Driver;
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;

protected:
    const char* OpeningCommand() const override { return "\033%-1BBPIN\r\n"; }
};

// "HPGL/2_STREAMJET": every line 0.1 mm wide.
class CPlotDriver_HPGL2_STREAMJET : public CRollHPGL2Driver {
public:
    using CRollHPGL2Driver::CRollHPGL2Driver;
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;

protected:
    const char* OpeningCommand() const override { return "IN\r\n"; }
    std::string LineTypeCommand(int lineType, double patternMM) const override;
};
