/*
 * Holds a scanned or photographed picture's recognised items, draws them over the picture and runs
 * the tool, undo, zoom and scroll commands on them. The vertex lists, notch positions and notch
 * angles are the master data. The polylines and notch marks are rebuilt from them when a snapshot
 * is restored, so snapshots carry no polylines. The settings functions at the top choose between
 * camera and scanner, and that choice decides how pixels become millimetres and what the data file
 * stores and checks. Functions that write the item lists without locking m_DataLock themselves,
 * such as ClearRecognition and RestoreSnapshot, rely on their caller to hold it.
 */
#include "digitize/photo/OPRWnd.h"

#include "digitize/photo/OPRTools.h"
#include "digitize/photo/OprFile.h"
#include "digitize/photo/PhotoMeshes.h"
#include "digitize/photo/PhotoStrings.h"
#include "digitize/photo/tools/PhotoCutJoinTool.h"
#include "digitize/photo/tools/PhotoDeleteTool.h"
#include "digitize/photo/tools/PhotoLineEditTools.h"
#include "digitize/photo/tools/PhotoLocatingPointTool.h"
#include "digitize/photo/tools/PhotoMarkTools.h"
#include "platform/File.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"
#include "settings/CommandIds.h"
#include "settings/ToolSettings.h"
#include "settings/ViewSettings.h"

#include <algorithm>
#include <cmath>

// This list is wider than what COPRWnd::OnCommand runs: opening pictures, saving, settings and
// confirming give 1 here, but OnCommand returns false for them and leaves them to its caller.
int PhotoCommandBuilt(UINT id) {
    switch (id) {
    case ID_PHOTO_OPEN_PICTURES:
    case ID_PHOTO_SAVE:
    case ID_PHOTO_SETTINGS:
    case ID_PHOTO_BORDER:
    case ID_PHOTO_ASSIST_LINE:
    case ID_PHOTO_UNDO:
    case ID_PHOTO_REDO:
    case ID_PHOTO_CONFIRM:
    case ID_PHOTO_AUTO_RECOGNISE:
    case ID_PHOTO_GRAIN_LINE:
    case ID_PHOTO_NOTCH:
    case ID_PHOTO_DELETE:
    case ID_PHOTO_CUT_JOIN_LINE:
    case ID_PHOTO_MODIFY_LINE:
    case ID_PHOTO_LOCATING_POINT:
    case ID_PHOTO_POINT: return 1;
    default: return -1;
    }
}

int PhotoDivisionsAB() { return g_PhotoOption3 > 0 ? g_PhotoOption3 : 4; }
int PhotoDivisionsBC() { return g_PhotoOption4 > 0 ? g_PhotoOption4 : 4; }
// The comparison with 0 already turns NaN into the default; the isfinite test is there for
// infinity, which would pass as a distance above 0.
double PhotoDistAB() { return std::isfinite(g_PhotoValue1) && g_PhotoValue1 > 0 ? g_PhotoValue1 : 1000.0; }
double PhotoDistBC() { return std::isfinite(g_PhotoValue2) && g_PhotoValue2 > 0 ? g_PhotoValue2 : 1000.0; }
int PhotoDpiX() { return g_PhotoOption5 > 0 ? g_PhotoOption5 : 300; }
int PhotoDpiY() { return g_PhotoOption6 > 0 ? g_PhotoOption6 : 300; }
bool PhotoUseCamera() { return g_PhotoOption1 != 0; }
bool PhotoPatternDrawing() { return g_PhotoOption2 != 0; }
bool PhotoManualRecognition() { return g_PhotoOption8 != 0; }
int g_PhotoLocatingByHand = 0;
bool PhotoUseLocatingPoints() { return g_PhotoOption7 != 0; }
CPointList PhotoLocatingPoints() { return g_PhotoPoints; }

// The switch has a case for each place from 0 to OPR_TOOL_COUNT - 1. A new place without a case
// would leave a null pointer in m_pTools, which GetTool would hand out.
COPRWnd::COPRWnd() {
    for (int place = 0; place < OPR_TOOL_COUNT; ++place) {
        switch (place) {
        case OPR_TOOL_BACKGROUND: m_pTools[place] = std::make_unique<COPRBackgroundTool>(this); break;
        case OPR_TOOL_BORDER: m_pTools[place] = std::make_unique<COPRBorderTool>(this); break;
        case OPR_TOOL_ASSIST_LINE: m_pTools[place] = std::make_unique<COPRAssistLineTool>(this); break;
        case OPR_TOOL_POINT: m_pTools[place] = std::make_unique<COPRPointTool>(this); break;
        case OPR_TOOL_GRAIN_LINE: m_pTools[place] = std::make_unique<COPRGrainLineTool>(this); break;
        case OPR_TOOL_NOTCH: m_pTools[place] = std::make_unique<COPRNotchTool>(this); break;
        case OPR_TOOL_DELETE: m_pTools[place] = std::make_unique<COPRDeleteTool>(this); break;
        case OPR_TOOL_CUT_JOIN: m_pTools[place] = std::make_unique<COPRCutJoinTool>(this); break;
        case OPR_TOOL_LOCATING_POINT: m_pTools[place] = std::make_unique<COPRLocatingPointTool>(this); break;
        case OPR_TOOL_MODIFY_LINE: m_pTools[place] = std::make_unique<COPRModifyLineTool>(this); break;
        case OPR_TOOL_OUTLINE_EDIT: m_pTools[place] = std::make_unique<COPROutlineEditTool>(this); break;
        case OPR_TOOL_LINE_EDIT: m_pTools[place] = std::make_unique<COPRLineEditTool>(this); break;
        }
    }
    m_pCurrentTool = GetTool(OPR_TOOL_BACKGROUND);
    ResetView();
}

