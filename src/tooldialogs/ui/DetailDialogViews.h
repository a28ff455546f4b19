// The Qt views of the detail tools' dialogs (holes, the grain line's turn and
// the laser template).
#pragma once

#include "platform/Types.h"

#include <QWidget>

class CButtonHoleShape;

void RegisterDetailDialogViews();
// The craft picture library chooser and its file-name dialog (called by the above).
void RegisterCraftPictureLibViews();

// Beside a value field of a buttonhole shape (the buttonhole dialog and the
// buttonhole placing dialogs): the picture of what the
// field measures for the current type (none while the type has no
// such field).
class CButtonholeFieldPictureView : public QWidget {
public:
    CButtonholeFieldPictureView(const CButtonHoleShape& shape, int field, QWidget* parent);
    UINT PictureId() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CButtonHoleShape& m_shape;
    int m_nField;
};
