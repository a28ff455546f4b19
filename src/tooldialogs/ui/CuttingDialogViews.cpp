// Qt views of the cutting tools' dialogs: the pattern pictures drawn by code,
// the picture lists, the preview and the views of the stitch and quilting
// dialogs; the seam allowance dialogs and the error information.
#include "tooldialogs/ui/CuttingDialogViews.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "tooldialogs/cutting/ErrorInfoDlg.h"
#include "tooldialogs/cutting/LinePatternDialogs.h"
#include "tooldialogs/cutting/SeamDialogs.h"
#include "tooldialogs/ui/DialogViewParts.h"
#include "tooldialogs/ui/ToolDialogViews.h"
#include "widgets/CornerPictures.h"
#include "widgets/LengthEdit.h"
#include "widgets/OwnerDrawListView.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QPen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace patternviews {

// String resource ids of the pattern views. LoadResQString turns them into text, and some are
// reached by adding an offset to a neighbour, so such runs have to stay consecutive.
constexpr UINT IDS_STITCH_CAPTION = 49500;
constexpr UINT IDS_QUILT_CAPTION = 49501;
constexpr UINT IDS_STRAIGHT_TYPE = 49502;
constexpr UINT IDS_CURVE_TYPE = 49503;
constexpr UINT IDS_PREVIEW = 49504;
constexpr UINT IDS_LABEL_A = 49505;
constexpr UINT IDS_LABEL_B = 49506;
constexpr UINT IDS_LABEL_C = 49507;
constexpr UINT IDS_STITCH_LENGTH = 49508;
constexpr UINT IDS_EXTEND_TO_BORDER = 49510;
constexpr UINT IDS_LABEL_A1 = 49511;  // A1= B1= C1= A2= B2= C2=: 49511 to 49516
constexpr UINT IDS_QUILT_KIND = 49517;
constexpr UINT IDS_QUILT_CROSSED = 49518;
constexpr UINT IDS_QUILT_ONE_WAY = 49519;
constexpr UINT IDS_QUILT_ANGLE = 49520;
constexpr UINT IDS_QUILT_CROSS_ANGLE = 49521;
constexpr UINT IDS_EXTEND_TO_SEAM = 49522;

// The common size of each list picture and of the preview. The combos and the preview rely on both
// kinds of picture sharing it, since the two are laid over each other pixel for pixel.
constexpr int kPatternWidth = 80, kPatternHeight = 20;
constexpr int kPreviewId = 201;

// A new QImage holds uninitialised pixels, so the fill is needed before anything is drawn. RGB32
// carries no transparency, and white is the neutral background that the AND in
// ComposePatternPreview depends on.
QImage WhiteImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Dash lengths count in pen widths. The pen is one pixel wide, so {4, 2} means four pixels drawn
// and two left out.
QPen LinePen(bool dashed) {
    QPen pen(Qt::black, 1);
    if (dashed) pen.setDashPattern({4, 2});
    return pen;
}

// One wave of a curve code from x0 to x1 about the centre line cy, `half`
// above and below it, `period` pixels a wave.
void DrawWave(QPainter& p, int code, double x0, double x1, double cy, double half, double period) {
    // Each case only builds the path, and the drawing happens once at the end. With the list
    // values cy = 10 and half = 7, top is 3 and bottom is 17, because y grows downwards.
    QPainterPath path;
    const double top = cy - half, bottom = cy + half;
    switch (code) {
    case 1:  // sine
        path.moveTo(x0, cy);
        // Sampled every half pixel. The minus sign makes the wave rise first: with x0 = 2 and
        // period 19, a quarter wave on at x = 6.75 the curve is at its top.
        for (double x = x0; x <= x1; x += 0.5)
            path.lineTo(x, cy - half * std::sin(2.0 * 3.14159265358979 * (x - x0) / period));
        break;
    case 2:  // zigzag
        path.moveTo(x0, bottom);
        // The ends are clamped to x1, so a last, partial wave stays inside the picture. In the
        // list picture waves start at 2, 21, 40 and 59, and the last would end at 78 but is cut to
        // 77.
        for (double x = x0; x < x1; x += period) {
            path.lineTo(std::min(x + period / 2, x1), top);
            path.lineTo(std::min(x + period, x1), bottom);
        }
        break;
    case 4:  // square wave
        path.moveTo(x0, bottom);
        // Each pass rises at x, runs along the top for half a period, drops, and runs along the
        // bottom to the next start. Clamping to x1 shortens the last wave in place of dropping it.
        for (double x = x0; x < x1; x += period) {
            path.lineTo(x, top);
            path.lineTo(std::min(x + period / 2, x1), top);
            path.lineTo(std::min(x + period / 2, x1), bottom);
            path.lineTo(std::min(x + period, x1), bottom);
        }
        break;
    case 8:  // scallops: arcs hanging from the top line
        // Scallops are drawn whole or not at all, unlike the clamped waves above. From 2 to 77
        // with period 19 there are three, ending at 59, as a fourth would reach 78. The extra 0.5
        // absorbs rounding when a period fits exactly.
        for (double x = x0; x + period <= x1 + 0.5; x += period) {
            path.moveTo(x, top);
            // The arc is the lower half of an ellipse centred on the top line. For top 3 and
            // bottom 17 the rectangle runs from -11 to 17. Qt counts angles anticlockwise from
            // three o'clock, so 180 plus 180 goes from the left end through the lowest point to
            // the right end.
            path.arcTo(QRectF(x, top - (bottom - top), period, 2 * (bottom - top)), 180, 180);
        }
        break;
    // An unlisted code leaves the picture untouched, which is how a curve entry without a wave
    // stays blank.
    default: return;
    }
    p.setPen(QPen(Qt::black, 1));
    p.drawPath(path);
}

