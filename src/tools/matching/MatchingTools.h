// The matching family's registration with the tool catalog.
#pragma once

// Gives the catalog the family's tool factories (and its set-up); the program
// calls it once, before the design view is made.
void RegisterMatchingTools();
