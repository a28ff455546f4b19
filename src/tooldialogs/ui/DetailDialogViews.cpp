// The Qt views of the detail tools' dialogs: the hole dialogs at a point
// (116, 173) and along a line (122, 174), the grain line's rotation (725) and
// the laser template strip (999).
#include "tooldialogs/ui/DetailDialogViews.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtPainterDC.h"
#include "platform/QtResourceStrings.h"
#include "platform/ResourceStrings.h"
#include "tooldialogs/ButtonHoleAttrDlg.h"
#include "tooldialogs/CursorDlg.h"
#include "tooldialogs/grading/DistanceDlg.h"
#include "tooldialogs/DrillHoleAttrDlg.h"
#include "tooldialogs/HoleDialogs.h"
#include "tooldialogs/details/EqualNotchDlg.h"
#include "tooldialogs/darts/MergeDartsDlg.h"
#include "tooldialogs/details/CornerNotchDlg.h"
#include "tooldialogs/details/InterliningDlgs.h"
#include "tooldialogs/details/LaserTemplateDlg.h"
#include "tooldialogs/NotchAttrDlg.h"
#include "tooldialogs/details/NotchPositionDlg.h"
#include "tooldialogs/adjust/NotchTypeDlg.h"
#include "tooldialogs/grading/ParallelGradeDlg.h"
#include "tooldialogs/PerSizeValuesDlg.h"
#include "tooldialogs/details/RatioNotchDlg.h"
#include "tooldialogs/RotateGrainDlg.h"
#include "tooldialogs/details/SleeveNotchDlg.h"
#include "tooldialogs/darts/TransferDartDlg.h"
#include "tooldialogs/ui/DialogViewParts.h"
#include "tooldialogs/ui/ToolDialogViews.h"
#include "widgets/GridWidget.h"
#include "widgets/LengthEdit.h"
#include "widgets/LineSettingBoxes.h"
#include "widgets/LineSettingBoxView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace {

constexpr UINT IDS_ROTATE_PIECE_CAPTION = 52130;
constexpr UINT IDS_ROTATE_PIECE_ANGLE = 52131;

QString ResText(UINT id) {
    return QString::fromStdString(LoadResString(id));
}

struct CForm {
    QDialog& view;
    QVBoxLayout* layout;
    QFormLayout* form;

    QLineEdit* Edit(int id, UINT label, UINT picture = 0) { return Add(new QLineEdit(&view), id, label, picture); }
    // A length in the current unit, with the fraction and decimal menu.
    QLineEdit* LengthEdit(int id, UINT label, UINT picture = 0) {
        return Add(new CLengthEdit(&view), id, label, picture);
    }
    // The edit after the picture of what it sets, when it has one.
    QLineEdit* Add(QLineEdit* edit, int id, UINT label, UINT picture) {
        edit->setObjectName(DialogControlName(id));
        if (!picture) {
            form->addRow(ResText(label), edit);
            return edit;
        }
        auto* row = new QHBoxLayout;
        row->addWidget(dialogviews::PictureLabel(view, picture));
        row->addWidget(edit, 1);
        form->addRow(ResText(label), row);
        return edit;
    }
    QCheckBox* Check(int id, UINT text) {
        auto* box = new QCheckBox(ResText(text), &view);
        box->setObjectName(DialogControlName(id));
        form->addRow(box);
        return box;
    }
};

CForm StartForm(QDialog& view, UINT caption) {
    view.setWindowTitle(ResText(caption));
    auto* layout = new QVBoxLayout(&view);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    return {view, layout, form};
}

template <class Dlg>
QPushButton* AddButton(QDialog& view, QBoxLayout* layout, int id, const QString& text, Dlg& dlg, void (Dlg::*handler)()) {
    auto* button = new QPushButton(text, &view);
    button->setObjectName(DialogControlName(id));
    button->setAutoDefault(false);
    layout->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, &view, [&dlg, handler] { (dlg.*handler)(); });
    return button;
}

template <class Dlg>
QCheckBox* AddCheck(QDialog& view, QBoxLayout* layout, int id, UINT text, Dlg& dlg, void (Dlg::*handler)()) {
    auto* box = new QCheckBox(ResText(text), &view);
    box->setObjectName(DialogControlName(id));
    layout->addWidget(box);
    if (handler) QObject::connect(box, &QCheckBox::clicked, &view, [&dlg, handler] { (dlg.*handler)(); });
    return box;
}

// The shape fields of a buttonhole (172 and the buttonhole placing dialogs):
// the type in a picture combo, the type's value edits (the others hidden)
// with their measure pictures, and the angle; the buttonhole follows every
// edit. The first value has the focus as the window opens.
void AddButtonHoleShapeFields(CForm& f, CButtonHoleShape& shape) {
    QDialog& view = f.view;
    // The box "类型": the shape's type and the values that type has.
    auto* box = new QGroupBox(ResText(IDS_BHATTR_TYPE), &view);
    auto* rows = new QFormLayout(box);
    f.form->addRow(box);
    auto* type = new CSettingComboView(std::make_unique<CButtonholeComboBox>(), &view);
    type->setObjectName(DialogControlName(IDC_BHATTR_TYPE));
    rows->addRow(type);
    std::vector<CButtonholeFieldPictureView*> pictures;
    for (std::size_t i = 0; i < kButtonHoleValueEdits.size(); ++i)
        pictures.push_back(new CButtonholeFieldPictureView(shape, static_cast<int>(i), &view));
    QObject::connect(type, &QComboBox::activated, &view, [&shape, pictures] {
        shape.OnTypeChanged();
        for (CButtonholeFieldPictureView* picture : pictures) picture->update();
    });
    for (std::size_t i = 0; i < kButtonHoleValueEdits.size(); ++i) {
        CButtonholeFieldPictureView* picture = pictures[i];
        picture->setObjectName(DialogControlName(kButtonHoleValuePictures[i]));
        auto* edit = new CLengthEdit(&view);
        edit->setObjectName(DialogControlName(kButtonHoleValueEdits[i]));
        rows->addRow(picture, edit);
        const int index = static_cast<int>(i);
        QObject::connect(edit, &QLineEdit::textEdited, &view, [&shape, index] { shape.OnValueChanged(index); });
        QObject::connect(edit, &QLineEdit::editingFinished, &view, [&shape, index] { shape.OnValueLeft(index); });
        // The window opens on the first value, its text selected, as every
        // dialog opens on its first value: typed digits go there, not to
        // the type picker above it.
        if (i == 0) edit->setFocus(Qt::OtherFocusReason);
    }
    // The angle, in degrees.
    auto* angle = new QLineEdit(&view);
    angle->setObjectName(DialogControlName(IDC_BHATTR_ANGLE));
    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(angle, 1);
    angleRow->addWidget(new QLabel(ResText(dialogviews::IDS_TOOL_DLG_DEGREES), &view));
    f.form->addRow(ResText(IDS_BHATTR_ANGLE), angleRow);
    QObject::connect(angle, &QLineEdit::textEdited, &view, [&shape] { shape.OnAngleChanged(); });
}

// The count of a hole placement counts groups while the holes are grouped.
void LabelHoleCount(QDialog& view, QFormLayout* form, QLineEdit* count, QCheckBox* grouped, UINT ungrouped) {
    QWidget* label = form->labelForField(count);
    // An edit after its picture stands in a row of its own.
    for (int r = 0; !label && r < form->rowCount(); ++r)
        if (QLayoutItem* field = form->itemAt(r, QFormLayout::FieldRole); field && field->layout() &&
            field->layout()->indexOf(count) >= 0)
            if (QLayoutItem* item = form->itemAt(r, QFormLayout::LabelRole)) label = item->widget();
    auto* text = qobject_cast<QLabel*>(label);
    if (!text) return;
    const auto relabel = [text, grouped, ungrouped] {
        text->setText(ResText(grouped->isChecked() ? IDS_HOLE_COUNT_GROUPS : ungrouped));
    };
    relabel();
    QObject::connect(grouped, &QCheckBox::toggled, &view, relabel);
}

