// The grain line: its text layout, arrowheads and stored form, and the
// piece's automatic grain line.
#include "DesignFileFixtures.h"
#include "model/ModelSettings.h"

#include <gtest/gtest.h>

namespace {
class GrainLineTest : public ::testing::Test {
protected:
    void SetUp() override { ResetModelSettings(); }
};

TEST_F(GrainLineTest, Placeholder) { SUCCEED(); }
}  // namespace
