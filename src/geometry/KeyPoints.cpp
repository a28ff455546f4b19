// Key points against sample polylines.
#include "geometry/KeyPoints.h"

#include "geometry/Distances.h"
#include "geometry/PointListOps.h"
#include "geometry/PointsLines.h"
#include "geometry/PolylineIntersect.h"
#include "geometry/PolylineLocate.h"
#include "geometry/RectMapping.h"
#include "geometry/Splines.h"

#include <vector>

namespace {

// The spline polyline through the keys; a closed one gets its first point again,
// so that it passes through every key, the closing one included.
CPointList SplineOf(const CPointList& keys, bool closed, const CSplineOptions& o) {
    CPointList spl;
    // The ends' tangents and points are passed for closed splines too; what the options mean is
    // left to the spline maker.
    MakeSplineThroughPointsEx(keys, closed ? 1 : 0, o.tolerance, spl, o.startTangent, o.startPoint, o.endTangent,
                              o.endPoint, o.natural);
    if (closed && !spl.IsEmpty()) spl.AddTail(spl.GetHead());
    return spl;
}

// Gives up at the first sample farther than tol. A distance of exactly tol still passes here,
// while the subdivision below asks for strictly less.
bool AllWithin(const CPointList& samples, const CPointList& spl, double tol) {
    for (const CPoint& p : samples)
        if (PointToPolylineDistance(p, spl) > tol) return false;
    return true;
}

// Keys begin with the first sample and end with the last; none become those two.
void BracketKeys(const CPointList& samples, CPointList& keys) {
    // The samples must not be empty, as their head and tail are read unchecked. Closed samples
    // with no keys give the same point twice, as first and last key.
    if (keys.IsEmpty()) {
        keys.AddTail(samples.GetHead());
        keys.AddTail(samples.GetTail());
        return;
    }
    if (!(keys.GetHead() == samples.GetHead())) keys.AddHead(samples.GetHead());
    if (!(keys.GetTail() == samples.GetTail())) keys.AddTail(samples.GetTail());
}

// The point at a distance along the polyline from its first point.
CPoint PointAlong(const CPointList& poly, double distance) {
    // The first point stands as the result should the walk leave p unset.
    CPoint p = poly.GetHead();
    PointAtDistanceFromPos(poly, poly.GetHeadPosition(), distance, p);
    return p;
}

}  // namespace

// Cuts at each inner sample found among the keys and puts that sample in both neighbours: samples
// A B C D E with keys A C E give A B C and C D E. A key that matches no sample cuts nothing, so
// the number of pieces follows the matches, not the number of keys.
void SplitPolylineAtPoints(const CPointList& samples, const CPointList& keys, CPointListArray& pieces) {
    pieces.RemoveAll();
    if (samples.IsEmpty()) return;
    if (keys.IsEmpty()) {
        pieces.Add(samples);
        return;
    }
    const std::vector<CPoint> k = PointListToVector(keys);
    CPointList piece;
    POSITION pos = samples.GetHeadPosition();
    piece.AddTail(samples.GetNext(pos));
    while (pos) {
        const CPoint p = samples.GetNext(pos);
        piece.AddTail(p);
        if (!pos) break;  // the last sample ends the last piece
        if (FindPointIndexInArray(p.x, p.y, k.data(), static_cast<int>(k.size())) >= 0) {
            pieces.Add(CPointList());
            // The swap hands the finished piece over without copying it and leaves `piece` empty
            // for the next stretch.
            pieces[pieces.GetSize() - 1].Swap(piece);
            piece.AddTail(p);
        }
    }
    pieces.Add(CPointList());
    pieces[pieces.GetSize() - 1].Swap(piece);
}

double FarthestFromChord(const CPointList& list, CPoint& out) {
    if (list.GetCount() < 3) {
        out = CPoint(0, 0);
        return -1.0;
    }
    const CPoint first = list.GetHead(), last = list.GetTail();
    double best = -1.0;
    POSITION pos = CPointList::NextPosition(list.GetHeadPosition());
    for (; pos != list.GetTailPosition(); pos = CPointList::NextPosition(pos)) {
        const CPoint p = list.GetAt(pos);
        // When the piece starts and ends at one point there is no chord direction, so the foot
        // stays at that point and the plain distance to it counts.
        CPoint foot = first;
        if (!(first == last)) FootOnLinePts(first, last, p, foot);
        const double d = ExactDistance(p, foot);
        if (d > best) {
            best = d;
            out = p;
        }
    }
    return best;
}