// "..." (2921, on the drill form at a point 2464) before the group section
// of a placement; the section's rows are shown and hidden by it.
constexpr int IDC_HOLE_GROUP_SECTION = 2921;
constexpr int IDC_HOLE_GROUP_SECTION_DRILL = 2464;
// The box of the count and the steps of a placement at a point.
constexpr int IDC_HOLE_COUNT_BOX = 2925;
constexpr int IDC_HOLE_COUNT_BOX_DRILL = 2917;
// The box of the ratio notch dialog's two placing radios.
constexpr int IDC_RATIO_NOTCH_KIND_BOX = 2187;
constexpr int kDrillTextLimit = 30;

QPushButton* AddGroupSectionButton(CForm& f, int id) {
    auto* more = new QPushButton(QStringLiteral("..."), &f.view);
    more->setObjectName(DialogControlName(id));
    more->setAutoDefault(false);
    f.form->addRow(more);
    return more;
}

void AddHoleGroupSection(QDialog& view, QFormLayout* form, QPushButton* more, std::vector<QWidget*> rows,
                         std::function<bool()> grouped);

void BuildHolePointView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CHolePointDlg&>(dialog);
    const bool drill = dlg.GetDialogId() == IDD_DRILL_POINT;
    CForm f = StartForm(view, drill ? IDS_HOLE_DRILL_POINT : IDS_HOLE_BUTTONHOLE_POINT);
    if (dlg.HasShape()) {
        AddButtonHoleShapeFields(f, dlg);
        // "与线成固定角度" belongs to the buttonhole form; at a point there is
        // no line to keep an angle to, so it stays disabled.
        f.Check(IDC_HOLE_FIXED_ANGLE, IDS_HOLE_FIXED_ANGLE)->setEnabled(false);
    }
    const auto onCount = [&view, &dlg](QLineEdit* edit) {
        QObject::connect(edit, &QLineEdit::textEdited, &view, [&dlg] { dlg.OnCountChanged(); });
    };
    const auto onStart = [&view, &dlg](QLineEdit* edit) {
        QObject::connect(edit, &QLineEdit::textEdited, &view, [&dlg] { dlg.OnStartChanged(); });
    };
    // Two boxes of edits, each edit after the picture of what it sets: the
    // start offset, and the count with the step to the next hole.
    const auto box = [&](UINT title, int id) {
        auto* group = new QGroupBox(ResText(title), &view);
        if (id) group->setObjectName(DialogControlName(id));
        auto* rows = new QFormLayout(group);
        f.form->addRow(group);
        return std::pair{group, rows};
    };
    const auto pictureEdit = [&view](QFormLayout* rows, QLineEdit* edit, int id, UINT picture) {
        edit->setObjectName(DialogControlName(id));
        rows->addRow(dialogviews::PictureLabel(view, picture), edit);
        return edit;
    };
    const auto [start, startRows] = box(IDS_HOLE_START_OFFSET, 0);
    onStart(pictureEdit(startRows, new CLengthEdit(&view), IDC_HOLE_START_X, IDB_HOLE_X));
    onStart(pictureEdit(startRows, new CLengthEdit(&view), IDC_HOLE_START_Y, IDB_HOLE_Y));
    const auto [counts, countRows] = box(IDS_HOLE_COUNT, drill ? IDC_HOLE_COUNT_BOX_DRILL : IDC_HOLE_COUNT_BOX);
    onCount(pictureEdit(countRows, new QLineEdit(&view), dlg.m_idCount, IDB_HOLE_COUNT));
    pictureEdit(countRows, new CLengthEdit(&view), IDC_HOLE_OFFSET_X, IDB_HOLE_X);
    pictureEdit(countRows, new CLengthEdit(&view), IDC_HOLE_OFFSET_Y, IDB_HOLE_Y);
    f.Check(IDC_HOLE_LINKED, IDS_HOLE_LINKED);
    QPushButton* more = AddGroupSectionButton(f, drill ? IDC_HOLE_GROUP_SECTION_DRILL : IDC_HOLE_GROUP_SECTION);
    QCheckBox* grouped = f.Check(dlg.m_idGrouped, drill ? IDS_HOLE_DRILL_GROUP : IDS_HOLE_BUTTONHOLE_GROUP);
    QObject::connect(grouped, &QCheckBox::clicked, &view, [&dlg] { dlg.OnCountChanged(); });
    // The count box counts groups while the holes are grouped.
    const auto retitle = [counts = counts, grouped] {
        counts->setTitle(ResText(grouped->isChecked() ? IDS_HOLE_COUNT_GROUPS : IDS_HOLE_COUNT));
    };
    retitle();
    QObject::connect(grouped, &QCheckBox::toggled, &view, retitle);
    QLineEdit* perGroup = f.Edit(dlg.m_idPerGroup, IDS_HOLE_PER_GROUP);
    onCount(perGroup);
    QLineEdit* groupSpacing =
        f.LengthEdit(dlg.m_idGroupSpacing, drill ? IDS_HOLE_GROUP_SPACING : IDS_HOLE_BUTTONHOLE_GROUP_SPACING);
    AddHoleGroupSection(view, f.form, more, {grouped, perGroup, groupSpacing},
                        [&dlg] { return dlg.m_Values.grouped != 0; });
    // The drill form's offsets and group size take at most 30 characters.
    if (drill)
        for (const int id : {IDC_HOLE_START_X, IDC_HOLE_START_Y, IDC_HOLE_OFFSET_X, IDC_HOLE_OFFSET_Y, dlg.m_idPerGroup})
            view.findChild<QLineEdit*>(DialogControlName(id))->setMaxLength(kDrillTextLimit);
    AddButton<CHolePointDlg>(view, f.layout, IDC_HOLE_PER_SIZE_POINT, ResText(IDS_HOLE_PER_SIZE), dlg,
                             &CHolePointDlg::OnPerSizeValues);
    if (drill) AddButton<CHolePointDlg>(view, f.layout, IDC_HOLE_DRILL_ATTR_POINT, ResText(IDS_HOLE_DRILL_ATTR), dlg,
                                        &CHolePointDlg::OnDrillAttributes);
    AddDialogButtons(f.layout, view, dlg);
    dialogviews::PlaceDialog(view, {dialogviews::CDialogPlacement::CentredOverView});
}

// "..." shows or hides the group section of a placement (the grouping, the
// holes in a group and their spacing): hidden as the window opens, since few
// rows are grouped, and shown at once for a row that opens grouped. The
// window takes the height its rows then need.

class CHoleGroupSection : public QObject {
public:
    CHoleGroupSection(QDialog& view, QFormLayout* form, std::vector<QWidget*> rows, std::function<bool()> grouped)
        : QObject(&view), m_view(view), m_pForm(form), m_rows(std::move(rows)), m_fnGrouped(std::move(grouped)) {
        view.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            Show(m_fnGrouped());
        }
        return false;
    }
    void Toggle() { Show(!m_bShown); }

private:
    void Show(bool shown) {
        m_bShown = shown;
        for (QWidget* row : m_rows) m_pForm->setRowVisible(row, shown);
        // Boxes whose rows were hidden before the window opened size
        // themselves first, so that the window takes the height they need.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        m_view.adjustSize();
    }

    QDialog& m_view;
    QFormLayout* m_pForm;
    std::vector<QWidget*> m_rows;
    std::function<bool()> m_fnGrouped;
    bool m_bShown = true;
};

void AddHoleGroupSection(QDialog& view, QFormLayout* form, QPushButton* more, std::vector<QWidget*> rows,
                         std::function<bool()> grouped) {
    auto* section = new CHoleGroupSection(view, form, std::move(rows), std::move(grouped));
    QObject::connect(more, &QPushButton::clicked, section, [section] { section->Toggle(); });
}

