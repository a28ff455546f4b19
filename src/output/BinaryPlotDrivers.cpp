// The binary plot drivers.
#include "output/BinaryPlotDrivers.h"

#include <string>

namespace {
void Put32(std::string* s, int v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8) s->push_back(static_cast<char>((u >> shift) & 0xFF));
}

void Put24(std::string* s, int v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 16; shift >= 0; shift -= 8) s->push_back(static_cast<char>((u >> shift) & 0xFF));
}

std::string Bytes(std::initializer_list<unsigned> bytes) {
    std::string s;
    for (unsigned b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// Eight zero bytes (two 32-bit zeros), then L and W.
std::string FrameSizes(int length, int width) {
    std::string s(8, '\0');
    Put32(&s, length);
    Put32(&s, width);
    return s;
}
}  // namespace

// ---- FLYPEN and TRACEFLYPEN ------------------------------------------------------

CPlotDriver_FLYPEN::CPlotDriver_FLYPEN(CPlotOutput& output, const CPlotJobInfo* job) : CPlotDriver(output, job) {
    MarkNoSelection();
}

std::string CPlotDriver_FLYPEN::FrameTail() const { return Bytes({0x80, 0x88}); }

std::string CPlotDriver_TRACEFLYPEN::FrameTail() const {
    return Bytes({0x88, 0x84, 0x87, 0x80, 0x9E, 0x86, 0x80, 0x9F, 0x46, 0x88, 0x84, 0x87, 0x80, 0x9E, 0x86});
}

void CPlotDriver_FLYPEN::SelectPen(int pen, int lineType, double widthMM, double patternMM) {
    CPlotDriver::SelectPen(pen, lineType == 0 ? 0 : 1, widthMM, patternMM);
}

void CPlotDriver_FLYPEN::SetPenColor(int pen, COLORREF colour) {
    if (pen >= 0) CPlotDriver::SetPenColor(pen, colour);
}

void CPlotDriver_FLYPEN::StartPage() {
    Out(Bytes({0x46, 0x31}) + FrameSizes(m_nPageLength, m_nPageWidth) + FrameTail());
    m_nSentLineType = 0;
    m_bPenDown = 0;
    m_nDrawCount = 0;
}

void CPlotDriver_FLYPEN::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    StartPage();
}

void CPlotDriver_FLYPEN::NewPage(int length, int width, int startPen) {
    CPlotDriver::NewPage(length, width, startPen);
    StartPage();
}

void CPlotDriver_FLYPEN::PageEnd() {
    std::string s = Bytes({0x80, 0x9F, 0x46, 0x1A, 0x00, 0x03, 0x01, 0x00, 0x00, 0x9F, 0x46, 0x9E, 0x9F, 0x46, 0x9E,
                           0x9F, 0x46, 0x2F});
    Put24(&s, m_nPageLength);
    s.push_back(static_cast<char>(0x9F));
    Out(s);
    m_bPenDown = 0;
}

void CPlotDriver_FLYPEN::NextFrame() { PageEnd(); }

void CPlotDriver_FLYPEN::EndPlot() {
    PageEnd();
    Out(Bytes({0x46, 0x9E, 0x9F, 0x46, 0x9E, 0x9F, 0x49, 0x49, 0x53}));
}

void CPlotDriver_FLYPEN::MoveTo(int x, int y) {
    const int lineType = m_nLineType == 0 ? 0 : 1;
    if (RestartsFrames() && m_nDrawCount > 5) {
        Out(Bytes({0x9F, 0x46, 0x31}) + FrameSizes(m_nPageLength, m_nPageWidth) +
            Bytes({0x80, lineType == 0 ? 0x88u : 0x89u}));
        m_nSentLineType = lineType;
        m_bPenDown = 0;
        m_nDrawCount = 0;
    }
    if (m_bPenDown || m_nSentLineType != lineType) {
        std::string mode = Bytes({0x80});
        if (m_nSentLineType != lineType) {
            mode.push_back(static_cast<char>(lineType == 0 ? 0x88 : 0x89));
            m_nSentLineType = lineType;
        }
        Out(mode);
    }
    std::string point = Bytes({0x00, 0x00, 0x01});
    Put24(&point, x);
    Put24(&point, y);
    Out(point);
    m_bPenDown = 0;
}

void CPlotDriver_FLYPEN::LineTo(int x, int y) {
    std::string s;
    if (!m_bPenDown) s.push_back(static_cast<char>(0x81));
    s += Bytes({0x00, 0x00, 0x01});
    Put24(&s, x);
    Put24(&s, y);
    Out(s);
    m_bPenDown = 1;
    ++m_nDrawCount;
}

// ---- HPGL_VL_GL ----------------------------------------------------------------------