// Draws a line with a head at both ends. The two points must differ, because the direction is
// divided by their distance.
void DrawArrow(QPainter& p, QPointF a, QPointF b) {
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(a, b);
    const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF n(-d.y(), d.x());
    // For the second tip the direction is reversed, so both heads open inwards. From (6, 26) to
    // (30, 26), d is (1, 0) and n is (0, 1), and the first head's strokes end at (10, 28) and (10,
    // 24).
    for (auto [tip, dir] : {std::pair{a, d}, std::pair{b, -d}}) {
        p.drawLine(tip, tip + 4 * dir + 2 * n);
        p.drawLine(tip, tip + 4 * dir - 2 * n);
    }
}

QImage StraightPicture(int index) {
    QImage image = WhiteImage(kPatternWidth, kPatternHeight);
    const int code = linepattern::StraightCode(index);
    const int lines = linepattern::LineCount(code);
    QPainter p(&image);
    for (int k = 0; k < lines; ++k) {
        // One line sits at y = 10, two at 6 and 14, three at 3, 10 and 17. The outer two of three
        // match the top and bottom of the wave in CurvePicture, so an overlaid curve spans the
        // band exactly. A fourth line would fall at 24, outside the picture.
        const int y = lines == 1 ? 10 : lines == 2 ? 6 + 8 * k : 3 + 7 * k;
        p.setPen(LinePen(linepattern::IsDashed(code, k)));
        p.drawLine(2, y, kPatternWidth - 3, y);
    }
    return image;
}

QImage CurvePicture(int index) {
    QImage image = WhiteImage(kPatternWidth, kPatternHeight);
    QPainter p(&image);
    // Without smoothing the pixels are pure black or white, so laying this picture over the
    // straight lines produces no greys.
    p.setRenderHint(QPainter::Antialiasing, false);
    DrawWave(p, linepattern::CurveCode(index), 2, kPatternWidth - 3, 10, 7, 19);
    return image;
}

// The hint of one wave's length (first) or height (second).
QImage HintPicture(int curveIndex, bool height) {
    QImage image = WhiteImage(40, 30);
    QPainter p(&image);
    // Index 0 borrows the wave of code 1. One period of 24 fits exactly between 6 and 30, and the
    // wave reaches from y = 4 to y = 20. The arrows below use these same numbers, so they must
    // change together.
    DrawWave(p, linepattern::CurveCode(curveIndex == 0 ? 1 : curveIndex), 6, 30, 12, 8, 24);
    if (height) DrawArrow(p, QPointF(35, 4), QPointF(35, 20));
    else DrawArrow(p, QPointF(6, 26), QPointF(30, 26));
    return image;
}