void BuildHoleLineView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CHoleLineDlg&>(dialog);
    const bool drill = dlg.GetDialogId() == IDD_DRILL_LINE;
    CForm f = StartForm(view, drill ? IDS_HOLE_DRILL_LINE : IDS_HOLE_BUTTONHOLE_LINE);
    if (dlg.HasShape()) AddButtonHoleShapeFields(f, dlg);
    // Edits and checks that change the even division show its spacing anew.
    const auto onEdit = [&](QLineEdit* edit) {
        QObject::connect(edit, &QLineEdit::textEdited, &view, [&dlg] { dlg.OnValuesChanged(); });
    };
    const auto onClick = [&](QCheckBox* box) {
        QObject::connect(box, &QCheckBox::clicked, &view, [&dlg] { dlg.OnValuesChanged(); });
    };
    const UINT countText = drill ? IDS_HOLE_COUNT : IDS_HOLE_BUTTONHOLE_COUNT;
    QLineEdit* count = f.Edit(dlg.m_idCount, countText);
    onEdit(count);
    onEdit(f.LengthEdit(dlg.m_idFirst, IDS_HOLE_FIRST_DISTANCE));
    onEdit(f.LengthEdit(dlg.m_idLast, IDS_HOLE_LAST_DISTANCE));
    onEdit(f.LengthEdit(IDC_HOLE_SPACING, IDS_HOLE_SPACING));
    onClick(f.Check(IDC_HOLE_EVENLY, IDS_HOLE_EVENLY));
    onClick(f.Check(dlg.m_idHideFirst, drill ? IDS_HOLE_HIDE_FIRST : IDS_HOLE_BUTTONHOLE_HIDE_FIRST));
    onClick(f.Check(IDC_HOLE_HIDE_LAST, drill ? IDS_HOLE_HIDE_LAST : IDS_HOLE_BUTTONHOLE_HIDE_LAST));
    QPushButton* more = AddGroupSectionButton(f, IDC_HOLE_GROUP_SECTION);
    QCheckBox* grouped = f.Check(IDC_HOLE_GROUPED_LINE, drill ? IDS_HOLE_DRILL_GROUP : IDS_HOLE_BUTTONHOLE_GROUP);
    onClick(grouped);
    // The form's own count text gives way to "个数" or "组数" as it opens.
    LabelHoleCount(view, f.form, count, grouped, IDS_HOLE_COUNT_UNGROUPED);
    QLineEdit* perGroup = f.Edit(IDC_HOLE_GROUP_COUNT_LINE, IDS_HOLE_PER_GROUP);
    onEdit(perGroup);
    QLineEdit* groupSpacing = f.LengthEdit(IDC_HOLE_GROUP_SPACING_LINE, IDS_HOLE_GROUP_SPACING);
    onEdit(groupSpacing);
    AddHoleGroupSection(view, f.form, more, {grouped, perGroup, groupSpacing},
                        [&dlg] { return dlg.m_Values.grouped != 0; });
    // The buttonhole form holds "与线成固定角度"; only its flag lets it be used.
    if (dlg.HasShape() || dlg.m_bFixedAngleEnabled) {
        QCheckBox* fixed = f.Check(IDC_HOLE_FIXED_ANGLE, IDS_HOLE_FIXED_ANGLE);
        fixed->setEnabled(dlg.m_bFixedAngleEnabled != 0);
        // The angle reads relative to the line while it follows it.
        if (dlg.HasShape()) QObject::connect(fixed, &QCheckBox::clicked, &view, [&dlg] { dlg.OnAngleChanged(); });
    }
    AddButton<CHoleLineDlg>(view, f.layout, IDC_HOLE_PER_SIZE_LINE, ResText(IDS_HOLE_PER_SIZE), dlg,
                            &CHoleLineDlg::OnPerSizeValues);
    if (drill) AddButton<CHoleLineDlg>(view, f.layout, IDC_HOLE_DRILL_ATTR_LINE, ResText(IDS_HOLE_DRILL_ATTR), dlg,
                                       &CHoleLineDlg::OnDrillAttributes);
    AddDialogButtons(f.layout, view, dlg);
    dialogviews::PlaceDialog(view, {dialogviews::CDialogPlacement::CentredOverView});
}

void BuildRotateGrainView(QDialog& view, CDialog& dialog) {
    const bool piece = dialog.GetDialogId() == IDD_ROTATE_PIECE;
    CForm f = StartForm(view, piece ? IDS_ROTATE_PIECE_CAPTION : IDS_ROTATE_GRAIN_CAPTION);
    f.Edit(IDC_ROTATE_GRAIN_ANGLE, piece ? IDS_ROTATE_PIECE_ANGLE : IDS_ROTATE_GRAIN_ANGLE);
    AddDialogButtons(f.layout, view, dialog);
    // Where the click that asked for the angle was made.
    dialogviews::PlaceBesideCursor(view, static_cast<CRotateGrainDlg&>(dialog));
}

// A view with a per-size grid on the left (in its placeholder, synced when
// the dialog changes it) and a column of controls on the right; the window
// can grow, never shrink below its first size.
struct CGridForm {
    QVBoxLayout* outer;
    QVBoxLayout* right;
};

CGridForm StartGridForm(QDialog& view, UINT caption, int placeId, int gridId, CSizeGridDialog& dlg, QSize minimum) {
    view.setWindowTitle(ResText(caption));
    view.setSizeGripEnabled(true);
    auto* outer = new QVBoxLayout(&view);
    auto* top = new QHBoxLayout;
    outer->addLayout(top, 1);
    QWidget* place = MakeGridPlace(&view, DialogControlName(placeId), DialogControlName(gridId), &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(minimum);
    top->addWidget(place, 1);
    auto* right = new QVBoxLayout;
    top->addLayout(right);
    return {outer, right};
}

// 874: the per-size ratio grid on the left; the mode radios, the parts
// (equal notches), the multiple-notch controls, the other end and the notch
// attributes on the right; the notches follow every change.
void BuildRatioNotchView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CRatioNotchDlg&>(dialog);
    using D = CRatioNotchDlg;
    const auto [outer, right] = StartGridForm(view, IDS_RATIO_NOTCH_CAPTION, IDC_RATIO_NOTCH_GRID_PLACE,
                                              IDC_RATIO_NOTCH_GRID, dlg, QSize(180, 140));
    // The two ways of placing, framed by the box "剪口类型".
    auto* modes = new QGroupBox(ResText(IDS_RATIO_NOTCH_KIND), &view);
    modes->setObjectName(DialogControlName(IDC_RATIO_NOTCH_KIND_BOX));
    auto* modeColumn = new QVBoxLayout(modes);
    right->addWidget(modes);
    auto* form = new QFormLayout;
    right->addLayout(form);
    const struct {
        int id, mode;
        UINT text;
    } radios[] = {{IDC_RATIO_NOTCH_BY_RATIO, 0, IDS_RATIO_NOTCH_BY_RATIO}, {IDC_RATIO_NOTCH_EQUAL, 1, IDS_RATIO_NOTCH_EQUAL}};
    for (const auto& r : radios) {
        auto* radio = new QRadioButton(ResText(r.text), &view);
        radio->setObjectName(DialogControlName(r.id));
        radio->setChecked(dlg.m_nMode == r.mode);
        modeColumn->addWidget(radio);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg, mode = r.mode] {
            dlg.m_nMode = mode;
            dlg.OnModeClicked();
        });
    }
    const auto edit = [&](int id, UINT label, void (D::*handler)()) {
        // The spacing is a length; the parts and the count are numbers.
        QLineEdit* e = id == IDC_RATIO_NOTCH_SPACING ? new CLengthEdit(&view) : new QLineEdit(&view);
        e->setObjectName(DialogControlName(id));
        form->addRow(ResText(label), e);
        QObject::connect(e, &QLineEdit::textEdited, &view, [&dlg, handler] { (dlg.*handler)(); });
    };
    edit(IDC_RATIO_NOTCH_PARTS, IDS_RATIO_NOTCH_PARTS, &D::OnPartsChanged);
    AddCheck<D>(view, right, IDC_RATIO_NOTCH_MULTIPLE, IDS_NPOS_MULTIPLE, dlg, &D::OnMultipleClicked);
    auto* counts = new QFormLayout;
    right->addLayout(counts);
    form = counts;
    edit(IDC_RATIO_NOTCH_COUNT, IDS_NPOS_COUNT, &D::OnCountChanged);
    edit(IDC_RATIO_NOTCH_SPACING, IDS_NPOS_SPACING, &D::OnSpacingChanged);
    AddCheck<D>(view, right, IDC_RATIO_NOTCH_ONE_WAY, IDS_NPOS_ONE_WAY, dlg, &D::OnOneWayClicked);
    AddButton<D>(view, right, IDC_RATIO_NOTCH_OTHER_END, ResText(IDS_RATIO_NOTCH_OTHER_END), dlg, &D::OnOtherReference);
    AddButton<D>(view, right, IDC_RATIO_NOTCH_ATTRIBUTES, ResText(IDS_NPOS_ATTRIBUTES), dlg, &D::OnNotchAttributes);
    right->addStretch();
    AddDialogButtons(outer, view, dlg);
    // It never shrinks below its first size.
    view.installEventFilter(new dialogviews::CFirstSizeKeeper(&view));
}

