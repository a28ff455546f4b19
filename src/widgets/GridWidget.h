// CGridWidget: the window of a grid. It owns the grid model (CGridWnd or a
// subclass), paints it through one image per paint, keeps two scroll bars on
// the model's first visible column and line, turns mouse, wheel and keys into
// the model's handlers, and shows the model's in-place control as a QLineEdit
// or one of two QComboBoxes over the current cell. Notices the model posts
// reach the owner from the event loop, after the handler has returned.
#pragma once

#include "widgets/grid/GridWnd.h"

#include <QWidget>

#include <functional>

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QScrollBar;

// The three in-place controls of a grid window: an edit and two combo boxes,
// of which one at a time shows over a cell. Both grid windows use them.
class CInPlaceControls {
public:
    enum EControl { NONE = -1, EDIT = 0, COMBO = 1, LIST = 2 };
    // Children of 'parent'; 'filter' sees their events; 'onText' hears the
    // user's typing and choosing (never the texts put in by Show).
    CInPlaceControls(QWidget* parent, QObject* filter, std::function<void(const QString&)> onText);
    QLineEdit* Edit() const { return m_edit; }
    QComboBox* Combo(EControl which) const { return which == LIST ? m_list : m_combo; }
    QWidget* Control(EControl which) const;
    // Shows one control over the rectangle (the others hide); with 'fresh'
    // it takes the text, selects it all and gets the focus.
    void Show(EControl which, const QRect& rect, const QString& text, bool fresh);
    void HideAll() { Show(NONE, QRect(), QString(), false); }
    // Sorted lists: a text goes before the first greater one (UTF-8 bytes).
    static void AddSorted(QComboBox* combo, const std::string& text);
    static void Reset(QComboBox* combo);

private:
    QLineEdit* m_edit = nullptr;
    QComboBox* m_combo = nullptr;
    QComboBox* m_list = nullptr;
    bool m_bFilling = false;
};

// The two scroll bars of a grid window, hidden until needed (or, with
// keepShown, always shown and disabled while not needed); 'moved' hears the
// user's moves (vertical or not, the new position).
struct CGridScrollBars {
    CGridScrollBars(QWidget* parent, std::function<void(bool, int)> moved, bool keepShown = false);
    // Shows the bars asked for along the right and bottom edges.
    void Place(QWidget* parent, bool vShown, int vMax, int vPos, bool hShown, int hMax, int hPos);
    // The client size left beside the bars shown now.
    CSize ClientBeside(const QWidget* parent) const;
    QScrollBar* v = nullptr;
    QScrollBar* h = nullptr;
    bool keepShown = false;
};

class CGridWidget : public QWidget {
public:
    // The model may be shared with a dialog that outlives the window or drops
    // the model first; either way it lives as long as one of them holds it.
    explicit CGridWidget(std::shared_ptr<CGridWnd> grid, QWidget* parent = nullptr);
    ~CGridWidget() override;

    CGridWnd* GetGrid() const { return m_grid.get(); }
    // The in-place controls (tests type into them; owners fill the lists).
    QLineEdit* GetEdit() const { return m_controls->Edit(); }
    QComboBox* GetCombo() const { return m_controls->Combo(CInPlaceControls::COMBO); }
    QComboBox* GetComboList() const { return m_controls->Combo(CInPlaceControls::LIST); }
    QScrollBar* GetVerticalBar() const { return m_bars->v; }
    QScrollBar* GetHorizontalBar() const { return m_bars->h; }

    // The items of the combo box of kinds 0 and 1, and of the drop-down list
    // of kind 2. Both keep their items sorted (byte order of the UTF-8 text,
    // so the same everywhere): an added text goes before the first greater one.
    void ResetComboItems();
    void ResetListItems();
    void AddComboString(const std::string& text);
    void AddListString(const std::string& text);

    // Brings scroll bars, the in-place control, the cursor and the picture in
    // line with the model after the owner changed it directly.
    void SyncWithModel();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A dialog opening on the grid opens its current cell's edit.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CPoint ClientPoint(const QPointF& p) const;
    void UpdateClientSize();
    void UpdateScrollBars();
    void SyncInPlace();
    void OnBarMoved(bool vertical, int value);
    void ForwardRightClick(QWidget* from, const QPoint& pos);
    // The in-place edit's mouse for a drag selection that starts inside it;
    // true for a mouse event (the edit still handles it).
    bool EditMouseEvent(QEvent* event);
    // A drag selection keeps the pointer over the grid: a move to a grid
    // point 'at' outside the client area puts the pointer back inside.
    void KeepSelectPointerInside(const QPointF& at, Qt::MouseButtons buttons);
    // Enter in the cell's edit: down the column, else along the row; a grid
    // of one value cell ends the edit and presses the dialog's default button.
    int EnterInEdit();

    std::shared_ptr<CGridWnd> m_grid;
    std::unique_ptr<CGridScrollBars> m_bars;
    std::unique_ptr<CInPlaceControls> m_controls;
    int m_nShownSerial = -1;  // the in-place opening the controls show
    bool m_bDeliveryQueued = false;
};

// A placeholder for a dialog's grid that exists before the grid: *hook, set
// here, takes the grid into it as a CGridWidget named gridName, which
// onHosted is then given (to sync it when the dialog changes the grid). A
// grid hosted again replaces the window of the one before.
QWidget* MakeGridPlace(QWidget* parent, const QString& placeName, const QString& gridName,
                       std::function<void(std::shared_ptr<CGridWnd>)>* hook,
                       std::function<void(CGridWidget*)> onHosted);
