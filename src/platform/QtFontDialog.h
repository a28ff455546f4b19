// The Qt side of fonts chosen by the user: LOGFONT records and QFonts of
// the machine's families, and the view of the platform font dialog.
#pragma once

#include "platform/Types.h"

#include <QFont>

// The QFont of a record, by its face name: a negative height is the
// character height in pixels; a positive one (the cell height) is taken as
// the pixel size too, 0 leaves Qt's default size. Weight, italic, underline
// and strike-out carry over.
QFont QFontFromLogFont(const LOGFONT& font);
// The record of a QFont: face name, the character height in pixels in the
// platform's negative form (a size in points converted at dpi pixels per
// inch), weight and effects; width, escapement, orientation, character set,
// precisions, quality and pitch come from `base`.
LOGFONT LogFontFromQFont(const QFont& font, const LOGFONT& base, int dpi);

class CFontDialog;
class QDialog;
class QFontDialog;
class QVBoxLayout;
// Qt's font chooser without its own buttons, added to a view's layout and
// starting from the dialog's font; every change goes to the dialog at once,
// and its Esc cancels the whole view.
QFontDialog* AddFontChooser(QDialog& view, QVBoxLayout* layout, CFontDialog& dlg);

void RegisterFontDialogView();
