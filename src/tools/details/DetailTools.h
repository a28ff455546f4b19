// The detail family's registration: each tool of src/tools/details gives the
// catalog its command.
#pragma once

void RegisterDetailTools();
