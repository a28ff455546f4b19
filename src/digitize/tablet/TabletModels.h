// The tablet models the link reads: how long a model's packet is, how a packet
// starts, which of the eight byte layouts it uses, its lines per millimetre and
// the serial line it talks on, with the user's own line when the settings say so.
#pragma once

#include "platform/SerialPort.h"

struct CDigitizerSettings;

namespace tablet {

constexpr int kModelCount = 26;

// 1: Summa grid family, 2: GTCO/Numonics, 3: Calcomp/CD-912/Altek, 4: the
// 6-byte reader of model 23, 5: Wacom, 6: Calcomp B, 7: Summa Sketch 4-key,
// 8: Lectra.
int LayoutOf(int model);
int PacketLength(int model);
bool IsStartByte(int model, unsigned char byte);
bool IsModelKnown(int model);

// Lines per millimetre and the factor on raw counts (1.016 for 500 and 1000
// lines per inch), from the model or, with the use-settings flag, the
// resolution index; an index outside 0-5 keeps the model's value.
struct CResolution {
    int m_nLinesPerMM = 40;
    double m_fScale = 1.0;
};
CResolution ResolutionOf(int model, const CDigitizerSettings& settings);

// The serial line: 9600 8E1 with XON/XOFF, no parity and no XON/XOFF for the
// models that want that; with the use-settings flag the settings' line (a baud
// index outside 0-5 keeps 9600).
CSerialLine LineOf(int model, const CDigitizerSettings& settings);

// Milliseconds between polls by interval index; an index outside the list takes 5.
int PollIntervalMs(int index);
// The settings' poll interval: their index with the use-settings flag, else 5.
int PollIntervalOf(const CDigitizerSettings& settings);

// The tablet's height in inches by size index (0-5), 0 for any other.
int TabletHeightInches(int sizeIndex);

}  // namespace tablet
