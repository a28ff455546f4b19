// The recognition request: the picture and settings copied under the lock,
// the chain run outside it, the result published in one step under it, and
// the tool bar set to what the result allows. Host calls happen with the
// lock released.
#include "digitize/photo/OPRWnd.h"

#include "digitize/photo/PhotoStrings.h"
#include "digitize/photo/recognition/LocatingMarks.h"
#include "digitize/photo/recognition/Recognition.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/CommandIds.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

enum class EOutcome { kDropped, kFailed, kPieces, kNoPiece, kLines, kNoLine };

std::string Decimal(double value, int places) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

// The frame's marks not found: how large a mark must be in this picture, in
// pixels and, by the most pixels per millimetre the frame can have in it, in
// millimetres on the board. A frame photographed from afar has marks too
// small to trace, and nothing else tells the user so.
std::string MarksNotFoundText(const COPRRecognition& run) {
    const int w = run.picture.GetWidth(), h = run.picture.GetHeight();
    const COPRFrameSettings& fs = run.frameSettings;
    const COPRMarkSizes sizes = LocatingMarkSizes(w, h, fs);
    std::string text = LoadResString(kPhotoNoLocatingMarks);
    if (!(fs.distAB > 0) || !(fs.distBC > 0)) return text;
    const double scale = std::min(w / fs.distAB, h / fs.distBC);
    if (!(scale > 0)) return text;
    return text + "\n" +
           FormatResString(kPhotoMarkSizes, {std::to_string(w), std::to_string(h), std::to_string(sizes.least),
                                             std::to_string(sizes.most), Decimal(fs.distAB, 0), Decimal(fs.distBC, 0),
                                             Decimal(scale, 2), Decimal(sizes.least / scale, 1)});
}

}  // namespace