// 134: the per-size grid on the left, the placement and multiple-notch
// controls on the right, the grid buttons and OK (apply) / Close below. The
// window can grow, never shrink below its first size.
void BuildNotchPositionView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CNotchPositionDlg&>(dialog);
    using D = CNotchPositionDlg;
    const auto [outer, right] =
        StartGridForm(view, IDS_NPOS_CAPTION, IDC_NPOS_GRID_PLACE, IDC_NPOS_GRID, dlg, QSize(220, 160));
    auto* positioning = new QGroupBox(ResText(IDS_NPOS_POSITIONING), &view);
    positioning->setObjectName(DialogControlName(IDC_NPOS_POSITIONING));
    auto* radios = new QVBoxLayout(positioning);
    const std::pair<int, UINT> radioTexts[] = {
        {IDC_NPOS_RATIO, IDS_NPOS_RATIO}, {IDC_NPOS_FROM_FRONT, IDS_NPOS_FROM_FRONT}, {IDC_NPOS_FROM_BACK, IDS_NPOS_FROM_BACK}};
    for (const auto& [id, text] : radioTexts) {
        auto* radio = new QRadioButton(ResText(text), positioning);
        radio->setObjectName(DialogControlName(id));
        radios->addWidget(radio);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnPositioning(); });
    }
    AddCheck<D>(view, radios, IDC_NPOS_BY_GRADE_POINTS, IDS_NPOS_BY_GRADE_POINTS, dlg, &D::OnPositioning);
    AddButton<D>(view, radios, IDC_NPOS_CHANGE_REFERENCE, ResText(IDS_NPOS_CHANGE_REFERENCE), dlg, &D::OnChangeReference);
    AddButton<D>(view, radios, IDC_NPOS_OTHER_REFERENCE, ResText(IDS_NPOS_OTHER_REFERENCE), dlg, &D::OnOtherReference);
    right->addWidget(positioning);
    // Two frames without a title: the multiple notches, and the control
    // points made at the notches.
    const auto frame = [&](int id) {
        auto* box = new QGroupBox(&view);
        box->setObjectName(DialogControlName(id));
        right->addWidget(box);
        return new QVBoxLayout(box);
    };
    QVBoxLayout* multiple = frame(IDC_NPOS_MULTIPLE_FRAME);
    AddCheck<D>(view, multiple, IDC_NPOS_MULTIPLE, IDS_NPOS_MULTIPLE, dlg, &D::OnMultiple);
    AddCheck<D>(view, multiple, IDC_NPOS_ONE_WAY, IDS_NPOS_ONE_WAY, dlg, &D::OnOneWay);
    auto* counts = new QFormLayout;
    multiple->addLayout(counts);
    auto* count = new QLineEdit(&view);
    count->setObjectName(DialogControlName(IDC_NPOS_COUNT));
    counts->addRow(ResText(IDS_NPOS_COUNT), count);
    QObject::connect(count, &QLineEdit::textEdited, &view, [&dlg] { dlg.OnCountChanged(); });
    auto* spacing = new CLengthEdit(&view);
    spacing->setObjectName(DialogControlName(IDC_NPOS_SPACING));
    counts->addRow(ResText(IDS_NPOS_SPACING), spacing);
    QObject::connect(spacing, &QLineEdit::textEdited, &view, [&dlg] { dlg.OnSpacingChanged(); });
    QVBoxLayout* ctrlPoints = frame(IDC_NPOS_CTRL_POINTS_FRAME);
    AddCheck<D>(view, ctrlPoints, IDC_NPOS_MAKE_CTRL_POINTS, IDS_NPOS_MAKE_CTRL_POINTS, dlg, &D::OnMakeCtrlPoints);
    AddCheck<D>(view, ctrlPoints, IDC_NPOS_CTRL_POINTS_GRADE, IDS_NPOS_CTRL_POINTS_GRADE, dlg, nullptr);
    right->addStretch();
    auto* bottom = new QHBoxLayout;
    outer->addLayout(bottom);
    AddButton<D>(view, bottom, IDC_NPOS_EQUAL_SIZES, ResText(IDS_NPOS_EQUAL_SIZES), dlg, &D::OnEqualSizes);
    AddCheck<D>(view, bottom, IDC_NPOS_GRADE_STEPS, IDS_NPOS_GRADE_STEPS, dlg, &D::OnGradeSteps);
    AddButton<D>(view, bottom, IDC_NPOS_EVEN_GRADE, ResText(IDS_NPOS_EVEN_GRADE), dlg, &D::OnEvenGrade);
    AddCheck<D>(view, bottom, IDC_NPOS_ALL_GROUPS, IDS_NPOS_ALL_GROUPS, dlg, nullptr);
    bottom->addStretch();
    AddButton<D>(view, bottom, IDOK, QString::fromStdString(dlg.OkText()), dlg, &D::OnOK)->setDefault(true);
    AddButton<D>(view, bottom, IDC_NPOS_ATTRIBUTES, ResText(IDS_NPOS_ATTRIBUTES), dlg, &D::OnAttributes);
    AddButton<D>(view, bottom, IDCANCEL, ResText(IDS_NPOS_CLOSE), dlg, &D::OnCancel);
    const QSize first = outer->minimumSize().expandedTo(QSize(480, 320));
    view.setMinimumSize(first);
    view.resize(first);
    // Beside the click that placed the notches, as the tools' small dialogs
    // open: the notch it moves stays in sight. Shown again for the next
    // notch, the window stays where the user left it.
    dialogviews::PlaceBesideCursor(view, kCursorDialogGap);
}

// "对格对条": the plaid-matching number and its two stripes.
void AddMatchingGroup(QDialog& view, QFormLayout* form, int numberId, int xId, int yId, std::function<void()> onNumber) {
    auto* matching = new QGroupBox(ResText(IDS_NATTR_MATCHING), &view);
    auto* match = new QFormLayout(matching);
    auto* number = new QLineEdit(matching);
    number->setObjectName(DialogControlName(numberId));
    match->addRow(ResText(IDS_NATTR_MATCH_NUMBER), number);
    QObject::connect(number, &QLineEdit::textEdited, &view, std::move(onNumber));
    for (const auto& [id, text] : {std::pair<int, UINT>{xId, IDS_NATTR_ALIGN_X}, {yId, IDS_NATTR_ALIGN_Y}}) {
        auto* box = new QCheckBox(ResText(text), matching);
        box->setObjectName(DialogControlName(id));
        match->addRow(box);
    }
    form->addRow(matching);
}