COPRWnd::~COPRWnd() {
    // The worker ends before the tools and pictures it may still use go.
    StopWorker();
    // A borrowed pointer into m_pTools, which owns the tools; it is cleared before the array goes.
    m_pCurrentTool = nullptr;
    // The mask is a raw array of rows that no member's destructor frees, so it has to go through
    // ResetView here.
    ResetView();
}

// Takes no lock itself; SetPictureFiles calls it with m_DataLock held. The undo and redo lists go
// too, since their snapshots are in the old picture's pixels and would put its items onto the next
// one. Of the locating data the marks and meshes are emptied, while the corners and the pixels per
// millimetre stay.
void COPRWnd::ClearRecognition() {
    m_MarkCentres.RemoveAll();
    m_WorkVertices.RemoveAll();
    m_OutlineVertices.RemoveAll();
    m_Outlines.RemoveAll();
    m_GrainLines.RemoveAll();
    m_NotchPositions.RemoveAll();
    m_NotchMarks.RemoveAll();
    m_NotchAngles.RemoveAll();
    m_PointMarks.RemoveAll();
    m_InnerContourVertices.RemoveAll();
    m_InnerContours.RemoveAll();
    m_InnerLineVertices.RemoveAll();
    m_InnerLines.RemoveAll();
    m_Contours.RemoveAll();
    m_SourceMesh.RemoveAll();
    m_TargetMesh.RemoveAll();
    m_UndoList.RemoveAll();
    m_RedoList.RemoveAll();
    m_LineVertices.RemoveAll();
    m_Lines.RemoveAll();
}

void COPRWnd::ResetView() {
    ClearRecognition();
    FreeMask();
    m_Zoom = 1.0;
    m_bShowPicture = 1;
    m_bSavedLinesLoaded = 0;
}

// The row count is taken from m_PictureHeight, so the mask has to be freed before that height
// changes: a smaller value would leak rows and a larger one would delete pointers beyond the
// array. A second call finds null and does nothing.
void COPRWnd::FreeMask() {
    if (!m_pMask) return;
    for (int i = 0; i < m_PictureHeight; ++i) delete[] m_pMask[i];
    delete[] m_pMask;
    m_pMask = nullptr;
}

// Copies the editable data and leaves out what RestoreSnapshot can rebuild: the outlines, inner
// contours, inner lines, structure lines and notch marks. An editable list added to the window has
// to be added here and in RestoreSnapshot, or undo would leave it unchanged.
COPRSnapshot COPRWnd::MakeSnapshot() const {
    COPRSnapshot s;
    s.lineVertices = m_LineVertices;
    s.outlineVertices = m_OutlineVertices;
    s.grainLines = m_GrainLines;
    s.pointMarks = m_PointMarks;
    s.notchPositions = m_NotchPositions;
    s.notchAngles = m_NotchAngles;
    s.innerContourVertices = m_InnerContourVertices;
    s.innerLineVertices = m_InnerLineVertices;
    return s;
}

// Stores the state as it is at the call, so an edit has to call this before it changes a list. A
// non-zero clearRedo drops the states kept for redo.
void COPRWnd::PushUndo(int clearRedo) {
    m_UndoList.AddTail(MakeSnapshot());
    if (clearRedo && !m_RedoList.IsEmpty()) m_RedoList.RemoveAll();
    UpdateUndoButtons();
}

void COPRWnd::UpdateUndoButtons() {
    if (!m_pHost) return;
    m_pHost->EnableButton(ID_PHOTO_UNDO, !m_UndoList.IsEmpty());
    m_pHost->EnableButton(ID_PHOTO_REDO, !m_RedoList.IsEmpty());
}

namespace {

// Replaces out, keeping the order, so out[i] is the polyline of vertices[i]; Draw relies on that
// when it pairs lines with their vertex marks.
void BuildAll(const COPRVertexListArray& vertices, int closed, CPointListArray& out) {
    out.RemoveAll();
    for (int i = 0; i < vertices.GetSize(); ++i) {
        CPointList line;
        BuildPolyline(vertices[i], closed, line);
        out.Add(std::move(line));
    }
}

}  // namespace