void COPRWnd::RecognisePhoto() {
    COPRRecognition run;
    int serial = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_DataLock);
        m_bRecogniseRequest = 0;
        ++m_nRecognitions;
        serial = m_nPictureSerial;
        run.picture = *m_pWorkPicture;
        run.ground = m_BackgroundColour;
        run.settings.unitsPerMM = m_nRequestUnitsPerMM;
    }
    run.camera = PhotoUseCamera();
    run.settings.patternDrawing = PhotoPatternDrawing();
    run.settings.pixelsPerMMX = PhotoDpiX() / 25.4;
    run.frameSettings = COPRFrameSettings::Current();
    run.threads = m_nRecognitionThreads;
    run.stop = &m_StopRecognition;
    COPRHost* host = m_pHost;
    run.progress = [host](int position) {
        if (host) host->ShowProgress(position);
    };
    run.Progress(10);
    const int result = RunRecognitionChain(run);

    EOutcome outcome = EOutcome::kDropped;
    int pieces = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_DataLock);
        const bool current = serial == m_nPictureSerial && m_bPictureOpen && !m_StopRecognition;
        if (!current) {
            outcome = EOutcome::kDropped;
        } else if (result == 0) {
            outcome = EOutcome::kFailed;
        } else {
            m_Contours.RemoveAll();
            // A camera picture's frame straightens what the run found.
            if (run.camera) SetLocatingFrame(std::move(run.frame));
            // The per-piece lists of the editing tools, one entry a piece.
            const auto clearPieceLists = [&](int n) {
                m_NotchPositions.RemoveAll(), m_NotchPositions.SetSize(n);
                m_NotchAngles.RemoveAll(), m_NotchAngles.SetSize(n);
                m_NotchMarks.RemoveAll(), m_NotchMarks.SetSize(n);
                m_GrainLines.RemoveAll(), m_GrainLines.SetSize(n);
                m_PointMarks.RemoveAll(), m_PointMarks.SetSize(n);
                m_InnerLineVertices.RemoveAll(), m_InnerLineVertices.SetSize(n);
                m_InnerLines.RemoveAll(), m_InnerLines.SetSize(n);
                m_InnerContourVertices.RemoveAll(), m_InnerContourVertices.SetSize(n);
                m_InnerContours.RemoveAll(), m_InnerContours.SetSize(n);
                m_UndoList.RemoveAll();
                m_RedoList.RemoveAll();
            };
            if (run.settings.patternDrawing) {
                m_OutlineVertices = std::move(run.outlineVertices);
                m_Outlines = std::move(run.outlines);
                pieces = m_OutlineVertices.GetSize();
                if (pieces > 0) clearPieceLists(pieces);
                outcome = pieces > 0 ? EOutcome::kPieces : EOutcome::kNoPiece;
            } else {
                // Lines found are added to those the window holds.
                for (int i = 0; i < run.lineVertices.GetSize(); ++i) {
                    m_LineVertices.Add(std::move(run.lineVertices[i]));
                    m_Lines.Add(std::move(run.lines[i]));
                }
                if (!m_LineVertices.IsEmpty()) clearPieceLists(0);
                outcome = m_LineVertices.IsEmpty() ? EOutcome::kNoLine : EOutcome::kLines;
            }
        }
    }
    const bool scanner = !run.camera;
    // A camera picture says which step found nothing: the frame's marks, or
    // the pieces against the ground inside it.
    if (outcome == EOutcome::kFailed)
        Say(scanner || run.onlyMarkCount ? LoadResString(kPhotoRecognitionFailed)
            : run.marksFound             ? LoadResString(kPhotoNoPieceOnGround)
                                         : MarksNotFoundText(run),
            MB_OK);
    if (outcome == EOutcome::kNoPiece && !scanner) Say(LoadResString(kPhotoNoPieceOnGround), MB_OK);
    if (!host) return;
    host->ShowProgress(-1);
    switch (outcome) {
    case EOutcome::kDropped:
    case EOutcome::kNoLine: return;
    case EOutcome::kFailed:
        for (UINT id : {ID_PHOTO_MODIFY_LINE, ID_PHOTO_BORDER, ID_PHOTO_ASSIST_LINE, ID_PHOTO_NOTCH, ID_PHOTO_GRAIN_LINE,
                        ID_PHOTO_POINT, ID_PHOTO_CUT_JOIN_LINE, ID_PHOTO_DELETE})
            host->EnableButton(id, false);
        if (scanner) host->EnableManualCheck(true);
        host->ShowStatus(LoadResString(kPromptClickGround));
        return;
    case EOutcome::kNoPiece:
        host->EnableButton(ID_PHOTO_BORDER, true);
        host->RunToolCommand(ID_PHOTO_BORDER);
        host->CheckButton(ID_PHOTO_BORDER, true);
        if (scanner) host->EnableManualCheck(false);
        return;
    case EOutcome::kPieces:
        for (UINT id : {ID_PHOTO_MODIFY_LINE, ID_PHOTO_NOTCH, ID_PHOTO_GRAIN_LINE, ID_PHOTO_POINT, ID_PHOTO_ASSIST_LINE,
                        ID_PHOTO_BORDER, ID_PHOTO_CUT_JOIN_LINE, ID_PHOTO_DELETE})
            host->EnableButton(id, true);
        host->RunToolCommand(ID_PHOTO_MODIFY_LINE);
        host->CheckButton(ID_PHOTO_MODIFY_LINE, true);
        if (scanner) host->EnableManualCheck(false);
        return;
    case EOutcome::kLines:
        for (UINT id : {ID_PHOTO_BORDER, ID_PHOTO_NOTCH, ID_PHOTO_GRAIN_LINE}) host->EnableButton(id, false);
        for (UINT id : {ID_PHOTO_POINT, ID_PHOTO_MODIFY_LINE, ID_PHOTO_ASSIST_LINE, ID_PHOTO_CUT_JOIN_LINE, ID_PHOTO_DELETE})
            host->EnableButton(id, true);
        host->EnableButton(ID_PHOTO_SAVE, scanner);
        host->RunToolCommand(ID_PHOTO_MODIFY_LINE);
        host->CheckButton(ID_PHOTO_MODIFY_LINE, true);
        return;
    }
}