const char PlotBlockFile::kHeader[22] = {'\x66', '\x53', '\x64', 'V', 'a', 'r', 'n', 'o', 'l', 'i', 't',
                                         'h',    ' ',    'p',    'l', 'o', 't', ' ', 'f', 'i', 'l', 'e'};

CPlotDriver_HPGL_VL_GL::CPlotDriver_HPGL_VL_GL(CPlotOutput& output, const CPlotJobInfo* job)
    : CPlotDriver(output, job) {
    MarkNoSelection();
}

void CPlotDriver_HPGL_VL_GL::Append(std::uint8_t byte) {
    m_ring[m_nWrite] = byte;
    m_nWrite = (m_nWrite + 1) % PlotBlockFile::kRing;
}

void CPlotDriver_HPGL_VL_GL::AppendPoint(std::uint8_t code, int x, int y) {
    Append(code);
    for (int v : {x, y}) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 24; shift >= 0; shift -= 8) Append(static_cast<std::uint8_t>((u >> shift) & 0xFF));
    }
    WriteBlocks();
}

void CPlotDriver_HPGL_VL_GL::WriteBlocks() {
    using namespace PlotBlockFile;
    if (m_bPadding) {
        const std::size_t pad = kPayload - Waiting() % kPayload;
        for (std::size_t i = 0; i < pad; ++i) Append(0);
    }
    while (Waiting() >= kPayload) {
        std::array<std::uint8_t, 256> block{};
        unsigned sumA = 0, sumB = 0, total = 0;
        for (std::size_t i = 2; i < 2 + kPayload; ++i) {
            block[i] = m_ring[m_nRead];
            m_nRead = (m_nRead + 1) % kRing;
            if (i < 126) sumA += block[i];
            if (i < 200) sumB += block[i];
            total += block[i];
        }
        // The first block's check covers fewer bytes: a reader tells a file's
        // start from a block taken out of its middle.
        const unsigned header = m_bFirstBlock ? sumA : sumB;
        block[0] = static_cast<std::uint8_t>(header & 0xFF);
        block[1] = static_cast<std::uint8_t>((header >> 8) & 0xFF);
        for (std::size_t i = 2; i < 2 + kPayload; ++i)
            block[i] ^= i % 2 == 0 ? block[0] ^ kEvenMask : block[1] ^ kOddMask;
        const unsigned t = (total ^ kTrailerMask) & 0xFFFF;
        block[254] = static_cast<std::uint8_t>(t >> 8);
        block[255] = static_cast<std::uint8_t>(t & 0xFF);
        block[0] ^= block[254];
        block[1] ^= block[255];
        Out(std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
        m_bFirstBlock = 0;
    }
}

void CPlotDriver_HPGL_VL_GL::SelectPen(int pen, int lineType, double widthMM, double patternMM) {
    const int device = pen == 2 ? 2 : 1;
    const bool penChanged = device != m_nPen;
    if (penChanged) {
        Append(0x7C);
        Append(static_cast<std::uint8_t>(device));
        WriteBlocks();
    }
    if (penChanged || lineType != m_nLineType || patternMM != m_dPattern) {
        Append(0xE6);
        Append(static_cast<std::uint8_t>((lineType & 0xFF) ^ PlotBlockFile::kLineTypeMask));
        WriteBlocks();
    }
    CPlotDriver::SelectPen(device, lineType, widthMM, patternMM);
}

void CPlotDriver_HPGL_VL_GL::BeginPlot(int length, int width, int startPen) {
    CPlotDriver::BeginPlot(length, width, startPen);
    Out(std::string_view(PlotBlockFile::kHeader, sizeof PlotBlockFile::kHeader));
    Append(0x8A);
    WriteBlocks();
}

void CPlotDriver_HPGL_VL_GL::NewPage(int length, int width, int startPen) {
    CPlotDriver::NewPage(length, width, startPen);
    Append(0x8A);
    WriteBlocks();
    AppendPoint(0xB5, 0, 0);
}

void CPlotDriver_HPGL_VL_GL::FeedTo(int length) {
    AppendPoint(0xB5, length, 0);
    Append(0x97);
    WriteBlocks();
}

void CPlotDriver_HPGL_VL_GL::NextFrame() { FeedTo(m_nPageLength); }

void CPlotDriver_HPGL_VL_GL::EndPlot() {
    AppendPoint(0xB5, m_nPageLength, 0);
    m_bPadding = 1;
    Append(0x97);
    WriteBlocks();
}

void CPlotDriver_HPGL_VL_GL::EndPlotAt(int length) { FeedTo(length); }
void CPlotDriver_HPGL_VL_GL::NextFrameAt(int length) { FeedTo(length); }
void CPlotDriver_HPGL_VL_GL::MoveTo(int x, int y) { AppendPoint(0xB5, x, y); }
void CPlotDriver_HPGL_VL_GL::LineTo(int x, int y) { AppendPoint(0x3D, x, y); }
