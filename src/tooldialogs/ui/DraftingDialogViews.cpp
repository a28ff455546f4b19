// Qt views of the drafting tools' dialogs.
#include "tooldialogs/ui/DraftingDialogViews.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "tooldialogs/drafting/ProtractorDlg.h"
#include "tooldialogs/drafting/EllipseDlg.h"
#include "tooldialogs/drafting/ParallelLineDlg.h"
#include "tooldialogs/drafting/RefLineDlg.h"
#include "tooldialogs/drafting/ReverseDivisionDlg.h"
#include "tooldialogs/ui/DialogViewParts.h"
#include "widgets/LengthEdit.h"

#include <QColor>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace dialogviews {
namespace {

// Fills the Qt windows of five drafting dialogs and forwards what the user does in them to the
// dialog objects. RegisterDraftingDialogViews ties each dialog id to a builder, which gets an
// empty QDialog and the CDialog behind it, casts the latter to its concrete class, creates widgets
// with object names made from the control ids, and connects their signals. The connections hold
// the dialog by reference, so it has to live as long as the view can still send signals. The
// protractor view differs from the rest: it is a read-only table filled once from the dialog's
// groups.
constexpr UINT IDS_TOOL_DLG_PARALLEL = 46616;
constexpr UINT IDS_TOOL_DLG_PARALLEL_DISTANCE = 46617;
constexpr UINT IDS_TOOL_DLG_PARALLEL_NUMBER = 46618;
constexpr UINT IDS_TOOL_DLG_PARALLEL_SPACING = 46619;

constexpr UINT IDS_REVERSE_CAPTION = 46680;
constexpr UINT IDS_REVERSE_ONE_WAY = 46681;
constexpr UINT IDS_REVERSE_TWO_WAY = 46682;
constexpr UINT IDS_ELLIPSE_CAPTION = 46683;
constexpr UINT IDS_REF_LINE_CAPTION = 46684;
constexpr UINT IDS_REF_LINE_HORIZONTAL = 46685;
constexpr UINT IDS_REF_LINE_VERTICAL = 46686;
constexpr UINT IDS_REF_LINE_ANGLED = 46687;
constexpr UINT IDS_REF_LINE_KIND = 46688;
constexpr UINT IDS_PROTRACTOR_CAPTION = 47700;
constexpr UINT IDS_PROTRACTOR_SIZE = 20148;
constexpr UINT IDS_PROTRACTOR_BETWEEN = 20246;
constexpr UINT IDS_PROTRACTOR_HORIZONTAL = 20247;
constexpr UINT IDS_PROTRACTOR_VERTICAL = 20248;

void BuildParallelLineView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CParallelLineDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_TOOL_DLG_PARALLEL));
    // One handler serves all three fields and gets no argument, so the dialog is not told which of
    // them changed.
    auto changed = [&dlg] { dlg.OnChangeValues(); };
    OnEdited(AddPictureEdit<CLengthEdit>(form, view, IDC_PARALLEL_DISTANCE,
                                         LoadResQString(IDS_TOOL_DLG_PARALLEL_DISTANCE), IDB_PARALLEL_DISTANCE),
             changed);
    OnEdited(AddPictureEdit<QLineEdit>(form, view, IDC_PARALLEL_NUMBER, LoadResQString(IDS_TOOL_DLG_PARALLEL_NUMBER),
                                       IDB_PARALLEL_COUNT),
             changed);
    OnEdited(AddPictureEdit<CLengthEdit>(form, view, IDC_PARALLEL_SPACING,
                                         LoadResQString(IDS_TOOL_DLG_PARALLEL_SPACING), IDB_PARALLEL_SPACING),
             changed);
    AddButtons(layout, view, dlg);
    // Placed last, when all rows and buttons are already in the layout and count towards the
    // window's size.
    PlaceBesideCursor(view, dlg);
}

// The first field is the box's width, or the first axis (not editable).
void BuildEllipseView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CEllipseDlg&>(dialog);
    const auto [layout, form] = AddFormColumn(view, LoadResQString(IDS_ELLIPSE_CAPTION));
    auto changed = [&dlg] { dlg.ApplyValues(); };
    OnEdited(AddPictureEdit<CLengthEdit>(form, view, IDC_ELLIPSE_FIRST, LoadResQString(IDS_TOOL_DLG_WIDTH),
                                         IDB_ELLIPSE_WIDTH),
             changed);
    auto* second = AddPictureEdit<CLengthEdit>(form, view, IDC_ELLIPSE_SECOND, LoadResQString(IDS_TOOL_DLG_HEIGHT),
                                               IDB_ELLIPSE_HEIGHT);
    OnEdited(second, changed);
    AddButtons(layout, view, dlg);
    // Without box mode the first field takes no typing, so the second one starts with the focus.
    // Qt remembers a focus set before the window is shown and applies it once the window becomes
    // active.
    if (!dlg.m_bBoxMode) second->setFocus();
    PlaceBesideCursor(view, dlg);
}

