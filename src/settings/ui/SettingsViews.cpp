// Qt views of the settings pages and dialogs. Controls carry the object
// name "c<id>"; handlers go to the page or dialog.
#include "settings/ui/SettingsViews.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "settings/SettingsPassword.h"
#include "settings/ui/ColorPages.h"
#include "settings/ui/DigitizerDialogs.h"
#include "settings/ui/SelectFontDlg.h"
#include "settings/ui/SettingsUiStrings.h"
#include "settings/ui/SetupPageAutosave.h"
#include "settings/ui/SetupPageDefault.h"
#include "settings/ui/SetupPageGrainline.h"
#include "settings/ui/SetupPageInterface.h"
#include "settings/ui/SetupPagePrintPlot.h"
#include "settings/ui/SetupPageUnit.h"
#include "settings/ui/UnitDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QIcon>

#include <algorithm>

#include "widgets/OwnerDrawListView.h"

namespace {

// The builders in this file name their controls through this function, so a control's id and its
// object name follow one rule everywhere. A control created without it has no name to be found by.
QString ControlName(int id) { return DialogControlName(id); }

// `view` becomes the Qt parent and therefore owns the box; callers inside a group box pass that
// group box instead. The returned pointer is for connecting handlers, not for deleting.
QCheckBox* AddCheck(QBoxLayout* layout, QWidget& view, int id, UINT textId) {
    auto* box = new QCheckBox(LoadResQString(textId), &view);
    box->setObjectName(ControlName(id));
    layout->addWidget(box);
    return box;
}

// The unit dialog and the unit page word these two check boxes differently; the other captions in
// AddUnitControls are shared by both.
struct CUnitControlTexts {
    UINT fraction;
    UINT denominator;
};

// The unit twins' controls: the radio box, the precision list and the two
// check boxes. `onUnit(k)`, `onFraction()`, `onList()` are the handlers.
template <class Twin>
void AddUnitControls(QVBoxLayout* layout, QWidget& view, Twin& twin, CUnitControlTexts texts, bool listHandler) {
    auto* unitBox = new QGroupBox(LoadResQString(IDS_UNIT_PAGE_UNIT_BOX), &view);
    auto* radios = new QHBoxLayout(unitBox);
    // The position in this table is the number handed to OnUnit: 0 centimetre, 1 millimetre, 2
    // inch, 3 cun. Reordering the rows to change the layout would also change what the handler
    // receives.
    const std::pair<int, UINT> kinds[] = {{IDC_UNIT_CM, IDS_UNIT_CM}, {IDC_UNIT_MM, IDS_UNIT_MM},
                                          {IDC_UNIT_INCH, IDS_UNIT_INCH}, {IDC_UNIT_CUN, IDS_UNIT_CUN}};
    for (int k = 0; k < 4; ++k) {
        auto* radio = new QRadioButton(LoadResQString(kinds[k].second), unitBox);
        radio->setObjectName(ControlName(kinds[k].first));
        radios->addWidget(radio);
        // k is copied because the loop variable is gone when the click arrives, while twin is held
        // by reference and must outlive the view. Passing the view as context drops the connection
        // when the view is destroyed. A clicked signal comes from the user, not from setChecked,
        // so filling the radios in from code does not call OnUnit.
        QObject::connect(radio, &QRadioButton::clicked, &view, [&twin, k] { twin.OnUnit(k); });
    }
    layout->addWidget(unitBox);
    auto* precisionBox = new QGroupBox(LoadResQString(IDS_UNIT_PRECISION), &view);
    auto* precisionLayout = new QVBoxLayout(precisionBox);
    auto* list = new QComboBox(precisionBox);
    list->setObjectName(ControlName(IDC_UNIT_PRECISION));
    precisionLayout->addWidget(list);
    layout->addWidget(precisionBox);
    // The requires test is resolved per Twin at compile time, so a class without
    // OnSelChangePrecision can still use this template. The run-time flag listHandler then decides
    // for classes that do have it. The activated signal reports choices by the user, not
    // setCurrentIndex calls.
    if constexpr (requires { twin.OnSelChangePrecision(); }) {
        if (listHandler)
            QObject::connect(list, &QComboBox::activated, &view, [&twin](int) { twin.OnSelChangePrecision(); });
    }
    QObject::connect(AddCheck(layout, view, IDC_UNIT_FRACTION, texts.fraction), &QCheckBox::clicked, &view,
                     [&twin] { twin.OnFraction(); });
    // Unlike the fraction box above, this one gets no handler here; ticking it changes nothing
    // else on the view at that moment.
    AddCheck(layout, view, IDC_UNIT_DEFAULT_DENOMINATOR, texts.denominator);
}

void AddOkCancel(QVBoxLayout* layout, QDialog& view, UINT okText = IDS_SETTINGS_OK,
                 UINT cancelText = IDS_SETTINGS_CANCEL) {
    // The row is attached to the outer layout before it is filled, and the stretch comes before
    // the buttons, which pushes them to the right edge.
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    AddOkCancelButtons(buttons, view, okText, cancelText);
}

void BuildUnitDlgView(QDialog& view, CDialog& dialog) {
    // The cast is unchecked. It holds because RegisterSettingsViews pairs this builder with
    // IDD_UNIT; registering it for another dialog class would make the references below point at
    // the wrong type.
    auto& dlg = static_cast<CUnitDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_UNIT_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    // The final false leaves the precision list without a handler in the dialog, whereas the page
    // below passes true.
    AddUnitControls(layout, view, dlg, {IDS_UNIT_FRACTION, IDS_UNIT_DEFAULT_DENOMINATOR}, false);
    AddOkCancel(layout, view);
}

void BuildUnitPageView(QDialog& view, CDialog& dialog) {
    auto& page = static_cast<CSetupPageUnit&>(dialog);
    // The page has the same unit controls as the dialog plus the show-exact box, but sets no
    // window title and adds no OK and Cancel row. The stretch at the end keeps the controls
    // together at the top when the page is taller than they are.
    auto* layout = new QVBoxLayout(&view);
    AddUnitControls(layout, view, page, {IDS_UNIT_PAGE_FRACTION, IDS_UNIT_PAGE_DEFAULT_DENOMINATOR}, true);
    AddCheck(layout, view, IDC_UNIT_SHOW_EXACT, IDS_UNIT_PAGE_SHOW_EXACT);
    layout->addStretch();
}

QPushButton* AddButton(QBoxLayout* layout, QWidget& view, int id, UINT textId) {
    auto* button = new QPushButton(LoadResQString(textId), &view);
    button->setObjectName(ControlName(id));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in a text
    // field could then press one of them. Turning it off keeps Enter from setting off a side
    // action.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

void BuildInterfacePageView(QDialog& view, CDialog& dialog) {
    auto& page = static_cast<CSetupPageInterface&>(dialog);
    // Two columns: list side and screen width in row 0, language and line drawing in row 1, the
    // themes across both in row 2. The empty row 3 takes the spare height, so the boxes are not
    // pulled apart.
    auto* grid = new QGridLayout(&view);
    auto* sideBox = new QGroupBox(LoadResQString(IDS_IF_LIST_LAYOUT), &view);
    auto* sides = new QHBoxLayout(sideBox);
    const std::pair<int, UINT> radios[] = {{IDC_SIDE_LEFT, IDS_IF_LEFT}, {IDC_SIDE_RIGHT, IDS_IF_RIGHT},
                                           {IDC_SIDE_TOP, IDS_IF_TOP}, {IDC_SIDE_BOTTOM, IDS_IF_BOTTOM}};
    for (const auto& [id, text] : radios) {
        // Radio buttons exclude each other among children of the same parent, so the four sides
        // form one group by having sideBox as parent, not by sharing a layout.
        auto* radio = new QRadioButton(LoadResQString(text), sideBox);
        radio->setObjectName(ControlName(id));
        sides->addWidget(radio);
    }
    grid->addWidget(sideBox, 0, 0);
    auto* screenBox = new QGroupBox(LoadResQString(IDS_IF_SCREEN_SIZE), &view);
    auto* screen = new QHBoxLayout(screenBox);
    screen->addWidget(new QLabel(LoadResQString(IDS_IF_WIDTH), screenBox));
    auto* width = new QLineEdit(screenBox);
    width->setObjectName(ControlName(IDC_SCREEN_WIDTH));
    screen->addWidget(width);
    screen->addWidget(new QLabel(LoadResQString(IDS_IF_MM), screenBox));
    grid->addWidget(screenBox, 0, 1);
    auto* languageBox = new QGroupBox(LoadResQString(IDS_IF_LANGUAGE), &view);
    auto* languageLayout = new QVBoxLayout(languageBox);
    auto* languages = new QComboBox(languageBox);
    languages->setObjectName(ControlName(IDC_LANGUAGE));
    // Splitting keeps empty entries, so the n-th name in the string lands at combo index n. The
    // names must therefore stay in language index order in every translation of the string.
    languages->addItems(LoadResQString(IDS_LANGUAGE_NAMES).split(QLatin1Char('|')));
    languageLayout->addWidget(languages);
    grid->addWidget(languageBox, 1, 0);
    auto* lineBox = new QGroupBox(LoadResQString(IDS_IF_THICKNESS), &view);
    auto* lineLayout = new QVBoxLayout(lineBox);
    auto* slider = new QSlider(Qt::Horizontal, lineBox);
    slider->setObjectName(ControlName(IDC_LINE_THICKNESS));
    slider->setRange(0, 100);
    lineLayout->addWidget(slider);
    // valueChanged also fires when code moves the slider to a different value, not just when the
    // user drags it. OnLineThickness therefore has to cope with calls made while the page is being
    // filled in.
    QObject::connect(slider, &QSlider::valueChanged, &view, [&page] { page.OnLineThickness(); });
    auto* smooth = AddCheck(lineLayout, *lineBox, IDC_SMOOTH_CURVES, IDS_IF_SMOOTH);
    QObject::connect(smooth, &QCheckBox::clicked, &view, [&page] { page.OnSmoothCurves(); });
    grid->addWidget(lineBox, 1, 1);
    auto* themeBox = new QGroupBox(LoadResQString(IDS_IF_THEMES), &view);
    auto* themeLayout = new QHBoxLayout(themeBox);
    auto* themes = new QComboBox(themeBox);
    themes->setObjectName(ControlName(IDC_THEMES));
    // Reserves room for about twelve characters, so the box keeps a usable width even when the
    // list is empty or its names are short. The stretch factor 1 below lets it take the width the
    // buttons leave.
    themes->setMinimumContentsLength(12);
    themeLayout->addWidget(themes, 1);
    // Reacts to a choice by the user, including choosing the current theme again. Refilling the
    // list or setting its index from code does not come through here.
    QObject::connect(themes, &QComboBox::activated, &view, [&page](int) { page.OnSelChangeTheme(); });
    QObject::connect(AddButton(themeLayout, *themeBox, IDC_TOOLBARS, IDS_IF_TOOLBARS), &QPushButton::clicked, &view,
                     [&page] { page.OnToolbars(); });
    QObject::connect(AddButton(themeLayout, *themeBox, IDC_THEME_COLORS, IDS_IF_COLORS), &QPushButton::clicked, &view,
                     [&page] { page.OnThemeColors(); });
    QObject::connect(AddButton(themeLayout, *themeBox, IDC_SAVE_THEME, IDS_IF_SAVE_THEME), &QPushButton::clicked, &view,
                     [&page] { page.OnSaveThemeAs(); });
    QObject::connect(AddButton(themeLayout, *themeBox, IDC_DELETE_THEME, IDS_IF_DELETE_THEME), &QPushButton::clicked,
                     &view, [&page] { page.OnDeleteTheme(); });
    grid->addWidget(themeBox, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
}

// The dialog parameter is unnamed because nothing here calls back into the dialog: the view
// consists of one named field and the OK and Cancel buttons.
void BuildThemeNameView(QDialog& view, CDialog&) {
    view.setWindowTitle(LoadResQString(IDS_THEME_NAME_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* name = new QLineEdit(&view);
    name->setObjectName(ControlName(IDC_THEME_NAME));
    name->setMinimumWidth(240);
    layout->addWidget(name);
    AddOkCancel(layout, view);
}

// Both password dialogs: a label and a masked entry, OK and Cancel.
template <int Entry, int MaxLength>
void BuildPasswordView(QDialog& view, CDialog&) {
    // Both dialogs differ just in the entry's control id and its length limit, which are template
    // arguments, so each instance has the plain signature that RegisterView takes. The one caption
    // string serves as window title and as label.
    view.setWindowTitle(LoadResQString(IDS_PASSWORD_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    row->addWidget(new QLabel(LoadResQString(IDS_PASSWORD_CAPTION), &view));
    auto* entry = new QLineEdit(&view);
    entry->setObjectName(ControlName(Entry));
    entry->setEchoMode(QLineEdit::Password);
    // A MaxLength of 0 means that no limit is set here. Passing 0 on to setMaxLength would instead
    // make a field that accepts no character at all, so the test must stay.
    if (MaxLength > 0) entry->setMaxLength(MaxLength);
    entry->setMinimumWidth(160);
    row->addWidget(entry);
    AddOkCancel(layout, view, IDS_PASSWORD_OK, IDS_PASSWORD_CANCEL);
}

// Both colour page families: the item list beside the palette's grid.
void BuildColorPageView(QDialog& view, CDialog& dialog) {
    // The cast goes to the common base CColorItemsPage, which is why one builder can serve the
    // three colour pages registered below. Anything used here has to exist in that base.
    auto& page = static_cast<CColorItemsPage&>(dialog);
    auto* layout = new QHBoxLayout(&view);
    // The widget is built over the page's own list object, so the page must stay alive as long as
    // the view does.
    auto* items = new CQtOwnerDrawList(page.m_listItems, &view);
    items->setObjectName(ControlName(IDC_COLOR_ITEMS));
    items->setMinimumWidth(200);
    layout->addWidget(items, 1);
    // currentRowChanged follows the current row however it moves, by mouse, keyboard or code.
    // OnSelChangeItems can thus run while the lists are being filled, and so can
    // OnSelChangePalette below.
    QObject::connect(items, &QListWidget::currentRowChanged, &view, [&page] { page.OnSelChangeItems(); });
    page.m_listPalette.SetMultiColumn(true);
    auto* palette = new CQtOwnerDrawList(page.m_listPalette, &view);
    palette->setObjectName(ControlName(IDC_COLOR_PALETTE));
    // Comes to 164 pixels each way, 8 * 20 plus 4. This is a minimum, so the layout may still make
    // the palette larger; the horizontal scroll bar is switched off separately.
    palette->setMinimumSize(8 * 20 + 4, 8 * 20 + 4);
    palette->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(palette);
    QObject::connect(palette, &QListWidget::currentRowChanged, &view, [&page] { page.OnSelChangePalette(); });
}

// ---- pictures of the pages, drawn here ----------------------------------------

// The point marks beside the size fields: 196 a filled dot, 197 a dot with
// rays, 198 a filled square.
QPixmap PointMarkPicture(int fieldId) {
    QPixmap picture(16, 16);
    // A new QPixmap has undefined contents, so it must be filled before anything is drawn.
    // Transparent lets the page's background show around the mark; the other pictures with a
    // transparent ground start the same way.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    if (fieldId == IDC_DEF_MARK_SQUARE) {
        // With a one-pixel pen the outline adds a pixel to the given size, so the square covers 4
        // to 11 in both directions, eight pixels. It is drawn without antialiasing to keep its
        // edges sharp.
        painter.drawRect(4, 4, 7, 7);
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        // The dot is shared by the two remaining marks; an id that is neither the square nor the
        // rays also ends up as a plain dot.
        painter.drawEllipse(QPointF(8, 8), 2.5, 2.5);
        if (fieldId == IDC_DEF_MARK_RAYS) {
            // The straight rays reach 7 pixels from the centre. The diagonal ones reach 5 in each
            // direction, which is about 7.1 along the slope, so all of them look equally long.
            painter.drawLine(1, 8, 15, 8);
            painter.drawLine(8, 1, 8, 15);
            painter.drawLine(3, 3, 13, 13);
            painter.drawLine(3, 13, 13, 3);
        }
    }
    return picture;
}

// The plot line kinds beside their dash lengths: 1 dashed (621), 2 short
// dashes (623), 3 dash and dot (622).
QPixmap PlotDashPicture(int kind) {
    QPixmap picture(40, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 2));
    // The loop header does not advance x, so each branch must do so itself; a new kind that forgot
    // it would never finish.
    for (int x = 0; x < 40;) {
        if (kind == 1) {
            // Dashes start at 0, 12, 24 and 36. The last would end at 44, so it is cut at 39, the
            // rightmost pixel column of the 40-pixel picture.
            painter.drawLine(x, 6, std::min(x + 8, 39), 6);
            x += 12;
        } else if (kind == 2) {
            // Three-unit strokes every 6 pixels start at 0, 6 and so on up to 36, where the stroke
            // just reaches 39.
            painter.drawLine(x, 6, std::min(x + 3, 39), 6);
            x += 6;
        } else {
            // Any kind other than 1 and 2 is drawn this way. Repeats start at 0, 14 and 28; the
            // last dash ends at 36 and its dot sits at 39, so the picture closes on a complete
            // dash and dot.
            painter.drawLine(x, 6, std::min(x + 8, 39), 6);
            painter.drawPoint(x + 11, 6);
            x += 14;
        }
    }
    return picture;
}

// ---- part B's pages: small builders for labelled rows --------------------------

QLineEdit* AddEditRow(QGridLayout* grid, int row, QWidget& parent, UINT label, int id, UINT suffix = 0) {
    // Rows use fixed columns: label 0, field 1, unit 2. A suffix of 0 means no unit label and
    // leaves column 2 empty. The field is returned so that the caller can limit its length or
    // connect a handler; none is connected here.
    grid->addWidget(new QLabel(LoadResQString(label), &parent), row, 0);
    auto* edit = new QLineEdit(&parent);
    edit->setObjectName(ControlName(id));
    grid->addWidget(edit, row, 1);
    if (suffix) grid->addWidget(new QLabel(LoadResQString(suffix), &parent), row, 2);
    return edit;
}

QComboBox* AddComboRow(QGridLayout* grid, int row, QWidget& parent, UINT label, int id) {
    grid->addWidget(new QLabel(LoadResQString(label), &parent), row, 0);
    auto* list = new QComboBox(&parent);
    list->setObjectName(ControlName(id));
    // Spanning columns 1 and 2 makes the list end level with the unit labels of the rows made by
    // AddEditRow in the same grid.
    grid->addWidget(list, row, 1, 1, 2);
    return list;
}

// A check box or radio of a grid, spanning `span` columns.
template <class Button>
Button* AddGridButton(QGridLayout* grid, QWidget& parent, int id, UINT text, int row, int span = 1) {
    // Works for any button class with a text-and-parent constructor. The button goes to column 0;
    // a span of 3 covers label, field and unit, while the default of 1 leaves the other two
    // columns free for a field on the same row.
    auto* button = new Button(LoadResQString(text), &parent);
    button->setObjectName(ControlName(id));
    grid->addWidget(button, row, 0, 1, span);
    return button;
}

QRadioButton* AddRadio(QBoxLayout* layout, QWidget& parent, int id, UINT text) {
    // `parent` also decides which radios exclude each other, as Qt groups them by parent widget.
    // Two independent choices need two parents, even if their layouts are separate already.
    auto* radio = new QRadioButton(LoadResQString(text), &parent);
    radio->setObjectName(ControlName(id));
    layout->addWidget(radio);
    return radio;
}

template <class F>
void OnEdited(QLineEdit* edit, QWidget& view, F handler) {
    // textEdited reports typing by the user and stays silent on setText. Handlers connected
    // through here can therefore rewrite the fields without calling themselves again. The handler
    // is copied into the connection, so a local lambda may be passed.
    QObject::connect(edit, &QLineEdit::textEdited, &view, [handler](const QString&) { handler(); });
}

template <class F>
void OnClicked(QAbstractButton* button, QWidget& view, F handler) {
    // Taking QAbstractButton lets check boxes, radios and push buttons share this helper. The
    // checked argument of the signal is dropped, so a handler that needs the new state has to read
    // it elsewhere.
    QObject::connect(button, &QAbstractButton::clicked, &view, [handler] { handler(); });
}

void BuildAutosavePageView(QDialog& view, CDialog& dialog) {
    auto& page = static_cast<CSetupPageAutosave&>(dialog);
    auto* layout = new QVBoxLayout(&view);
    // The handlers on this page are separate methods rather than one common change handler: use,
    // mode, interval, and for each folder box its check and its browse button.
    OnClicked(AddCheck(layout, view, IDC_AUTOSAVE_USE, IDS_AS_USE), view, [&page] { page.OnUse(); });
    auto* modeRow = new QHBoxLayout;
    layout->addLayout(modeRow);
    // Both mode radios have the view as parent and so exclude each other. They share OnMode, which
    // is not told which one was clicked. The interval field is put between them in the row, next
    // to the mode it belongs to.
    OnClicked(AddRadio(modeRow, view, IDC_AUTOSAVE_BY_INTERVAL, IDS_AS_BY_INTERVAL), view, [&page] { page.OnMode(); });
    auto* interval = new QLineEdit(&view);
    interval->setObjectName(ControlName(IDC_AUTOSAVE_INTERVAL));
    interval->setMaximumWidth(60);
    modeRow->addWidget(interval);
    modeRow->addWidget(new QLabel(LoadResQString(IDS_AS_MINUTES), &view));
    OnEdited(interval, view, [&page] { page.OnIntervalChanged(); });
    OnClicked(AddRadio(modeRow, view, IDC_AUTOSAVE_EVERY_STEP, IDS_AS_EVERY_STEP), view, [&page] { page.OnMode(); });
    modeRow->addStretch();
    AddCheck(layout, view, IDC_AUTOSAVE_STYLE_NAME, IDS_AS_STYLE_NAME);
    // Builds one folder group from its ids and handlers; the two calls below differ in nothing
    // else. Local variables are captured by reference, which is fine as the lambda is used only
    // during this function, while onCheck and onBrowse are copied into their connections.
    const auto folderBox = [&](UINT title, int check, UINT checkText, int edit, int browse, auto onCheck,
                               auto onBrowse) {
        auto* box = new QGroupBox(LoadResQString(title), &view);
        auto* boxLayout = new QVBoxLayout(box);
        OnClicked(AddCheck(boxLayout, *box, check, checkText), view, onCheck);
        auto* row = new QHBoxLayout;
        boxLayout->addLayout(row);
        auto* folder = new QLineEdit(box);
        folder->setObjectName(ControlName(edit));
        // The path cannot be typed, so the field changes through code alone, and the browse button
        // beside it is the user's way to set it.
        folder->setReadOnly(true);
        row->addWidget(folder, 1);
        OnClicked(AddButton(row, *box, browse, IDS_AS_BROWSE), view, onBrowse);
        layout->addWidget(box);
    };
    folderBox(IDS_AS_FIXED_BOX, IDC_FIXED_FOLDER_ONLY, IDS_AS_FIXED_ONLY, IDC_FIXED_FOLDER, IDC_FIXED_FOLDER_BROWSE,
              [&page] { page.OnFixedFolderOnly(); }, [&page] { page.OnBrowseFixedFolder(); });
    // The arguments run group title, check id and text, path field id, browse id. The ids are
    // plain ints, so the compiler would not notice two of them being swapped.
    folderBox(IDS_AS_COPY_BOX, IDC_SAVE_COPY, IDS_AS_COPY, IDC_SAVE_COPY_FOLDER, IDC_SAVE_COPY_BROWSE,
              [&page] { page.OnSaveCopy(); }, [&page] { page.OnBrowseCopyFolder(); });
    layout->addStretch();
}

void BuildDefaultPageView(QDialog& view, CDialog& dialog) {
    auto& page = static_cast<CSetupPageDefault&>(dialog);
    // One handler serves many controls, and OnChange is not told which of them moved. The lambda
    // holds just a reference to the page and is copied into each connection, so it may go out of
    // scope when the builder returns.
    const auto changed = [&page] { page.OnChange(); };
    auto* columns = new QHBoxLayout(&view);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* notchBox = new QGroupBox(LoadResQString(IDS_DEF_NOTCHES), &view);
    auto* notch = new QGridLayout(notchBox);
    AddComboRow(notch, 0, *notchBox, IDS_DEF_TYPE, IDC_DEF_NOTCH_TYPE);
    AddComboRow(notch, 1, *notchBox, IDS_DEF_COMMAND, IDC_DEF_NOTCH_COMMAND);
    auto* width = AddEditRow(notch, 2, *notchBox, IDS_DEF_WIDTH, IDC_DEF_NOTCH_WIDTH, IDS_DEF_MM);
    // The limit is set for width and depth alone; the angle and spacing fields below keep Qt's
    // default length.
    width->setMaxLength(kNotchSizeMaxChars);
    OnEdited(width, view, changed);
    auto* depth = AddEditRow(notch, 3, *notchBox, IDS_DEF_DEPTH, IDC_DEF_NOTCH_DEPTH, IDS_DEF_MM);
    depth->setMaxLength(kNotchSizeMaxChars);
    OnEdited(depth, view, changed);
    // Angle and spacing, like the combo lists of this group, get no handler, so editing them does
    // not call OnChange.
    AddEditRow(notch, 4, *notchBox, IDS_DEF_ANGLE, IDC_DEF_NOTCH_ANGLE, IDS_DEF_DEGREES);
    AddEditRow(notch, 5, *notchBox, IDS_DEF_SPACING, IDC_DEF_NOTCH_SPACING, IDS_DEF_MM);
    AddComboRow(notch, 6, *notchBox, IDS_DEF_DIGITIZER_NOTCH, IDC_DEF_DIGITIZER_NOTCH);
    // Row 7 with a span of 3 lets the caption run under the fields instead of widening the label
    // column.
    OnClicked(AddGridButton<QCheckBox>(notch, *notchBox, IDC_DEF_NOTCH_ONE_WAY, IDS_DEF_ONE_WAY, 7, 3), view, changed);
    left->addWidget(notchBox);
    auto* seamBox = new QGroupBox(LoadResQString(IDS_DEF_SEAM), &view);
    auto* seam = new QGridLayout(seamBox);
    OnClicked(AddGridButton<QCheckBox>(seam, *seamBox, IDC_DEF_SHOW_SEAM, IDS_DEF_SHOW_SEAM, 0, 3), view, changed);
    // The span stays at 1 here because the width field and its unit take columns 1 and 2 of the
    // same row. Neither this check nor that field is connected to OnChange.
    AddGridButton<QCheckBox>(seam, *seamBox, IDC_DEF_AUTO_SEAM, IDS_DEF_AUTO_SEAM, 1);
    auto* seamWidth = new QLineEdit(seamBox);
    seamWidth->setObjectName(ControlName(IDC_DEF_AUTO_SEAM_WIDTH));
    seam->addWidget(seamWidth, 1, 1);
    seam->addWidget(new QLabel(LoadResQString(IDS_DEF_MM), seamBox), 1, 2);
    left->addWidget(seamBox);
    left->addStretch();
    auto* markBox = new QGroupBox(LoadResQString(IDS_DEF_MARKS), &view);
    auto* marks = new QHBoxLayout(markBox);
    // One id both selects the picture and names the field after it, so a mark and its size field
    // cannot be mismatched. An id added to this list also needs its own case in PointMarkPicture,
    // or it shows the plain dot.
    for (int id : {IDC_DEF_MARK_DOT, IDC_DEF_MARK_RAYS, IDC_DEF_MARK_SQUARE}) {
        auto* picture = new QLabel(markBox);
        picture->setPixmap(PointMarkPicture(id));
        marks->addWidget(picture);
        auto* edit = new QLineEdit(markBox);
        edit->setObjectName(ControlName(id));
        edit->setMaximumWidth(48);
        marks->addWidget(edit);
        OnEdited(edit, view, changed);
    }
    right->addWidget(markBox);
    auto* dartBox = new QGroupBox(LoadResQString(IDS_DEF_DART_DRILLS), &view);
    auto* dart = new QGridLayout(dartBox);
    // Tip and waist report edits through OnChange; the base field two lines down does not.
    OnEdited(AddEditRow(dart, 0, *dartBox, IDS_DEF_DART_TIP, IDC_DEF_DART_TIP, IDS_DEF_MM), view, changed);
    OnEdited(AddEditRow(dart, 1, *dartBox, IDS_DEF_DART_WAIST, IDC_DEF_DART_WAIST, IDS_DEF_MM), view, changed);
    AddEditRow(dart, 2, *dartBox, IDS_DEF_DART_BASE, IDC_DEF_DART_BASE, IDS_DEF_MM);
    right->addWidget(dartBox);
    auto* drillBox = new QGroupBox(LoadResQString(IDS_DEF_DRILLS), &view);
    auto* drill = new QGridLayout(drillBox);
    AddComboRow(drill, 0, *drillBox, IDS_DEF_COMMAND, IDC_DEF_DRILL_COMMAND);
    AddEditRow(drill, 1, *drillBox, IDS_DEF_RADIUS, IDC_DEF_DRILL_RADIUS, IDS_DEF_MM);
    right->addWidget(drillBox);
    auto* pickBox = new QGroupBox(LoadResQString(IDS_DEF_PICK_BOX), &view);
    auto* pick = new QGridLayout(pickBox);
    // A count has no unit, so the suffix is left out and no unit label is created; the pick radius
    // in the next row is given in pixels.
    OnEdited(AddEditRow(pick, 0, *pickBox, IDS_DEF_PIECES, IDC_DEF_PIECE_COUNT), view, changed);
    OnEdited(AddEditRow(pick, 1, *pickBox, IDS_DEF_PICK_RADIUS, IDC_DEF_PICK_RADIUS, IDS_DEF_PIXELS), view, changed);
    right->addWidget(pickBox);
    right->addStretch();
}

void BuildPrintPlotPageView(QDialog& view, CDialog& dialog) {
    auto& page = static_cast<CSetupPagePrintPlot&>(dialog);
    const auto changed = [&page] { page.OnChange(); };
    auto* columns = new QHBoxLayout(&view);
    // This grid's rows are numbered by hand: 0 and 1 for line width and point size, 2 to 4 for the
    // dash lengths, 5 and 6 for the segments, 7 empty to take up the spare height. Inserting a row
    // means renumbering those after it.
    auto* lengths = new QGridLayout;
    columns->addLayout(lengths);
    OnEdited(AddEditRow(lengths, 0, view, IDS_PP_LINE_WIDTH, IDC_PP_LINE_WIDTH, IDS_DEF_MM), view, changed);
    OnEdited(AddEditRow(lengths, 1, view, IDS_PP_POINT_SIZE, IDC_PP_POINT_SIZE, IDS_DEF_MM), view, changed);
    // The index ties the field to its picture: entry k is shown with line kind k + 1, so the third
    // field stands beside the dash-and-dot line. Changing the order here alone would put the wrong
    // picture beside a field.
    const int dashes[] = {IDC_PP_DASH1, IDC_PP_DASH2, IDC_PP_DASH3};
    for (int k = 0; k < 3; ++k) {
        auto* picture = new QLabel(&view);
        picture->setPixmap(PlotDashPicture(k + 1));
        lengths->addWidget(picture, 2 + k, 0);
        auto* edit = new QLineEdit(&view);
        edit->setObjectName(ControlName(dashes[k]));
        lengths->addWidget(edit, 2 + k, 1);
        lengths->addWidget(new QLabel(LoadResQString(IDS_DEF_MM), &view), 2 + k, 2);
        OnEdited(edit, view, changed);
    }
    // The two segment lengths are laid out like the other rows but have no change handler.
    AddEditRow(lengths, 5, view, IDS_PP_FIXED_SEGMENT, IDC_PP_FIXED_SEGMENT, IDS_DEF_MM);
    AddEditRow(lengths, 6, view, IDS_PP_CUT_SEGMENT, IDC_PP_CUT_SEGMENT, IDS_DEF_MM);
    lengths->setRowStretch(7, 1);
    auto* right = new QVBoxLayout;
    columns->addLayout(right);
    auto* notchBox = new QGroupBox(LoadResQString(IDS_PP_NOTCH_BOX), &view);
    auto* notch = new QVBoxLayout(notchBox);
    OnClicked(AddCheck(notch, *notchBox, IDC_PP_SAME_NOTCH, IDS_PP_SAME_NOTCH), view, changed);
    auto* types = new QHBoxLayout;
    notch->addLayout(types);
    // These captions are literals, the same in every language, and are matched by position with
    // IDC_PP_NOTCH_TYPES. "Box" at index 4, for instance, belongs to the fifth id there.
    const char* typeTexts[] = {"T", "V", "U", "I", "Box"};
    for (int i = 0; i < 5; ++i) {
        // The five radios exclude each other through their parent notchBox, although they lie in a
        // nested row layout. The check box above has the same parent, but check boxes do not
        // exclude one another by default and so it is not drawn into the group.
        auto* radio = new QRadioButton(QString::fromLatin1(typeTexts[i]), notchBox);
        radio->setObjectName(ControlName(IDC_PP_NOTCH_TYPES[i]));
        types->addWidget(radio);
        OnClicked(radio, view, changed);
    }
    right->addWidget(notchBox);
    // Each pair gets a group box of its own as parent. With the view as common parent the four
    // radios would form a single group, and choosing a style for the outer line would clear the
    // choice for the inner one.
    const auto lineBox = [&](UINT title, int solid, int dashed) {
        auto* box = new QGroupBox(LoadResQString(title), &view);
        auto* row = new QHBoxLayout(box);
        OnClicked(AddRadio(row, *box, solid, IDS_PP_SOLID), view, changed);
        OnClicked(AddRadio(row, *box, dashed, IDS_PP_DASHED), view, changed);
        right->addWidget(box);
    };
    lineBox(IDS_PP_OUTER_BOX, IDC_PP_OUTER_SOLID, IDC_PP_OUTER_DASHED);
    lineBox(IDS_PP_INNER_BOX, IDC_PP_INNER_SOLID, IDC_PP_INNER_DASHED);
    const std::pair<int, UINT> checks[] = {{IDC_PP_SEAM_OUTLINE, IDS_PP_SEAM_OUTLINE},
                                           {IDC_PP_SEAM_NOTCHES, IDS_PP_SEAM_NOTCHES},
                                           {IDC_PP_CUT_OUTLINE, IDS_PP_CUT_OUTLINE},
                                           {IDC_PP_GRAIN_LINE, IDS_PP_GRAIN_LINE},
                                           {IDC_PP_HALF_SYMMETRIC, IDS_PP_HALF_SYMMETRIC}};
    // Ids and captions are bound in pairs, so the order of the table is purely the order on screen
    // and may be changed freely.
    for (const auto& [id, text] : checks) OnClicked(AddCheck(right, view, id, text), view, changed);
    right->addStretch();
}

// The switches have no handlers at all, so the dialog is not needed and no cast is made. A switch
// that should act at once would need the page here, as on the other pages.
void BuildSwitchesPageView(QDialog& view, CDialog&) {
    auto* layout = new QVBoxLayout(&view);
    const std::pair<int, UINT> checks[] = {{IDC_SW_NON_GRADE_POINTS, IDS_SW_NON_GRADE_POINTS},
                                           {IDC_SW_GRADE_POINTS, IDS_SW_GRADE_POINTS},
                                           {IDC_SW_SEAM_LINES, IDS_SW_SEAM_LINES},
                                           {IDC_SW_FILL_PIECES, IDS_SW_FILL_PIECES},
                                           {IDC_SW_WHEEL_ZOOM, IDS_SW_WHEEL_ZOOM}};
    for (const auto& [id, text] : checks) AddCheck(layout, view, id, text);
    layout->addStretch();
}

// A grain line for the direction radios: both ways horizontal or vertical
// (216, 215), one way up, down, left or right (299, 296, 297, 298).
QPixmap GrainDirectionPicture(int direction) {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    // The index runs 0 horizontal both ways, 1 vertical both ways, 2 up, 3 down, 4 left, 5 right,
    // which is also the order of the radios on the page.
    const bool vertical = direction == 1 || direction == 2 || direction == 3;
    // a is the top or left end and b the bottom or right end; the arrowhead tests below rely on
    // that.
    const QPointF a = vertical ? QPointF(16, 4) : QPointF(4, 16);
    const QPointF b = vertical ? QPointF(16, 28) : QPointF(28, 16);
    painter.drawLine(a, b);
    const auto head = [&painter](QPointF tip, QPointF back) {
        // d points from the tip back along the line and n is at right angles to it, equally long.
        // For the upward arrow the tip is (16, 4) and d is (0, 24), so the two strokes end 6
        // pixels back and 3.6 to each side, at (12.4, 10) and (19.6, 10).
        const QPointF d = back - tip;
        const QPointF n(-d.y(), d.x());
        painter.drawLine(tip, tip + d * 0.25 + n * 0.15);
        painter.drawLine(tip, tip + d * 0.25 - n * 0.15);
    };
    // Arrowheads: both ends for 0 and 1, else the end the line points to.
    if (direction <= 1 || direction == 2 || direction == 4) head(a, b);
    // Directions 0 and 1 pass both tests and get two heads; from 2 on exactly one test holds, 3
    // and 5 being the ones that point towards b.
    if (direction <= 1 || direction == 3 || direction == 5) head(b, a);
    return picture;
}

// The grain-line page's other pictures: a measured grain line (242), a
// measured arrowhead (241), lines of text above (224) or below (225) a grain
// line, and the code list drawn on the code buttons' faces.
enum class EGrainPicture { MeasuredLine, MeasuredHead, TextAbove, TextBelow, CodeButton };

QPixmap GrainPagePicture(EGrainPicture kind) {
    // Pictures that show a whole line are 64 pixels wide; the arrowhead and the code list are 24.
    // The height of 24 is common to them, so rows on the page line up.
    const bool wide = kind != EGrainPicture::CodeButton && kind != EGrainPicture::MeasuredHead;
    QPixmap picture(wide ? 64 : 24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Black is for the grain line itself and blue for the measuring marks, which keeps the
    // measured thing apart from the measure.
    const QPen line(Qt::black, 1.5), measure(QColor(0, 0, 160), 1.0);
    // dx tells on which side of the tip the strokes lie, not where the arrow points: 1 puts them
    // to the right, which makes an arrow pointing left. With size 6 they end 6 pixels from the
    // tip, 3 above and 3 below.
    const auto arrow = [&painter](QPointF tip, double dx, double size) {
        painter.drawLine(tip, tip + QPointF(dx * size, -size * 0.5));
        painter.drawLine(tip, tip + QPointF(dx * size, size * 0.5));
    };
    switch (kind) {
    case EGrainPicture::MeasuredLine:
        // The grain line, and below it the length measured end to end.
        painter.setPen(line);
        painter.drawLine(QPointF(6, 8), QPointF(58, 8));
        arrow(QPointF(6, 8), 1, 6);
        arrow(QPointF(58, 8), -1, 6);
        painter.setPen(measure);
        // The two short uprights stand exactly at the ends of the grain line, x = 6 and x = 58,
        // and the measuring line runs between them at y = 18. Moving the grain line means moving
        // all three.
        painter.drawLine(QPointF(6, 13), QPointF(6, 21));
        painter.drawLine(QPointF(58, 13), QPointF(58, 21));
        painter.drawLine(QPointF(6, 18), QPointF(58, 18));
        arrow(QPointF(6, 18), 1, 4);
        arrow(QPointF(58, 18), -1, 4);
        break;
    case EGrainPicture::MeasuredHead:
        // An arrowhead and its length.
        painter.setPen(line);
        painter.drawLine(QPointF(4, 8), QPointF(22, 8));
        // The head of size 10 has its tip at x = 4, so its strokes end at x = 14. That is where
        // the second upright below stands, and the measure spans the head alone, not the line that
        // runs on to 22.
        arrow(QPointF(4, 8), 1, 10);
        painter.setPen(measure);
        painter.drawLine(QPointF(4, 13), QPointF(4, 21));
        painter.drawLine(QPointF(14, 13), QPointF(14, 21));
        painter.drawLine(QPointF(4, 18), QPointF(14, 18));
        break;
    case EGrainPicture::TextAbove:
    case EGrainPicture::TextBelow: {
        // Short strokes for the text, on the side of the line it is written.
        const double lineY = kind == EGrainPicture::TextAbove ? 18 : 6;
        // The line moves as well as the text: at 18 with text at 8 for the text above, at 6 with
        // text at 16 for the text below. Both arrangements fit the same 24-pixel height.
        const double textY = kind == EGrainPicture::TextAbove ? 8 : 16;
        painter.setPen(line);
        painter.drawLine(QPointF(4, lineY), QPointF(60, lineY));
        arrow(QPointF(4, lineY), 1, 6);
        arrow(QPointF(60, lineY), -1, 6);
        painter.setPen(QPen(QColor(160, 0, 0), 2.0));
        // Four strokes, starting at 16, 24, 32 and 40, each 5 long with a gap of 3. They end at
        // 45, well inside the line that goes from 4 to 60.
        for (double x = 16; x < 48; x += 8) painter.drawLine(QPointF(x, textY), QPointF(x + 5, textY));
        break;
    }
    case EGrainPicture::CodeButton:
        // A list of codes to tick.
        painter.setPen(QPen(Qt::black, 1.0));
        // Rows lie at y = 5, 11 and 17. Each has a 4-pixel box centred on y and a stroke from 10
        // to 21 standing for its caption.
        for (int k = 0; k < 3; ++k) {
            const double y = 5 + 6 * k;
            painter.drawRect(QRectF(3, y - 2, 4, 4));
            painter.drawLine(QPointF(10, y), QPointF(21, y));
        }
        break;
    }
    return picture;
}

}  // namespace

// The code buttons are drawn whole from three faces, as a picture button is:
// up (221), pressed (219: sunken, the code list one pixel down and right) and
// focused (220: the up face with a dark frame and a dotted focus rectangle).
QPixmap CodeButtonFace(ECodeButtonFace face) {
    // This function lies between two unnamed namespaces, so it can be called from other sources,
    // while GrainPagePicture, which it uses, stays private to this one. The side of 30 also fixes
    // the size of the buttons built from the faces.
    constexpr int kSide = 30;
    QPixmap picture(kSide, kSide);
    picture.fill(QColor(212, 208, 200));
    QPainter painter(&picture);
    const QColor light(255, 255, 255), shadow(128, 128, 128), dark(0, 0, 0);
    // Line coordinates include their end points, so on a 30-pixel side the outermost column and
    // row are 29.
    const int last = kSide - 1;
    // Draws one square ring, inset pixels from the border. The bottom and right lines come second
    // and overwrite the two corners they share with the top and left ones, so swapping the halves
    // would change the corner pixels.
    const auto edges = [&painter, last](int inset, const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(inset, inset, last - inset, inset);
        painter.drawLine(inset, inset, inset, last - inset);
        painter.setPen(bottomRight);
        painter.drawLine(inset, last - inset, last - inset, last - inset);
        painter.drawLine(last - inset, inset, last - inset, last - inset);
    };
    const bool pressed = face == ECodeButtonFace::Pressed;
    if (pressed) {
        // Dark at the top left and light at the bottom right reads as sunken. In the inner ring
        // the bottom right has the colour of the background and so does not show.
        edges(0, dark, light);
        edges(1, shadow, QColor(212, 208, 200));
    } else {
        // The up face is the reverse, light at the top left and dark at the bottom right. With
        // focus the outer ring is dark on all four sides, and the light edge moves one ring
        // inwards.
        edges(0, face == ECodeButtonFace::Focused ? dark : light, dark);
        edges(1, face == ECodeButtonFace::Focused ? light : QColor(212, 208, 200), shadow);
    }
    // The code picture is 24 pixels wide, so an offset of 3 centres it in 30. Pressed, it takes up
    // 4 to 27 and still stays clear of the border rings.
    const int offset = pressed ? 4 : 3;
    painter.drawPixmap(offset, offset, GrainPagePicture(EGrainPicture::CodeButton));
    if (face == ECodeButtonFace::Focused) {
        painter.setPen(QPen(dark, 1, Qt::DotLine));
        // The rectangle runs from 3 to 26, which leaves three pixels free on each side. It is
        // drawn after the code picture so that the dots are not covered by it.
        painter.drawRect(3, 3, kSide - 7, kSide - 7);
    }
    return picture;
}

namespace {

// A button that shows only its faces: pressed while held down, focused while
// it has the keyboard focus, up otherwise; a disabled one shows its up face
// faded.
class CCodeButton final : public QPushButton {
public:
    // The three faces are drawn once here and kept, so painting merely copies a picture. The fixed
    // size makes the widget as large as a face; a layout that stretched it would leave an
    // unpainted margin.
    explicit CCodeButton(QWidget* parent)
        : QPushButton(parent), m_up(CodeButtonFace(ECodeButtonFace::Up)),
          m_pressed(CodeButtonFace(ECodeButtonFace::Pressed)), m_focused(CodeButtonFace(ECodeButtonFace::Focused)) {
        setIcon(QIcon(m_up));
        setFixedSize(m_up.size());
    }

protected:
    // The base class's painting is not called, so no style frame, text or icon appears. The
    // pressed state is tested before the focus, because a button held down usually has the focus
    // as well and would otherwise never look pressed.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!isEnabled()) painter.setOpacity(0.4);
        painter.drawPixmap(0, 0, isDown() ? m_pressed : hasFocus() ? m_focused : m_up);
    }

private:
    QPixmap m_up, m_pressed, m_focused;
};

// A picture in place of a label; the label's text stays as its tool tip.
QLabel* PictureLabel(QWidget& parent, const QPixmap& picture, UINT text) {
    // A pixmap replaces a label's text, so the wording is kept in the tool tip, where the user can
    // still read it.
    auto* label = new QLabel(&parent);
    label->setPixmap(picture);
    label->setToolTip(LoadResQString(text));
    return label;
}

void BuildGrainlinePageView(QDialog& view, CDialog& dialog) {
    auto& page = static_cast<CSetupPageGrainline&>(dialog);
    const auto sizeChange = [&page] { page.OnSizeChange(); };
    auto* columns = new QHBoxLayout(&view);
    auto* left = new QVBoxLayout;
    columns->addLayout(left);
    auto* directionBox = new QGroupBox(LoadResQString(IDS_GL_DIRECTION_BOX), &view);
    auto* directions = new QGridLayout(directionBox);
    for (int i = 0; i < 6; ++i) {
        auto* picture = new QLabel(directionBox);
        picture->setPixmap(GrainDirectionPicture(i));
        // Two directions share a row, each as a picture followed by its radio. For i = 3 that
        // gives row 1, with the picture in column 2 and the radio in column 3.
        directions->addWidget(picture, i / 2, (i % 2) * 2);
        // The captions are found by adding i to the first id, so the six strings must stay
        // consecutive and in the order of GrainDirectionPicture and IDC_GL_DIRECTIONS.
        auto* radio = new QRadioButton(LoadResQString(IDS_GL_DIRECTIONS + UINT(i)), directionBox);
        radio->setObjectName(ControlName(IDC_GL_DIRECTIONS[i]));
        directions->addWidget(radio, i / 2, (i % 2) * 2 + 1);
        // Just the two directions that point both ways call OnSizeChange; choosing one of the four
        // one-way directions calls nothing on the page.
        if (i < 2) OnClicked(radio, view, sizeChange);
    }
    left->addWidget(directionBox);
    auto* sizeBox = new QGroupBox(LoadResQString(IDS_GL_SIZE_BOX), &view);
    auto* size = new QGridLayout(sizeBox);
    // Both size radios have sizeBox as parent, which separates them from the direction radios.
    // They report through the same sizeChange as the two length fields below.
    OnClicked(AddGridButton<QRadioButton>(size, *sizeBox, IDC_GL_SIZE_AUTO, IDS_GL_SIZE_AUTO, 0, 3), view, sizeChange);
    OnClicked(AddGridButton<QRadioButton>(size, *sizeBox, IDC_GL_SIZE_GIVEN, IDS_GL_SIZE_GIVEN, 1, 3), view, sizeChange);
    const std::tuple<EGrainPicture, UINT, int> lengths[] = {
        {EGrainPicture::MeasuredLine, IDS_GL_REF_LENGTH, IDC_GL_REF_LENGTH},
        {EGrainPicture::MeasuredHead, IDS_GL_ARROW_SIZE, IDC_GL_ARROW_SIZE}};
    for (int k = 0; k < 2; ++k) {
        // The caption id becomes the tool tip of the picture and of the field alike, since neither
        // has a visible text of its own.
        const auto& [kind, text, id] = lengths[k];
        size->addWidget(PictureLabel(*sizeBox, GrainPagePicture(kind), text), 2 + k, 0);
        auto* edit = new QLineEdit(sizeBox);
        edit->setObjectName(ControlName(id));
        edit->setToolTip(LoadResQString(text));
        size->addWidget(edit, 2 + k, 1);
        size->addWidget(new QLabel(LoadResQString(IDS_DEF_MM), sizeBox), 2 + k, 2);
        OnEdited(edit, view, sizeChange);
    }
    left->addWidget(sizeBox);
    left->addStretch();
    auto* right = new QVBoxLayout;
    columns->addLayout(right);
    // Builds one text block, a picture and code button above a text box. `target` is a parameter
    // and ends with the call, so the two connections copy it; page is the builder's reference and
    // may be captured as such.
    const auto textBox = [&](UINT label, EGrainPicture picture, int edit, int button, const char* buttonText,
                             int target) {
        auto* row = new QHBoxLayout;
        row->addWidget(PictureLabel(view, GrainPagePicture(picture), label));
        row->addStretch();
        // A picture button; its name stays the button's text for readers of the screen.
        auto* info = new CCodeButton(&view);
        info->setToolTip(QString::fromLatin1(buttonText));
        // The button paints no text, so without this name a screen reader would have nothing to
        // announce.
        info->setAccessibleName(QString::fromLatin1(buttonText));
        info->setObjectName(ControlName(button));
        info->setAutoDefault(false);
        row->addWidget(info);
        OnClicked(info, view, [&page, target] { page.OnInfoButton(target); });
        right->addLayout(row);
        auto* text = new QPlainTextEdit(&view);
        text->setObjectName(ControlName(edit));
        text->setMaximumHeight(64);
        right->addWidget(text);
        // textChanged fires for text set from code too, unlike the textEdited signal used for
        // single-line fields. OnTextChanged therefore also runs when the page fills the box
        // itself.
        QObject::connect(text, &QPlainTextEdit::textChanged, &view, [&page, target] { page.OnTextChanged(target); });
    };
    // The number at the end selects the text in OnInfoButton and OnTextChanged, and it does not
    // follow the order on screen: the text above the line is 1, the one below is 0.
    textBox(IDS_GL_TEXT_ABOVE, EGrainPicture::TextAbove, IDC_GL_TEXT_ABOVE, IDC_GL_M1, "M1", 1);
    textBox(IDS_GL_TEXT_BELOW, EGrainPicture::TextBelow, IDC_GL_TEXT_BELOW, IDC_GL_M2, "M2", 0);
    OnClicked(AddCheck(right, view, IDC_GL_SHOW_INFO, IDS_GL_SHOW_INFO), view, [&page] { page.OnShowInfo(); });
    AddCheck(right, view, IDC_GL_TO_SCALE, IDS_GL_TO_SCALE);
    AddCheck(right, view, IDC_GL_ALL_SIZE_NAMES, IDS_GL_ALL_SIZE_NAMES);
    right->addStretch();
}

// The information dialog: one check box per code in one column.
void BuildGrainlineInfoView(QDialog& view, CDialog& dialog) {
    auto& info = static_cast<CGrainlineInfoDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_GL_INFO_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    layout->setSpacing(2);
    for (int i = 0; i < 16; ++i) {
        // The id comes from kGrainlineCodes and the caption from IDS_GL_CODES plus the same index,
        // so the table and the sixteen consecutive strings must keep one order. If they differ, a
        // box switches another code than its caption says.
        const int id = kGrainlineCodes[i].id;
        auto* box = AddCheck(layout, view, id, IDS_GL_CODES + UINT(i));
        // Each click goes straight to OnCodeCheck, and this view adds no OK and Cancel buttons.
        OnClicked(box, view, [&info, id] { info.OnCodeCheck(id); });
    }
}

// The digitizer dialogs' texts, packed in one "|"-separated string: the two
// captions, the communication labels in combo order with the two checks, the
// calibration's two labels and its unit.
QString DigitizerText(int index) { return LoadResQString(IDS_DIGITIZER_TEXTS).split(QLatin1Char('|')).value(index); }

void BuildDigitizerCommView(QDialog& view, CDialog&) {
    // Text 0 is this dialog's caption and 1 the calibration's. Texts 2 to 10 label the lists here,
    // 11 and 12 the checks, 13 to 15 serve the calibration and 16 to 18 the free edit area.
    // Inserting a text shifts the numbers in all three builders.
    view.setWindowTitle(DigitizerText(0));
    auto* layout = new QVBoxLayout(&view);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // The order must follow the labels in the packed string, because entry i is labelled with text
    // 2 + i.
    const int combos[] = {CDigitizerCommDlg::kBaud,       CDigitizerCommDlg::kDataBits, CDigitizerCommDlg::kParity,
                          CDigitizerCommDlg::kStopBits,   CDigitizerCommDlg::kFormat,   CDigitizerCommDlg::kResolution,
                          CDigitizerCommDlg::kInterval,   CDigitizerCommDlg::kXonLim,   CDigitizerCommDlg::kXoffLim};
    for (int i = 0; i < int(std::size(combos)); ++i) {
        // The lists fill five rows, then go on in a second pair of columns. Entry 7, for example,
        // has its label in row 2, column 2 and its list in column 3.
        grid->addWidget(new QLabel(DigitizerText(2 + i), &view), i % 5, (i / 5) * 2);
        auto* combo = new QComboBox(&view);
        combo->setObjectName(ControlName(combos[i]));
        grid->addWidget(combo, i % 5, (i / 5) * 2 + 1);
    }
    for (const auto& [id, text] : {std::pair<int, int>{CDigitizerCommDlg::kUseConfig, 11},
                                   std::pair<int, int>{CDigitizerCommDlg::kXonXoff, 12}}) {
        auto* check = new QCheckBox(DigitizerText(text), &view);
        check->setObjectName(ControlName(id));
        layout->addWidget(check);
    }
    AddOkCancel(layout, view);
}

void BuildFreeEditAreaView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CFreeEditAreaDlg&>(dialog);
    view.setWindowTitle(DigitizerText(16));
    auto* layout = new QVBoxLayout(&view);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel(DigitizerText(17), &view), 0, 0);
    grid->addWidget(new QLabel(DigitizerText(18), &view), 0, 1);
    auto* numbers = new QListWidget(&view);
    numbers->setObjectName(ControlName(CFreeEditAreaDlg::kNumbers));
    numbers->setMaximumWidth(80);
    grid->addWidget(numbers, 1, 0);
    auto* text = new QLineEdit(&view);
    text->setObjectName(ControlName(CFreeEditAreaDlg::kText));
    // The limit comes from the dialog class, so the field cannot take more typed characters than
    // the dialog's own constant allows. The cast is needed because Qt counts in int.
    text->setMaxLength(int(CFreeEditAreaDlg::kMaxChars));
    // The list beside it is several lines high; aligning to the top keeps the field level with the
    // start of the list instead of its middle.
    grid->addWidget(text, 1, 1, Qt::AlignTop);
    // Moving through the numbers by keyboard or from code also reports here, not just a mouse
    // click.
    QObject::connect(numbers, &QListWidget::currentRowChanged, &view, [&dlg](int) { dlg.OnSelChangeNumber(); });
    AddOkCancel(layout, view);
}

void BuildDigitizerCalibrateView(QDialog& view, CDialog&) {
    view.setWindowTitle(DigitizerText(1));
    auto* layout = new QVBoxLayout(&view);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const int edits[] = {CDigitizerCalibrateDlg::kHorizontal, CDigitizerCalibrateDlg::kVertical};
    // Both rows share the unit, text 15, while their labels are texts 13 and 14, so the edits must
    // stay in the order horizontal, vertical.
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(new QLabel(DigitizerText(13 + i), &view), i, 0);
        auto* edit = new QLineEdit(&view);
        edit->setObjectName(ControlName(edits[i]));
        edit->setMaxLength(int(CDigitizerCalibrateDlg::kMaxChars));
        grid->addWidget(edit, i, 1);
        grid->addWidget(new QLabel(DigitizerText(15), &view), i, 2);
    }
    AddOkCancel(layout, view);
}


// Loads and splits the string again on each call, which is cheap enough for building one dialog.
// An index past the end gives an empty text, so a string with too few parts leaves blank captions
// rather than failing.
QString DigitizerSetupText(int index) { return LoadResQString(IDS_DIGITIZER_SETUP_TEXTS).split(QLatin1Char('|')).value(index); }

void BuildDigitizerSetupView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CDigitizerSetupDlg&>(dialog);
    using D = CDigitizerSetupDlg;
    view.setWindowTitle(DigitizerSetupText(0));
    auto* layout = new QVBoxLayout(&view);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Puts a label and its list into neighbouring columns. The return value is there for
    // connecting a handler, but model, size and port need none and ignore it.
    const auto combo = [&](int id, int text, int row, int column) {
        grid->addWidget(new QLabel(DigitizerSetupText(text), &view), row, column);
        auto* box = new QComboBox(&view);
        box->setObjectName(ControlName(id));
        grid->addWidget(box, row, column + 1);
        return box;
    };
    combo(D::kModel, 1, 0, 0);
    auto* comm = new QPushButton(DigitizerSetupText(2), &view);
    comm->setObjectName(ControlName(D::kComm));
    comm->setAutoDefault(false);
    // Column 2 of row 0 is free because the model's label and list take columns 0 and 1.
    grid->addWidget(comm, 0, 2);
    OnClicked(comm, view, [&dlg] { dlg.OnCommunication(); });
    combo(D::kSize, 3, 1, 0);
    combo(D::kPort, 4, 2, 0);

    auto* keysBox = new QGroupBox(DigitizerSetupText(5), &view);
    auto* keys = new QGridLayout(keysBox);
    const auto keyCombo = [&](int id, int text, int row) {
        keys->addWidget(new QLabel(DigitizerSetupText(text), keysBox), row, 0);
        auto* box = new QComboBox(keysBox);
        box->setObjectName(ControlName(id));
        keys->addWidget(box, row, 1);
        return box;
    };
    // activated reports the user's choice only, so code that sets either list, such as one handler
    // updating the other's list, does not trigger the second handler.
    QObject::connect(keyCombo(D::kKey, 6, 0), &QComboBox::activated, &view, [&dlg](int) { dlg.OnSelChangeKey(); });
    QObject::connect(keyCombo(D::kFunction, 7, 1), &QComboBox::activated, &view,
                     [&dlg](int) { dlg.OnSelChangeFunction(); });
    auto* defaults = new QCheckBox(DigitizerSetupText(8), keysBox);
    defaults->setObjectName(ControlName(D::kDefaultKeys));
    keys->addWidget(defaults, 2, 0, 1, 2);
    OnClicked(defaults, view, [&dlg] { dlg.OnDefaultKeys(); });
    layout->addWidget(keysBox);

    auto* menuBox = new QGroupBox(DigitizerSetupText(9), &view);
    auto* menu = new QGridLayout(menuBox);
    // Each row gives a field's id, caption index, grid place and length limit. Columns step by 3
    // to leave room for label, field and unit: the right-hand fields have their label in column 3
    // and their box in 4.
    const struct {
        int id, text, row, column;
        std::size_t length;
    } edits[] = {{D::kRows, 10, 0, 0, D::kMaxGridChars},
                 {D::kColumns, 11, 0, 3, D::kMaxGridChars},
                 {D::kWidth, 12, 1, 0, D::kMaxSizeChars},
                 {D::kHeight, 13, 1, 3, D::kMaxSizeChars}};
    for (const auto& e : edits) {
        menu->addWidget(new QLabel(DigitizerSetupText(e.text), menuBox), e.row, e.column);
        auto* edit = new QLineEdit(menuBox);
        edit->setObjectName(ControlName(e.id));
        edit->setMaxLength(int(e.length));
        menu->addWidget(edit, e.row, e.column + 1);
        // Row 1 holds width and height, the two fields with a unit, which lands in column 2 or 5.
        // Row 0 holds counts and gets none.
        if (e.row == 1) menu->addWidget(new QLabel(DigitizerSetupText(14), menuBox), e.row, e.column + 2);
        // Only rows and columns act while being typed; width and height have no handler.
        if (e.id == D::kRows) OnEdited(edit, view, [&dlg] { dlg.OnChangeRows(); });
        if (e.id == D::kColumns) OnEdited(edit, view, [&dlg] { dlg.OnChangeColumns(); });
    }
    layout->addWidget(menuBox);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    // The handlers are member pointers, so they must take no arguments and return nothing. A
    // further button of that kind needs just one more line in this table.
    const struct {
        int id, text;
        void (CDigitizerSetupDlg::*handler)();
    } actions[] = {{D::kCalibrate, 15, &CDigitizerSetupDlg::OnCalibrate},
                   {D::kPrintMenu, 16, &CDigitizerSetupDlg::OnPrintMenu},
                   {D::kEditMenu, 17, &CDigitizerSetupDlg::OnEditMenu}};
    for (const auto& a : actions) {
        auto* button = new QPushButton(DigitizerSetupText(a.text), &view);
        button->setObjectName(ControlName(a.id));
        button->setAutoDefault(false);
        buttons->addWidget(button);
        // The pointer is copied out of the table, because `a` refers to a local array that no
        // longer exists when the button is clicked.
        OnClicked(button, view, [&dlg, handler = a.handler] { (dlg.*handler)(); });
    }
    buttons->addStretch();
    // The buttons are added to the row of action buttons itself; AddOkCancel would start a second
    // row. The stretch before them separates the two groups.
    AddOkCancelButtons(buttons, view, IDS_SETTINGS_OK, IDS_SETTINGS_CANCEL);
}

void BuildSelectFontView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CSelectFontDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_SELECT_FONT_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    auto* list = new QListWidget(&view);
    list->setObjectName(ControlName(CSelectFontDlg::kList));
    list->setMinimumWidth(160);
    row->addWidget(list);
    // The signal also fires while OnInitDialog fills the list and when ShowSelected writes the
    // selection back. The dialog's m_bShowing flag filters out those calls, so the connection
    // itself needs no blocking.
    QObject::connect(list, &QListWidget::currentRowChanged, &view, [&dlg](int) { dlg.OnSelChangeList(); });
    auto* grid = new QGridLayout;
    row->addLayout(grid);
    const std::pair<int, UINT> edits[] = {{CSelectFontDlg::kFace, IDS_SELECT_FONT_FACE},
                                          {CSelectFontDlg::kStyle, IDS_SELECT_FONT_STYLE},
                                          {CSelectFontDlg::kHeight, IDS_SELECT_FONT_HEIGHT}};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(LoadResQString(edits[i].second), &view), i, 0);
        auto* edit = new QLineEdit(&view);
        edit->setObjectName(ControlName(edits[i].first));
        // Face and style change through the two buttons below and are for reading only; the height
        // is the one value that can be typed.
        edit->setReadOnly(edits[i].first != CSelectFontDlg::kHeight);
        grid->addWidget(edit, i, 1);
        // Because typing alone triggers it, the height that ShowSelected writes on a change of
        // selection does not come back as an edit.
        if (edits[i].first == CSelectFontDlg::kHeight) OnEdited(edit, view, [&dlg] { dlg.OnChangeHeight(); });
    }
    auto* unit = new QLabel(&view);
    // The label gets no text here but does get a name, since its text depends on the selected
    // font: pixels for the interface fonts, millimetres for the others.
    unit->setObjectName(ControlName(CSelectFontDlg::kUnit));
    grid->addWidget(unit, 2, 2);
    auto* buttons = new QHBoxLayout;
    grid->addLayout(buttons, 3, 0, 1, 3);
    OnClicked(AddButton(buttons, view, CSelectFontDlg::kChoose, IDS_SELECT_FONT_CHOOSE), view,
              [&dlg] { dlg.OnChooseFont(); });
    OnClicked(AddButton(buttons, view, CSelectFontDlg::kDefault, IDS_SELECT_FONT_DEFAULT), view,
              [&dlg] { dlg.OnDefaultFont(); });
    grid->setRowStretch(4, 1);
    AddOkCancel(layout, view);
}
}  // namespace