// Takes the snapshot by value so that its lists can be moved into the window. The outlines are
// rebuilt first because the notch marks below read m_Outlines for their direction.
void COPRWnd::RestoreSnapshot(COPRSnapshot s) {
    m_OutlineVertices = std::move(s.outlineVertices);
    BuildAll(m_OutlineVertices, 1, m_Outlines);
    m_GrainLines = std::move(s.grainLines);
    m_PointMarks = std::move(s.pointMarks);
    m_NotchPositions = std::move(s.notchPositions);
    m_NotchAngles = std::move(s.notchAngles);
    m_NotchMarks.RemoveAll();
    for (int i = 0; i < m_NotchPositions.GetSize(); ++i) {
        CPointListArray marks;
        // The conditional yields a temporary list, a copy of the outline or an empty one, and
        // binding it to the const reference keeps it alive to the end of this pass. A piece
        // without an outline thus gets an empty list instead of an index out of range.
        const CPointList& outline = i < m_Outlines.GetSize() ? m_Outlines[i] : CPointList();
        POSITION a = i < m_NotchAngles.GetSize() ? m_NotchAngles[i].GetHeadPosition() : nullptr;
        for (const CPoint& p : m_NotchPositions[i]) {
            // Positions and angles are walked in step. When the angles run out, the rest get 0.0:
            // with three positions and two angles, the second GetNext leaves a null and the third
            // notch takes 0.0.
            const double angle = a ? m_NotchAngles[i].GetNext(a) : 0.0;
            CPoint d;
            NotchDirection(outline, angle, p, d);
            CPointList mark;
            BuildNotchMark(d, p, mark);
            marks.Add(std::move(mark));
        }
        m_NotchMarks.Add(std::move(marks));
    }
    // Inner contours are built as closed polylines (1), inner lines and the structure lines below
    // as open ones (0), matching the closed flag Draw passes for them.
    m_InnerContourVertices = std::move(s.innerContourVertices);
    m_InnerLineVertices = std::move(s.innerLineVertices);
    m_InnerContours.RemoveAll();
    m_InnerLines.RemoveAll();
    for (int i = 0; i < m_InnerContourVertices.GetSize(); ++i) {
        CPointListArray lines;
        BuildAll(m_InnerContourVertices[i], 1, lines);
        m_InnerContours.Add(std::move(lines));
    }
    for (int i = 0; i < m_InnerLineVertices.GetSize(); ++i) {
        CPointListArray lines;
        BuildAll(m_InnerLineVertices[i], 0, lines);
        m_InnerLines.Add(std::move(lines));
    }
    m_LineVertices = std::move(s.lineVertices);
    BuildAll(m_LineVertices, 0, m_Lines);
}

void COPRWnd::UndoSnapshot() {
    if (!m_UndoList.IsEmpty()) {
        PushUndo(1);
        m_RedoList.AddTail(m_UndoList.RemoveTail());
        RestoreSnapshot(m_UndoList.RemoveTail());
        UpdateUndoButtons();
        // Tested after the restore: with a scanner and a structure drawing, Save goes off once the
        // state brought back has no lines.
        if (m_pHost && !PhotoUseCamera() && !PhotoPatternDrawing() && m_LineVertices.IsEmpty())
            m_pHost->EnableButton(ID_PHOTO_SAVE, false);
    }
}

void COPRWnd::RedoSnapshot() {
    if (!m_RedoList.IsEmpty()) {
        // Tested before the restore, while m_LineVertices still holds the state undo left; an
        // empty list is the condition under which UndoSnapshot switched Save off.
        if (m_pHost && !PhotoUseCamera() && !PhotoPatternDrawing() && m_LineVertices.IsEmpty())
            m_pHost->EnableButton(ID_PHOTO_SAVE, true);
        // The argument has to be 0: with 1 the redo list would be emptied before the next line
        // takes its tail.
        PushUndo(0);
        RestoreSnapshot(m_RedoList.RemoveTail());
    }
    UpdateUndoButtons();
}

// A scanner's scale follows from its resolution alone, 300 dpi giving 300 / 25.4 = 11.81 pixels
// per millimetre, and may differ between x and y. A camera's scale is worked out from the locating
// frame, so the corners and marks have to be set before this is called.
void COPRWnd::GetPixelsPerMM(double& x, double& y) const {
    if (!PhotoUseCamera()) {
        x = PhotoDpiX() / 25.4;
        y = PhotoDpiY() / 25.4;
    } else {
        FramePixelsPerMM(LocatingFrame(), COPRFrameSettings::Current(), x, y);
    }
}

// Works on a copy of the window's frame and stores it back whole, so whatever SetFrameFromPoints
// leaves alone keeps its value.
void COPRWnd::SetGridFromPoints(const CPointList& points) {
    COPRFrame frame = LocatingFrame();
    SetFrameFromPoints(frame, points, PhotoDivisionsAB(), PhotoDivisionsBC());
    SetLocatingFrame(std::move(frame));
}

// Has to name the same members as SetLocatingFrame: one missing from either would be lost or reset
// when SetGridFromPoints takes the frame out and puts it back. The lists are copied, the meshes
// included.
COPRFrame COPRWnd::LocatingFrame() const {
    COPRFrame f;
    f.a = m_CornerA, f.b = m_CornerB, f.c = m_CornerC, f.d = m_CornerD;
    f.savedA = m_SavedCornerA, f.savedB = m_SavedCornerB, f.savedC = m_SavedCornerC, f.savedD = m_SavedCornerD;
    f.marks = m_MarkCentres;
    f.pixelsPerMMX = m_PixelsPerMMX, f.pixelsPerMMY = m_PixelsPerMMY;
    f.source = m_SourceMesh;
    f.target = m_TargetMesh;
    return f;
}

