#include "digitize/photo/OPRWnd.h"

#include "digitize/photo/OprFile.h"
#include "digitize/photo/PhotoStrings.h"
#include "platform/File.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "settings/CommandIds.h"
#include "settings/ToolSettings.h"

#include <algorithm>
#include <cmath>

int PhotoDivisionsAB() { return g_PhotoOption3 > 0 ? g_PhotoOption3 : 4; }
int PhotoDivisionsBC() { return g_PhotoOption4 > 0 ? g_PhotoOption4 : 4; }
double PhotoDistAB() { return std::isfinite(g_PhotoValue1) && g_PhotoValue1 > 0 ? g_PhotoValue1 : 1000.0; }
double PhotoDistBC() { return std::isfinite(g_PhotoValue2) && g_PhotoValue2 > 0 ? g_PhotoValue2 : 1000.0; }
int PhotoDpiX() { return g_PhotoOption5 > 0 ? g_PhotoOption5 : 300; }
int PhotoDpiY() { return g_PhotoOption6 > 0 ? g_PhotoOption6 : 300; }
bool PhotoUseCamera() { return g_PhotoOption1 != 0; }
bool PhotoPatternDrawing() { return g_PhotoOption2 != 0; }
bool PhotoManualRecognition() { return g_PhotoOption8 != 0; }

COPRWnd::COPRWnd() { ResetView(); }

COPRWnd::~COPRWnd() { ResetView(); }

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
}

void COPRWnd::FreeMask() {
    if (!m_pMask) return;
    for (int i = 0; i < m_PictureHeight; ++i) delete[] m_pMask[i];
    delete[] m_pMask;
    m_pMask = nullptr;
}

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

void BuildAll(const COPRVertexListArray& vertices, int closed, CPointListArray& out) {
    out.RemoveAll();
    for (int i = 0; i < vertices.GetSize(); ++i) {
        CPointList line;
        BuildPolyline(vertices[i], closed, line);
        out.Add(std::move(line));
    }
}

}  // namespace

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
        const CPointList& outline = i < m_Outlines.GetSize() ? m_Outlines[i] : CPointList();
        POSITION a = i < m_NotchAngles.GetSize() ? m_NotchAngles[i].GetHeadPosition() : nullptr;
        for (const CPoint& p : m_NotchPositions[i]) {
            const double angle = a ? m_NotchAngles[i].GetNext(a) : 0.0;
            CPoint d;
            NotchDirection(outline, angle, p, d);
            CPointList mark;
            BuildNotchMark(d, p, mark);
            marks.Add(std::move(mark));
        }
        m_NotchMarks.Add(std::move(marks));
    }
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
        if (m_pHost && !PhotoUseCamera() && !PhotoPatternDrawing() && m_LineVertices.IsEmpty())
            m_pHost->EnableButton(ID_PHOTO_SAVE, false);
    }
}

void COPRWnd::RedoSnapshot() {
    if (!m_RedoList.IsEmpty()) {
        if (m_pHost && !PhotoUseCamera() && !PhotoPatternDrawing() && m_LineVertices.IsEmpty())
            m_pHost->EnableButton(ID_PHOTO_SAVE, true);
        PushUndo(0);
        RestoreSnapshot(m_RedoList.RemoveTail());
    }
    UpdateUndoButtons();
}

void COPRWnd::GetPixelsPerMM(double& x, double& y) const {
    if (!PhotoUseCamera()) {
        x = PhotoDpiX() / 25.4;
        y = PhotoDpiY() / 25.4;
    } else {
        x = std::abs(static_cast<double>(m_CornerA.x) - m_CornerB.x) / PhotoDistAB();
        y = std::abs(static_cast<double>(m_CornerA.y) - m_CornerD.y) / PhotoDistBC();
    }
}

