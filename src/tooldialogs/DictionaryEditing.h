// The dictionary editor as the dialogs of this tier reach it. The editor's
// dialogs belong to the windows above; the program registers them here at
// start. Without one the dictionary buttons say "Not available yet".
#pragma once

#include <string>

class CDictionaryEditing {
public:
    virtual ~CDictionaryEditing() = default;
    // Lets the user edit the dictionary of an extension (".d03"); true when
    // confirmed, the category chosen then being the current one.
    virtual bool EditDictionary(const std::string& extension) = 0;
    // Lets the user edit the entries of the extension's current category
    // alone; true when they were written. Without an editor of its own: the
    // whole dictionary's.
    virtual bool EditDictionaryEntries(const std::string& extension) { return EditDictionary(extension); }
};

// Null unregisters; the object stays the caller's.
void SetDictionaryEditing(CDictionaryEditing* editing);
CDictionaryEditing* GetDictionaryEditing();