// 870: type, depth, width, angle, cut or draw only, the plaid matching and
// the switch for every notch of the style.
void BuildNotchAttrView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CNotchAttrDlg&>(dialog);
    CForm f = StartForm(view, IDS_NATTR_CAPTION);
    auto* type = new QComboBox(&view);
    type->setObjectName(DialogControlName(IDC_NATTR_TYPE));
    for (const char* name : {"T", "V", "U", "I", "BOX"}) type->addItem(QString::fromLatin1(name));
    f.form->addRow(ResText(IDS_NATTR_TYPE), type);
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_NATTR_DEPTH, IDS_NATTR_DEPTH}, {IDC_NATTR_WIDTH, IDS_NATTR_WIDTH}}) {
        auto* edit = new CLengthEdit(&view);
        edit->setObjectName(DialogControlName(id));
        f.form->addRow(ResText(text), edit);
    }
    f.Edit(IDC_NATTR_ANGLE, IDS_NATTR_ANGLE);
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_NATTR_CUT, IDS_NATTR_CUT}, {IDC_NATTR_DRAW_ONLY, IDS_NATTR_DRAW_ONLY}}) {
        auto* radio = new QRadioButton(ResText(text), &view);
        radio->setObjectName(DialogControlName(id));
        f.form->addRow(radio);
    }
    AddMatchingGroup(view, f.form, IDC_NATTR_MATCH_NUMBER, IDC_NATTR_ALIGN_X, IDC_NATTR_ALIGN_Y,
                     [&dlg] { dlg.OnMatchNumberChanged(); });
    auto* all = new QCheckBox(ResText(IDS_NATTR_ALL_NOTCHES), &view);
    all->setObjectName(DialogControlName(IDC_NATTR_ALL_NOTCHES));
    QObject::connect(all, &QCheckBox::clicked, &view, [&dlg] { dlg.OnAllNotches(); });
    f.form->addRow(all);
    AddDialogButtons(f.layout, view, dlg);
}

// What 982 and 983 share below their type fields: depth and width, the
// cut-mode check with its radios, the angle check with its edit.
void AddNotchTypeFields(CForm& f, CNotchTypeDlgBase& dlg) {
    QDialog& view = f.view;
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_NTYPE_DEPTH, IDS_NATTR_DEPTH}, {IDC_NTYPE_WIDTH, IDS_NATTR_WIDTH}}) {
        auto* edit = new CLengthEdit(&view);
        edit->setObjectName(DialogControlName(id));
        f.form->addRow(ResText(text), edit);
    }
    auto* cut = new QCheckBox(ResText(IDS_NTYPE_CHANGE_CUT), &view);
    cut->setObjectName(DialogControlName(IDC_NTYPE_CHANGE_CUT));
    QObject::connect(cut, &QCheckBox::clicked, &view, [&dlg] { dlg.OnChangeCutMode(); });
    f.form->addRow(cut);
    // The cut radios in a box of their own: a radio group per parent.
    auto* modes = new QGroupBox(&view);
    auto* modesLayout = new QHBoxLayout(modes);
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_NTYPE_CUT, IDS_NATTR_CUT}, {IDC_NTYPE_DRAW_ONLY, IDS_NATTR_DRAW_ONLY}}) {
        auto* radio = new QRadioButton(ResText(text), modes);
        radio->setObjectName(DialogControlName(id));
        modesLayout->addWidget(radio);
    }
    f.form->addRow(modes);
    auto* angle = new QCheckBox(ResText(IDS_NATTR_ANGLE), &view);
    angle->setObjectName(DialogControlName(IDC_NTYPE_CHANGE_ANGLE));
    QObject::connect(angle, &QCheckBox::clicked, &view, [&dlg] { dlg.OnChangeAngle(); });
    auto* angleEdit = new QLineEdit(&view);
    angleEdit->setObjectName(DialogControlName(IDC_NTYPE_ANGLE));
    f.form->addRow(angle, angleEdit);
    AddDialogButtons(f.layout, view, dlg);
}

// 982: the type box above the shared fields.
void BuildNotchTypeView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CNotchTypeDlg&>(dialog);
    CForm f = StartForm(view, IDS_NTYPE_CAPTION);
    auto* type = new QComboBox(&view);
    type->setObjectName(DialogControlName(IDC_NTYPE_TYPE));
    f.form->addRow(ResText(IDS_NATTR_TYPE), type);
    AddNotchTypeFields(f, dlg);
}

// 983: the scope, the old types ticked and the new type chosen, then the
// shared fields.
void BuildReplaceNotchTypeView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CReplaceNotchTypeDlg&>(dialog);
    CForm f = StartForm(view, IDS_NTYPE_CAPTION);
    auto* scope = new QGroupBox(&view);
    auto* scopeLayout = new QVBoxLayout(scope);
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_NTYPE_SCOPE_SELECTED, IDS_NTYPE_SCOPE_SELECTED},
                                   {IDC_NTYPE_SCOPE_WORK_AREA, IDS_NTYPE_SCOPE_WORK_AREA},
                                   {IDC_NTYPE_SCOPE_ALL, IDS_NTYPE_SCOPE_ALL}}) {
        auto* radio = new QRadioButton(ResText(text), scope);
        radio->setObjectName(DialogControlName(id));
        scopeLayout->addWidget(radio);
    }
    f.form->addRow(scope);
    static constexpr const char* kTypeNames[5] = {"T", "V", "U", "I", "Box"};
    auto* old = new QGroupBox(ResText(IDS_NTYPE_OLD_TYPES), &view);
    auto* oldLayout = new QHBoxLayout(old);
    auto* next = new QGroupBox(ResText(IDS_NTYPE_NEW_TYPE), &view);
    auto* nextLayout = new QHBoxLayout(next);
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(kTypeNames[i]), old);
        box->setObjectName(DialogControlName(kOldNotchTypeChecks[i]));
        oldLayout->addWidget(box);
        auto* radio = new QRadioButton(QString::fromLatin1(kTypeNames[i]), next);
        radio->setObjectName(DialogControlName(kNewNotchTypeRadios[i]));
        nextLayout->addWidget(radio);
    }
    f.form->addRow(old);
    f.form->addRow(next);
    AddNotchTypeFields(f, dlg);
}

// 873: the normal seam allowance, the scope of pieces, the notch attributes.
void BuildCornerNotchView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CCornerNotchDlg&>(dialog);
    using D = CCornerNotchDlg;
    CForm f = StartForm(view, IDS_CORNER_NOTCH_CAPTION);
    auto* allowance = new CLengthEdit(&view);
    allowance->setObjectName(DialogControlName(IDC_CORNER_NOTCH_ALLOWANCE));
    f.form->addRow(ResText(IDS_CORNER_NOTCH_ALLOWANCE), allowance);
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_CORNER_NOTCH_SELECTED, IDS_CORNER_NOTCH_SELECTED},
                                   {IDC_CORNER_NOTCH_WORK_AREA, IDS_CORNER_NOTCH_WORK_AREA},
                                   {IDC_CORNER_NOTCH_STYLE, IDS_CORNER_NOTCH_STYLE}}) {
        auto* radio = new QRadioButton(ResText(text), &view);
        radio->setObjectName(DialogControlName(id));
        f.form->addRow(radio);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnScopeClicked(); });
    }
    AddButton<D>(view, f.layout, IDC_CORNER_NOTCH_ATTRIBUTES, ResText(IDS_NPOS_ATTRIBUTES), dlg, &D::OnNotchAttributes);
    AddDialogButtons(f.layout, view, dlg);
}

