// The piece list bar: a plain widget along one side of the work area (not
// dockable or floatable) that hosts the piece list box's Qt view. It is 66
// pixels thick, or thicker by a scroll bar when the rows do not all fit, and
// follows the style through Refresh; the piece selection sets its row through
// CPieceListSync.
#pragma once

#include "data/ui/PttnListBox.h"
#include "model/pick/PatternSelection.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWindow>
#include <QWidget>

class CPttnListBar;

// The list box's window: paints the box through a QPainter DC into an image
// and feeds it the mouse, the keys and the scroll bar.
class CPttnListView : public QAbstractScrollArea {
public:
    CPttnListView(CPttnListBox& box, CPttnListBar* bar);
    // The scroll bar follows the box's row count and top row.
    void SyncScrollBar();
    // The box's rows drawn into an image of the client size.
    QImage PaintImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AfterInput();
    CPttnListBox& m_box;
    CPttnListBar* m_pBar;
    bool m_bSyncing = false;
    // A click in the list takes no activation: the window that was active
    // before the click activated the frame gets it back. Fresh while the
    // frame's latest activation has seen no press or key outside the list.
    QPointer<QWindow> m_pFocusNow;
    QPointer<QWindow> m_pFocusBefore;
    bool m_bFreshActivation = false;
};

class CPttnListBar : public QWidget, public CPieceListSync, private CPieceListHost {
public:
    // The frame's host outlives the bar; side as g_PieceListSide.
    CPttnListBar(CPieceListHost* host, int side, QWidget* parent);
    ~CPttnListBar() override;

    // 0 left, 1 right, 2 top, 3 bottom: the top and bottom build the
    // multi-column box. The rows and the current row stay.
    void SetSide(int side);
    int GetSide() const { return m_nSide; }
    CPttnListBox& GetListBox() { return m_box; }
    CPttnListView* GetListView() const { return m_pView; }
    CGPattern* GetSelectedPattern() const { return m_box.GetSelectedPattern(); }
    // Rows from the style again (a new or replaced style, pieces added or
    // removed); the current row is that of the first selected piece.
    void ResetRows();
    // Rows counted again and the box repainted (colours or pieces changed).
    void Refresh();
    // Paints the rows again as they are.
    void Repaint();
    // The thickness across the side for the rows and the client size now.
    void UpdateThickness();

    // CPieceListSync
    bool HasListBox() const override { return true; }
    void ShowCurrentRow(int row) override;

private:
    CGStyle* GetListStyle() const override { return m_pHost->GetListStyle(); }
    void AfterPieceChosen() override;
    void OpenPieceData() override { m_pHost->OpenPieceData(); }
    void PushListUndo() override { m_pHost->PushListUndo(); }
    void ListChanged() override;

    CPieceListHost* m_pHost;
    CPttnListBox m_box;
    CPttnListView* m_pView;
    int m_nSide = 1;
};