void COPRWnd::SetLocatingFrame(COPRFrame f) {
    m_CornerA = f.a, m_CornerB = f.b, m_CornerC = f.c, m_CornerD = f.d;
    m_SavedCornerA = f.savedA, m_SavedCornerB = f.savedB, m_SavedCornerC = f.savedC, m_SavedCornerD = f.savedD;
    m_MarkCentres = std::move(f.marks);
    m_PixelsPerMMX = f.pixelsPerMMX, m_PixelsPerMMY = f.pixelsPerMMY;
    m_SourceMesh = std::move(f.source);
    m_TargetMesh = std::move(f.target);
}

// The paths are added behind those already queued, while the picture open now is closed and its
// items dropped.
void COPRWnd::SetPictureFiles(const CList<std::string>& paths) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_DataLock);
        m_bPictureOpen = 0;
        // A recognition still running on the former picture sees the changed serial and publishes
        // nothing.
        ++m_nPictureSerial;
        ClearRecognition();
        for (const std::string& p : paths) m_PictureFiles.AddTail(p);
    }
    // Woken after the lock is released, so the worker can take it at once. The changes above were
    // made under the lock, so the worker cannot miss them between testing its condition and going
    // to sleep.
    WakeWorker();
}

COPRWnd::CScrollBars COPRWnd::UpdateScrollBars(CSize client, CSize bar) {
    if (!m_pWorkPicture->IsEmpty()) {
        const auto scaled = [this](int side) {
            const double v = std::floor(side * m_Zoom);
            // The cap keeps the conversion to LONG in range, with room for the offsets added
            // below. At the largest zoom of 64 it takes effect for sides above 15,625,000 pixels.
            return static_cast<LONG>(std::min(v, 1e9));
        };
        m_ScrollExtent = CRect(8, 48, 8 + scaled(m_PictureWidth), 48 + scaled(m_PictureHeight));
    }
    CScrollBars bars;
    bars.extent = CSize(m_ScrollExtent.Width(), m_ScrollExtent.Height());
    // The whole area, as if no bar were shown.
    LONG width = client.cx + (m_bVertBar ? bar.cx : 0);
    LONG height = client.cy + (m_bHorzBar ? bar.cy : 0);
    bool horz = width < bars.extent.cx, vert = height < bars.extent.cy;
    // A bar takes room from the other direction. With an area of 800 x 600, bars of 17 and an
    // extent of 790 x 700, only the vertical bar is needed at first; it leaves 783 of the width,
    // less than 790, so the horizontal one is needed too. The page becomes 783 x 583 and the
    // largest scroll position 7, 117.
    if (vert && !horz && width - bar.cx < bars.extent.cx) horz = true;
    if (horz && !vert && height - bar.cy < bars.extent.cy) vert = true;
    if (vert) width -= bar.cx;
    if (horz) height -= bar.cy;
    bars.horz = horz;
    bars.vert = vert;
    // An area thinner than a bar would give a negative page, so it stops at 0.
    bars.page = CSize(std::max<LONG>(0, width), std::max<LONG>(0, height));
    m_bHorzBar = horz ? 1 : 0;
    m_bVertBar = vert ? 1 : 0;
    return bars;
}

int COPRWnd::ScrollPosition(EScrollAction action, int pos, int page, int maximum, int thumb) {
    // std::clamp below requires its upper bound not to be under the lower one, so a negative
    // maximum becomes 0.
    maximum = std::max(0, maximum);
    // The sum is made in 64 bits, so a position near the int limit plus a page cannot overflow
    // before it is clamped. Line on from 95 with a maximum of 100 gives 101, then 100.
    long long p = pos;
    switch (action) {
    case OPR_SCROLL_LINE_BACK: p -= kScrollLine; break;
    case OPR_SCROLL_LINE_ON: p += kScrollLine; break;
    // A page of 0, from a client area with no room left, still moves by one pixel.
    case OPR_SCROLL_PAGE_BACK: p -= std::max(1, page); break;
    case OPR_SCROLL_PAGE_ON: p += std::max(1, page); break;
    case OPR_SCROLL_THUMB: p = thumb; break;
    case OPR_SCROLL_START: p = 0; break;
    case OPR_SCROLL_END: p = maximum; break;
    }
    return static_cast<int>(std::clamp<long long>(p, 0, maximum));
}

void COPRWnd::SetZoom(double zoom) {
    // NaN would pass through std::clamp, as its comparisons are all false, and then spoil every
    // position worked out from the zoom. Infinity becomes 1.0 as well, not kMaxZoom.
    if (!std::isfinite(zoom)) zoom = 1.0;
    m_Zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
}

