// Constants and tolerances shared by the geometry helpers. Stored files and
// later computations compare the integer results, so the constants are the
// ones the program has always used, not more precise ones.
#pragma once

#include <cfloat>
#include <cmath>

// Pi, half and twice pi to eleven decimals or so: rounded results (circle
// samples, angles compared against stored data, text escapements) depend on
// these exact values.
constexpr double kPi = 3.14159265359;
constexpr double kHalfPi = 1.570796326795;
constexpr double kTwoPi = 6.28318530718;
// IsAngleBetween alone wraps its differences with this coarser two pi.
constexpr double kAngleWrap = 6.2832;
// Cosine of one degree: two directions within a degree count as the same.
constexpr double kCosOneDegree = 0.9998476951563913;

// Smallest positive normal double: below it a coefficient counts as zero in
// the line tests, and a walked distance as no walk at all.
constexpr double kSmallestNormal = 2.2250738585072014e-308;

// "None found" for double and int distances.
constexpr double kNoDistance = DBL_MAX;
constexpr int kNoIntDistance = 2147483647;

// A picked point lies on a polyline within this many millimetres.
constexpr double kLocateToleranceMM = 0.05;
inline double LocateTolerance(int scale) { return scale * kLocateToleranceMM; }
// The walking helpers that locate with a fixed tolerance use 5 model units.
constexpr double kFixedLocateTolerance = 5.0;

// Segment box tests allow one unit either side: rounded crossing points of
// nearly parallel segments may land one unit outside the exact box.
constexpr long long kSegmentSlack = 1;
// A degenerate segment (one point) still meets a line closer than this.
constexpr double kPointOnLineDistance = 1.5;

// A double counts as zero when adding it to 1 leaves 1 (|v| below about
// 1.1e-16): the solvers treat such determinants and coefficients as zero.
inline bool IsNegligible(double v) { return 1.0 + v == 1.0; }

// An angle brought into [0, period) by a remainder, never by a loop of
// period-sized steps: a read angle of 1e17 would take years to walk and one
// of 1e308 would not move at all. A value that is no number stays one.
inline double AngleInFirstTurn(double value, double period) {
    double v = std::fmod(value, period);
    if (v < 0.0) v += period;
    return v >= period ? 0.0 : v;
}
