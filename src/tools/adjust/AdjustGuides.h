// What the adjust family's point-dragging tools share: snapping to the points
// of every shown piece, the chord guides of a dragged point, and the
// move-amount dialog that moves a point by typed offsets.
#pragma once

#include "platform/Lists.h"
#include "platform/Types.h"

class CDC;
class CGDPPoint;
class CGPattern;
class CGStyle;
class CTKSTool;

// The nearest design point of a shown, non-shadow piece within tol of the
// cursor (view pixels), never the excluded point; its position in the size,
// carried into own's frame through the work area when it lies in another
// piece. Null when none.
CGDPPoint* SnapToPiecePoints(CTKSTool& tool, CGStyle* style, CGPattern* own, CPoint cursor, int size, double tol,
                             const CGDPPoint* excluded, CPoint* target);

// Chord guides over a polyline's chord (first to last point) in `parts`
// equal divisions: the target snaps onto the nearest perpendicular through a
// division point within tol (the earlier one on a tie). False, and the target
// left alone, for a chord shorter than 1 mm; else the target's height over
// the chord.
bool SnapToChordDivisions(const CPointList& polyline, int parts, double tol, double unitsPerMM, CPoint* target,
                          double* height);
// The chord, the held point's perpendicular to it and the division dots.
void DrawChordGuides(const CTKSTool& tool, CGPattern* piece, CDC* dc, const CPointList& polyline, CPoint held,
                     int parts, float width, COLORREF colour);

class CPointEntryOwner;
// The move-amount dialog (153, or another of its templates such as the
// offset dialog 788) starting from an offset in the view's axes; each change
// reaches the owner's MoveToPoint, and OK hands it the values the texts
// show. IDOK or IDCANCEL.
int AskMoveAmount(CPointEntryOwner* owner, CSize start, UINT templateId = 153);

// The point at a length along a polyline from its first point.
bool PointAlongPolyline(const CPointList& polyline, double distance, CPoint* out);
