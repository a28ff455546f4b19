// One recognition run on a context of its own: a copy of the working
// picture, the ground colour and the settings taken when it was asked for,
// and the mask, contours and results it builds. The window publishes the
// results in one step under its lock, or drops them when the picture was
// finished or replaced meanwhile, or the window closes.
#pragma once

#include "digitize/photo/OPRImage.h"
#include "digitize/photo/PhotoMeshes.h"
#include "digitize/photo/recognition/OutlineVectorise.h"
#include "digitize/photo/recognition/PhotoMasks.h"

#include <atomic>

struct COPRRecognition {
    COPRImage picture;
    COLORREF ground = 0;
    bool camera = false;
    COPRVectoriseSettings settings;
    // A camera picture's frame settings and the frame the run locates.
    COPRFrameSettings frameSettings;
    COPRFrame frame;
    int threads = 0;
    COPRProgress progress;
    // Set by the window to end the run between stages.
    const std::atomic<int>* stop = nullptr;

    COPRMask mask;
    CPointListArray contours;
    COPRVertexListArray outlineVertices;
    CPointListArray outlines;
    COPRVertexListArray lineVertices;
    CPointListArray lines;

    bool Stopped() const { return stop && stop->load() != 0; }
    void Progress(int position) const {
        if (progress) progress(position);
    }
};

// The scanner chains: a picture of more than 8 bits per pixel by its colour
// edges, one of 8 bits or fewer by its difference from the ground (thinned);
// then the tracer of the picture type and the vectorisation. 1 on success.
int RecogniseScanColour(COPRRecognition& run);
int RecogniseScanIndexed(COPRRecognition& run);
// The camera chains: the locating frame's marks found (by themselves in the
// dark pixels of a colour picture, among the traced contours of a palette
// one) or the user's points confirmed, then the pieces inside the frame
// traced and vectorised. 1 on success, also when no piece was found.
int RecognisePhotoColour(COPRRecognition& run);
int RecognisePhotoIndexed(COPRRecognition& run);
int LocateGridColour(COPRRecognition& run, int from, int to);
// The chain of the picture's depth and device; 1 on success.
int RunRecognitionChain(COPRRecognition& run);
