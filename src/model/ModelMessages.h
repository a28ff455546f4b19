// The two warnings the model shows: an element handed to the wrong owner and a
// design-line node whose point could not be found. Both go through the
// program's message reporter and end with the support address.
#pragma once

void ReportWrongOwner();
void ReportLostLineNode();
