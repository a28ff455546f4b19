// The Qt controls of the settings boxes: a drop-down combo box that lets its
// CSettingComboBox draw the closed box and the items, and the equal-parts
// edit box. MakeLineSettingControl makes the control of a quick-toolbar
// place; the program installs it as the toolbar's factory.
#pragma once

#include "settings/CommandIds.h"
#include "widgets/LineSettingBoxes.h"

#include <QComboBox>
#include <QLineEdit>

#include <memory>

class CSettingComboView : public QComboBox {
public:
    // Takes the box; its entries are added and none is selected.
    CSettingComboView(std::unique_ptr<CSettingComboBox> box, QWidget* parent);
    CSettingComboBox& Box() const { return *m_pBox; }
    // Selects an entry without a choice of the user (the settings stay).
    void SelectEntry(int index);
    // The closed box's picture of the current entry, as painted.
    QImage ClosedPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<CSettingComboBox> m_pBox;
};

// What the equal-parts box needs of the window it sits in: the main frame
// implements it (the box finds it as its top-level window).
class CDivisionCountTarget {
public:
    virtual ~CDivisionCountTarget() = default;
    // Whether the design view exists with its window.
    virtual bool HasDesignView() const = 0;
    // The command goes to the design view.
    virtual void SendToDesignView(UINT command) = 0;
    // The view's flag that takes the keyboard focus back on hover.
    virtual void SetFocusOnHover(BOOL on) = 0;
    // The view takes the focus and gets one Enter key-down.
    virtual void EnterInDesignView() = 0;
};

class CDivisionCountEdit : public QLineEdit {
public:
    explicit CDivisionCountEdit(QWidget* parent);
    // 0: only digits and Backspace get through; 1: every character.
    int m_bFreeInput = 0;
    // The toolbar command the box stands for.
    UINT m_nCommandId = 1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    CDivisionCountTarget* Target() const;
};

// The control of a quick-toolbar place (ID_LINE_COLOR_BOX colour,
// ID_LINE_TYPE_BOX line type, ID_CURVE_SHAPE_BOX curve shape,
// ID_OUTPUT_TYPE_BOX output, ID_EQUAL_PARTS_BOX equal parts) as a child of the
// place, showing the current settings; null for any other id.
QWidget* MakeLineSettingControl(UINT id, QWidget* place);
// A settings combo among them shows the entry of the current settings again
// (redrawn, for a changed palette); any other control is left alone.
void ShowLineSettings(QWidget* control);