// The explanations: a band of three dashed lines with a zigzag from the first
// to the third, the distances named; the stitch ones along a pocket's top.
QImage ExplanationPicture(UINT id) {
    QImage image = WhiteImage(160, 110);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Two of the three pictures show a pocket outline. There the distances start at the pocket's
    // top edge, while the quilt picture starts at its first dashed line.
    const bool pocket = id != IDB_QUILT_EXPLAINED;
    const double y0 = pocket ? 14 : 30;
    if (pocket) {
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(QPolygonF({QPointF(10, 6), QPointF(150, 6), QPointF(150, 80), QPointF(80, 104),
                                  QPointF(10, 80), QPointF(10, 6)}));
    }
    const double ys[3] = {y0, y0 + 12, y0 + 24};
    for (double y : ys) {
        p.setPen(LinePen(true));
        p.drawLine(QPointF(14, y), QPointF(146, y));
    }
    // Centred on the middle line with half height 12, the wave touches the first and third lines
    // exactly, as the lines are 12 apart. For the pocket that is 14 to 38.
    DrawWave(p, 2, 20, 140, (ys[0] + ys[2]) / 2, 12, 16);
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    const bool edges = id == IDB_STITCH_EDGES_EXPLAINED;
    const char* names[3] = {"A", "B", "C"};
    for (int k = 0; k < 3; ++k) {
        // Finds the gap each letter names. In a pocket A is 6 to 14, B 14 to 26 and C 26 to 38. In
        // the quilt picture A is 30 to 42, B 42 to 54 and C 54 to 70, where 70 is the first line
        // of the next band.
        const double from = pocket ? (k == 0 ? 6 : ys[k - 1]) : (k < 2 ? ys[k] : ys[2]);
        const double to = pocket ? ys[k] : (k < 2 ? ys[k + 1] : ys[2] + 16);
        const QString name = QString::fromLatin1(names[k]);
        // Text is placed by its baseline, so 3 pixels below the middle of the gap roughly centres
        // the 9-pixel letters. The edges picture labels both ends, 1 at the left and 2 at the
        // right.
        p.drawText(QPointF(2, (from + to) / 2 + 3), edges ? name + QStringLiteral("1") : name);
        if (edges) p.drawText(QPointF(130, (from + to) / 2 + 3), name + QStringLiteral("2"));
    }
    // The next band's first line closes the C gap, and its 16 must equal the one used for `to`
    // above.
    if (!pocket) {
        p.setPen(LinePen(true));
        p.drawLine(QPointF(14, ys[2] + 16), QPointF(146, ys[2] + 16));
    }
    return image;
}

// Controls are identified by object name, the letter c followed by the control id, so the preview
// with id 201 becomes "c201".
QString Name(int id) { return QStringLiteral("c%1").arg(id); }

// Returns the widget with its own type, so a control can be created, named and kept in a single
// expression.
template <class W>
W* Named(W* w, int id) {
    w->setObjectName(Name(id));
    return w;
}

// Typing in an edit reaches the dialog; texts it writes back raise nothing.
CLengthEdit* AddLengthEdit(QFormLayout* form, QDialog& view, int id, QWidget* label,
                           std::function<void(int)> changed) {
    // The label may be any widget: plain text, a wave hint picture or a check box that governs the
    // edit. The callback is copied into the connection, which ends with the edit.
    auto* edit = Named(new CLengthEdit(&view), id);
    form->addRow(label, edit);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [changed, id](const QString&) { changed(id); });
    return edit;
}
QLabel* TextLabel(QDialog& view, UINT text) { return new QLabel(LoadResQString(text), &view); }

// The two lists, the preview, and the wave edits beside their hints.
struct PatternControls {
    CStraightTypeCombo* straight;
    CCurveTypeCombo* curve;
    CPreviewWnd* preview;
};
// Builds both lists and the preview and ties them together by plain pointers. All three are
// children of the view. The lists get no rows here.
PatternControls AddPatternControls(QFormLayout* form, QDialog& view, bool withPreview) {
    auto* straight = Named(new CStraightTypeCombo(20, &view), IDC_PATTERN_STRAIGHT);
    auto* curve = Named(new CCurveTypeCombo(20, &view), IDC_PATTERN_CURVE);
    form->addRow(LoadResQString(IDS_STRAIGHT_TYPE), straight);
    form->addRow(LoadResQString(IDS_CURVE_TYPE), curve);
    auto* preview = Named(new CPreviewWnd(&view), kPreviewId);
    // The links run both ways: the preview asks the lists for their current pictures, and each
    // list asks the preview to repaint when its selection changes.
    preview->SetSources(straight, curve);
    straight->SetPreview(preview);
    curve->SetPreview(preview);
    // A view without a preview still gets the widget, hidden, so the lists are wired the same way
    // in every dialog.
    if (withPreview) form->addRow(LoadResQString(IDS_PREVIEW), preview);
    else preview->hide();
    return {straight, curve, preview};
}
void AddWaveEdits(QFormLayout* form, QDialog& view, CCurveTypeCombo* curve, std::function<void(int)> changed) {
    // The hint pictures serve as the form labels of the two edits. They start empty, since
    // SetHintStatics stores the pointers without drawing, and UpdateHints fills them when the
    // curve selection changes.
    auto* lengthHint = Named(new QLabel(&view), IDC_WAVE_LENGTH_HINT);
    auto* heightHint = Named(new QLabel(&view), IDC_WAVE_HEIGHT_HINT);
    AddLengthEdit(form, view, IDC_WAVE_LENGTH, lengthHint, changed);
    AddLengthEdit(form, view, IDC_WAVE_HEIGHT, heightHint, changed);
    curve->SetHintStatics(lengthHint, heightHint);
}
QLabel* AddExplanation(QHBoxLayout* row, QDialog& view, UINT picture) {
    auto* label = new QLabel(&view);
    label->setPixmap(QPixmap::fromImage(LinePatternPicture(picture)));
    label->setAlignment(Qt::AlignTop);
    row->addWidget(label);
    return label;
}
// No signal is connected, so a click on such a box does not notify the dialog by itself.
QCheckBox* AddCheck(QVBoxLayout* layout, QDialog& view, int id, UINT text) {
    auto* check = Named(new QCheckBox(LoadResQString(text), &view), id);
    layout->addWidget(check);
    return check;
}

