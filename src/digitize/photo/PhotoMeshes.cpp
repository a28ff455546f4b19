#include "digitize/photo/PhotoMeshes.h"

#include "digitize/photo/OPRWnd.h"
#include "geometry/Distances.h"
#include "platform/Rounding.h"

#include <cmath>
#include <deque>
#include <vector>

int PixelTrunc(double v) {
    if (!std::isfinite(v) || v >= 2147483647.0 || v <= -2147483648.0) return RoundClamp(v);
    return static_cast<int>(v);
}

namespace {

// The side lists of the mark centre list, which runs A, top, B, right, C,
// bottom backwards, D, left backwards; false when it holds no full frame.
bool SplitSides(const CPointList& marks, int nAB, int nBC, CPointList& left, CPointList& right, CPointList& top,
                CPointList& bottom) {
    if (marks.GetCount() <= 4 || nAB <= 0 || nBC <= 0) return false;
    // A list of another length than the frame's marks has no sides to split
    // into: the frame is taken as its four corners.
    if (static_cast<long long>(marks.GetCount()) != 2LL * (nAB + nBC)) return false;
    const std::vector<CPoint> m = ListToVector(marks);
    std::size_t k = 1;
    for (int j = 1; j < nAB; ++j) top.AddTail(m[k++]);
    ++k;
    for (int i = 1; i < nBC; ++i) right.AddTail(m[k++]);
    ++k;
    for (int j = 1; j < nAB; ++j) bottom.AddHead(m[k++]);
    ++k;
    for (int i = 1; i < nBC; ++i) left.AddHead(m[k++]);
    return true;
}

void AppendCell(CPointListArray& mesh, CPoint ul, CPoint ur, CPoint lr, CPoint ll) {
    CPointList cell;
    cell.AddTail(ul);
    cell.AddTail(ur);
    cell.AddTail(lr);
    cell.AddTail(ll);
    mesh.Add(std::move(cell));
}

}  // namespace

bool SourceGridPoints(const COPRFrame& frame, int nAB, int nBC, const CPointList& left, const CPointList& right,
                      const CPointList& top, const CPointList& bottom, CPointList& inner) {
    inner.RemoveAll();
    if (nAB <= 1 || nBC <= 1) return true;  // no inner point
    const CPoint a = frame.a, b = frame.b, c = frame.c, d = frame.d;
    const double ab = std::abs(static_cast<double>(b.x) - a.x), dc = std::abs(static_cast<double>(c.x) - d.x);
    const double ad = std::abs(static_cast<double>(d.y) - a.y), bc = std::abs(static_cast<double>(c.y) - b.y);
    if (ab == 0 || dc == 0 || ad == 0 || bc == 0) return false;
    const std::vector<CPoint> t = ListToVector(top), q = ListToVector(bottom), l = ListToVector(left),
                              r = ListToVector(right);
    for (int i = 1; i < nBC; ++i) {
        const CPoint& li = l[i - 1];
        const CPoint& ri = r[i - 1];
        const double sl = (li.y - static_cast<double>(a.y)) / ad, sr = (ri.y - static_cast<double>(b.y)) / bc;
        for (int j = 1; j < nAB; ++j) {
            const CPoint& tj = t[j - 1];
            const CPoint& qj = q[j - 1];
            const double tt = (tj.x - static_cast<double>(a.x)) / ab, tb = (qj.x - static_cast<double>(d.x)) / dc;
            const double y = tj.y + (static_cast<double>(qj.y) - tj.y) * (sl + j * (sr - sl) / nAB);
            const double x = li.x + (static_cast<double>(ri.x) - li.x) * (tt + i * (tb - tt) / nBC);
            inner.AddTail(CPoint(PixelTrunc(x), PixelTrunc(y)));
        }
    }
    return true;
}

void TargetGridPoints(int nAB, int nBC, const CPointList& left, const CPointList& right, const CPointList& top,
                      const CPointList& bottom, CPointList& inner) {
    inner.RemoveAll();
    if (nAB <= 1 || nBC <= 1) return;
    const std::vector<CPoint> t = ListToVector(top), q = ListToVector(bottom), l = ListToVector(left),
                              r = ListToVector(right);
    for (int i = 1; i < nBC; ++i)
        for (int j = 1; j < nAB; ++j) {
            const double x = l[i - 1].x + j * (static_cast<double>(r[i - 1].x) - l[i - 1].x) / nAB;
            const double y = t[j - 1].y + i * (static_cast<double>(q[j - 1].y) - t[j - 1].y) / nBC;
            inner.AddTail(CPoint(PixelTrunc(x), PixelTrunc(y)));
        }
}

void BuildMeshCells(CPoint a, CPoint b, CPoint c, CPoint d, int nBC, const CPointList& left,
                    const CPointList& right, const CPointList& top, const CPointList& bottom, CPointList inner,
                    CPointListArray& mesh) {
    std::vector<CPoint> upper = ListToVector(top);
    const std::vector<CPoint> l = ListToVector(left), r = ListToVector(right), q = ListToVector(bottom);
    const std::vector<CPoint> innerPoints = ListToVector(inner);
    std::deque<CPoint> rest(innerPoints.begin(), innerPoints.end());
    CPoint leftEnd = a, rightEnd = b;
    for (int i = 1; i < nBC && i - 1 < static_cast<int>(l.size()) && i - 1 < static_cast<int>(r.size()); ++i) {
        CPoint ul = leftEnd, ll = l[i - 1];
        std::vector<CPoint> row;
        for (const CPoint& u : upper) {
            if (rest.empty()) return;  // counts that do not fit: no cell from nothing
            const CPoint n = rest.front();
            rest.pop_front();
            AppendCell(mesh, ul, u, n, ll);
            ul = u;
            ll = n;
            row.push_back(n);
        }
        AppendCell(mesh, ul, rightEnd, r[i - 1], ll);
        upper = std::move(row);
        leftEnd = l[i - 1];
        rightEnd = r[i - 1];
    }
    CPoint ul = leftEnd, ll = d;
    for (std::size_t k = 0; k < upper.size() && k < q.size(); ++k) {
        AppendCell(mesh, ul, upper[k], q[k], ll);
        ul = upper[k];
        ll = q[k];
    }
    AppendCell(mesh, ul, rightEnd, c, ll);
}

