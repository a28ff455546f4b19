// The pen plotter and pen-and-knife plotter drivers: HPGL in its device
// dialects, one DMPL dialect and one packetised HPGL. Each class writes its
// commands at once, exactly as the device expects them, with no separators of
// its own; only ACCUPLOT holds text back, in its packet buffer.
#pragma once

#include "output/PlotDriver.h"

// "HPGL_VL", "HPGL_VL1": joins draws that turn by less than the corner angle
// into one "PD" command; every page starts at x = 0 after a page feed.
class CPlotDriver_HPGL_VL : public CPlotDriver {
public:
    CPlotDriver_HPGL_VL(CPlotOutput& output, const CPlotJobInfo* job);
    bool IsSinglePen() const override { return true; }
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;
    void SetPenColor(int pen, COLORREF colour) override;
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void NextFrame() override;
    void EndPlot() override;
    void EndPlotAt(int length) override;
    void NextFrameAt(int length) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    double GetUnitsPerMM() const override { return 40.0; }

private:
    void CloseCommand();
    void FeedAt(int length);

    int m_nOpenState = 0;  // 0 none, 1 a "PD" just begun, 2 a "PD" continued
    CPoint m_ptPrev{0, 0};
    CPoint m_ptLast{0, 0};
    int m_nLastDrawnY = 0;
    // The direction of the last draw, from m_ptAngleFrom to m_ptAngleTo: the
    // next draw's turn starts from it without working it out again.
    bool m_bAngleKept = false;
    CPoint m_ptAngleFrom{0, 0};
    CPoint m_ptAngleTo{0, 0};
    double m_dAngle = 0.0;
};

// "HPGL_VL_MJ": the VL commands, one "PD" per draw.
class CPlotDriver_HPGL_VL_MJ : public CPlotDriver {
public:
    CPlotDriver_HPGL_VL_MJ(CPlotOutput& output, const CPlotJobInfo* job);
    bool IsSinglePen() const override { return true; }
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void NextFrame() override;
    void EndPlot() override;
    void EndPlotAt(int length) override;
    void NextFrameAt(int length) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    double GetUnitsPerMM() const override { return 40.0; }
};

// Roll placement: the whole plot is one program on one roll, and every page
// tile is shifted along x by the lengths of all tiles before it.
class CRollPlotDriver : public CPlotDriver {
public:
    using CPlotDriver::CPlotDriver;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    double GetUnitsPerMM() const override { return 40.0; }

protected:
    void AdvanceOffsets();
    // The opening dot at the plot's origin.
    void WriteOriginDot();
    void WritePause();

    int m_nStartOffset = 0;
    int m_nEndOffset = 0;
};

// "HPGL_ASC_137A" and "HPGL_GRAPHTEC": fixed pen 1 and knife 2, "SP" on every
// selection, "%f" dash lengths (GRAPHTEC a tenth of them).
class CPlotDriver_HPGL_ASC_137A : public CRollPlotDriver {
public:
    CPlotDriver_HPGL_ASC_137A(CPlotOutput& output, const CPlotJobInfo* job);
    bool HasCutter() const override { return true; }
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;
    void SelectKnife(int pen, int lineType, double widthMM, double patternMM) override;
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void NextFrame() override;
    void EndPlot() override;

protected:
    virtual double PatternScale() const { return 1.0; }
    virtual const char* LongDashCommand() const { return "LT5,"; }
    virtual const char* InitCommand() const { return "IN;"; }
    // After the final pen-up point.
    virtual const char* ClosingCommand() const { return ";PU;!PG400;EC;PG2;"; }
    void LineTypeCommand(int lineType, double patternMM);
    void FixedToolSelect(int tool, int lineType, double patternMM);
};

class CPlotDriver_HPGL_GRAPHTEC : public CPlotDriver_HPGL_ASC_137A {
public:
    using CPlotDriver_HPGL_ASC_137A::CPlotDriver_HPGL_ASC_137A;

protected:
    double PatternScale() const override { return 0.1; }
    const char* InitCommand() const override { return "IN;DF;"; }
    const char* ClosingCommand() const override { return ";PG;"; }
};

