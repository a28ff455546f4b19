// Ten more HPGL device dialects. They share the commands of the pen plotter
// drivers and differ in how a plot opens and closes, what stands between
// pages, where the origin lies and how pens are selected; one class reads
// those from a table, and each device has its named class on it.
#pragma once

#include "output/PenPlotDrivers.h"

struct CHpglFraming {
    // How pen selections are written.
    enum EPens {
        kGivenPen,      // "SP" on every call; fixed dashes; the knife is pen 4
        kEveryCall,     // "SP" and the line type on every call; the knife by line type only
        kSilent,        // nothing at all
        kChangedItems,  // the changed line type first, then a changed pen
    };
    // Where the closing pen-up goes.
    enum EClose { kAtEndOffset, kPageEnd, kPageEndBelow, kPageEndAbove };

    double unitsPerMM;
    bool roll;            // roll placement: pages shifted by the lengths before them
    bool firstLastOnly;   // opening on the range's first page, closing on its last; else every strip
    const char* open;     // at BeginPlot
    bool openPen;         // then "SP" with the start pen modulo 8
    bool openDot;         // then a dot at the origin
    const char* newPage;  // after the base NewPage
    bool betweenFeed;     // NextFrame: a pen-up to the page's end and "PG;"
    const char* between;  // NextFrame, always
    const char* pause;    // NextFrame, with the pause flag
    EClose closeAt;
    const char* closing;  // after the closing pen-up
    bool centred;         // the device's origin is the middle of the page
    EPens pens;
    const char* longDash;  // line type 3's head for kEveryCall and kChangedItems
    bool singlePen;
    bool hasCutter;
};

class CHpglFamilyDriver : public CRollPlotDriver {
public:
    CHpglFamilyDriver(CPlotOutput& output, const CPlotJobInfo* job, const CHpglFraming& framing);
    bool IsSinglePen() const override { return m_framing.singlePen; }
    bool HasCutter() const override { return m_framing.hasCutter; }
    double GetUnitsPerMM() const override { return m_framing.unitsPerMM; }
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;
    void SelectKnife(int pen, int lineType, double widthMM, double patternMM) override;
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void NextFrame() override;
    void EndPlot() override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;

protected:
    const CHpglFraming& m_framing;

private:
    CPoint Device(int x, int y) const;
};

extern const CHpglFraming kLituFraming, kAokeFraming, kLingqiFraming, kLiyuFraming, kVlpFraming, kVlqFraming,
    kCtFrpgFraming, kLlFrpgFraming, kCtFraming, kLlFraming;

// "HPGL_LITU": pages from x = 0, "PG;" between them only with the pause flag.
class CPlotDriver_HPGL_LITU : public CHpglFamilyDriver {
public:
    CPlotDriver_HPGL_LITU(CPlotOutput& o, const CPlotJobInfo* j) : CHpglFamilyDriver(o, j, kLituFraming) {}
};

// "HPGL_AOKE" and "HPGL_KERI": roll placement, pen 4 the knife, pen 2 the second tool.
class CPlotDriver_HPGL_AOKE : public CHpglFamilyDriver {
public:
    CPlotDriver_HPGL_AOKE(CPlotOutput& o, const CPlotJobInfo* j) : CHpglFamilyDriver(o, j, kAokeFraming) {}
    void SelectTool2(int pen, int lineType, double widthMM, double patternMM) override;
};

// "HPGL_LINGQI": roll placement, single pen, selections on every call.
class CPlotDriver_HPGL_LINGQI : public CHpglFamilyDriver {
public:
    CPlotDriver_HPGL_LINGQI(CPlotOutput& o, const CPlotJobInfo* j) : CHpglFamilyDriver(o, j, kLingqiFraming) {}
};

// "HPGL_LIYU": roll placement, no pen or line type commands at all.
class CPlotDriver_HPGL_LIYU : public CHpglFamilyDriver {
public:
    CPlotDriver_HPGL_LIYU(CPlotOutput& o, const CPlotJobInfo* j) : CHpglFamilyDriver(o, j, kLiyuFraming) {}
};

// "HPGL_VLP": every page its own program, fed out with "PG;".
class CPlotDriver_HPGL_VLP : public CHpglFamilyDriver {
public:
    CPlotDriver_HPGL_VLP(CPlotOutput& o, const CPlotJobInfo* j) : CHpglFamilyDriver(o, j, kVlpFraming) {}
};

// "HPGL_VLQ": roll placement, single pen.
class CPlotDriver_HPGL_VLQ : public CHpglFamilyDriver {
public:
    CPlotDriver_HPGL_VLQ(CPlotOutput& o, const CPlotJobInfo* j) : CHpglFamilyDriver(o, j, kVlqFraming) {}
};

// "HPGL_CT_FRPG": pages with the origin in their middle, frame advance between.
class CPlotDriver_HPGL_CT_FRPG : public CHpglFamilyDriver {
public:
    CPlotDriver_HPGL_CT_FRPG(CPlotOutput& o, const CPlotJobInfo* j) : CHpglFamilyDriver(o, j, kCtFrpgFraming) {}
};

// "HPGL_LL_FRPG": pages from their corner, frame advance between.
class CPlotDriver_HPGL_LL_FRPG : public CHpglFamilyDriver {
public:
    CPlotDriver_HPGL_LL_FRPG(CPlotOutput& o, const CPlotJobInfo* j) : CHpglFamilyDriver(o, j, kLlFrpgFraming) {}
};

// "HPGL_CT": roll placement in 0.001 inch, the origin in the page's middle.
class CPlotDriver_HPGL_CT : public CHpglFamilyDriver {
public:
    CPlotDriver_HPGL_CT(CPlotOutput& o, const CPlotJobInfo* j) : CHpglFamilyDriver(o, j, kCtFraming) {}
};

// "HPGL_LL": roll placement in 0.001 inch.
class CPlotDriver_HPGL_LL : public CHpglFamilyDriver {
public:
    CPlotDriver_HPGL_LL(CPlotOutput& o, const CPlotJobInfo* j) : CHpglFamilyDriver(o, j, kLlFraming) {}
};