// The direction radios in their group, the angle (degrees) and the distance.
void BuildRefLineView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CRefLineDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_REF_LINE_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* group = new QGroupBox(LoadResQString(IDS_REF_LINE_KIND), &view);
    auto* radios = new QVBoxLayout(group);
    // The three pairs must have exactly the same type, otherwise the element type of the braced
    // list cannot be deduced.
    for (auto [id, text] : {std::pair{IDC_REF_LINE_HORIZONTAL, IDS_REF_LINE_HORIZONTAL},
                            std::pair{IDC_REF_LINE_VERTICAL, IDS_REF_LINE_VERTICAL},
                            std::pair{IDC_REF_LINE_ANGLED, IDS_REF_LINE_ANGLED}}) {
        // The group box as common parent makes the radios exclude one another. None is checked
        // here.
        auto* radio = new QRadioButton(LoadResQString(text), group);
        radio->setObjectName(Name(id));
        radios->addWidget(radio);
        // clicked comes from the user's click, not from setChecked, so checking a radio in code
        // does not run OnDirection. The new radio is already checked when the handler runs, and as
        // no id is passed the handler has to look up which one it is.
        QObject::connect(radio, &QRadioButton::clicked, &view, [&dlg] { dlg.OnDirection(); });
    }
    layout->addWidget(group);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    AddEdit<QLineEdit>(form, view, IDC_REF_LINE_ANGLE, LoadResQString(IDS_TOOL_DLG_DEGREES));
    AddEdit<CLengthEdit>(form, view, IDC_REF_LINE_DISTANCE, LoadResQString(IDS_TOOL_DLG_PARALLEL_DISTANCE));
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

// 752: the sizes group by group, one line each, with the angle between two
// lines or a line's angles to the horizontal and the vertical; OK only.
void BuildProtractorView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CProtractorDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_PROTRACTOR_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* table = new QTableWidget(&view);
    table->setObjectName(Name(IDC_PROTRACTOR_GRID));
    QStringList titles{LoadResQString(IDS_PROTRACTOR_SIZE)};
    // Two columns for the angle between two lines, three for a single line's angles. RowTexts has
    // to give as many texts, since the cell loop below runs over the texts and not over the
    // columns.
    if (dlg.m_bTwoLines) {
        titles << LoadResQString(IDS_PROTRACTOR_BETWEEN);
    } else {
        titles << LoadResQString(IDS_PROTRACTOR_HORIZONTAL) << LoadResQString(IDS_PROTRACTOR_VERTICAL);
    }
    // The column count comes before the labels, because labels past the last existing column are
    // dropped.
    table->setColumnCount(static_cast<int>(titles.size()));
    table->setHorizontalHeaderLabels(titles);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The group's name on its first line; each size with its colour; the
    // values on each group's base size line marked.
    QStringList groupLabels;
    // A COLORREF keeps red in its lowest byte, QColor's number form keeps blue there. RGB(255,
    // 128, 0) is 0x0080FF, which QColor would read as red 0, green 128, blue 255, hence the split
    // into channels.
    const auto colour = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); };
    for (std::size_t g = 0; g < dlg.m_groups.size(); ++g) {
        const CProtractorDlg::CGroup& group = dlg.m_groups[g];
        for (std::size_t line = 0; line < group.m_sizes.size(); ++line) {
            const int size = group.m_sizes[line];
            // The row count before the insertion is the index of the new last row, so the groups
            // follow one another without gaps.
            const int row = table->rowCount();
            table->insertRow(row);
            const std::vector<std::string> texts = dlg.RowTexts(size);
            for (std::size_t c = 0; c < texts.size(); ++c) {
                auto* item = new QTableWidgetItem(QString::fromStdString(texts[c]));
                // Set explicitly because the value cells get their own background, on which the
                // palette's text colour might not be readable.
                item->setForeground(Qt::black);
                // The size is an index into the colour list. One outside the list gets its text
                // without a colour swatch.
                if (c == 0 && size >= 0 && size < static_cast<int>(dlg.m_sizeColours.size()))
                    item->setData(Qt::DecorationRole, colour(dlg.m_sizeColours[static_cast<std::size_t>(size)]));
                // ValueBackground takes the group and the line within it, neither the table row
                // nor the size index.
                if (c > 0)
                    item->setBackground(colour(dlg.ValueBackground(static_cast<int>(g), static_cast<int>(line))));
                table->setItem(row, static_cast<int>(c), item);
            }
            // One label per row keeps the list in step with the table. Groups of three and two
            // sizes put their names on rows 0 and 3 and blanks on rows 1, 2 and 4. A group without
            // sizes adds no row, so its name does not appear.
            groupLabels << (line == 0 ? QString::fromStdString(group.m_strName) : QString());
        }
    }
    // Only rows that already exist take a label, so this has to follow the filling loop.
    table->setVerticalHeaderLabels(groupLabels);
    // The group names (the header at the left) and the sizes 68 pixels wide
    // with one size group, 52 with several; the angles 12 pixels wider.
    const int width = dlg.m_groups.size() <= 1 ? 68 : 52;
    table->verticalHeader()->setFixedWidth(width);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    int columnsWidth = 0;
    for (int c = 0; c < table->columnCount(); ++c) {
        // With one group and three columns this gives 68 + 80 + 80 = 228 pixels, with several
        // groups 52 + 64 + 64 = 180.
        table->setColumnWidth(c, c == 0 ? width : width + 12);
        columnsWidth += table->columnWidth(c);
    }
    // Both frame edges, the row header, the columns and a vertical scroll bar fit into this width,
    // so the bar's appearance does not force sideways scrolling.
    table->setMinimumWidth(2 * table->frameWidth() + width + columnsWidth +
                           table->verticalScrollBar()->sizeHint().width());
    layout->addWidget(table);
    AddOkButton(layout, view, false);
}

