// The list forms of the view transform and the placement: each point as the
// point forms map it, into a new list.
#include "geometry/ViewTransform.h"

namespace {
template <class Out, class F>
Out MapEach(const CPointList& in, F f) {
    Out out;
    for (const CPoint& p : in) out.AddTail(f(p));
    return out;
}
}  // namespace

CPointList CPlacement::Apply(const CPointList& points) const {
    return MapEach<CPointList>(points, [this](CPoint p) { return Apply(p); });
}

CDPointList CViewTransform::ModelToScreenD(const CPointList& model) const {
    return MapEach<CDPointList>(model, [this](CPoint p) { return ModelToScreenD(p); });
}

CDPointList CViewTransform::ModelToScreenD(const CPointList& model, const CPlacement& placement) const {
    return MapEach<CDPointList>(model, [&](CPoint p) { return ModelToScreenD(p, placement); });
}

CPointList CViewTransform::ModelToScreen(const CPointList& model, const CPlacement& placement) const {
    return MapEach<CPointList>(model, [&](CPoint p) { return ModelToScreen(p, placement); });
}

CPointList CViewTransform::ScreenToModel(const CPointList& screen, const CPlacement& placement) const {
    return MapEach<CPointList>(screen, [&](CPoint p) { return ScreenToModel(p, placement); });
}
