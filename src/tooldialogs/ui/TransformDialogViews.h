// The Qt views of the transform tools' dialogs: the rotation, the fabric
// shrinkage and the local shrinkage, and the scale ruler.
#pragma once

void RegisterTransformDialogViews();
