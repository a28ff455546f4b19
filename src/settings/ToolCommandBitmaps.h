// The picture of every command that may sit on a toolbar: pairs of command id
// and bitmap id. The tool entries come first (cancel, undo, then every tool
// command); only they may be placed on the custom toolbars and the tool
// panel. The quick toolbar's file, display and grading commands follow. A
// "Custombar.dat" names commands only, so the tool entries keep their order
// and none is ever dropped: a missing one would blank a stored button.
#pragma once

#include "platform/Types.h"

struct CCommandBitmap {
    UINT m_nCommand;
    UINT m_nBitmap;
};

constexpr int kToolCommandBitmapCount = 106;
constexpr int kQuickCommandBitmapCount = 24;
constexpr int kCommandBitmapCount = kToolCommandBitmapCount + kQuickCommandBitmapCount;

extern const CCommandBitmap g_ToolCommandBitmaps[kCommandBitmapCount];

// The bitmap of a command: its first entry among the first `count` entries,
// 0 when it has none.
UINT FindCommandBitmap(UINT command, int count = kCommandBitmapCount);
// Whether the command is one of the tool entries.
bool IsToolBitmapCommand(UINT command);
// The row of a tool entry, -1 for any other command.
int ToolBitmapIndex(UINT command);