// The places a view adds to: the form beside the explanation picture, and the outer layout below
// both, which takes check boxes and buttons.
struct ViewFrame {
    QVBoxLayout* layout;
    QFormLayout* form;
    QHBoxLayout* row;
};
ViewFrame AddFrame(QDialog& view, UINT caption, UINT explanation) {
    view.setWindowTitle(LoadResQString(caption));
    auto* layout = new QVBoxLayout(&view);
    auto* row = new QHBoxLayout;
    // The row goes in first, so whatever a view later adds to the outer layout appears beneath the
    // picture and the form.
    layout->addLayout(row);
    AddExplanation(row, view, explanation);
    auto* form = new QFormLayout;
    row->addLayout(form);
    return {layout, form, row};
}

void BuildStitchView(QDialog& view, CDialog& dialog) {
    // The cast is unchecked and holds because RegisterCuttingDialogViews ties this builder to the
    // matching dialog id. The callbacks keep a reference to the dialog, so it must live as long as
    // the view's controls can signal.
    auto& dlg = static_cast<CStitchDlg&>(dialog);
    const ViewFrame f = AddFrame(view, IDS_STITCH_CAPTION, IDB_STITCH_POINT_EXPLAINED);
    const PatternControls c = AddPatternControls(f.form, view, true);
    // One callback serves all the edits, and the id it passes tells the dialog which of them was
    // typed in.
    auto changed = [&dlg](int id) { dlg.OnEditChange(id); };
    AddLengthEdit(f.form, view, IDC_PATTERN_A, TextLabel(view, IDS_LABEL_A), changed);
    AddLengthEdit(f.form, view, IDC_PATTERN_B, TextLabel(view, IDS_LABEL_B), changed);
    AddLengthEdit(f.form, view, IDC_STITCH_C, TextLabel(view, IDS_LABEL_C), changed);
    AddLengthEdit(f.form, view, IDC_STITCH_LENGTH, TextLabel(view, IDS_STITCH_LENGTH), changed);
    AddWaveEdits(f.form, view, c.curve, changed);
    AddCheck(f.layout, view, IDC_STITCH_EXTEND, IDS_EXTEND_TO_BORDER);
    AddDialogButtons(f.layout, view, dlg);
}

void BuildStitchEdgesView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CStitchEdgesDlg&>(dialog);
    const ViewFrame f = AddFrame(view, IDS_STITCH_CAPTION, IDB_STITCH_EDGES_EXPLAINED);
    const PatternControls c = AddPatternControls(f.form, view, false);
    auto changed = [&dlg](int id) { dlg.OnEditChange(id); };
    for (int k = 0; k < 3; ++k)
        AddLengthEdit(f.form, view, CStitchEdgesDlg::kStartIds[k], TextLabel(view, IDS_LABEL_A1 + UINT(k)), changed);
    for (int k = 0; k < 3; ++k) {
        // Each end distance has its check box as the row label. The clicked signal reports user
        // clicks and not setChecked, so the dialog can set the box without calling OnEndCheck on
        // itself.
        auto* on = Named(new QCheckBox(LoadResQString(IDS_LABEL_A1 + 3 + UINT(k)), &view), CStitchEdgesDlg::kEndOnIds[k]);
        QObject::connect(on, &QCheckBox::clicked, &view, [&dlg, k] { dlg.OnEndCheck(k); });
        AddLengthEdit(f.form, view, CStitchEdgesDlg::kEndIds[k], on, changed);
    }
    AddWaveEdits(f.form, view, c.curve, changed);
    AddCheck(f.layout, view, IDC_STITCH_EXTEND, IDS_EXTEND_TO_BORDER);
    AddDialogButtons(f.layout, view, dlg);
}

