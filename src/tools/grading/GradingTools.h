// The grading family's registration: each tool of src/tools/grading gives the
// catalog its command or, where it has none, its class name.
#pragma once

void RegisterGradingTools();
