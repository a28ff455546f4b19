// The details family's registration with the tool catalog.
#pragma once

// Gives the catalog the family's tool factories; the program calls it once,
// before the design view is made.
void RegisterDetailsTools();
