#include "digitize/photo/recognition/Recognition.h"

#include "digitize/photo/recognition/ContourSelection.h"
#include "digitize/photo/recognition/ContourTracing.h"
#include "digitize/photo/recognition/LocatingMarks.h"
#include "geometry/Offsets.h"

namespace {

int TraceAndVectorise(COPRRecognition& run) {
    if (run.Stopped()) return 0;
    if (run.settings.patternDrawing)
        TraceClosedContours(run.mask, run.contours);
    else
        TraceOpenLines(run.mask, run.contours);
    run.Progress(70);
    if (run.contours.IsEmpty() || run.Stopped()) return 0;
    return VectoriseScanContours(run.contours, run.settings, run.outlineVertices, run.outlines, run.lineVertices,
                                 run.lines, run.progress, 70, 100, run.threads);
}

}  // namespace

int RecogniseScanColour(COPRRecognition& run) {
    BuildColourEdgeMask(run.picture, run.ground, nullptr, run.mask, run.threads);
    run.Progress(50);
    return TraceAndVectorise(run);
}

int RecogniseScanIndexed(COPRRecognition& run) {
    BuildBackgroundMask(run.picture, run.ground, run.mask, run.progress, 10, 50, run.threads);
    run.Progress(50);
    return TraceAndVectorise(run);
}

int LocateGridColour(COPRRecognition& run, int from, int to) {
    const double q = (to - from) / 4.0;
    BuildDarkMask(run.picture, run.mask, run.threads);
    run.Progress(static_cast<int>(from + q));
    if (run.Stopped() || !FindLocatingMarks(run)) return 0;
    run.Progress(static_cast<int>(from + 3 * q));
    // The user's points give the source cells themselves; marks found give
    // them by interpolation, and a frame side without extent has nothing to
    // interpolate along: no straightening can be made from it.
    run.frame.target.RemoveAll();
    if (!run.frameSettings.useLocatingPoints) {
        run.frame.source.RemoveAll();
        if (!BuildSourceMesh(run.frame, run.frameSettings.nAB, run.frameSettings.nBC)) return 0;
    }
    BuildTargetMesh(run.frame, run.frameSettings.nAB, run.frameSettings.nBC);
    run.Progress(to);
    return 1;
}

int RecognisePhotoColour(COPRRecognition& run) {
    run.frame.marks.RemoveAll();
    if (!LocateGridColour(run, 10, 40)) return 0;
    run.Progress(40);
    if (run.Stopped()) return 0;
    // The edges are looked for inside the frame's marks, or 50 pixels
    // beyond the user's points (laid on a frame of their own: the run's
    // frame keeps its squared corners).
    CPointList polygon;
    if (run.frameSettings.useLocatingPoints) {
        COPRFrame laid;
        SetFrameFromPoints(laid, run.frameSettings.points, run.frameSettings.nAB, run.frameSettings.nBC);
        polygon = laid.marks;
        OffsetMarksOutwards(polygon, run.frameSettings.nAB, run.frameSettings.nBC, 50);
    } else {
        polygon = run.frame.marks;
    }
    BuildColourEdgeMask(run.picture, run.ground, polygon.IsEmpty() ? nullptr : &polygon, run.mask, run.threads);
    run.Progress(55);
    if (run.Stopped()) return 0;
    TraceContoursCamera(run.mask, run.contours);
    run.Progress(70);
    RemoveNestedContours(run.contours);
    run.Progress(75);
    if (run.Stopped()) return 0;
    if (!run.contours.IsEmpty())
        VectoriseContoursCamera(run.contours, run.settings, run.outlineVertices, run.outlines, run.lineVertices,
                                run.lines, run.threads, run.progress, 75, 100);
    return 1;
}

int RecognisePhotoIndexed(COPRRecognition& run) {
    // A photograph's light is seldom even: the ground is taken where it
    // lies, not as the one colour clicked.
    COPRGroundLevels ground;
    ground.Estimate(run.picture, run.ground, run.threads);
    BuildBackgroundMask(run.picture, ground, run.mask, run.progress, 10, 50, run.threads);
    run.Progress(50);
    if (run.Stopped()) return 0;
    TraceContoursCamera(run.mask, run.contours);
    run.Progress(80);
    const int m = run.frameSettings.useLocatingPoints ? 4 : 2 * (run.frameSettings.nAB + run.frameSettings.nBC);
    if (run.contours.IsEmpty()) return 0;
    RemoveNestedContours(run.contours);
    if (run.contours.GetSize() <= m || run.Stopped()) return 0;
    for (int i = 0; i < run.contours.GetSize(); ++i) {
        DecimatePolyline(run.contours[i], 1);
        RemoveSelfLoops(run.contours[i], 1);
    }
    if (!SeparateMarkContours(run)) return 0;
    VectoriseContoursCamera(run.contours, run.settings, run.outlineVertices, run.outlines, run.lineVertices,
                            run.lines, run.threads);
    return 1;
}

int RunRecognitionChain(COPRRecognition& run) {
    if (run.picture.IsEmpty()) return 0;
    if (run.camera) return run.picture.GetBitCount() > 8 ? RecognisePhotoColour(run) : RecognisePhotoIndexed(run);
    return run.picture.GetBitCount() > 8 ? RecogniseScanColour(run) : RecogniseScanIndexed(run);
}