void BuildQuiltView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CQuiltDlg&>(dialog);
    const ViewFrame f = AddFrame(view, IDS_QUILT_CAPTION, IDB_QUILT_EXPLAINED);
    auto* kind = new QGroupBox(LoadResQString(IDS_QUILT_KIND), &view);
    auto* kindRow = new QHBoxLayout(kind);
    for (auto [id, text] : {std::pair{IDC_QUILT_CROSSED, IDS_QUILT_CROSSED}, std::pair{IDC_QUILT_ONE_WAY, IDS_QUILT_ONE_WAY}}) {
        // Both radios are children of the group box, which makes them exclude each other. OnKind
        // gets no argument, so the dialog has to look up which one is checked.
        auto* radio = Named(new QRadioButton(LoadResQString(text), kind), id);
        kindRow->addWidget(radio);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnKind(); });
    }
    f.form->addRow(kind);
    const PatternControls c = AddPatternControls(f.form, view, true);
    auto changed = [&dlg](int id) { dlg.OnEditChange(id); };
    AddLengthEdit(f.form, view, IDC_PATTERN_A, TextLabel(view, IDS_LABEL_A), changed);
    AddLengthEdit(f.form, view, IDC_PATTERN_B, TextLabel(view, IDS_LABEL_B), changed);
    AddLengthEdit(f.form, view, IDC_QUILT_C, TextLabel(view, IDS_LABEL_C), changed);
    AddLengthEdit(f.form, view, IDC_QUILT_ANGLE, TextLabel(view, IDS_QUILT_ANGLE), changed);
    AddLengthEdit(f.form, view, IDC_QUILT_CROSS_ANGLE, TextLabel(view, IDS_QUILT_CROSS_ANGLE), changed);
    AddWaveEdits(f.form, view, c.curve, changed);
    AddCheck(f.layout, view, IDC_QUILT_EXTEND, IDS_EXTEND_TO_SEAM);
    AddDialogButtons(f.layout, view, dlg);
}

}  // namespace patternviews

// Finds a picture by resource id, running the index-to-id tables backwards and drawing the match
// afresh on each call. The first match wins, so the order counts if two lists share an id. An
// unknown id gives a null image, which paints nothing.
QImage LinePatternPicture(UINT id) {
    for (int k = 0; k < linepattern::kStraightCount; ++k)
        if (linepattern::StraightPicture(k) == id) return patternviews::StraightPicture(k);
    for (int k = 0; k < linepattern::kCurveCount; ++k) {
        if (linepattern::CurvePicture(k) == id) return patternviews::CurvePicture(k);
        if (linepattern::LengthHint(k) == id) return patternviews::HintPicture(k, false);
        // A height hint has the id right after its length hint. UpdateHints relies on the same
        // rule.
        if (linepattern::LengthHint(k) + 1 == id) return patternviews::HintPicture(k, true);
    }
    if (id == IDB_QUILT_EXPLAINED || id == IDB_STITCH_EDGES_EXPLAINED || id == IDB_STITCH_POINT_EXPLAINED)
        return patternviews::ExplanationPicture(id);
    return QImage();
}

// Lays the curve over the straight lines at the top left corner, unscaled. If either picture is
// null, the other one still shows on white.
QImage ComposePatternPreview(UINT straightPicture, UINT curvePicture, QSize size) {
    QImage image = patternviews::WhiteImage(size.width(), size.height());
    QPainter p(&image);
    p.drawImage(0, 0, LinePatternPicture(straightPicture));
    // Dark wins: white AND anything is that thing.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(0, 0, LinePatternPicture(curvePicture));
    return image;
}

// ---------------------------------------------------------------- the lists

