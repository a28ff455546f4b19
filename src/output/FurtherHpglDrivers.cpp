// The further HPGL device dialects, read from their framing tables.
#include "output/FurtherHpglDrivers.h"

#include "output/HpglCommands.h"

using namespace HpglCommands;

namespace {
// Plotter units per millimetre for the devices that count in thousandths of an inch, about 39.37.
constexpr double kMil = 1000.0 / 25.4;
using F = CHpglFraming;
}  // namespace

// clang-format off
//                                units roll   first/last open            pen    dot    new page     feed   between           pause      close at            closing            centred pens              long    single cutter
const CHpglFraming kLituFraming   {40,   false, true,  "IN;DF;PA;PU;", true,  true,  "",          false, "",               "PG;",     F::kAtEndOffset,   "SP0;",            false, F::kGivenPen,     "",     false, true};
const CHpglFraming kAokeFraming   {40,   true,  true,  "IN;DF;PA;PU;", true,  true,  "",          false, "",               "NR3600;", F::kAtEndOffset,   "SP0;",            false, F::kGivenPen,     "",     false, true};
const CHpglFraming kLingqiFraming {40,   true,  true,  "IN;DF;PA;",    false, true,  "",          false, "",               "NR;",     F::kAtEndOffset,   "SP0;PG;",         false, F::kEveryCall,    "LT4,", true,  false};
// With an empty closing text, the plot ends on the pen-up that EndPlot writes in any case.
const CHpglFraming kLiyuFraming   {40,   true,  true,  "IN;DF;PA;",    false, true,  "",          false, "",               "",        F::kAtEndOffset,   "",                false, F::kSilent,       "",     false, false};
// Page change in this dialect: NextFrame feeds the finished page out, then NewPage writes
// "IN;PU0,0;" so that the next one starts afresh from its own origin.
const CHpglFraming kVlpFraming    {40,   false, false, "IN;PU0,0;",    false, false, "IN;PU0,0;", true,  "",               "NR;",     F::kPageEnd,       "PG;",             false, F::kChangedItems, "LT5,", true,  false};
const CHpglFraming kVlqFraming    {40,   true,  true,  "IN;DF;PA;PU;", true,  true,  "",          false, "PU;",            "NR;",     F::kAtEndOffset,   "PG;",             false, F::kChangedItems, "LT5,", true,  false};
const CHpglFraming kCtFrpgFraming {40,   false, false, "IN;DF;PA;PU;", true,  false, "",          false, "PU;SP0;FR;PG;",  "NR;",     F::kPageEndBelow,  "PUSP0;",          true,  F::kChangedItems, "LT4,", false, false};
const CHpglFraming kLlFrpgFraming {40,   false, false, "IN;DF;PA;PU;", true,  false, "",          false, "PU;SP0;FR;PG;",  "NR;",     F::kPageEndAbove,  "PU;SP0;FR;PG;",   false, F::kChangedItems, "LT5,", false, false};
const CHpglFraming kCtFraming     {kMil, true,  true,  "IN;DF;PA;PU;", true,  true,  "",          false, "",               "NR;",     F::kAtEndOffset,   "SP0;",            true,  F::kChangedItems, "LT4,", false, false};
const CHpglFraming kLlFraming     {kMil, true,  true,  "IN;DF;PA;PU;", true,  true,  "",          false, "PU;",            "NR;",     F::kAtEndOffset,   "PG;",             false, F::kChangedItems, "LT5,", false, false};
// clang-format on

CHpglFamilyDriver::CHpglFamilyDriver(CPlotOutput& output, const CPlotJobInfo* job, const CHpglFraming& framing)
    : CRollPlotDriver(output, job), m_framing(framing) {
    MarkNoSelection();
}

// Every coordinate drawn goes through here. In a centred framing with page length 1000, width 600
// and start offset 2000, tile point (0, 0) becomes (1500, -300). The halves are integer divisions,
// so an odd length or width loses half a unit.
CPoint CHpglFamilyDriver::Device(int x, int y) const {
    if (!m_framing.centred) return CPoint(x + m_nStartOffset, y);
    return CPoint(x + m_nStartOffset - m_nPageLength / 2, y - m_nPageWidth / 2);
}

void CHpglFamilyDriver::SelectPen(int pen, int lineType, double widthMM, double patternMM) {
    switch (m_framing.pens) {
    case CHpglFraming::kGivenPen:
        Out("SP" + PlotInt(pen) + ";");
        m_nPen = pen;
        // The pen is written on every call but the line type only on a change. A type outside 0 to
        // 2 writes nothing yet is stored, so going back to 0 afterwards writes "LT;" again.
        if (lineType != m_nLineType) {
            // Fixed dashes: 3 mm and 2 mm, whatever pattern is asked for.
            Out(lineType == 0 ? "LT;" : lineType == 1 ? "LT2,3,1;" : lineType == 2 ? "LT2,2,1;" : "");
            m_nLineType = lineType;
        }
        break;
    case CHpglFraming::kEveryCall: Out(SbPenCommands(pen, lineType, patternMM)); break;
    case CHpglFraming::kSilent: break;
    case CHpglFraming::kChangedItems:
        // A new pattern length alone also counts as a change, since the dash length is part of the
        // line type command.
        if (lineType != m_nLineType || !SameDash(patternMM, m_dPattern)) {
            Out(RoundedLineType(lineType, patternMM, "LT2,", "LT2,", m_framing.longDash));
            m_nLineType = lineType;
            m_dPattern = patternMM;
        }
        // A negative pen leaves the device's pen alone, while a changed line type has already been
        // written above.
        if (pen != m_nPen && pen >= 0) {
            Out("SP" + PlotInt(pen) + ";");
            m_nPen = pen;
        }
        break;
    }
    CPlotDriver::SelectPen(pen, lineType, widthMM, patternMM);
}

