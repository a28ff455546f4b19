// Shadow copies of whole pieces (a back-up copy kept out of the work area
// that the user can switch to), deleting pieces together with their shadows,
// and whole-piece edits of the assistant lines.
#pragma once

#include <vector>

class CGPattern;
class CGStyle;

// A deep copy of the piece owned by the style (not yet in its list): the
// copy's primitives name the copy's own points.
CGPattern* DeepCopyPiece(CGStyle* owner, CGPattern* piece);
// The shadow of a front piece; null for a shadow or a piece without one.
CGPattern* ShadowOf(const CGPattern* piece);
// Any old shadow of the piece is deleted, and a fresh deep copy becomes its
// shadow, out of the work area; the piece shows it. Null for a shadow.
CGPattern* CreateShadow(CGStyle* style, CGPattern* piece);
// Unlinks and deletes the piece's shadow; false when it has none.
bool DeleteShadow(CGStyle* style, CGPattern* piece);
// When the piece shows a shadow, the shadow takes its list position, its
// placement and memories and becomes the front piece; the piece becomes its
// shadow, out of the work area, its memories out of the work area too.
// Returns the new front piece, or null when nothing was switched.
CGPattern* SwitchToShadow(CGStyle* style, CGPattern* piece);
// Deletes the pieces and every shadow linked to one of them; a front piece
// whose shadow goes is unlinked, so no link is ever left to a freed piece.
void DeletePiecesWithShadows(CGStyle* style, const std::vector<CGPattern*>& pieces);
// Every node of every assistant line of the piece becomes a grade point (1)
// or a plain point (0).
void SetAssistantNodesGrading(CGPattern* piece, int grading);
// Deletes the assistant lines (only the temporary ones with temporaryOnly)
// from every size they are in.
void DeleteAssistantCurves(CGPattern* piece, bool temporaryOnly);
