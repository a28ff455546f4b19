// The decoration hook of design lines: where the decorated polyline of a size
// is made from its plain one. Decorated lines draw nothing extra until the
// decoration styles are built here.
#include "model/GDPLine.h"

void CGDPLine::BuildDecoration(int, const CPointList&, CPointList* out) const { out->RemoveAll(); }
