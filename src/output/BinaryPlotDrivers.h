// The binary plot files: FLYPEN's frame records in 0.1 mm, and the scrambled
// block file of "HPGL_VL_GL", whose commands go out in checksummed 256-byte
// blocks.
#pragma once

#include "output/PlotDriver.h"

#include <array>
#include <cstdint>

// "FLYPEN" and "TRACEFLYPEN": frame headers, mode bytes and point records.
// Line types are solid (0) or dashed (anything else).
class CPlotDriver_FLYPEN : public CPlotDriver {
public:
    CPlotDriver_FLYPEN(CPlotOutput& output, const CPlotJobInfo* job);
    double GetUnitsPerMM() const override { return 10.0; }
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;
    void SetPenColor(int pen, COLORREF colour) override;
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void NextFrame() override;
    void EndPlot() override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;

protected:
    // FLYPEN cuts a long page into frames after runs of draws; TRACEFLYPEN does not.
    virtual bool RestartsFrames() const { return true; }
    virtual std::string FrameTail() const;

private:
    void StartPage();
    void PageEnd();

    int m_bPenDown = 0;
    int m_nSentLineType = -1;
    int m_nDrawCount = 0;
};

class CPlotDriver_TRACEFLYPEN : public CPlotDriver_FLYPEN {
public:
    using CPlotDriver_FLYPEN::CPlotDriver_FLYPEN;

protected:
    bool RestartsFrames() const override { return false; }
    std::string FrameTail() const override;
};

// The fixed masks of the block file, the same in every file.
namespace PlotBlockFile {
constexpr std::uint8_t kEvenMask = 0x5A;
constexpr std::uint8_t kOddMask = 0xA5;
constexpr std::uint16_t kTrailerMask = 0x3C96;
constexpr std::uint8_t kLineTypeMask = 0x6B;
constexpr std::size_t kPayload = 252;
constexpr std::size_t kRing = 10240;
extern const char kHeader[22];
}  // namespace PlotBlockFile

// "HPGL_VL_GL": one-byte command codes with big-endian coordinates, gathered
// in a ring and sent in whole blocks only.
class CPlotDriver_HPGL_VL_GL : public CPlotDriver {
public:
    CPlotDriver_HPGL_VL_GL(CPlotOutput& output, const CPlotJobInfo* job);
    bool IsSinglePen() const override { return true; }
    double GetUnitsPerMM() const override { return 40.0; }
    void SelectPen(int pen, int lineType, double widthMM, double patternMM) override;
    void SetPenColor(int, COLORREF) override {}
    void BeginPlot(int length, int width, int startPen) override;
    void NewPage(int length, int width, int startPen) override;
    void NextFrame() override;
    void EndPlot() override;
    void EndPlotAt(int length) override;
    void NextFrameAt(int length) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;

private:
    void Append(std::uint8_t byte);
    void AppendPoint(std::uint8_t code, int x, int y);
    std::size_t Waiting() const { return (m_nWrite + PlotBlockFile::kRing - m_nRead) % PlotBlockFile::kRing; }
    void WriteBlocks();
    void FeedTo(int length);

    std::array<std::uint8_t, PlotBlockFile::kRing> m_ring{};
    std::size_t m_nWrite = 0;
    std::size_t m_nRead = 0;
    int m_bFirstBlock = 1;
    int m_bPadding = 0;
};
