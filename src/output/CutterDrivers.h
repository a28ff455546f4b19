// The digital cutting table drivers: RS-274-D records, each a letter code with
// its parameters closed by "*". The knife moves up to a point ("M15"), cuts
// along ("M14"), and marks, texts and piece numbers are records of their own.
// The job gives these drivers one page as long as the plot and a second,
// cutting pass of every piece.
//
// Four dialects write as they are called and differ only in their records:
// one writer (CRs274dDriver) reads them from a dialect table. "VL_RS274D"
// holds the whole plot back, removes the lines two pieces share and writes
// everything at the end.
#pragma once

#include "output/PlotDriver.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// A pleat handed over by the plot: the caller's integer and six points in
// plotter units without the page offset. Point 1 is matched against the cuts,
// point 2 is the target of the pleat's own cut.
struct CPleatRecord {
    int value = 0;
    std::array<CPoint, 6> points{};
};

// The records every dialect shares.
namespace Rs274d {
// "<code>X%dY%d*" with `offset` added to x.
std::string PointRecord(const char* code, CPoint p, long long offset);
// A piece text as the machine may take it: "*" would close the record and CR,
// LF and the other control bytes would start records of the text's own.
std::string CleanText(const std::string& text);
// The pleats that the cut from `from` to `to` passes within 2 units of, taken
// out of `pleats`, nearest `from` first (of equal distances the one met
// later), each as its cut, its own cut to point 2 and the move back; then the
// cut to `to`. Every record group is followed by `lineEnd`.
std::string CutMeetingPleats(std::vector<CPleatRecord>* pleats, CPoint from, CPoint to, long long offset,
                             const char* lineEnd);
}  // namespace Rs274d

// Where the current page begins along the whole plot: every page is shifted
// by the lengths of all pages before it.
struct CCutterOffsets {
    long long start = 0;
    long long end = 0;
    void Advance(int length) {
        start = end;
        end += length;
    }
};

// What one dialect writes for each operation. A null record writes nothing.
struct CRs274dDialect {
    const char* dialect;  // GetDialect
    double unitsPerMM;
    const char* lineEnd;  // after each record group
    const char* beginPlot;
    const char* endPlot;
    // Marks of kinds 2, 3 and 5 as <prefix>X%dY%d*<suffix>; other kinds with
    // the last prefix, or not at all when it is null.
    const char* markPrefix[3];
    const char* markSuffix[3];
    const char* otherMarkPrefix;
    bool writesText;
    bool writesPause;
    const char* pieceSuffix;  // after "N%d*"
    bool endPieceAtLast;      // "M15*X%dY%d*" at the last position, else "M15*"
    // PCAM: a cut's first point "M14", the further ones bare; pleats written
    // at once as a group of their own and never matched against the cuts.
    bool pcam;
};

class CRs274dDriver : public CPlotDriver {
public:
    CRs274dDriver(CPlotOutput& output, const CPlotJobInfo* job, const CRs274dDialect& dialect);
    bool IsDigitalCutter() const override { return true; }
    std::string GetDialect() const override { return m_dialect.dialect; }
    double GetUnitsPerMM() const override { return m_dialect.unitsPerMM; }
    // The knife is the machine's only tool: pen requests change nothing.
    void SelectKnife(int, int, double, double) override {}
    void SelectPen(int, int, double, double) override {}
    void SetPenColor(int, COLORREF) override {}
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void EndPlot() override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void PlotMark(int x, int y, int kind, int value) override;
    void PleatMark(int value, const std::array<CPoint, 6>& points) override;
    void DriverText(int x, int y, const std::string& text) override;
    void PauseAt(int x, int y) override;
    void BeginPiece(int number) override;
    void EndPiece() override;

private:
    std::string Point(const char* code, CPoint p) const { return Rs274d::PointRecord(code, p, m_offsets.start); }

    const CRs274dDialect& m_dialect;
    CCutterOffsets m_offsets;
    CPoint m_ptLast{0, 0};
    bool m_bCutPending = false;
    std::vector<CPleatRecord> m_pleats;  // of the current piece
};

extern const CRs274dDialect kTacDialect, kAssystDialect, kGgtDialect, kPcamDialect;