// "HPGL_SB": single pen, "SP" and line type on every selection.
class CPlotDriver_HPGL_SB : public CRollPlotDriver {
public:
    CPlotDriver_HPGL_SB(CPlotOutput& output, const CPlotJobInfo* job);
    bool IsSinglePen() const override { return true; }
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;
    void SelectKnife(int pen, int lineType, double widthMM, double patternMM) override;
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void NextFrame() override;
    void EndPlot() override;
};

// "HPGL_EVOLUTION": the SB selections; all consecutive draws form one "PD"
// command, closed by whatever the driver writes next.
class CPlotDriver_HPGL_EVOLUTION : public CRollPlotDriver {
public:
    CPlotDriver_HPGL_EVOLUTION(CPlotOutput& output, const CPlotJobInfo* job);
    bool IsSinglePen() const override { return true; }
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;
    void SelectKnife(int pen, int lineType, double widthMM, double patternMM) override;
    void SetPenColor(int pen, COLORREF colour) override;
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void NextFrame() override;
    void EndPlot() override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;

private:
    void CloseCommand();
    int m_bOpen = 0;
};

// "HPGL_MUTOH": the device's origin is the middle of the paper; every strip
// is a plot of length TL centred on x = 0.
class CPlotDriver_HPGL_MUTOH : public CRollPlotDriver {
public:
    CPlotDriver_HPGL_MUTOH(CPlotOutput& output, const CPlotJobInfo* job);
    bool HasCutter() const override { return true; }
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;
    void SelectKnife(int pen, int lineType, double widthMM, double patternMM) override;
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void NextFrame() override;
    void EndPlot() override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    double GetUnitsPerMM() const override { return 1000.0 / 25.4; }

private:
    int m_nFurthestX = 0;
};

// "HPGL_GRAPHTEC_NEW": user scaling set once, fixed dash patterns, pen and
// knife selected only on change.
class CPlotDriver_HPGL_GRAPHTEC_NEW : public CRollPlotDriver {
public:
    CPlotDriver_HPGL_GRAPHTEC_NEW(CPlotOutput& output, const CPlotJobInfo* job);
    bool HasCutter() const override { return true; }
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;
    void SelectKnife(int pen, int lineType, double widthMM, double patternMM) override;
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void NextFrame() override;
    void EndPlot() override;
};

// "WILD": HPGL with CR LF line ends, units of 0.01 mm; the pen is 2, the knife 1.
class CPlotDriver_WILD : public CPlotDriver {
public:
    CPlotDriver_WILD(CPlotOutput& output, const CPlotJobInfo* job);
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;
    void SelectKnife(int pen, int lineType, double widthMM, double patternMM) override;
    void SetPenColor(int pen, COLORREF colour) override;
    void BeginPlot(int length, int width, int startPen) override;
    void BeginCutPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void NextFrame() override;
    void EndPlot() override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    double GetUnitsPerMM() const override { return 100.0; }
};

// "DMPL_SB": DMPL in steps of 0.001 inch ("EC1" in the start string pairs
// with the units per millimetre).
class CPlotDriver_DMPL_SB : public CPlotDriver {
public:
    CPlotDriver_DMPL_SB(CPlotOutput& output, const CPlotJobInfo* job);
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;
    void SetPenColor(int pen, COLORREF colour) override;
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void NextFrame() override;
    void EndPlot() override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    double GetUnitsPerMM() const override { return 1000.0 / 25.4; }
};

// "ACCUPLOT": HPGL sent in checksummed packets of 94 characters; a page
// operation sends the rest as a short packet padded with spaces.
class CPlotDriver_ACCUPLOT : public CPlotDriver {
public:
    CPlotDriver_ACCUPLOT(CPlotOutput& output, const CPlotJobInfo* job);
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void NextFrame() override;
    void EndPlot() override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    double GetUnitsPerMM() const override { return 1000.0 / 25.4; }

    static constexpr std::size_t kPacketSize = 94;

private:
    void Send(const std::string& text);
    void SendClosing(const std::string& text);
    void WritePacket(std::string_view chars);
    std::string m_buffer;
};
