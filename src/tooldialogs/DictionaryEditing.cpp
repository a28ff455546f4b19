/*
 * Keeps one program-wide pointer to the dictionary editor, null until one is registered.
 */
#include "tooldialogs/DictionaryEditing.h"

namespace {
CDictionaryEditing* g_pDictionaryEditing = nullptr;
}  // namespace

void SetDictionaryEditing(CDictionaryEditing* editing) { g_pDictionaryEditing = editing; }

CDictionaryEditing* GetDictionaryEditing() { return g_pDictionaryEditing; }