void COPRWnd::SetGridFromPoints(const CPointList& points) {
    const int cols = PhotoDivisionsAB() + 1, rows = PhotoDivisionsBC() + 1;
    m_SourceMesh.RemoveAll();
    m_MarkCentres.RemoveAll();
    CPointList leftSide;
    std::vector<CPoint> all;
    for (const CPoint& p : points) all.push_back(p);
    std::size_t next = 0;
    std::vector<CPoint> prev;
    for (int i = 0; i < rows && next < all.size(); ++i) {
        std::vector<CPoint> row;
        for (int k = 0; k < cols && next < all.size(); ++k) row.push_back(all[next++]);
        if (static_cast<int>(row.size()) < cols) break;
        if (i == 0) {
            m_CornerA = row.front();
            m_CornerB = row.back();
        }
        if (i == rows - 1) {
            m_CornerD = row.front();
            m_CornerC = row.back();
        }
        if (i == 0) {
            for (const CPoint& p : row) m_MarkCentres.AddTail(p);
        } else {
            for (int k = 1; k < cols; ++k) {
                CPointList cell;
                cell.AddTail(prev[k - 1]);
                cell.AddTail(prev[k]);
                cell.AddTail(row[k]);
                cell.AddTail(row[k - 1]);
                m_SourceMesh.Add(std::move(cell));
            }
            if (i < rows - 1) {
                leftSide.AddTail(row.front());
                m_MarkCentres.AddTail(row.back());
            } else {
                for (auto it = row.rbegin(); it != row.rend(); ++it) m_MarkCentres.AddTail(*it);
            }
        }
        prev = std::move(row);
    }
    for (POSITION pos = leftSide.GetTailPosition(); pos;) m_MarkCentres.AddTail(leftSide.GetPrev(pos));
}

void COPRWnd::SetPictureFiles(const CList<std::string>& paths) {
    std::lock_guard<std::recursive_mutex> lock(m_DataLock);
    m_bPictureOpen = 0;
    ClearRecognition();
    for (const std::string& p : paths) m_PictureFiles.AddTail(p);
}

void COPRWnd::SetZoom(double zoom) {
    if (!std::isfinite(zoom)) zoom = 1.0;
    m_Zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
}

int COPRWnd::SaveOprFile(const std::string& picturePath) {
    COprContents c;
    c.device = PhotoUseCamera() ? 1 : 0;
    if (c.device == 1) {
        c.distAB = static_cast<int>(PhotoDistAB());
        c.distBC = static_cast<int>(PhotoDistBC());
        c.divisionsAB = PhotoDivisionsAB();
        c.divisionsBC = PhotoDivisionsBC();
        c.markCentres = m_MarkCentres;
    } else {
        c.dpi = PhotoDpiX();
    }
    c.type = PhotoPatternDrawing() ? 1 : 0;
    if (c.type == 0) {
        c.lines = m_LineVertices;
        if (!m_PointMarks.IsEmpty()) c.points = m_PointMarks[0];
    }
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
    if (read == EOprRead::kNotOpr) return 0;
    if (read == EOprRead::kDamaged) {
        VLMessageBox(FormatResString(kPhotoOprDamaged, {OprFileName(picturePath)}), MB_OK | MB_ICONERROR);
        return 0;
    }
    if (c.device == 1) {
        const int a = PhotoDivisionsAB(), b = PhotoDivisionsBC();
        const bool same = c.divisionsAB == a && c.divisionsBC == b && c.distAB == static_cast<int>(PhotoDistAB()) &&
                          c.distBC == static_cast<int>(PhotoDistBC()) &&
                          static_cast<long long>(c.markCentres.GetCount()) == static_cast<long long>(a + 1) * (b + 1);
        if (!same) {
            VLMessageBox(LoadResString(kPhotoMarksMismatch), MB_OK | MB_ICONERROR);
            return 0;
        }
        std::lock_guard<std::recursive_mutex> lock(m_DataLock);
        m_MarkCentres = c.markCentres;
        int k = 0;
        for (const CPoint& p : m_MarkCentres) {
            if (k == 0) m_CornerA = p;
            if (k == a) m_CornerB = p;
            if (k == a + b) m_CornerC = p;
            if (k == 2 * a + b) m_CornerD = p;
            ++k;
        }
        GetPixelsPerMM(m_PixelsPerMMX, m_PixelsPerMMY);
    } else if (c.device == 0 && c.dpi != PhotoDpiX()) {
        VLMessageBox(LoadResString(kPhotoDpiMismatch), MB_OK | MB_ICONERROR);
        return 0;
    }
    if ((c.device == 0 || c.device == 1) && c.type == 0) {
        std::lock_guard<std::recursive_mutex> lock(m_DataLock);
        for (int i = 0; i < c.lines.GetSize(); ++i) {
            CPointList line;
            BuildPolyline(c.lines[i], 0, line);
            m_LineVertices.Add(c.lines[i]);
            m_Lines.Add(std::move(line));
        }
        if (m_PointMarks.IsEmpty()) m_PointMarks.SetSize(1);
        m_PointMarks[0] = c.points;
    }
    return 1;
}
