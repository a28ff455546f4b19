// The Qt view of the folder browser (FolderBrowser.h).
#pragma once

void RegisterFolderBrowserView();