// 742: the fold distance and seam reduction (each edit read at once), the
// seam switch, the hatch switch with its settings button, the name and the
// grain direction.
void BuildInterliningView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CInterliningDlg&>(dialog);
    using D = CInterliningDlg;
    CForm f = StartForm(view, IDS_INTERLINING_CAPTION);
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_INTERLINING_FOLD, IDS_INTERLINING_FOLD},
                                   {IDC_INTERLINING_REDUCTION, IDS_INTERLINING_REDUCTION}}) {
        auto* edit = new CLengthEdit(&view);
        edit->setObjectName(DialogControlName(id));
        f.form->addRow(ResText(text), edit);
        QObject::connect(edit, &QLineEdit::textEdited, &view, [&dlg] { dlg.OnValueChanged(); });
    }
    AddCheck<D>(view, f.layout, IDC_INTERLINING_KEEP_SEAM, IDS_INTERLINING_KEEP_SEAM, dlg, &D::OnKeepSeamClicked);
    auto* hatchRow = new QHBoxLayout;
    f.layout->addLayout(hatchRow);
    AddCheck<D>(view, hatchRow, IDC_INTERLINING_HATCH, IDS_INTERLINING_HATCH, dlg, &D::OnHatchClicked);
    AddButton<D>(view, hatchRow, IDC_INTERLINING_HATCH_SETTINGS, ResText(IDS_INTERLINING_HATCH_SETTINGS), dlg,
                 &D::OnHatchSettings);
    auto* name = new QLineEdit(&view);
    name->setObjectName(DialogControlName(IDC_INTERLINING_NAME));
    auto* nameForm = new QFormLayout;
    nameForm->addRow(ResText(IDS_INTERLINING_NAME), name);
    f.layout->addLayout(nameForm);
    auto* grain = new QGroupBox(ResText(IDS_INTERLINING_GRAIN), &view);
    auto* radios = new QHBoxLayout(grain);
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_INTERLINING_GRAIN_KEEP, IDS_INTERLINING_GRAIN_KEEP},
                                   {IDC_INTERLINING_GRAIN_TURN, IDS_INTERLINING_GRAIN_TURN}}) {
        auto* radio = new QRadioButton(ResText(text), grain);
        radio->setObjectName(DialogControlName(id));
        radios->addWidget(radio);
    }
    f.layout->addWidget(grain);
    AddDialogButtons(f.layout, view, dlg);
}

// 912: the hatch lines' count, spacing and angle.
void BuildSlashLineView(QDialog& view, CDialog& dialog) {
    CForm f = StartForm(view, IDS_HATCH_LINE_CAPTION);
    f.Edit(IDC_HATCH_COUNT, IDS_HATCH_LINE_COUNT);
    auto* spacing = new CLengthEdit(&view);
    spacing->setObjectName(DialogControlName(IDC_HATCH_SPACING));
    f.form->addRow(ResText(IDS_HATCH_LINE_SPACING), spacing);
    f.Edit(IDC_HATCH_ANGLE, IDS_HATCH_LINE_ANGLE);
    AddDialogButtons(f.layout, view, dialog);
}

// 660: the width of the closing dart (read only), then the share moved by
// ratio or by distance; each edit turns the tool's preview at once.
void BuildTransferDartView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CTransferDartDlg&>(dialog);
    CForm f = StartForm(view, IDS_TRANSFER_DART_CAPTION);
    f.LengthEdit(IDC_TRANSFER_DART_WIDTH, IDS_TRANSFER_DART_WIDTH);
    // "转移的省宽" frames the two ways of giving the share; the ratio reads in percent.
    auto* share = new QGroupBox(ResText(IDS_TRANSFER_DART_SHARE), &view);
    auto* shareForm = new QFormLayout(share);
    f.layout->addWidget(share);
    const struct {
        int radio, edit, mode;
        UINT text;
    } modes[] = {{IDC_TRANSFER_DART_BY_RATIO, IDC_TRANSFER_DART_RATIO, 0, IDS_TRANSFER_DART_BY_RATIO},
                 {IDC_TRANSFER_DART_BY_DISTANCE, IDC_TRANSFER_DART_DISTANCE, 1, IDS_TRANSFER_DART_BY_DISTANCE}};
    for (const auto& m : modes) {
        auto* radio = new QRadioButton(ResText(m.text), &view);
        radio->setObjectName(DialogControlName(m.radio));
        radio->setChecked(dlg.m_nMode == m.mode);
        // The ratio is a percentage, the distance a length.
        QLineEdit* edit = m.mode == 1 ? new CLengthEdit(&view) : new QLineEdit(&view);
        edit->setObjectName(DialogControlName(m.edit));
        if (m.mode == 0) {
            auto* ratio = new QHBoxLayout;
            ratio->addWidget(edit);
            ratio->addWidget(new QLabel(QStringLiteral("%"), share));
            shareForm->addRow(radio, ratio);
        } else {
            shareForm->addRow(radio, edit);
        }
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg, mode = m.mode] {
            dlg.m_nMode = mode;
            dlg.OnModeChanged();
        });
        QObject::connect(edit, &QLineEdit::textEdited, &view, [&dlg] { dlg.OnValueChanged(); });
    }
    AddDialogButtons(f.layout, view, dlg);
}

}  // namespace

namespace dialogviews {
namespace {

// 999: the template strip's width and its start and end lengths beside the cursor.
void BuildLaserTemplateView(QDialog& view, CDialog& dialog) {
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_LASER_CAPTION));
    AddEdit<CLengthEdit>(form, view, IDC_LASER_WIDTH, LoadResQString(IDS_LASER_WIDTH));
    AddEdit<CLengthEdit>(form, view, IDC_LASER_START_LENGTH, LoadResQString(IDS_LASER_START_LENGTH));
    AddEdit<CLengthEdit>(form, view, IDC_LASER_END_LENGTH, LoadResQString(IDS_LASER_END_LENGTH));
    AddButtons(layout, view, dialog);
    PlaceBesideCursor(view, static_cast<CLaserTemplateDlg&>(dialog));
}

}  // namespace
}  // namespace dialogviews

// 121: the five outputs, the radius, the plaid matching and the switch for
// every drill hole of the style.
void BuildDrillAttrView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CDrillHoleAttrDlg&>(dialog);
    CForm f = StartForm(view, IDS_DATTR_CAPTION);
    auto* operation = new QGroupBox(ResText(IDS_DATTR_OPERATION), &view);
    auto* radios = new QVBoxLayout(operation);
    const std::pair<int, QString> commands[] = {{IDC_DATTR_COMMAND, ResText(IDS_DATTR_DRILL)},
                                                {IDC_DATTR_DRAW_ONLY, ResText(IDS_DATTR_DRAW_ONLY)},
                                                {IDC_DATTR_M43, ResText(IDS_DATTR_M43)},
                                                {IDC_DATTR_M44, ResText(IDS_DATTR_M44)},
                                                {IDC_DATTR_M45, ResText(IDS_DATTR_M45)}};
    int symbol = 0;
    for (const auto& [id, text] : commands) {
        auto* radio = new QRadioButton(text, operation);
        radio->setObjectName(DialogControlName(id));
        // Each output with the symbol it marks the hole with.
        radio->setIcon(DrillSymbolPicture(symbol++));
        radio->setIconSize(QSize(24, 24));
        radios->addWidget(radio);
    }
    f.form->addRow(operation);
    auto* radius = new CLengthEdit(&view);
    radius->setObjectName(DialogControlName(IDC_DATTR_RADIUS));
    f.form->addRow(ResText(IDS_DATTR_RADIUS), radius);
    AddMatchingGroup(view, f.form, IDC_DATTR_MATCH_NUMBER, IDC_DATTR_MATCH_X, IDC_DATTR_MATCH_Y,
                     [&dlg] { dlg.OnMatchNumberChanged(); });
    f.Check(IDC_DATTR_ALL_DRILLS, IDS_DATTR_ALL_DRILLS);
    AddDialogButtons(f.layout, view, dlg);
}