int COPRWnd::SaveOprFile(const std::string& picturePath) {
    COprContents c;
    // A copy taken under the lock: the worker may be publishing a run.
    std::unique_lock<std::recursive_mutex> lock(m_DataLock);
    c.device = PhotoUseCamera() ? 1 : 0;
    if (c.device == 1) {
        // The fraction is cut off, and ApplyOprContents cuts the settings the same way before
        // comparing: 1000.7 is stored as 1000 and still matches on loading.
        c.distAB = static_cast<int>(PhotoDistAB());
        c.distBC = static_cast<int>(PhotoDistBC());
        c.divisionsAB = PhotoDivisionsAB();
        c.divisionsBC = PhotoDivisionsBC();
        c.markCentres = m_MarkCentres;
    } else {
        c.dpi = PhotoDpiX();
    }
    c.type = PhotoPatternDrawing() ? 1 : 0;
    // A pattern drawing stores the device data and its type without lines or points. A structure
    // drawing's points are kept in the first entry of m_PointMarks, where ApplyOprContents puts
    // them back.
    if (c.type == 0) {
        c.lines = m_LineVertices;
        if (!m_PointMarks.IsEmpty()) c.points = m_PointMarks[0];
    }
    // Released before the file is written, so neither the disk nor the message box below holds up
    // the worker.
    lock.unlock();
    const std::vector<BYTE> bytes = WriteOpr(c);
    try {
        CAtomicSaveFile file(OprFileName(picturePath));
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Commit();
    } catch (const CFileException&) {
        VLMessageBox(FormatResString(kPhotoOprSaveFailed, {OprFileName(picturePath)}), MB_OK | MB_ICONERROR);
        return 0;
    }
    return 1;
}

int COPRWnd::LoadOprFile(const std::string& picturePath) {
    std::vector<BYTE> bytes;
    // A data file holds at most a few lines per pixel row; a bound keeps a
    // foreign giant from being read whole.
    constexpr std::size_t kMaxOprBytes = 64u << 20;
    if (!ReadFileStart(OprFileName(picturePath), kMaxOprBytes, &bytes)) return 0;
    COprContents c;
    const EOprRead read = ReadOpr(bytes.data(), bytes.size(), &c);
    // A file that cannot be read or is of another kind gives 0 without a message; a damaged one is
    // reported.
    if (read == EOprRead::kNotOpr) return 0;
    if (read == EOprRead::kDamaged) {
        Say(FormatResString(kPhotoOprDamaged, {OprFileName(picturePath)}), MB_OK | MB_ICONERROR);
        return 0;
    }
    return ApplyOprContents(c);
}

// The settings are checked before anything is stored, so a mismatch returns 0 with the window's
// data unchanged.
int COPRWnd::ApplyOprContents(const COprContents& c) {
    if (c.device == 1) {
        const int a = PhotoDivisionsAB(), b = PhotoDivisionsBC();
        const bool same = c.divisionsAB == a && c.divisionsBC == b && c.distAB == static_cast<int>(PhotoDistAB()) &&
                          c.distBC == static_cast<int>(PhotoDistBC()) &&
                          // The marks walked round the frame, as the save writes them.
                          static_cast<long long>(c.markCentres.GetCount()) == 2LL * (static_cast<long long>(a) + b);
        if (!same) {
            Say(LoadResString(kPhotoMarksMismatch), MB_OK | MB_ICONERROR);
            return 0;
        }
        std::lock_guard<std::recursive_mutex> lock(m_DataLock);
        m_MarkCentres = c.markCentres;
        // The marks run round the frame from A, and each corner's index follows from the
        // divisions. With a = 4 and b = 4 there are 16 marks, and A, B, C and D are numbers 0, 4,
        // 8 and 12.
        int k = 0;
        for (const CPoint& p : m_MarkCentres) {
            if (k == 0) m_CornerA = p;
            if (k == a) m_CornerB = p;
            if (k == a + b) m_CornerC = p;
            if (k == 2 * a + b) m_CornerD = p;
            ++k;
        }
        // Has to follow the marks and corners, because with a camera the scale is worked out from
        // the frame just stored.
        GetPixelsPerMM(m_PixelsPerMMX, m_PixelsPerMMY);
        // The meshes follow the stored marks, as after their recognition.
        m_SourceMesh.RemoveAll();
        m_TargetMesh.RemoveAll();
        if (BuildSourceMesh(*this)) BuildTargetMesh(*this);
    } else if (c.device == 0 && c.dpi != PhotoDpiX()) {
        Say(LoadResString(kPhotoDpiMismatch), MB_OK | MB_ICONERROR);
        return 0;
    }
    if ((c.device == 0 || c.device == 1) && c.type == 0) {
        std::lock_guard<std::recursive_mutex> lock(m_DataLock);
        for (int i = 0; i < c.lines.GetSize(); ++i) {
            CPointList line;
            BuildPolyline(c.lines[i], 0, line);
            // The lines are added behind those already there, vertices and polyline together, so
            // index i means the same line in both lists. The points below replace the first entry
            // instead.
            m_LineVertices.Add(c.lines[i]);
            m_Lines.Add(std::move(line));
        }
        if (m_PointMarks.IsEmpty()) m_PointMarks.SetSize(1);
        m_PointMarks[0] = c.points;
    }
    return 1;
}