namespace patternviews {

// Paints a row's picture in place of its text.
class CPictureDelegate : public QStyledItemDelegate {
public:
    // Created without a parent and handed to the combo by its constructor. As a child of that
    // combo it cannot outlive the pointer it keeps.
    CPictureDelegate(const CPatternCombo* combo, int height) : QStyledItemDelegate(nullptr), m_pCombo(combo), m_nHeight(height) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(kPatternWidth + 4, m_nHeight);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        // The painter is shared with the other rows, so the pen, brush and background changes must
        // be undone at the end.
        painter->save();
        painter->setPen(selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
        painter->setBrush(selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
        // An outlined rectangle covers one pixel more than its size to the right and below, hence
        // the -1 adjustments here and at the focus frame.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        const QRect r = option.rect;
        // The picture is stretched to the row and covers most of the fill. The selection colour
        // stays visible as two columns at the left, one at the right and one row at the bottom.
        painter->drawImage(QRect(r.left() + 2, r.top(), r.width() - 3, r.height() - 1),
                           LinePatternPicture(m_pCombo->PictureOfIndex(index.row())));
        // The row the keys move: a dotted frame round it, its gaps white.
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->setBackgroundMode(Qt::OpaqueMode);
            painter->setBackground(Qt::white);
            painter->drawRect(r.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    const CPatternCombo* m_pCombo;
    int m_nHeight;
};

}  // namespace patternviews

CPatternCombo::CPatternCombo(int itemHeight, QWidget* parent) : QComboBox(parent), m_nItemHeight(itemHeight) {
    auto* delegate = new patternviews::CPictureDelegate(this, itemHeight);
    delegate->setParent(this);
    setItemDelegate(delegate);
    setMinimumWidth(patternviews::kPatternWidth + 30);
    // currentIndexChanged also fires when code changes the index, so the stored picture and the
    // preview follow the dialog's own settings as well as the user's choices. Setting the same
    // index again raises nothing.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { SelectionChanged(); });
}

void CPatternCombo::SelectionChanged() {
    // With no selection the index is -1, so the picture lookup must cope with it. The same holds
    // for paintEvent, which asks with the same index.
    m_nCurrentPicture = PictureOfIndex(currentIndex());
    if (m_pPreview) m_pPreview->update();
}

void CPatternCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Just the frame and arrow are drawn by the style. The text is cleared and the label step left
    // out, and the picture takes its place.
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QImage picture = LinePatternPicture(PictureOfIndex(currentIndex()));
    // Drawn at its natural 80 by 20 and centred vertically in the edit field, whatever the height
    // of the combo.
    painter.drawImage(QRect(field.left() + 2, field.center().y() - patternviews::kPatternHeight / 2, patternviews::kPatternWidth, patternviews::kPatternHeight),
                      picture);
}

UINT CStraightTypeCombo::PictureOfIndex(int index) const { return linepattern::StraightPicture(index); }
UINT CCurveTypeCombo::PictureOfIndex(int index) const { return linepattern::CurvePicture(index); }

void CCurveTypeCombo::SetHintStatics(QLabel* length, QLabel* height) {
    m_pLengthHint = length;
    m_pHeightHint = height;
}

void CCurveTypeCombo::UpdateHints() {
    // Both labels are needed. Until they are set, for instance while a view is being built, a
    // selection change leaves the hints alone.
    if (!m_pLengthHint || !m_pHeightHint) return;
    const UINT length = linepattern::LengthHint(currentIndex());
    // A hint id of 0 means the curve has no wave to measure. The empty pixmap then clears the
    // picture of the previous choice.
    m_pLengthHint->setPixmap(length ? QPixmap::fromImage(LinePatternPicture(length)) : QPixmap());
    m_pHeightHint->setPixmap(length ? QPixmap::fromImage(LinePatternPicture(length + 1)) : QPixmap());
}

void CCurveTypeCombo::SelectionChanged() {
    CPatternCombo::SelectionChanged();
    UpdateHints();
}

// ---------------------------------------------------------------- the preview

CPreviewWnd::CPreviewWnd(QWidget* parent) : QWidget(parent) {
    // The size matches the pictures, so they are shown unscaled and uncropped. Disabled, the
    // widget takes no mouse or keyboard input.
    setFixedSize(patternviews::kPatternWidth, patternviews::kPatternHeight);
    setEnabled(false);
}

void CPreviewWnd::SetSources(CStraightTypeCombo* straight, CCurveTypeCombo* curve) {
    m_pStraight = straight;
    m_pCurve = curve;
}

QImage CPreviewWnd::Picture() const {
    // An unset list counts as the empty pattern, so the preview can be painted before SetSources
    // is called.
    const UINT straight = m_pStraight ? m_pStraight->CurrentPicture() : IDB_PATTERN_EMPTY;
    const UINT curve = m_pCurve ? m_pCurve->CurrentPicture() : IDB_PATTERN_EMPTY;
    return ComposePatternPreview(straight, curve, size());
}

void CPreviewWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, Picture());
}