// Beside each value field of a buttonhole shape, the picture of what it
// measures for the current type.
CButtonholeFieldPictureView::CButtonholeFieldPictureView(const CButtonHoleShape& shape, int field, QWidget* parent)
    : QWidget(parent), m_shape(shape), m_nField(field) {
    setFixedSize(48, 24);
}

UINT CButtonholeFieldPictureView::PictureId() const {
    const int type = m_shape.m_nType;
    if (type < 0 || type >= 9 || m_nField < 0 || m_nField >= 5) return 0;
    return kButtonholeFieldPictures[type][m_nField];
}

void CButtonholeFieldPictureView::paintEvent(QPaintEvent*) {
    const CPixelImage& picture = SettingBoxPicture(PictureId());
    if (picture.GetWidth() == 0) return;
    CQtPainterDC dc(this, false);
    dc.BitBlt(0, 0, picture.GetWidth(), picture.GetHeight(), picture, 0, 0, SRCCOPY);
}

// 172: the type in a picture combo, the type's value edits (the others
// hidden) with their measure pictures, the angle and the fixed-angle check;
// the buttonhole follows every edit.
void BuildButtonHoleAttrView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CButtonHoleAttrDlg&>(dialog);
    CForm f = StartForm(view, IDS_BHATTR_CAPTION);
    AddButtonHoleShapeFields(f, dlg);
    f.Check(IDC_BHATTR_FIXED_ANGLE, IDS_BHATTR_FIXED_ANGLE);
    QObject::connect(view.findChild<QCheckBox*>(DialogControlName(IDC_BHATTR_FIXED_ANGLE)), &QCheckBox::clicked, &view,
                     [&dlg] { dlg.OnAngleChanged(); });
    AddDialogButtons(f.layout, view, dlg);
}

// 959: the per-size grid with the grading buttons below it.
void BuildPerSizeValuesView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CPerSizeValuesDlg&>(dialog);
    using D = CPerSizeValuesDlg;
    view.setWindowTitle(ResText(IDS_PSV_CAPTION));
    auto* outer = new QVBoxLayout(&view);
    QWidget* place = MakeGridPlace(&view, DialogControlName(IDC_PSV_GRID_PLACE), DialogControlName(IDC_PSV_GRID),
                                   &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(260, 160);
    outer->addWidget(place, 1);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);
    AddButton<D>(view, row, IDC_PSV_EQUAL_SIZES, ResText(IDS_NPOS_EQUAL_SIZES), dlg, &D::OnEqualSizes);
    AddButton<D>(view, row, IDC_PSV_EVEN_GRADE, ResText(IDS_PSV_EVEN_GRADE), dlg, &D::OnEvenGrade);
    AddCheck<D>(view, row, IDC_PSV_GRADE_STEPS, IDS_NPOS_GRADE_STEPS, dlg, &D::OnGradeSteps);
    AddCheck<D>(view, row, IDC_PSV_ALL_GROUPS, IDS_NPOS_ALL_GROUPS, dlg, nullptr);
    AddDialogButtons(outer, view, dlg);
    // As wide as the grid's columns need, centred on the cursor; only that
    // widening sizes it.
    dialogviews::PlaceDialog(view, {dialogviews::CDialogPlacement::CentredOnCursor, true, false, 25,
                                    dialogviews::CDialogPlacement::FixedAtOpening});
}

// 986: the per-size grid with the form radios and the fill checks below it.
void BuildParallelGradeView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CParallelGradeDlg&>(dialog);
    using D = CParallelGradeDlg;
    view.setWindowTitle(ResText(IDS_PG_CAPTION));
    view.setSizeGripEnabled(true);
    auto* outer = new QVBoxLayout(&view);
    QWidget* place = MakeGridPlace(&view, DialogControlName(IDC_PG_GRID_PLACE), DialogControlName(IDC_PG_GRID),
                                   &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(300, 200);
    outer->addWidget(place, 1);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);
    for (const auto& [id, text] : {std::pair<int, UINT>{IDC_PG_RELATIVE, IDS_PG_RELATIVE}, {IDC_PG_ABSOLUTE, IDS_PG_ABSOLUTE}}) {
        auto* radio = new QRadioButton(ResText(text), &view);
        radio->setObjectName(DialogControlName(id));
        row->addWidget(radio);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnForm(); });
    }
    AddCheck<D>(view, row, IDC_PG_UNIFORM, IDS_PG_UNIFORM, dlg, &D::OnUniform);
    AddCheck<D>(view, row, IDC_PG_SAME_COLUMNS, IDS_PG_SAME_COLUMNS, dlg, &D::OnSameColumns);
    AddCheck<D>(view, row, IDC_PG_ALL_GROUPS, IDS_PG_ALL_GROUPS, dlg, nullptr);
    AddDialogButtons(outer, view, dlg);
    // It grows with the grid but never shrinks below its first size.
    view.installEventFilter(new dialogviews::CFirstSizeKeeper(&view));
}

// 992: the per-size grid with the grading buttons below it.
void BuildDistanceView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CDistanceDlg&>(dialog);
    using D = CDistanceDlg;
    view.setWindowTitle(ResText(IDS_DIST_CAPTION));
    view.setSizeGripEnabled(true);
    auto* outer = new QVBoxLayout(&view);
    QWidget* place = MakeGridPlace(&view, DialogControlName(IDC_DIST_GRID_PLACE), DialogControlName(IDC_DIST_GRID),
                                   &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(200, 160);
    outer->addWidget(place, 1);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);
    AddButton<D>(view, row, IDC_DIST_EQUAL_SIZES, ResText(IDS_NPOS_EQUAL_SIZES), dlg, &D::OnEqualAllSizes);
    AddButton<D>(view, row, IDC_DIST_EVEN_GRADE, ResText(IDS_NPOS_EVEN_GRADE), dlg, &D::OnEvenGrade);
    AddCheck<D>(view, row, IDC_DIST_GRADE_STEPS, IDS_NPOS_GRADE_STEPS, dlg, &D::OnGradeSteps);
    AddCheck<D>(view, row, IDC_DIST_ALL_GROUPS, IDS_NPOS_ALL_GROUPS, dlg, nullptr);
    AddDialogButtons(outer, view, dlg);
    // As large as the whole grid needs, centred on the cursor.
    dialogviews::PlaceDialog(view, {dialogviews::CDialogPlacement::CentredOnCursor, true, true, 0});
}

// 923: the per-size widths' grid filling the resizable dialog, OK and Cancel
// at its right.
void BuildMergeDartsView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CMergeDartsDlg&>(dialog);
    view.setWindowTitle(ResText(IDS_MERGE_DARTS_CAPTION));
    view.setSizeGripEnabled(true);
    auto* outer = new QVBoxLayout(&view);
    QWidget* place = MakeGridPlace(&view, DialogControlName(IDC_MERGE_DARTS_GRID_PLACE),
                                   DialogControlName(IDC_MERGE_DARTS_GRID), &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(200, 160);
    outer->addWidget(place, 1);
    AddDialogButtons(outer, view, dlg);
}

