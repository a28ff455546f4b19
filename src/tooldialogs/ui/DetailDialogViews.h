// The Qt views of the detail tools' dialogs (holes and the grain line's turn).
#pragma once

#include "platform/Types.h"

#include <QWidget>

class CButtonHoleAttrDlg;

void RegisterDetailDialogViews();

// Beside a value field of the buttonhole dialog: the picture of what the
// field measures for the dialog's current type (none while the type has no
// such field).
class CButtonholeFieldPictureView : public QWidget {
public:
    CButtonholeFieldPictureView(const CButtonHoleAttrDlg& dlg, int field, QWidget* parent);
    UINT PictureId() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CButtonHoleAttrDlg& m_dlg;
    int m_nField;
};