void COPRWnd::OnUndo() {
    COPRTool* tool = m_pCurrentTool;
    // The line being drawn (a border's or a structure line's clicks) goes
    // back a vertex at a time before the window's snapshots, and so do the
    // locating points placed by hand (one Undo would otherwise drop every
    // point placed so far); every other tool drops what it holds and the
    // last snapshot is taken back.
    const bool drawsLines = tool && (tool == GetTool(OPR_TOOL_BORDER) || tool == GetTool(OPR_TOOL_ASSIST_LINE));
    const bool hasSteps = drawsLines || (tool && tool == GetTool(OPR_TOOL_LOCATING_POINT));
    if (hasSteps && tool->HasUndoSteps()) {
        tool->UndoStep();
        // With the line's steps used up, the buttons go back to showing whether snapshots remain.
        if (!tool->HasUndoSteps()) UpdateUndoButtons();
        return;
    }
    // A line-drawing tool gets this far only with no steps left and is not reset; the locating
    // point tool without steps is reset like the others.
    if (tool && !drawsLines) tool->Reset();
    std::lock_guard<std::recursive_mutex> lock(m_DataLock);
    UndoSnapshot();
    UpdateUndoButtons();
}

void COPRWnd::OnRedo() {
    if (m_pCurrentTool) m_pCurrentTool->Reset();
    std::lock_guard<std::recursive_mutex> lock(m_DataLock);
    RedoSnapshot();
}

// Choosing the current tool again returns before Reset, so a line half drawn survives a second
// press of its button. The place has to be from 0 to OPR_TOOL_COUNT - 1, as GetTool indexes the
// array directly.
void COPRWnd::SelectTool(int place) {
    COPRTool* tool = GetTool(place);
    if (tool == m_pCurrentTool) return;
    if (m_pCurrentTool) m_pCurrentTool->Reset();
    m_pCurrentTool = tool;
}

bool COPRWnd::OnCommand(UINT id) {
    // The outline and line edit tools have no command in this table, so OnCommand cannot select
    // them.
    static const struct {
        UINT id;
        int place;
    } kTools[] = {{ID_PHOTO_MODIFY_LINE, OPR_TOOL_MODIFY_LINE}, {ID_PHOTO_BORDER, OPR_TOOL_BORDER},
                  {ID_PHOTO_GRAIN_LINE, OPR_TOOL_GRAIN_LINE},   {ID_PHOTO_NOTCH, OPR_TOOL_NOTCH},
                  {ID_PHOTO_POINT, OPR_TOOL_POINT},             {ID_PHOTO_ASSIST_LINE, OPR_TOOL_ASSIST_LINE},
                  {ID_PHOTO_CUT_JOIN_LINE, OPR_TOOL_CUT_JOIN},  {ID_PHOTO_DELETE, OPR_TOOL_DELETE},
                  {ID_PHOTO_LOCATING_POINT, OPR_TOOL_LOCATING_POINT}};
    for (const auto& t : kTools)
        if (t.id == id) {
            SelectTool(t.place);
            return true;
        }
    if (id == ID_PHOTO_UNDO) {
        OnUndo();
        return true;
    }
    if (id == ID_PHOTO_REDO) {
        OnRedo();
        return true;
    }
    // No recognition is started here: the command brings back the background tool and fits the
    // zoom. If that tool is already current, the user's zoom stays as it is.
    if (id == ID_PHOTO_AUTO_RECOGNISE) {
        if (m_pCurrentTool != GetTool(OPR_TOOL_BACKGROUND)) {
            SelectTool(OPR_TOOL_BACKGROUND);
            if (m_pHost) SetZoom(FitZoomFor(m_pHost->ClientSize()));
        }
        return true;
    }
    return false;
}

// m_ZoomStart is in picture pixels and end in client pixels. Example: client 800 x 600, zoom 1, no
// scroll, a larger picture, start 100, 100 and end 299, 249. The sides are 200 and 150, so the
// zoom becomes min(800 / 200, 600 / 150) = 4. The centre 199, 174 lands at 796, 696, and the
// scroll is 396, 396.
void COPRWnd::ZoomToRectangle(CPoint end, int sx, int sy, CSize client, CPoint& scroll) {
    m_bZoomRect = 0;
    const double z0 = m_Zoom;
    // Converted with the old zoom, so this has to come before SetZoom.
    const CPoint p = ToPicture(end, sx, sy);
    const double startX = std::floor(m_ZoomStart.x * z0) - sx, startY = std::floor(m_ZoomStart.y * z0) - sy;
    const double cx = (static_cast<double>(m_ZoomStart.x) + p.x) / 2, cy = (static_cast<double>(m_ZoomStart.y) + p.y) / 2;
    // The width on screen that the picture really covers, in case it ends before the client area
    // does; h is the same for the height.
    const double w = std::floor(std::min(std::floor((client.cx + sx) / z0), static_cast<double>(m_PictureWidth)) * z0) - sx;
    const double h = std::floor(std::min(std::floor((client.cy + sy) / z0), static_cast<double>(m_PictureHeight)) * z0) - sy;
    double dx = std::abs(startX - end.x), dy = std::abs(startY - end.y);
    // A side of no length counts as the full extent, so the other side decides the zoom. The added
    // 1 counts both end pixels.
    dx = (dx == 0 ? w : dx) + 1;
    dy = (dy == 0 ? h : dy) + 1;
    SetZoom(z0 * std::min(w / dx, h / dy));
    // Uses the zoom as SetZoom stored it, which may have been clamped, so that the centre fits the
    // scale really in use.
    scroll.x = std::max(0, RoundClamp(std::floor(std::trunc(cx) * m_Zoom) - client.cx / 2));
    scroll.y = std::max(0, RoundClamp(std::floor(std::trunc(cy) * m_Zoom) - client.cy / 2));
}

