#include "digitize/photo/recognition/Recognition.h"

#include "digitize/photo/recognition/ContourTracing.h"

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
                                 run.lines, run.progress, 70, 100);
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

int RunRecognitionChain(COPRRecognition& run) {
    if (run.picture.IsEmpty()) return 0;
    if (run.camera) return -1;
    return run.picture.GetBitCount() > 8 ? RecogniseScanColour(run) : RecogniseScanIndexed(run);
}
