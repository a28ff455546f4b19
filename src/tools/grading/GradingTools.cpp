#include "tools/grading/GradingTools.h"

#include "tools/ToolCatalog.h"

void RegisterGradingTools() {
}
