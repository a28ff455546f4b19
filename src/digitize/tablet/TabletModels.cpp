/*
 * Answers what a tablet's model number and the user's settings mean for reading it: packet
 * framing, resolution, serial line and poll interval. These are plain lookups without shared
 * state, so the order of calls does not matter. PacketLength and IsStartByte go by the layout
 * LayoutOf returns, so moving a model to another layout changes its framing as well. ResolutionOf
 * and LineOf start from the model's values and let the settings override them when m_nUseConfig is
 * set.
 */
#include "digitize/tablet/TabletModels.h"

#include "settings/DigitizerSettings.h"

namespace tablet {

bool IsModelKnown(int model) { return model >= 0 && model < kModelCount; }

int LayoutOf(int model) {
    switch (model) {
        case 0: case 1: case 2: case 3: case 17: case 19: return 1;
        case 4: case 5: case 6: case 12: case 13: case 14: case 21: case 25: return 2;
        case 7: case 8: case 9: case 18: case 24: return 3;
        case 23: return 4;
        case 10: case 11: return 5;
        case 15: return 6;
        case 16: case 20: return 7;
        case 22: return 8;
        // Layout 0 is no error: PacketLength then answers 6 and IsStartByte tests the high bit, so
        // IsModelKnown has to tell a bad number.
        default: return 0;
    }
}

int PacketLength(int model) {
    switch (LayoutOf(model)) {
        case 1: case 8: return 8;
        case 5: return 7;
        case 7: return 5;
        default: return 6;
    }
}

bool IsStartByte(int model, unsigned char byte) {
    switch (LayoutOf(model)) {
        case 1: return (byte & 0x40) != 0;
        // The whole byte must match: 0xC1 starts no packet here although its high bit is set.
        case 8: return byte == 0xC0;
        default: return (byte & 0x80) != 0;
    }
}

CResolution ResolutionOf(int model, const CDigitizerSettings& settings) {
    CResolution r;
    switch (model) {
        case 7: case 8: case 9: case 15: r.m_nLinesPerMM = 100; break;
        case 16: r.m_nLinesPerMM = 10; break;
        case 20: r.m_nLinesPerMM = 20; break;
        default: r.m_nLinesPerMM = 40; break;
    }
    if (settings.m_nUseConfig) {
        switch (settings.m_nResolution) {
            case 0: r.m_nLinesPerMM = 10; break;
            case 1: r.m_nLinesPerMM = 20; break;
            case 2: r.m_nLinesPerMM = 40; break;
            case 3: r.m_nLinesPerMM = 100; break;
            // At 500 lines per inch, 500 counts times 1.016 are 508, and 508 over 20 is 25.4 mm,
            // one inch.
            case 4: r.m_nLinesPerMM = 20; r.m_fScale = 1.016; break;
            case 5: r.m_nLinesPerMM = 40; r.m_fScale = 1.016; break;
            default: break;
        }
    }
    return r;
}

CSerialLine LineOf(int model, const CDigitizerSettings& settings) {
    CSerialLine line;
    if (model == 18 || model == 21 || model == 22 || model == 23) line.m_nParity = 0;
    if (model == 4 || model == 5 || model == 6 || model == 18 || model == 22) line.m_bXonXoff = false;
    // All five line values are replaced, so the model's parity and XON/XOFF choices above no
    // longer count.
    if (settings.m_nUseConfig) {
        static constexpr int kBauds[] = {1200, 2400, 4800, 9600, 19200, 38400};
        const int b = settings.m_nBaudRate;
        line.m_nBaud = b >= 0 && b <= 5 ? kBauds[b] : 9600;
        line.m_nDataBits = settings.m_nDataBits + 4;
        line.m_nParity = settings.m_nParity;
        line.m_nStopBits = settings.m_nStopBits;
        line.m_bXonXoff = settings.m_nXonXoff != 0;
    }
    return line;
}

int PollIntervalMs(int index) {
    static constexpr int kIntervals[] = {3, 5, 8, 10, 12, 15, 18, 20, 25, 30, 40, 50, 100};
    return index >= 0 && index < 13 ? kIntervals[index] : 5;
}

int PollIntervalOf(const CDigitizerSettings& settings) {
    return settings.m_nUseConfig ? PollIntervalMs(settings.m_nInterval) : 5;
}

int TabletHeightInches(int sizeIndex) {
    static constexpr int kHeights[] = {44, 36, 24, 18, 12, 12};
    return sizeIndex >= 0 && sizeIndex <= 5 ? kHeights[sizeIndex] : 0;
}

}  // namespace tablet
