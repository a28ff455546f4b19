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
    // A camera run found its locating frame (or confirmed the user's
    // points): a failure after this is one of finding the pieces.
    bool marksFound = false;
    // A palette camera run found no more contours than the frame has marks:
    // marks and pieces cannot be told apart, so neither is said missing.
    bool onlyMarkCount = false;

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
// An 8-bit picture whose table holds grey levels only.
bool IsGreyPicture(const COPRImage& picture);
// The cells differing from the ground (by more than 50 in every channel)
// lie mostly inside their regions, not on a region's border as the cells
// of a drawn line do: regions at least 16 pixels thick on average.
bool HoldsFilledRegions(const COPRImage& picture, COLORREF ground);
// The pixels as a 24-bit picture.
COPRImage TrueColourCopy(const COPRImage& picture);
// The ground as it lies inside the frame: per channel the median of samples
// along the frame's sides, an eighth of the marks' shortest spacing inside
// them. The clicked colour stays when it lies within 35 of that in every
// channel (it was clicked on that ground) or the frame gives too few
// samples; a click on another ground outside the frame gives way to it.
COLORREF GroundInsideFrame(const COPRImage& picture, const CPointList& marks, COLORREF clicked);
// The chain of the picture's depth and device; 1 on success.
int RunRecognitionChain(COPRRecognition& run);
