// The main frame's status bar: indicator panes that can be inserted and
// removed after creation without losing the other panes' texts, widths and
// styles, and child controls that sit inside a pane and follow it.
#pragma once

#include "platform/Types.h"

#include <QPointer>
#include <QStatusBar>

#include <list>
#include <string>
#include <vector>

class QLabel;
class QHBoxLayout;
class CStringSource;

// Pane styles.
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;
constexpr UINT ID_SEPARATOR = 0;

// A pane's layout: command id, width (of its text, pixels), style, flags, text.
struct CStatusPaneInfo {
    UINT nID = 0;
    int cxText = 0;
    UINT nStyle = 0;
    UINT nFlags = 0;
    std::string strText;
};

// A window placed in the pane of a command id.
struct CPaneControl {
    QPointer<QWidget> hWnd;  // null once the window is gone
    UINT nID = 0;
    bool bAutoDestroy = false;
};

class CCtrlStatusBar : public QStatusBar {
public:
    explicit CCtrlStatusBar(QWidget* parent = nullptr);
    ~CCtrlStatusBar() override;

    // Replaces every pane: each id gets its string-table text and that text's
    // width; the separator (pane 0 of the frame) stretches without borders.
    bool SetIndicators(const UINT* ids, int count);
    int GetCount() const { return int(m_panes.size()); }
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT* id, UINT* style, int* width) const;
    std::string GetPaneText(int index) const;
    bool SetPaneText(int index, const std::string& text);
    // After a switch of language: every pane still showing its id's text in
    // the previous texts shows its text in the current ones, its width
    // measured anew; texts the program put in a pane (the prompt, the unit)
    // stay as they are.
    void RetranslatePanes(const CStringSource& previous);
    // The pane's rectangle in the bar's coordinates.
    CRect GetItemRect(int index) const;
    // The text the pane shows at its present width: its whole text, or, when
    // that does not fit, its start ending in "…" (the whole text is then the
    // pane's tip). A long prompt never widens the bar nor runs under the
    // indicators.
    QString ShownPaneText(int index) const;

    BOOL AddPane(UINT id, int index);
    BOOL RemovePane(UINT id);
    BOOL AddPaneControl(QWidget* wnd, UINT id, bool autoDestroy);
    BOOL GetPaneInfoEx(int index, CStatusPaneInfo* info) const;
    BOOL SetPaneInfoEx(int index, const CStatusPaneInfo& info);
    void EnablePaneControl(int index, bool enable);
    void RepositionControls();

    const std::list<CPaneControl>& Controls() const { return m_controls; }

    // System edge and small-icon widths the control placement uses.
    static constexpr int kEdge = 2;
    static constexpr int kSmallIcon = 16;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct CPane {
        CStatusPaneInfo info;
        QLabel* label = nullptr;
    };
    void RebuildLabels();
    void ApplyPane(CPane& pane);

    QWidget* m_pHost;
    QHBoxLayout* m_pLayout;
    std::vector<CPane> m_panes;
    std::list<CPaneControl> m_controls;
};