// Links each dialog id to the function that builds its widgets. Nothing checks that a builder
// suits the dialog class behind the id, as the builders cast without a test, so a new line needs
// care on both sides.
void RegisterSettingsViews() {
    CQtDialogRunner::RegisterView(IDD_SETUP_INTERFACE, BuildInterfacePageView);
    CQtDialogRunner::RegisterView(IDD_THEME_NAME, BuildThemeNameView);
    // The three colour pages share one builder, which uses no more than their common base class.
    CQtDialogRunner::RegisterView(IDD_COLOR_PAGE_PIECE_LIST, BuildColorPageView);
    CQtDialogRunner::RegisterView(IDD_COLOR_PAGE_VIEW, BuildColorPageView);
    CQtDialogRunner::RegisterView(IDD_COLOR_PAGE_SIZES, BuildColorPageView);
    CQtDialogRunner::RegisterView(IDD_UNIT, BuildUnitDlgView);
    CQtDialogRunner::RegisterView(IDD_SETUP_UNIT, BuildUnitPageView);
    CQtDialogRunner::RegisterView(IDD_SETUP_AUTOSAVE, BuildAutosavePageView);
    CQtDialogRunner::RegisterView(IDD_SETUP_DEFAULT, BuildDefaultPageView);
    CQtDialogRunner::RegisterView(IDD_SETUP_PRINT_PLOT, BuildPrintPlotPageView);
    CQtDialogRunner::RegisterView(IDD_SETUP_SWITCHES, BuildSwitchesPageView);
    CQtDialogRunner::RegisterView(IDD_SETUP_GRAINLINE, BuildGrainlinePageView);
    CQtDialogRunner::RegisterView(IDD_GRAINLINE_INFO, BuildGrainlineInfoView);
    CQtDialogRunner::RegisterView(IDD_DIGITIZER_COMM, BuildDigitizerCommView);
    CQtDialogRunner::RegisterView(IDD_DIGITIZER_CALIBRATE, BuildDigitizerCalibrateView);
    CQtDialogRunner::RegisterView(IDD_FREE_EDIT_AREA, BuildFreeEditAreaView);
    CQtDialogRunner::RegisterView(IDD_SELECT_FONT, BuildSelectFontView);
    CQtDialogRunner::RegisterView(IDD_DIGITIZER_SETUP, BuildDigitizerSetupView);
    // The 0 leaves this entry at Qt's default length; the second password dialog passes its own
    // kMaxEntry as the limit.
    CQtDialogRunner::RegisterView(CSettingsPasswordDlg::IDD,
                                  BuildPasswordView<CSettingsPasswordDlg::IDC_ENTRY, 0>);
    CQtDialogRunner::RegisterView(CPasswordDlg::IDD, BuildPasswordView<CPasswordDlg::IDC_ENTRY, CPasswordDlg::kMaxEntry>);
}