// 891: the grid with its grading buttons below, then the number of notch
// places, the reference-end checks and each place's count and spacing.
void BuildEqualNotchView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CEqualNotchDlg&>(dialog);
    using D = CEqualNotchDlg;
    view.setWindowTitle(ResText(IDS_EQN_CAPTION));
    view.setSizeGripEnabled(true);
    auto* outer = new QVBoxLayout(&view);
    QWidget* place = MakeGridPlace(&view, DialogControlName(IDC_EQN_GRID_PLACE), DialogControlName(IDC_EQN_GRID),
                                   &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(330, 160);
    outer->addWidget(place, 1);
    auto* grading = new QHBoxLayout;
    outer->addLayout(grading);
    AddButton<D>(view, grading, IDC_EQN_EQUAL_SIZES, ResText(IDS_NPOS_EQUAL_SIZES), dlg, &D::OnEqualSizes);
    AddButton<D>(view, grading, IDC_EQN_EVEN_GRADE, ResText(IDS_NPOS_EVEN_GRADE), dlg, &D::OnEvenGrade);
    AddCheck<D>(view, grading, IDC_EQN_GRADE_STEPS, IDS_NPOS_GRADE_STEPS, dlg, &D::OnGradeSteps);
    AddCheck<D>(view, grading, IDC_EQN_ALL_GROUPS, IDS_NPOS_ALL_GROUPS, dlg, nullptr);
    auto* label = new QLabel(ResText(IDS_EQN_PLACES), &view);
    label->setObjectName(DialogControlName(IDC_EQN_PLACES_LABEL));
    grading->addWidget(label);
    auto* places = new QComboBox(&view);
    places->setObjectName(DialogControlName(IDC_EQN_PLACES));
    places->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    grading->addWidget(places);
    QObject::connect(places, &QComboBox::activated, &view, [&dlg] { dlg.OnPlacesChange(); });
    grading->addStretch();
    auto* fields = new QHBoxLayout;
    outer->addLayout(fields);
    auto* ends = new QGroupBox(ResText(IDS_EQN_FROM_END), &view);
    ends->setObjectName(DialogControlName(IDC_EQN_FROM_END_BOX));
    auto* endChecks = new QVBoxLayout(ends);
    auto* counts = new QGroupBox(ResText(IDS_EQN_COUNTS), &view);
    counts->setObjectName(DialogControlName(IDC_EQN_COUNT_BOX));
    auto* countRows = new QFormLayout(counts);
    for (int p = 0; p < D::kMaxPlaces; ++p) {
        auto* check = new QCheckBox(ResText(IDS_EQN_NOTCH) + QString::number(p + 1), ends);
        check->setObjectName(DialogControlName(IDC_EQN_FROM_END1 + p));
        endChecks->addWidget(check);
        QObject::connect(check, &QCheckBox::clicked, &view, [&dlg] { dlg.OnFromEnd(); });
        auto* row = new QHBoxLayout;
        auto* count = new QLineEdit(counts);
        count->setObjectName(DialogControlName(IDC_EQN_COUNT1 + p));
        QObject::connect(count, &QLineEdit::textEdited, &view, [&dlg, p] { dlg.OnCountChange(p); });
        auto* countLabel = new QLabel(ResText(IDS_EQN_COUNT), counts);
        countLabel->setObjectName(DialogControlName(IDC_EQN_COUNT_LABEL1 - p));
        row->addWidget(countLabel);
        row->addWidget(count);
        auto* spacingLabel = new QLabel(ResText(IDS_EQN_SPACING), counts);
        spacingLabel->setObjectName(DialogControlName(IDC_EQN_SPACING_LABEL1 + p));
        row->addWidget(spacingLabel);
        auto* spacing = new CLengthEdit(counts);
        spacing->setObjectName(DialogControlName(IDC_EQN_SPACING1 + p));
        row->addWidget(spacing);
        countRows->addRow(row);
    }
    fields->addWidget(ends);
    fields->addWidget(counts, 1);
    AddDialogButtons(outer, view, dlg);
}

// The sleeve notch dialog: the grid over the grading buttons, the check
// boxes and OK and Cancel; it grows from its first size, the grid with it.
void BuildSleeveNotchView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CSleeveNotchDlg&>(dialog);
    CEqualNotchDlg& grading = dlg;
    using B = CEqualNotchDlg;
    view.setWindowTitle(ResText(IDS_SLN_CAPTION));
    view.setSizeGripEnabled(true);
    auto* outer = new QVBoxLayout(&view);
    QWidget* place = MakeGridPlace(&view, DialogControlName(IDC_SLN_GRID_PLACE), DialogControlName(IDC_EQN_GRID),
                                   &dlg.m_fnHostGrid,
                                   [&dlg](CGridWidget* widget) { dlg.m_fnGridChanged = [widget] { widget->SyncWithModel(); }; });
    place->setMinimumSize(480, 160);
    outer->addWidget(place, 1);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);
    AddButton<B>(view, row, IDC_SLN_EQUAL_SIZES, ResText(IDS_NPOS_EQUAL_SIZES), grading, &B::OnEqualSizes);
    AddButton<B>(view, row, IDC_SLN_EVEN_GRADE, ResText(IDS_NPOS_EVEN_GRADE), grading, &B::OnEvenGrade);
    AddCheck<B>(view, row, IDC_SLN_GRADE_STEPS, IDS_NPOS_GRADE_STEPS, grading, &B::OnGradeSteps);
    AddCheck<B>(view, row, IDC_SLN_ALL_GROUPS, IDS_NPOS_ALL_GROUPS, grading, nullptr);
    AddCheck<CSleeveNotchDlg>(view, row, IDC_SLN_OTHER_END, IDS_SLN_OTHER_END, dlg, &CSleeveNotchDlg::OnOtherEnd);
    row->addStretch();
    AddDialogButtons(outer, view, dlg);
    const QSize first = outer->minimumSize().expandedTo(QSize(520, 260));
    view.setMinimumSize(first);
    view.resize(first);
}

void RegisterDetailDialogViews() {
    CQtDialogRunner::RegisterView(IDD_SLEEVE_NOTCH, BuildSleeveNotchView);
    CQtDialogRunner::RegisterView(IDD_MERGE_DARTS, BuildMergeDartsView);
    CQtDialogRunner::RegisterView(IDD_EQUAL_NOTCH, BuildEqualNotchView);
    CQtDialogRunner::RegisterView(IDD_TRANSFER_DART, BuildTransferDartView);
    CQtDialogRunner::RegisterView(IDD_PER_SIZE_VALUES, BuildPerSizeValuesView);
    CQtDialogRunner::RegisterView(IDD_PARALLEL_GRADE, BuildParallelGradeView);
    CQtDialogRunner::RegisterView(IDD_DISTANCE, BuildDistanceView);
    CQtDialogRunner::RegisterView(IDD_BUTTONHOLE_ATTR, BuildButtonHoleAttrView);
    CQtDialogRunner::RegisterView(IDD_DRILL_ATTR, BuildDrillAttrView);
    CQtDialogRunner::RegisterView(IDD_NOTCH_POSITION, BuildNotchPositionView);
    CQtDialogRunner::RegisterView(IDD_NOTCH_ATTR, BuildNotchAttrView);
    CQtDialogRunner::RegisterView(IDD_NOTCH_TYPE, BuildNotchTypeView);
    CQtDialogRunner::RegisterView(IDD_REPLACE_NOTCH_TYPE, BuildReplaceNotchTypeView);
    CQtDialogRunner::RegisterView(IDD_CORNER_NOTCH, BuildCornerNotchView);
    CQtDialogRunner::RegisterView(IDD_INTERLINING, BuildInterliningView);
    CQtDialogRunner::RegisterView(IDD_SLASH_LINE, BuildSlashLineView);
    CQtDialogRunner::RegisterView(IDD_RATIO_NOTCH, BuildRatioNotchView);
    CQtDialogRunner::RegisterView(IDD_DRILL_POINT, BuildHolePointView);
    CQtDialogRunner::RegisterView(IDD_BUTTONHOLE_POINT, BuildHolePointView);
    CQtDialogRunner::RegisterView(IDD_DRILL_LINE, BuildHoleLineView);
    CQtDialogRunner::RegisterView(IDD_BUTTONHOLE_LINE, BuildHoleLineView);
    CQtDialogRunner::RegisterView(IDD_ROTATE_GRAIN, BuildRotateGrainView);
    CQtDialogRunner::RegisterView(IDD_ROTATE_PIECE, BuildRotateGrainView);
    CQtDialogRunner::RegisterView(IDD_LASER_TEMPLATE, dialogviews::BuildLaserTemplateView);
    RegisterCraftPictureLibViews();
}