int InsertFarthestKeyPoint(const CPointList& samples, CPointList& keys) {
    if (keys.GetCount() <= 1) return 0;
    CPointListArray pieces;
    SplitPolylineAtPoints(samples, keys, pieces);
    double best = -1.0;
    int bestPiece = -1;
    CPoint bestPoint;
    for (int i = 0; i < pieces.GetSize(); ++i) {
        // Two points are both keys already, so such a piece has nothing to offer.
        if (pieces[i].GetCount() <= 2) continue;
        CPoint p;
        const double d = FarthestFromChord(pieces[i], p);
        if (d > best) {
            best = d;
            bestPiece = i;
            bestPoint = p;
        }
    }
    if (bestPiece < 0) return 0;
    // Piece i starts at key i as long as the keys are samples in the samples' order, each met
    // once. With keys A C E and the farthest sample D in piece 1, D goes in after C and the list
    // becomes A C D E.
    POSITION after = keys.FindIndex(bestPiece);
    if (after) keys.InsertAfter(after, bestPoint);
    else keys.AddTail(bestPoint);
    return 1;
}

int FitKeyPointsBySubdivision(const CPointList& samples, CPointList& keys, double splineTol, double tol,
                              double spacing, int startTangent, CPoint startPoint, int endTangent, CPoint endPoint,
                              int natural, int keepNoHistory) {
    if (samples.GetCount() < 4) return 0;
    const CSplineOptions o{splineTol, startTangent, startPoint, endTangent, endPoint, natural};
    // This changes the caller's list even when the function later returns 0.
    BracketKeys(samples, keys);
    const bool closed = samples.GetHead() == samples.GetTail();
    if (MaxDeviationFrom(samples, SplineOf(keys, closed, o)) < tol) return 1;

    // The starting keys stay fixed through all passes. Samples and trial splines are both cut at
    // them, so that piece i of one is measured against piece i of the other; cutting at the
    // growing list would break that pairing.
    const CPointList startKeys(keys);
    CPointListArray samplePieces;
    SplitPolylineAtPoints(samples, startKeys, samplePieces);
    const int pieceCount = samplePieces.GetSize();
    std::vector<double> lengths(static_cast<std::size_t>(pieceCount));
    std::vector<CPointList> pieceKeys(static_cast<std::size_t>(pieceCount));
    for (int i = 0; i < pieceCount; ++i) {
        PolylineLengthEx(samplePieces[i], lengths[static_cast<std::size_t>(i)]);
        // Every piece begins with its two ends as keys, and only the inner ones are spread anew
        // later.
        pieceKeys[static_cast<std::size_t>(i)].AddTail(samplePieces[i].GetHead());
        pieceKeys[static_cast<std::size_t>(i)].AddTail(samplePieces[i].GetTail());
    }
    // A key list that was tried, with the largest deviation any of its pieces showed.
    struct CHistory {
        CPointList keys;
        double worst;
    };
    std::vector<CHistory> history;
    CPointList current(keys);
    // Each pass gives the worst piece one key more, and a piece stops at one key
    // per spacing of its length or at one key per sample it has, whichever
    // comes first, so the passes end after at most as many passes as there
    // are samples (a long piece of few samples, near the model's limits, would
    // otherwise ask for hundreds of thousands of passes); a spacing that is not
    // positive allows no subdivision at all.
    while (spacing > 0.0) {
        CPointListArray splinePieces;
        SplitPolylineAtPoints(SplineOf(current, closed, o), startKeys, splinePieces);
        // The spline may be cut into fewer or more pieces than the samples, so only the pairs that
        // exist are compared.
        const int n = std::min(pieceCount, splinePieces.GetSize());
        double worst = -1.0;
        int worstPiece = 0;
        for (int i = 0; i < n; ++i) {
            const double d = MaxDeviationFrom(samplePieces[i], splinePieces[i]);
            if (d > worst) {
                worst = d;
                worstPiece = i;
            }
        }
        if (worst < tol) {
            keys = current;
            return 1;
        }
        // Stored before the keys change, so the deviation belongs to this list. Without history
        // the fallback after the loop finds nothing.
        if (!keepNoHistory) history.push_back({current, worst});
        CPointList& wk = pieceKeys[static_cast<std::size_t>(worstPiece)];
        const int count = wk.GetCount();
        const double length = lengths[static_cast<std::size_t>(worstPiece)];
        const CPointList& piece = samplePieces[worstPiece];
        // With a length of 100 and a spacing of 10 a piece may grow to 10 keys, but one of 6
        // samples stops at 6. The worst piece reaching its limit ends the whole loop, even if
        // others have room left.
        if (RoundClamp(length / spacing) <= count || count >= piece.GetCount()) break;
        CPointList spread;
        spread.AddTail(piece.GetHead());
        // From count keys to count + 1, evenly by length: 2 keys on a length of 30 become 0, 15,
        // 30, and the next pass gives 0, 10, 20, 30.
        for (int k = 1; k < count; ++k) spread.AddTail(PointAlong(piece, k * length / count));
        spread.AddTail(piece.GetTail());
        wk.Swap(spread);
        // Neighbouring pieces both hold their joint, which must enter the joined list once.
        current.RemoveAll();
        for (const CPointList& pk : pieceKeys)
            for (const CPoint& p : pk)
                if (current.IsEmpty() || !(current.GetTail() == p)) current.AddTail(p);
    }
    const CHistory* best = nullptr;
    for (const CHistory& h : history)
        if (!best || h.worst < best->worst) best = &h;
    // A result of 1 from here means near enough, not within tol: with tol 0.5 a list whose worst
    // deviation is 4 is accepted.
    if (best && best->worst < 10.0 * tol) {
        keys = best->keys;
        return 1;
    }
    return 0;
}

