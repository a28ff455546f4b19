// CModelDocument: the narrow view of the design document that model services
// need: pushing an undo entry before a change they make on the user's behalf,
// and the current style, whose units per millimetre the unit helpers
// (CurrentUnits.h) read. The application installs its document at start-up;
// without one nothing is pushed and there is no current style.
#pragma once

class CGStyle;

class CModelDocument {
public:
    virtual ~CModelDocument() = default;
    virtual void PushUndo() = 0;
    // The style the user works on; null while there is none.
    virtual CGStyle* GetStyle() const = 0;
};

// The caller keeps the document alive while it is installed; null uninstalls.
void SetModelDocument(CModelDocument* document);
CModelDocument* GetModelDocument();
// The installed document's style; null without a document or a style.
CGStyle* GetCurrentStyle();