bool BuildSourceMesh(COPRFrame& frame, int nAB, int nBC) {
    CPointList left, right, top, bottom, inner;
    if (!SplitSides(frame.marks, nAB, nBC, left, right, top, bottom)) {
        AppendCell(frame.source, frame.a, frame.b, frame.c, frame.d);
        return true;
    }
    if (!SourceGridPoints(frame, nAB, nBC, left, right, top, bottom, inner)) return false;
    BuildMeshCells(frame.a, frame.b, frame.c, frame.d, nBC, left, right, top, bottom, std::move(inner), frame.source);
    return true;
}

void BuildTargetMesh(COPRFrame& frame, int nAB, int nBC) {
    frame.savedA = frame.a;
    frame.savedB = frame.b;
    frame.savedC = frame.c;
    frame.savedD = frame.d;
    const CPoint a = frame.a;
    double w = 0, h = 0;
    PointDistanceEx(a, frame.b, w);
    PointDistanceEx(a, frame.d, h);
    const CPoint b(PixelTrunc(a.x + w), a.y), c(PixelTrunc(a.x + w), PixelTrunc(a.y + h)), d(a.x, PixelTrunc(a.y + h));
    frame.b = b;
    frame.c = c;
    frame.d = d;
    CPointList left, right, top, bottom, inner;
    if (!SplitSides(frame.marks, nAB, nBC, left, right, top, bottom)) {
        AppendCell(frame.target, a, b, c, d);
        return;
    }
    left.RemoveAll(), right.RemoveAll(), top.RemoveAll(), bottom.RemoveAll();
    const double dx = w / nAB, dy = h / nBC;
    for (int k = 1; k < nAB; ++k) {
        top.AddTail(CPoint(PixelTrunc(a.x + k * dx), a.y));
        bottom.AddTail(CPoint(PixelTrunc(a.x + k * dx), d.y));
    }
    for (int k = 1; k < nBC; ++k) {
        right.AddTail(CPoint(b.x, PixelTrunc(a.y + k * dy)));
        left.AddTail(CPoint(a.x, PixelTrunc(a.y + k * dy)));
    }
    TargetGridPoints(nAB, nBC, left, right, top, bottom, inner);
    BuildMeshCells(a, b, c, d, nBC, left, right, top, bottom, std::move(inner), frame.target);
}

bool BuildSourceMesh(COPRWnd& wnd) {
    COPRFrame frame = wnd.LocatingFrame();
    const bool ok = BuildSourceMesh(frame, PhotoDivisionsAB(), PhotoDivisionsBC());
    wnd.SetLocatingFrame(std::move(frame));
    return ok;
}

void BuildTargetMesh(COPRWnd& wnd) {
    COPRFrame frame = wnd.LocatingFrame();
    BuildTargetMesh(frame, PhotoDivisionsAB(), PhotoDivisionsBC());
    wnd.SetLocatingFrame(std::move(frame));
}

COPRFrameSettings COPRFrameSettings::Current() {
    COPRFrameSettings s;
    s.nAB = PhotoDivisionsAB();
    s.nBC = PhotoDivisionsBC();
    s.distAB = PhotoDistAB();
    s.distBC = PhotoDistBC();
    s.useLocatingPoints = PhotoUseLocatingPoints();
    s.points = PhotoLocatingPoints();
    return s;
}

void FramePixelsPerMM(const COPRFrame& frame, const COPRFrameSettings& settings, double& x, double& y) {
    x = std::abs(static_cast<double>(frame.a.x) - frame.b.x) / settings.distAB;
    y = std::abs(static_cast<double>(frame.a.y) - frame.d.y) / settings.distBC;
}

void SetFrameFromPoints(COPRFrame& frame, const CPointList& points, int nAB, int nBC) {
    const int cols = nAB + 1, rows = nBC + 1;
    frame.source.RemoveAll();
    frame.marks.RemoveAll();
    CPointList leftSide;
    const std::vector<CPoint> all = ListToVector(points);
    std::size_t next = 0;
    std::vector<CPoint> prev;
    for (int i = 0; i < rows && next < all.size(); ++i) {
        std::vector<CPoint> row;
        for (int k = 0; k < cols && next < all.size(); ++k) row.push_back(all[next++]);
        if (static_cast<int>(row.size()) < cols) break;
        if (i == 0) {
            frame.a = row.front();
            frame.b = row.back();
        }
        if (i == rows - 1) {
            frame.d = row.front();
            frame.c = row.back();
        }
        if (i == 0) {
            for (const CPoint& p : row) frame.marks.AddTail(p);
        } else {
            for (int k = 1; k < cols; ++k) AppendCell(frame.source, prev[k - 1], prev[k], row[k], row[k - 1]);
            if (i < rows - 1) {
                leftSide.AddTail(row.front());
                frame.marks.AddTail(row.back());
            } else {
                for (auto it = row.rbegin(); it != row.rend(); ++it) frame.marks.AddTail(*it);
            }
        }
        prev = std::move(row);
    }
    for (POSITION pos = leftSide.GetTailPosition(); pos;) frame.marks.AddTail(leftSide.GetPrev(pos));
}