// Cuts towards zero: at zoom 2 without scroll, client position 7 is pixel 3. The result is not
// held to the picture, so a position beyond its edge gives a pixel outside it.
CPoint COPRWnd::ToPicture(CPoint client, int sx, int sy) const {
    return CPoint(static_cast<LONG>((client.x + sx) / m_Zoom), static_cast<LONG>((client.y + sy) / m_Zoom));
}

// The smaller ratio wins so that both sides fit, and it may exceed 1: a 400 x 300 picture in an
// 800 x 900 area gives min(2, 3) = 2. Without a picture or an area the zoom is 1.0.
double COPRWnd::FitZoomFor(CSize client) const {
    if (m_PictureWidth <= 0 || m_PictureHeight <= 0 || client.cx <= 0 || client.cy <= 0) return 1.0;
    // Space with the right button and the recognition's fit enlarge a small
    // picture to the window; only a freshly loaded picture stays at most 1:1.
    const double z = std::min(static_cast<double>(client.cx) / m_PictureWidth,
                              static_cast<double>(client.cy) / m_PictureHeight);
    return std::clamp(z, kMinZoom, kMaxZoom);
}

namespace {

void DrawLine(CDC& dc, const CPointList& points, bool closed, double zoom, int sx, int sy) {
    if (points.IsEmpty()) return;
    std::vector<CPoint> s;
    for (const CPoint& p : points) s.emplace_back(static_cast<LONG>(p.x * zoom - sx), static_cast<LONG>(p.y * zoom - sy));
    // Polyline needs at least two points, so a single point is passed twice; a closed line returns
    // to its first point.
    if (closed || s.size() == 1) s.push_back(s.front());
    dc.Polyline(s.data(), static_cast<int>(s.size()));
}

void DrawVertexMarks(CDC& dc, const COPRVertexList& vertices, double zoom, int width, int sx, int sy) {
    // Filled only: the pen's half width is added to the mark instead, which
    // spares a stroke per mark (a view shows hundreds of them).
    const int size = (zoom > 10.0 ? 3 * width : 3) + width / 2;
    CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
    for (const COPRVertex& v : vertices) {
        const int x = static_cast<int>(v.x * zoom - sx), y = static_cast<int>(v.y * zoom - sy);
        // Fixed vertices show as squares, the others as circles, filled with the brush the caller
        // has selected.
        if (v.fixed) {
            const CPoint square[4] = {{x - size, y - size}, {x + size, y - size}, {x + size, y + size}, {x - size, y + size}};
            dc.Polygon(square, 4);
        } else
            dc.Ellipse(x - size, y - size, x + size, y + size);
    }
    dc.SelectObject(oldPen);
}

// The grain line a to b with an arrow head at each end, so the reader sees
// which way the grain runs before the piece is converted.
void DrawGrainArrow(CDC& dc, const CPoint& a, const CPoint& b, double zoom, int sx, int sy) {
    DrawLine(dc, CPointList{a, b}, false, zoom, sx, sy);
    CPointList atA, atB;
    BuildGrainArrowHeads(a, b, atA, atB);
    DrawLine(dc, atA, false, zoom, sx, sy);
    DrawLine(dc, atB, false, zoom, sx, sy);
}

}  // namespace

