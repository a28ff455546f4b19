// CHeaderGridWidget: the window of a header grid (CHeaderGridWnd): one image
// per paint, two scroll bars for the body, border drags with the mouse held,
// the resize cursors, and the grid's in-place controls (the edit for body
// cells, the drop-downs for the header row and the header column, which offer
// the grid's header choices and whose lists the grid draws).
#pragma once

#include "widgets/GridWidget.h"
#include "widgets/HeaderGrid.h"

#include <QWidget>

#include <memory>
#include <string>

class CHeaderGridWidget : public QWidget {
public:
    explicit CHeaderGridWidget(std::unique_ptr<CHeaderGridWnd> grid = nullptr, QWidget* parent = nullptr);
    // The window of a grid that a dialog owns (and that outlives the window).
    CHeaderGridWidget(CHeaderGridWnd* shown, QWidget* parent);
    ~CHeaderGridWidget() override;

    CHeaderGridWnd* GetGrid() const { return m_grid; }
    QLineEdit* GetEdit() const { return m_controls->Edit(); }
    // The drop-down of the header row and that of the header column.
    QComboBox* GetHeaderRowList() const { return m_controls->Combo(CInPlaceControls::COMBO); }
    QComboBox* GetHeaderColumnList() const { return m_controls->Combo(CInPlaceControls::LIST); }
    QScrollBar* GetVerticalBar() const { return m_bars->v; }
    // The grid's header choices, kept in the order the texts were added in.
    void ResetHeaderRowList();
    void AddHeaderRowListString(const std::string& text);
    void ResetHeaderColumnList();
    void AddHeaderColumnListString(const std::string& text);
    void SyncWithModel();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateScrollBars();
    // The drop-downs' items from the grid's choices, when they changed.
    void SyncChoices();
    // The grid's repaint hooks and screen mapper go to this view.
    void Attach();

    std::unique_ptr<CHeaderGridWnd> m_owned;
    CHeaderGridWnd* m_grid;
    std::unique_ptr<CGridScrollBars> m_bars;
    std::unique_ptr<CInPlaceControls> m_controls;
    int m_nShownSerial = -1;
    int m_nChoiceSerial = -1;
    // The grid acted on the last right press on a control: its menu stays shut.
    bool m_bRightHandled = false;
};