namespace dialogviews {
namespace {

constexpr UINT IDS_PIECE_SEAM_CAPTION = 46648;
constexpr UINT IDS_SEAM_WIDTH = 46649;
constexpr UINT IDS_SEAM_SCOPE_PIECE = 46650;
constexpr UINT IDS_SEAM_SCOPE_WORK_AREA = 46651;
constexpr UINT IDS_SEAM_SCOPE_STYLE = 46652;
constexpr UINT IDS_SEAM_RANGE_CAPTION = 46653;
constexpr UINT IDS_SEAM_START = 46654;
constexpr UINT IDS_SEAM_END = 46655;
constexpr UINT IDS_SEAM_START_WIDTH = 46656;
constexpr UINT IDS_SEAM_EXTENSION = 46657;
constexpr UINT IDS_SEAM_DIFFERENT_END = 46658;
constexpr UINT IDS_CORNER_SEAM_CAPTION = 46659;
// The names of the corner types 1 to 13 ("Mitre", "Hem at end", ...).
constexpr UINT IDS_CORNER_TYPE_FIRST = 62810;

constexpr UINT IDS_ERROR_INFO_CAPTION = 46510;

// A list of corner types: one row each, the selection a notification.
// A corner list: the thirteen corner pictures in a grid of 35-pixel cells,
// in the list's order of types (the dialog fills the rows, the pictures
// follow them). The pictures' list box lives as long as the view's list.
enum class CornerListKind { Start, End };

QListWidget* AddCornerList(QFormLayout* form, QDialog& view, int id, const QString& label, CornerListKind kind,
                           std::function<void()> changed) {
    constexpr int kCell = 35;
    auto* pictures = new CSysColorListBox;
    pictures->SetMultiColumn(true);
    pictures->SetItemHeight(0, kCell);
    pictures->SetColumnWidth(kCell);
    for (int index = 0; index < seamcorner::kCount; ++index) {
        // The end pictures follow the block of start pictures, kCornerTypeCount ids later. Types
        // count from 1, so type 3 is the third picture of its block, at offset 2.
        const UINT id0 = kind == CornerListKind::Start ? IDB_CORNER_FIRST : IDB_CORNER_FIRST + kCornerTypeCount;
        const int type = kind == CornerListKind::Start ? seamcorner::StartCode(index) : seamcorner::EndCode(index);
        // Each picture shows its place in this list, counted from 1.
        pictures->AddItem(&NumberedCornerPicture(id0 + UINT(type - 1), index + 1));
    }
    auto* list = new CQtOwnerDrawList(*pictures, &view);
    // Qt emits destroyed from the QObject destructor, after the list's own destructor has run. The
    // picture box is therefore deleted once the list that refers to it no longer needs it.
    QObject::connect(list, &QObject::destroyed, [pictures] { delete pictures; });
    list->setObjectName(Name(id));
    // Five columns by three rows of cells plus four spare pixels, 179 by 109. That gives fifteen
    // places, enough for the thirteen types without scrolling.
    list->setFixedSize(5 * kCell + 4, 3 * kCell + 4);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The pictures say no word: each row, as the dialog adds it, names its
    // corner type in its tip.
    QObject::connect(
        list->model(), &QAbstractItemModel::rowsInserted, list, [list, kind](const QModelIndex&, int first, int last) {
            // The row number alone decides the type, so rows have to be added in list order. The
            // bound keeps extra rows from asking for a type beyond the table. Type 13 takes its
            // tip from 62822.
            for (int row = first; row <= last && row < seamcorner::kCount; ++row) {
                const int type = kind == CornerListKind::Start ? seamcorner::StartCode(row) : seamcorner::EndCode(row);
                list->item(row)->setToolTip(LoadResQString(IDS_CORNER_TYPE_FIRST + UINT(type - 1)));
            }
        });
    form->addRow(label, list);
    // Unlike clicked or textEdited, itemSelectionChanged also fires when code changes the
    // selection, so the dialog's handler runs on its own selections too.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [changed] { changed(); });
    return list;
}

void BuildPieceSeamView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CPieceSeamDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_PIECE_SEAM_CAPTION));
    AddEdit<CLengthEdit>(form, view, IDC_PIECE_SEAM_WIDTH, LoadResQString(IDS_SEAM_WIDTH));
    // The three scope radios take consecutive ids from IDC_PIECE_SEAM_SCOPE. They share one
    // handler without an argument, so the choice has to be read from the radios.
    for (QRadioButton* radio : AddKindRadios(layout, view,
                                             {{IDC_PIECE_SEAM_SCOPE, IDS_SEAM_SCOPE_PIECE},
                                              {IDC_PIECE_SEAM_SCOPE + 1, IDS_SEAM_SCOPE_WORK_AREA},
                                              {IDC_PIECE_SEAM_SCOPE + 2, IDS_SEAM_SCOPE_STYLE}}))
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnScope(); });
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

