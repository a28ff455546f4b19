// The DMPL plotter and cutter drivers: short letter commands ("U" pen up, "D"
// pen down, "L" line type) with comma-separated coordinates. Roll drivers
// write the whole plot as one program with every tile shifted along the roll;
// page drivers write each strip as a program of its own with a paper feed
// between its tiles. One class reads the dialect from a table; each device
// has its named class on it.
#pragma once

#include "output/PenPlotDrivers.h"

struct CDmplDialect {
    enum EPens {
        kSilent,     // only stored
        kEveryCall,  // the line type on every call; the knife by line type only
        kDotted,     // "L1," on every call
        kOnChange,   // the line type when it changes
    };
    enum EClose { kFeed, kFeedHome };

    double unitsPerMM;
    bool roll;
    const char* start;  // roll: before the plot's first tile; page: every strip
    EPens pens;
    EClose close;  // roll drivers: "F @ " or "F<x> H@" after the last tile
};

class CDmplDriver : public CRollPlotDriver {
public:
    CDmplDriver(CPlotOutput& output, const CPlotJobInfo* job, const CDmplDialect& dialect);
    double GetUnitsPerMM() const override { return m_dialect.unitsPerMM; }
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;
    void SelectKnife(int pen, int lineType, double widthMM, double patternMM) override;
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void NextFrame() override;
    void EndPlot() override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;

private:
    std::string Point(const char* command, int x, int y) const;

    const CDmplDialect& m_dialect;
};

extern const CDmplDialect kDmplZllDialect, kDmplIs110Dialect, kDmplSnartracDialect, kDmplPcutDialect,
    kDmplDotDialect, kDmplDialect;

// "DMPL_ZLL": roll, 0.001 inch, pens only stored.
class CPlotDriver_DMPL_ZLL : public CDmplDriver {
public:
    CPlotDriver_DMPL_ZLL(CPlotOutput& o, const CPlotJobInfo* j) : CDmplDriver(o, j, kDmplZllDialect) {}
};

// "DMPL_IS110_CUTTER": roll, ends with the knife sent home.
class CPlotDriver_DMPL_IS110_CUTTER : public CDmplDriver {
public:
    CPlotDriver_DMPL_IS110_CUTTER(CPlotOutput& o, const CPlotJobInfo* j) : CDmplDriver(o, j, kDmplIs110Dialect) {}
};

// "DMPL_SNARTRAC_IS": roll, the line type on every selection.
class CPlotDriver_DMPL_SNARTRAC_IS : public CDmplDriver {
public:
    CPlotDriver_DMPL_SNARTRAC_IS(CPlotOutput& o, const CPlotJobInfo* j) : CDmplDriver(o, j, kDmplSnartracDialect) {}
};

// "DMPL_PCUT": roll, pens only stored.
class CPlotDriver_DMPL_PCUT : public CDmplDriver {
public:
    CPlotDriver_DMPL_PCUT(CPlotOutput& o, const CPlotJobInfo* j) : CDmplDriver(o, j, kDmplPcutDialect) {}
};

// "DMPL_DOT": pages, every line dotted.
class CPlotDriver_DMPL_DOT : public CDmplDriver {
public:
    CPlotDriver_DMPL_DOT(CPlotOutput& o, const CPlotJobInfo* j) : CDmplDriver(o, j, kDmplDotDialect) {}
};

// "DMPL": pages, the line type on change.
class CPlotDriver_DMPL : public CDmplDriver {
public:
    CPlotDriver_DMPL(CPlotOutput& o, const CPlotJobInfo* j) : CDmplDriver(o, j, kDmplDialect) {}
};
