// The tool families the design program is built with.
#pragma once

// Every tool family gives the catalog its tools, in the program's order; run
// once, before the design view is made.
void RegisterToolFamilies();