void BuildSeamAllowanceView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CSeamAllowanceDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_SEAM_RANGE_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);
    auto* start = new QFormLayout;
    auto* end = new QFormLayout;
    columns->addLayout(start);
    columns->addLayout(end);
    AddCornerList(start, view, IDC_SEAM_START_LIST, LoadResQString(IDS_SEAM_START), CornerListKind::Start, [&dlg] { dlg.OnStartCorner(); });
    // Typing in the start width is reported to the dialog. The two extensions and the end width
    // have no handler connected here.
    OnEdited(AddEdit<CLengthEdit>(start, view, IDC_SEAM_START_WIDTH, LoadResQString(IDS_SEAM_START_WIDTH)),
             [&dlg] { dlg.OnStartWidthChange(); });
    AddEdit<CLengthEdit>(start, view, IDC_SEAM_START_EXTENSION, LoadResQString(IDS_SEAM_EXTENSION));
    AddCornerList(end, view, IDC_SEAM_END_LIST, LoadResQString(IDS_SEAM_END), CornerListKind::End, [&dlg] { dlg.OnEndCorner(); });
    // The check box stands as the row label of the end width, so the edit is created by hand here
    // where the other rows pass a text to AddEdit.
    auto* different = new QCheckBox(LoadResQString(IDS_SEAM_DIFFERENT_END), &view);
    different->setObjectName(Name(IDC_SEAM_DIFFERENT_END));
    QObject::connect(different, &QCheckBox::clicked, &view, [&dlg] { dlg.OnDifferentEnd(); });
    auto* endWidth = new CLengthEdit(&view);
    endWidth->setObjectName(Name(IDC_SEAM_END_WIDTH));
    end->addRow(different, endWidth);
    AddEdit<CLengthEdit>(end, view, IDC_SEAM_END_EXTENSION, LoadResQString(IDS_SEAM_EXTENSION));
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

void BuildCornerSeamTypeView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CCornerSeamTypeDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_CORNER_SEAM_CAPTION));
    // This dialog has a single list and uses the start order, so its pictures and tips come from
    // the start tables.
    AddCornerList(form, view, IDC_CORNER_LIST, QString(), CornerListKind::Start, [&dlg] { dlg.OnSelChange(); });
    AddEdit<CLengthEdit>(form, view, IDC_CORNER_EXTENSION, LoadResQString(IDS_SEAM_EXTENSION));
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// 958: the message over its OK button, centred on the parent.
void BuildErrorInfoView(QDialog& view, CDialog&) {
    view.setWindowTitle(LoadResQString(IDS_ERROR_INFO_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    // The label starts empty and is found by its object name. Wrapping with a minimum width of 240
    // lets a long message grow downwards.
    auto* text = new QLabel(&view);
    text->setObjectName(Name(IDC_ERROR_INFO_TEXT));
    text->setWordWrap(true);
    text->setMinimumWidth(240);
    layout->addWidget(text);
    AddOkButton(layout, view, true);
}

}  // namespace
}  // namespace dialogviews

void RegisterCuttingDialogViews() {
    using namespace dialogviews;
    // Each id must be paired with the builder whose cast fits its dialog class. A wrong pair would
    // still compile, because the builders all have the same signature.
    CQtDialogRunner::RegisterView(IDD_STITCH, patternviews::BuildStitchView);
    CQtDialogRunner::RegisterView(IDD_STITCH_EDGES, patternviews::BuildStitchEdgesView);
    CQtDialogRunner::RegisterView(IDD_QUILT, patternviews::BuildQuiltView);
    CQtDialogRunner::RegisterView(IDD_ERROR_INFO, BuildErrorInfoView);
    CQtDialogRunner::RegisterView(IDD_PIECE_SEAM, BuildPieceSeamView);
    CQtDialogRunner::RegisterView(IDD_SEAM_ALLOWANCE, BuildSeamAllowanceView);
    CQtDialogRunner::RegisterView(IDD_CORNER_SEAM_TYPE, BuildCornerSeamTypeView);
}
