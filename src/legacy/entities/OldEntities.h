// Every drawing element class of the oldest format this version reads.
#pragma once

#include "legacy/entities/OldCurve.h"
#include "legacy/entities/OldElement.h"
#include "legacy/entities/OldFormula.h"
#include "legacy/entities/OldHelpers.h"
#include "legacy/entities/OldLine.h"
#include "legacy/entities/OldPoint.h"
#include "legacy/entities/OldPointCurves.h"
#include "legacy/entities/OldStoredPoints.h"
#include "legacy/entities/OldLabel.h"
#include "legacy/entities/OldBuiltPoint.h"
#include "legacy/entities/OldRatioPoints.h"
#include "legacy/entities/OldDistancePoints.h"
#include "legacy/entities/OldCrossingPoints.h"
#include "legacy/entities/OldArcCurves.h"
