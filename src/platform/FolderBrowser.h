// The folder browser: a modal dialog that chooses one folder of the file
// system. It opens with the initial folder selected and shows the folder under
// the cursor on a status line; OK takes the selected folder. The Qt view
// (QtFolderBrowser.cpp) offers the folders below "/" and the home folder;
// derived browsers add their own step when the selection changes.
#pragma once

#include "platform/Dialog.h"

#include <string>

class CFolderBrowser : public CDialog {
public:
    // Not a resource of the string table: the id only names the Qt view.
    static constexpr UINT IDD = 47699;
    static constexpr int IDC_TREE = 2001;
    static constexpr int IDC_STATUS = 2002;
    // Only folders of the file system (the one kind this browser shows).
    static constexpr UINT kOnlyFileSystemFolders = 0x0001;
    static constexpr std::size_t kStatusChars = 35;

    explicit CFolderBrowser(std::string initialFolder = {}, UINT flags = kOnlyFileSystemFolders,
                            void* owner = nullptr);

    // IDOK with the chosen folder in GetPath (as the file system names it:
    // no '/' added), else IDCANCEL; GetPath is then not to be read.
    int DoModal() override;
    const std::string& GetPath() const { return m_strResult; }
    const std::string& GetInitialFolder() const { return m_strInitial; }
    UINT GetFlags() const { return m_nFlags; }
    void* GetOwner() const { return m_pOwner; }

    // The view's calls: the browser is shown (select the initial folder), the
    // selection moved to `path` (empty when no folder is selected).
    BOOL OnInitDialog() override;
    virtual void OnSelChanged(const std::string& path);
    // The folder the view has selected; OK takes it.
    void OnOK() override;
    // What the status line shows for a path: at most 35 characters, a longer
    // path cut to its first 35 followed by "...".
    static std::string StatusText(const std::string& path);

    std::string m_strSelected;  // the view's selection

protected:
    void SetStatus(const std::string& path);

private:
    std::string m_strInitial;
    std::string m_strResult;
    UINT m_nFlags;
    void* m_pOwner;
};

// The browser whose OK is enabled only for a folder that holds an entry
// matching the filter; with "*.*" (the default) every folder that can be
// read counts, even an empty one.
class CFilteredFolderBrowser : public CFolderBrowser {
public:
    CFilteredFolderBrowser(std::string initialFolder, UINT flags, void* owner, std::string filter = "*.*")
        : CFolderBrowser(std::move(initialFolder), flags, owner), m_strFilter(filter.empty() ? "*.*" : std::move(filter)) {}
    void OnSelChanged(const std::string& path) override;
    // Whether OK is enabled now.
    bool IsOkEnabled() const { return m_bOkEnabled; }
    const std::string& GetFilter() const { return m_strFilter; }

private:
    std::string m_strFilter;
    bool m_bOkEnabled = true;
};

// The path with '/' appended unless it is empty or already ends with one.
std::string WithTrailingSlash(std::string path);
