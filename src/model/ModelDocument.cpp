// The one installed document of the model services.
#include "model/ModelDocument.h"

namespace {
CModelDocument* g_ModelDocument = nullptr;
}  // namespace

void SetModelDocument(CModelDocument* document) { g_ModelDocument = document; }
CModelDocument* GetModelDocument() { return g_ModelDocument; }

CGStyle* GetCurrentStyle() { return g_ModelDocument ? g_ModelDocument->GetStyle() : nullptr; }
