// Piece-wide commands: clearing the grading of a piece or of its assistant
// lines, deleting elements of a kind, and separating borders from assistant
// lines that share their points.
#pragma once

class CGPattern;

// Every design point of the piece takes its base position in every size, and
// every notch placed by distance or position its base value.
void ClearPieceGrading(CGPattern* pattern);
// The points of the assistant lines lose their grading; points shared with
// curves or other lines are copied for those first, so they keep their shape.
// The assistant lines stop following the borders.
void ClearAssistantLineGrading(CGPattern* pattern);
// Deletes the elements of size s (every size for -1) whose kind shares a bit
// with the mask.
void DeletePieceElementsOfKind(CGPattern* pattern, int size, int kindMask);
// Deletes the notches placed at a control point (corner notches) from size s
// (every size for -1); notches placed by distance or position stay.
void DeleteCornerNotches(CGPattern* pattern, int size);
// The curves get their own copies of the points they share with assistant
// lines, and the assistant lines stop following them.
void SeparateBorderAndAssistantLines(CGPattern* pattern);
