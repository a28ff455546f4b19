// CModelDocument: the narrow view of the design document that model services
// need: pushing an undo entry before a change they make on the user's behalf.
// The application installs its document; without one nothing is pushed.
#pragma once

class CModelDocument {
public:
    virtual ~CModelDocument() = default;
    virtual void PushUndo() = 0;
};

void SetModelDocument(CModelDocument* document);
CModelDocument* GetModelDocument();