// Each radio enables its own edit and puts the focus there, all selected.
void BuildReverseDivisionView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CReverseDivisionDlg&>(dialog);
    // Named, not a structured binding: the lambdas below capture them.
    const FormColumn column = AddFormColumn(view, LoadResQString(IDS_REVERSE_CAPTION));
    QVBoxLayout* layout = column.layout;
    QFormLayout* form = column.form;
    auto addRow = [&](int radioId, UINT text, int editId, std::function<void()> mode, std::function<void()> changed) {
        auto* radio = new QRadioButton(LoadResQString(text), &view);
        radio->setObjectName(Name(radioId));
        auto* edit = new CLengthEdit(&view);
        edit->setObjectName(Name(editId));
        form->addRow(radio, edit);
        OnEdited(edit, changed);
        // edit and mode are captured by value because they are local to addRow and the connection
        // outlives the call. mode() runs first, since a disabled edit would not accept the focus.
        QObject::connect(radio, &QRadioButton::clicked, &view, [edit, mode] {
            mode();
            edit->setFocus();
            edit->selectAll();
        });
        return radio;
    };
    // Both radios are kept so that the one for m_nMode can be checked below: 0 means one way, any
    // other value two way. setChecked emits no clicked, so neither mode handler runs for this
    // initial state.
    QRadioButton* oneWay = addRow(IDC_REVERSE_ONE_WAY_MODE, IDS_REVERSE_ONE_WAY, IDC_REVERSE_ONE_WAY,
                                  [&dlg] { dlg.OnOneWayMode(); }, [&dlg] { dlg.OnChangeOneWay(); });
    QRadioButton* twoWay = addRow(IDC_REVERSE_TWO_WAY_MODE, IDS_REVERSE_TWO_WAY, IDC_REVERSE_TWO_WAY,
                                  [&dlg] { dlg.OnTwoWayMode(); }, [&dlg] { dlg.OnChangeTwoWay(); });
    (dlg.m_nMode == 0 ? oneWay : twoWay)->setChecked(true);
    AddButtons(layout, view, dlg);
    PlaceBesideCursor(view, dlg);
}

}  // namespace
}  // namespace dialogviews

void RegisterDraftingDialogViews() {
    using namespace dialogviews;
    // Id and builder must belong together: the builders cast the dialog without a check, so a
    // wrong pair would still compile and then use the object as the wrong class.
    CQtDialogRunner::RegisterView(IDD_PARALLEL_LINE, BuildParallelLineView);
    CQtDialogRunner::RegisterView(IDD_REVERSE_DIVISION, BuildReverseDivisionView);
    CQtDialogRunner::RegisterView(IDD_ELLIPSE, BuildEllipseView);
    CQtDialogRunner::RegisterView(IDD_REF_LINE, BuildRefLineView);
    CQtDialogRunner::RegisterView(IDD_PROTRACTOR, BuildProtractorView);
}
