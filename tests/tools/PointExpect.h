// A point expected within a few model units (rounding of the constructions).
#pragma once

#include "platform/Types.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline void ExpectNearPoint(CPoint got, CPoint want, const std::string& what, int tolerance = 2) {
    EXPECT_LE(std::abs(got.x - want.x), tolerance) << what << ": x " << got.x << " want " << want.x;
    EXPECT_LE(std::abs(got.y - want.y), tolerance) << what << ": y " << got.y << " want " << want.y;
}
