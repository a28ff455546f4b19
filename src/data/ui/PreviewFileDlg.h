// The open dialogs with a preview panel: CPreviewFileDlg (design files, for
// Open and Merge) reads the head of the selected file and shows the style's
// picture or stored vector preview with its description; a button opens the
// file finder, whose choice ends the dialog as if it had been picked.
// CPreviewImageFileDlg (picture files) shows the selected picture. These are
// the panels' logic; RunQtPreviewFileDlg puts a panel beside Qt's file dialog.
#pragma once

#include "data/ui/StylePictureWnd.h"

#include <functional>
#include <string>

class QWidget;

// Texts of the panel.
constexpr UINT IDS_PREVIEW_SHOW_PICTURE = 49600;  // "显示款式图(&P)"
constexpr UINT IDS_PREVIEW_FIND_FILE = 49601;     // "查找档案" (button)
constexpr UINT IDS_FIND_FILE_CAPTION = 20020;     // "查找档案"

class CPreviewFileDlg {
public:
    virtual ~CPreviewFileDlg() = default;

    // Panel controls: the picture, the check box, the description, the button.
    static constexpr int IDC_PREVIEW_PICTURE = 2282;
    static constexpr int IDC_PREVIEW_CHECK = 2283;
    static constexpr int IDC_PREVIEW_DESCRIPTION = 2465;
    static constexpr int IDC_PREVIEW_FIND = 2284;

    virtual void OnInitDialog();
    // The file dialog's selection moved to a file (empty: none).
    virtual void OnSelectionChanged(const std::string& path);
    // The file dialog entered another folder.
    void OnFolderChanged();
    // The check box: the preview on or off.
    void OnPreviewCheck();
    // The finder button: a file found there ends the dialog with OK.
    void OnFindFile();

    // The file found in the finder, else the dialog's own selection.
    std::string GetChosenPath() const { return m_bFound ? m_strFoundPath : m_strSelected; }
    // The head of a design file shown in the panel.
    void ShowFilePreview(const std::string& path);

    CStylePictureWnd m_wndPreview;
    std::string m_strFoundPath;
    int m_bFound = 0;
    std::string m_strDescription;
    int m_bSkipNextSize = 1;
    int m_bPreview = 1;
    // The file the dialog has selected now.
    std::string m_strSelected;

    // The view's hooks: the description changed; the dialog ends with OK; the
    // finder runs (its chosen path, empty when nothing was chosen).
    std::function<void()> m_fnDescriptionChanged;
    std::function<void()> m_fnEndOK;
    std::function<std::string()> m_fnRunFinder;

protected:
    void SetDescription(const std::string& text);
};

class CPreviewImageFileDlg : public CPreviewFileDlg {
public:
    void OnSelectionChanged(const std::string& path) override;
};

// Qt's non-native open dialog with the panel to its right; the chosen path
// (GetChosenPath), empty on Cancel. filter in the "text|patterns|...|" form.
std::string RunQtPreviewFileDlg(QWidget* parent, CPreviewFileDlg& panel, const std::string& title,
                                const std::string& initial, const std::string& filter);
