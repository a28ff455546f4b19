// Grading methods, re-grading through selected points, the frame commands'
// states and the point attribute dialog, on the tool harness.
#include "SelectFixture.h"

TEST_F(SelectTest, Placeholder) {}