void COPRWnd::Draw(CDC& dc, CSize client, int sx, int sy) {
    // Held to the end, the tool's drawing included, so the worker cannot swap the picture or the
    // lists between two loops.
    std::lock_guard<std::recursive_mutex> lock(m_DataLock);
    dc.FillSolidRect(CRect(0, 0, client.cx, client.cy), RGB(255, 255, 255));
    if (!m_pDisplayPicture->IsEmpty() && m_bShowPicture && m_Zoom > 0) {
        // Only the part of the picture that shows is stretched.
        const int x0 = static_cast<int>(sx / m_Zoom), y0 = static_cast<int>(sy / m_Zoom);
        // The added 1 takes in the pixel cut by the right or bottom edge, and the picture's size
        // limits it.
        const int x1 = std::min(static_cast<int>((client.cx + sx) / m_Zoom) + 1, m_PictureWidth);
        const int y1 = std::min(static_cast<int>((client.cy + sy) / m_Zoom) + 1, m_PictureHeight);
        if (x1 > x0 && y1 > y0) {
            // The first pixel may begin left of the client area: at zoom 3 and scroll 10, x0 is 3
            // and dx is 9 - 10 = -1. Width and height are differences of truncated edges, which
            // keeps the pixels in place while scrolling.
            const int dx = static_cast<int>(x0 * m_Zoom) - sx, dy = static_cast<int>(y0 * m_Zoom) - sy;
            const int w = static_cast<int>(x1 * m_Zoom) - static_cast<int>(x0 * m_Zoom);
            const int h = static_cast<int>(y1 * m_Zoom) - static_cast<int>(y0 * m_Zoom);
            m_pDisplayPicture->StretchDraw(dc, dx, dy, w, h, x0, y0, x1 - x0, y1 - y0);
        }
    }
    CPen pen(PS_SOLID, m_LineWidth, g_MarkColor4);
    CBrush brush(g_MarkColor4);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    auto edited = [&](int kind, int piece, int item) {
        return m_bEditing && m_EditedItem.kind == kind && m_EditedItem.piece == piece && m_EditedItem.item == item;
    };
    for (int i = 0; i < m_Lines.GetSize(); ++i)
        if (!edited(OPR_PICK_LINE, m_EditedItem.piece, i) || PhotoPatternDrawing()) DrawLine(dc, m_Lines[i], false, m_Zoom, sx, sy);
    for (int i = 0; i < m_Outlines.GetSize(); ++i) {
        if (m_bEditing && m_EditedItem.kind == OPR_PICK_OUTLINE && m_EditedItem.piece == i) continue;
        DrawLine(dc, m_Outlines[i], true, m_Zoom, sx, sy);
        if (i < m_OutlineVertices.GetSize()) DrawVertexMarks(dc, m_OutlineVertices[i], m_Zoom, m_LineWidth, sx, sy);
    }
    for (int i = 0; i < m_InnerContours.GetSize(); ++i)
        for (int k = 0; k < m_InnerContours[i].GetSize(); ++k)
            if (!edited(OPR_PICK_CONTOUR, i, k)) {
                DrawLine(dc, m_InnerContours[i][k], true, m_Zoom, sx, sy);
                if (i < m_InnerContourVertices.GetSize() && k < m_InnerContourVertices[i].GetSize())
                    DrawVertexMarks(dc, m_InnerContourVertices[i][k], m_Zoom, m_LineWidth, sx, sy);
            }
    for (int i = 0; i < m_InnerLines.GetSize(); ++i)
        for (int k = 0; k < m_InnerLines[i].GetSize(); ++k)
            if (!edited(OPR_PICK_LINE, i, k)) {
                DrawLine(dc, m_InnerLines[i][k], false, m_Zoom, sx, sy);
                DrawVertexMarks(dc, m_InnerLineVertices[i][k], m_Zoom, m_LineWidth, sx, sy);
            }
    for (int i = 0; i < m_NotchMarks.GetSize(); ++i)
        for (int k = 0; k < m_NotchMarks[i].GetSize(); ++k) {
            const std::vector<CPoint> m = ListToVector(m_NotchMarks[i][k]);
            // A notch mark is two separate strokes, points 0 to 1 and 2 to 3; a list of another
            // length is passed over.
            if (m.size() != 4) continue;
            auto at = [&](const CPoint& p) { return CPoint(static_cast<LONG>(p.x * m_Zoom - sx), static_cast<LONG>(p.y * m_Zoom - sy)); };
            dc.MoveTo(at(m[0]));
            dc.LineTo(at(m[1]));
            dc.MoveTo(at(m[2]));
            dc.LineTo(at(m[3]));
        }
    for (int i = 0; i < m_PointMarks.GetSize(); ++i) {
        COPRVertexList marks;
        for (const CPoint& p : m_PointMarks[i]) {
            COPRVertex v;
            // Marked as fixed so that DrawVertexMarks shows the points as squares.
            v.x = p.x, v.y = p.y, v.fixed = 1;
            marks.AddTail(v);
        }
        DrawVertexMarks(dc, marks, m_Zoom, m_LineWidth, sx, sy);
    }
    for (int i = 0; i < m_GrainLines.GetSize(); ++i)
        if (m_GrainLines[i].GetCount() == 2 && !(m_bEditing && m_EditedItem.kind == OPR_PICK_GRAIN && m_EditedItem.piece == i))
            DrawGrainArrow(dc, m_GrainLines[i].GetHead(), m_GrainLines[i].GetTail(), m_Zoom, sx, sy);
    // The pen and brush are local objects, and GDI does not delete an object still selected into a
    // device context, so the former ones go back first.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    if (m_bZoomRect) {
        CPen zoomPen(PS_SOLID, m_LineWidth, g_MarkColor1);
        CPen* old = dc.SelectObject(&zoomPen);
        // The corners are in picture pixels and go through DrawLine's scaling, so the rectangle
        // stays on the same part of the picture when the view scrolls.
        CPointList r{m_ZoomStart, CPoint(m_ZoomEnd.x, m_ZoomStart.y), m_ZoomEnd, CPoint(m_ZoomStart.x, m_ZoomEnd.y)};
        DrawLine(dc, r, true, m_Zoom, sx, sy);
        dc.SelectObject(old);
    }
    // Drawn last, so the tool's own marks lie above the picture and the items.
    if (m_pCurrentTool) m_pCurrentTool->Draw(dc, sx, sy);
}