// "TAC_RS274D": the reference dialect, one record group a line.
class CPlotDriver_TAC_RS274D : public CRs274dDriver {
public:
    CPlotDriver_TAC_RS274D(CPlotOutput& output, const CPlotJobInfo* job) : CRs274dDriver(output, job, kTacDialect) {}
};

// "ASSYST_RS274D": one unbroken run of records, in 1/240 inch.
class CPlotDriver_ASSYST_RS274D : public CRs274dDriver {
public:
    CPlotDriver_ASSYST_RS274D(CPlotOutput& output, const CPlotJobInfo* job)
        : CRs274dDriver(output, job, kAssystDialect) {}
};

// "GGT_RS274D": in 0.01 inch; marks after a move, no texts.
class CPlotDriver_GGT_RS274D : public CRs274dDriver {
public:
    CPlotDriver_GGT_RS274D(CPlotOutput& output, const CPlotJobInfo* job) : CRs274dDriver(output, job, kGgtDialect) {}
};

// "PCAM_RS274D": runs of cut points after one "M14", every mark a "P81".
class CPlotDriver_PCAM_RS274D : public CRs274dDriver {
public:
    CPlotDriver_PCAM_RS274D(CPlotOutput& output, const CPlotJobInfo* job)
        : CRs274dDriver(output, job, kPcamDialect) {}
};

// A point with the page offset added, wider than the plot's int range.
struct CCutPoint {
    long long x = 0, y = 0;
    bool operator==(const CCutPoint&) const = default;
};

// One step of a held-back piece's path: x and y without the page offset.
struct CCutStep {
    enum { kCut = 0, kMove = 1 };
    int x = 0, y = 0;
    int kind = kMove;
    CPoint previous{0, 0};  // where the knife comes from
    long long offset = 0;   // the page's start offset when it was recorded
    CCutPoint Absolute() const { return {x + offset, y}; }
};

// One held-back piece of "VL_RS274D".
struct CCutPiece {
    struct CMark {
        long long x;
        int y, kind;
    };
    int stepCount = 0;
    // Absolute least x and y, greatest x and y, widened by one unit.
    std::array<long long, 4> box{};
    int number = 0;
    std::vector<CPleatRecord> pleats;
    std::vector<CCutStep> steps;
    std::vector<CMark> marks;
    bool ended = false;
    // Removes repeated points and computes the box.
    void End();
    std::string Records() const;
};

// "VL_RS274D": the TAC records without line ends, written at the end of the
// plot after the lines two pieces share were given to one of them.
class CPlotDriver_VL_RS274D : public CPlotDriver {
public:
    CPlotDriver_VL_RS274D(CPlotOutput& output, const CPlotJobInfo* job);
    bool IsDigitalCutter() const override { return true; }
    std::string GetDialect() const override { return "TAC"; }
    double GetUnitsPerMM() const override { return 10.0; }
    void SelectKnife(int, int, double, double) override {}
    void SelectPen(int, int, double, double) override {}
    void SetPenColor(int, COLORREF) override {}
    void DriverText(int, int, const std::string&) override {}
    void PauseAt(int, int) override {}
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void EndPlot() override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void PlotMark(int x, int y, int kind, int value) override;
    void PleatMark(int value, const std::array<CPoint, 6>& points) override;
    void BeginPiece(int number) override;
    void EndPiece() override;

    // Every shared line is cut by one piece only: of two pieces the one with
    // the lower number, of equal numbers the later in the list. The other
    // moves along it (or along the shared part), and its pleats on it go to
    // the piece that cuts it.
    static void RemoveSharedLines(std::vector<std::unique_ptr<CCutPiece>>& pieces);
    const std::vector<std::unique_ptr<CCutPiece>>& GetPieces() const { return m_pieces; }

private:
    void AddStep(int x, int y, int kind);

    std::unique_ptr<CCutPiece> m_pOpen;  // begun, not yet ended
    CCutPiece* m_pCurrent = nullptr;
    std::vector<std::unique_ptr<CCutPiece>> m_pieces;
    CCutterOffsets m_offsets;
    CPoint m_ptLast{0, 0};
};