void CHpglFamilyDriver::SelectKnife(int pen, int lineType, double widthMM, double patternMM) {
    switch (m_framing.pens) {
    case CHpglFraming::kGivenPen:
        // The arguments are ignored: the knife is always pen 4 with a solid line. Storing both
        // values lets the next SelectPen see that a dashed type differs from what the device now
        // has, and write it.
        m_nLineType = 0;
        m_nPen = 4;
        Out("SP4;LT;");
        m_bKnife = 1;
        break;
    case CHpglFraming::kEveryCall:
        Out(SbKnifeCommands(pen, lineType));
        m_bKnife = 1;
        break;
    default: CPlotDriver::SelectKnife(pen, lineType, widthMM, patternMM); break;
    }
}

// The counterpart of SelectKnife for pen 2, again whatever the arguments. It clears the knife
// flag, as this tool is not the knife.
void CPlotDriver_HPGL_AOKE::SelectTool2(int, int, double, double) {
    m_nLineType = 0;
    m_nPen = 2;
    Out("SP2;LT;");
    m_bKnife = 0;
}

void CHpglFamilyDriver::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    // Has to come before the early return, or pages after the first would keep the old offset, and
    // before the origin dot, which Device places with it.
    if (m_framing.roll) AdvanceOffsets();
    if (m_framing.firstLastOnly && !IsFirstPage()) return;
    Out(m_framing.open);
    // Start pen 9 gives "SP1;" and 8 gives "SP0;". m_nPen is not touched here, so SelectPen does
    // not take this pen as already selected.
    if (m_framing.openPen) Out("SP" + PlotInt(startPen % 8) + ";");
    if (m_framing.openDot) {
        // Pen up and pen down at the same point leave a dot. In a centred framing tile (0, 0) is
        // the page's corner, not the device's origin.
        const CPoint origin = Device(0, 0);
        Out(PenPointCommand("PU", origin.x, origin.y));
        Out(PenPointCommand("PD", origin.x, origin.y));
    }
}

void CHpglFamilyDriver::NewPage(int length, int width, int startPen) {
    CPlotDriver::NewPage(length, width, startPen);
    // Moves the offsets on before anything of the new page is drawn; page framings skip it and
    // place each page alike.
    if (m_framing.roll) AdvanceOffsets();
    Out(m_framing.newPage);
}

void CHpglFamilyDriver::NextFrame() {
    // The order is feed, fixed text, pause. With the pause flag, kCtFrpgFraming writes
    // "PU;SP0;FR;PG;" and then "NR;".
    if (m_framing.betweenFeed) Out(PenPointCommand("PU", m_nPageLength, 0, ";PG;"));
    Out(m_framing.between);
    if (m_nPausePerPage) Out(m_framing.pause);
}

void CHpglFamilyDriver::EndPlot() {
    CPlotDriver::EndPlot();
    if (m_framing.firstLastOnly && !IsLastPage()) return;
    CPoint at(m_nPageLength, 0);
    switch (m_framing.closeAt) {
    // The end offset counts from the roll's start, so a centred framing takes off half a page as
    // Device does: offset 3000 with page length 1000 closes at x = 2500. There y = 0 is the middle
    // of the paper's width, not its edge.
    case CHpglFraming::kAtEndOffset: at = CPoint(m_nEndOffset - (m_framing.centred ? m_nPageLength / 2 : 0), 0); break;
    case CHpglFraming::kPageEnd: break;
    // With page length 1000 and width 600 this closes at (1000, -600), and the case below at
    // (1000, 600). These points are written directly, without passing through Device.
    case CHpglFraming::kPageEndBelow: at.y = -m_nPageWidth; break;
    case CHpglFraming::kPageEndAbove: at.y = m_nPageWidth; break;
    }
    // The pen is lifted and moved clear before the closing text puts it away or feeds the paper.
    Out(PenPointCommand("PU", at.x, at.y));
    Out(m_framing.closing);
}

void CHpglFamilyDriver::MoveTo(int x, int y) {
    const CPoint d = Device(x, y);
    Out(PenPointCommand("PU", d.x, d.y));
}

void CHpglFamilyDriver::LineTo(int x, int y) {
    const CPoint d = Device(x, y);
    Out(PenPointCommand("PD", d.x, d.y));
}
