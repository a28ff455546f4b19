// Knife runs with bridges. A plotter's knife does not cut a piece out in one
// go: it leaves bridges, stretches it only perforates, so that the cut pieces
// stay in the material until they are taken out. Every corner (a turn of more
// than 45°) and each end of an open run gets a perforated zone of the fixed
// length centred on it (a closed run without corners one at its start); the
// stretches between are cut in solid cuts of about the cut length separated
// by bridges of the fixed length, spread so that each stretch begins and ends
// with a cut. A run no longer than four fixed lengths is perforated whole.
#pragma once

#include "platform/Types.h"

#include <vector>

// Where a knife run goes: the plot job in the program, a recorder in tests.
class CKnifeSink {
public:
    virtual ~CKnifeSink() = default;
    // The solid cut, or the perforating knife (a dashed line type).
    virtual void RequestKnife(bool perforate) = 0;
    virtual void MoveTo(CPoint p) = 0;
    virtual void LineTo(CPoint p) = 0;
};

struct CKnifeLengths {
    double fixed = 0.0;  // bridge and zone length, plotter units; 0 cuts solid
    double cut = 0.0;    // length of a solid cut, plotter units
    double unitsPerMM = 40.0;
};

// Cuts one contiguous run (plot coordinates). Each call starts the pattern
// afresh. A run whose first and last points are equal is closed.
void CutPolyline(const CPoint* points, int count, const CKnifeLengths& lengths, CKnifeSink& sink);
