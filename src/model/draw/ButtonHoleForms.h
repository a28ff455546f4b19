// The nine buttonhole symbols the piece models with buttonholes share (the
// templates' and the oldest format's): each sub-kind's record of points,
// worked out from the anchor's place, its parameters and the turn, and how
// the record is drawn, hit and bounded. Sub-kinds 1, 2, 4, 8, 16, 32, 64,
// 128 and 256; parameters in stored order, model units.
//
// Damaged lengths keep the joints finite: ratios under acos and asin are
// clamped into [-1, 1], one that is no number counting as 1.
#pragma once

#include "platform/Types.h"

#include <array>
#include <vector>

class CDC;
class CPlacement;
class CPlotJob;
class CViewTransform;

constexpr int kButtonHoleMaxPoints = 9;
using CButtonHoleRecord = std::array<CPoint, kButtonHoleMaxPoints>;

// How many parameters a sub-kind stores and points its record holds; 0 for
// none of the nine.
int ButtonHoleParamCount(int subKind);
int ButtonHolePointCount(int subKind);

// The record at the anchor's place P: the sub-kind's points in its own frame
// (x along the buttonhole), each but P turned about P by sine s and cosine c.
void BuildButtonHole(int subKind, const std::vector<int>& params, CPoint P, double s, double c,
                     CButtonHoleRecord& out);

// The record's points and eye squares (centre plus and minus the distance to
// a point on the eye), right and bottom one past; after turning about
// turnCentre when given. twinTurnedEyes: a turned second eye takes the first
// eye's radius (the template model's rule).
CRect ButtonHoleBounds(int subKind, const CButtonHoleRecord& r, const CPoint* turnCentre, double sine, double cosine,
                       bool twinTurnedEyes);

// The symbol's hit tests in order (eyes, areas, strokes); 1 with the
// distance of the first that hits, else 0 and distance untouched.
int ButtonHoleHit(int subKind, const std::vector<int>& params, const CButtonHoleRecord& r, CPoint q,
                  double tolerance, double* distance);

// The strokes in drawing order; a circle or arc whose radius is below one
// output unit is left out. A placement turns the record first.
void EmitButtonHole(int subKind, const std::vector<int>& params, const CButtonHoleRecord& r, CDC* dc,
                    const CViewTransform& view, const CPlacement* placement);
void EmitButtonHole(int subKind, const std::vector<int>& params, const CButtonHoleRecord& r, CPlotJob* job,
                    const CViewTransform& view, const CPlacement* placement);