int FitSplineKeyPointsEx(int scale, const CPointList& samples, CPointList& keys, double splineTol, double tol,
                         int startTangent, CPoint startPoint, int endTangent, CPoint endPoint, int natural,
                         int keepNoHistory) {
    CPointList s(samples);
    RemoveDuplicatePointsOpen(s);
    RemoveDuplicatePointsOpen(keys);
    if (s.GetCount() < 4) {
        keys = s;
        return 0;
    }
    const CSplineOptions o{splineTol, startTangent, startPoint, endTangent, endPoint, natural};
    if (keys.GetCount() >= 2) {
        // Only keys that are samples, in the samples' order.
        CPointList kept;
        // Walking the samples rather than the keys puts the kept keys in sample order, which the
        // cutting and inserting rely on.
        for (const CPoint& p : s)
            if (keys.Find(p) && (kept.IsEmpty() || !(kept.GetTail() == p))) kept.AddTail(p);
        keys.Swap(kept);
    }
    BracketKeys(s, keys);
    const bool closed = s.GetHead() == s.GetTail();
    // A closed curve with fewer than three keys has no shape to start from, so samples near one
    // and two thirds of the length are added: near 100 and 200 for a length of 300.
    if (closed && keys.GetCount() < 3) {
        double length;
        PolylineLengthEx(s, length);
        const CPoint third = PointAlong(s, length / 3.0), twoThirds = PointAlong(s, 2.0 * length / 3.0);
        int d;
        CPointList start;
        start.AddTail(s.GetHead());
        start.AddTail(NearestPointInList(third.x, third.y, s, d));
        start.AddTail(NearestPointInList(twoThirds.x, twoThirds.y, s, d));
        RemoveDuplicatePoints(start);
        if (start.GetCount() < 3) return 0;
        // The closing key, so that the keys still end with the last sample.
        start.AddTail(s.GetTail());
        keys.Swap(start);
    }
    if (keys.GetCount() > 2 && AllWithin(s, SplineOf(keys, closed, o), tol)) return 1;
    // The subdivision works on a copy, so that after a failure the farthest-sample steps start
    // from the keys as they were.
    CPointList trial(keys);
    if (FitKeyPointsBySubdivision(s, trial, splineTol, tol, 10.0 * scale, startTangent, startPoint, endTangent,
                                  endPoint, natural, keepNoHistory)) {
        keys.Swap(trial);
        return 1;
    }
    // Each pass adds one key, so the loop ends once the keys outnumber the samples, or earlier
    // when no piece has an inner sample left.
    while (keys.GetCount() <= s.GetCount()) {
        if (AllWithin(s, SplineOf(keys, closed, o), tol)) return 1;
        if (!InsertFarthestKeyPoint(s, keys)) break;
    }
    keys = s;
    return 0;
}
