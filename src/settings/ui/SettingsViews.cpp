// Qt views of the settings pages and dialogs. Controls carry the object
// name "c<id>"; handlers go to the page or dialog.
#include "settings/ui/SettingsViews.h"

#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "settings/ui/ColorPages.h"
#include "settings/ui/SettingsUiStrings.h"
#include "settings/ui/SetupPageInterface.h"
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

#include "widgets/OwnerDrawListView.h"

namespace {

QString ControlName(int id) { return QStringLiteral("c%1").arg(id); }

QCheckBox* AddCheck(QBoxLayout* layout, QWidget& view, int id, UINT textId) {
    auto* box = new QCheckBox(LoadResQString(textId), &view);
    box->setObjectName(ControlName(id));
    layout->addWidget(box);
    return box;
}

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
    const std::pair<int, UINT> kinds[] = {{IDC_UNIT_CM, IDS_UNIT_CM}, {IDC_UNIT_MM, IDS_UNIT_MM},
                                          {IDC_UNIT_INCH, IDS_UNIT_INCH}, {IDC_UNIT_CUN, IDS_UNIT_CUN}};
    for (int k = 0; k < 4; ++k) {
        auto* radio = new QRadioButton(LoadResQString(kinds[k].second), unitBox);
        radio->setObjectName(ControlName(kinds[k].first));
        radios->addWidget(radio);
        QObject::connect(radio, &QRadioButton::clicked, &view, [&twin, k] { twin.OnUnit(k); });
    }
    layout->addWidget(unitBox);
    auto* precisionBox = new QGroupBox(LoadResQString(IDS_UNIT_PRECISION), &view);
    auto* precisionLayout = new QVBoxLayout(precisionBox);
    auto* list = new QComboBox(precisionBox);
    list->setObjectName(ControlName(IDC_UNIT_PRECISION));
    precisionLayout->addWidget(list);
    layout->addWidget(precisionBox);
    if constexpr (requires { twin.OnSelChangePrecision(); }) {
        if (listHandler)
            QObject::connect(list, &QComboBox::activated, &view, [&twin](int) { twin.OnSelChangePrecision(); });
    }
    QObject::connect(AddCheck(layout, view, IDC_UNIT_FRACTION, texts.fraction), &QCheckBox::clicked, &view,
                     [&twin] { twin.OnFraction(); });
    AddCheck(layout, view, IDC_UNIT_DEFAULT_DENOMINATOR, texts.denominator);
}

void AddOkCancel(QVBoxLayout* layout, QDialog& view) {
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    const std::pair<int, UINT> kinds[] = {{1, IDS_SETTINGS_OK}, {2, IDS_SETTINGS_CANCEL}};
    for (const auto& [id, text] : kinds) {
        auto* button = new QPushButton(LoadResQString(text), &view);
        button->setObjectName(ControlName(id));
        button->setAutoDefault(id == 1);
        buttons->addWidget(button);
    }
}

void BuildUnitDlgView(QDialog& view, CDialog& dialog) {
    auto& dlg = static_cast<CUnitDlg&>(dialog);
    view.setWindowTitle(LoadResQString(IDS_UNIT_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    AddUnitControls(layout, view, dlg, {IDS_UNIT_FRACTION, IDS_UNIT_DEFAULT_DENOMINATOR}, false);
    AddOkCancel(layout, view);
}

void BuildUnitPageView(QDialog& view, CDialog& dialog) {
    auto& page = static_cast<CSetupPageUnit&>(dialog);
    auto* layout = new QVBoxLayout(&view);
    AddUnitControls(layout, view, page, {IDS_UNIT_PAGE_FRACTION, IDS_UNIT_PAGE_DEFAULT_DENOMINATOR}, true);
    AddCheck(layout, view, IDC_UNIT_SHOW_EXACT, IDS_UNIT_PAGE_SHOW_EXACT);
    layout->addStretch();
}

QPushButton* AddButton(QBoxLayout* layout, QWidget& view, int id, UINT textId) {
    auto* button = new QPushButton(LoadResQString(textId), &view);
    button->setObjectName(ControlName(id));
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

void BuildInterfacePageView(QDialog& view, CDialog& dialog) {
    auto& page = static_cast<CSetupPageInterface&>(dialog);
    auto* grid = new QGridLayout(&view);
    auto* sideBox = new QGroupBox(LoadResQString(IDS_IF_LIST_LAYOUT), &view);
    auto* sides = new QHBoxLayout(sideBox);
    const std::pair<int, UINT> radios[] = {{IDC_SIDE_LEFT, IDS_IF_LEFT}, {IDC_SIDE_RIGHT, IDS_IF_RIGHT},
                                           {IDC_SIDE_TOP, IDS_IF_TOP}, {IDC_SIDE_BOTTOM, IDS_IF_BOTTOM}};
    for (const auto& [id, text] : radios) {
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
    languages->addItems(LoadResQString(IDS_LANGUAGE_NAMES).split(QLatin1Char('|')));
    languageLayout->addWidget(languages);
    grid->addWidget(languageBox, 1, 0);
    auto* lineBox = new QGroupBox(LoadResQString(IDS_IF_THICKNESS), &view);
    auto* lineLayout = new QVBoxLayout(lineBox);
    auto* slider = new QSlider(Qt::Horizontal, lineBox);
    slider->setObjectName(ControlName(IDC_LINE_THICKNESS));
    slider->setRange(0, 100);
    lineLayout->addWidget(slider);
    QObject::connect(slider, &QSlider::valueChanged, &view, [&page] { page.OnLineThickness(); });
    auto* smooth = AddCheck(lineLayout, *lineBox, IDC_SMOOTH_CURVES, IDS_IF_SMOOTH);
    QObject::connect(smooth, &QCheckBox::clicked, &view, [&page] { page.OnSmoothCurves(); });
    grid->addWidget(lineBox, 1, 1);
    auto* themeBox = new QGroupBox(LoadResQString(IDS_IF_THEMES), &view);
    auto* themeLayout = new QHBoxLayout(themeBox);
    auto* themes = new QComboBox(themeBox);
    themes->setObjectName(ControlName(IDC_THEMES));
    themes->setMinimumContentsLength(12);
    themeLayout->addWidget(themes, 1);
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

void BuildThemeNameView(QDialog& view, CDialog&) {
    view.setWindowTitle(LoadResQString(IDS_THEME_NAME_CAPTION));
    auto* layout = new QVBoxLayout(&view);
    auto* name = new QLineEdit(&view);
    name->setObjectName(ControlName(IDC_THEME_NAME));
    name->setMinimumWidth(240);
    layout->addWidget(name);
    AddOkCancel(layout, view);
}

// Both colour page families: the item list beside the palette's grid.
void BuildColorPageView(QDialog& view, CDialog& dialog) {
    auto& page = static_cast<CColorItemsPage&>(dialog);
    auto* layout = new QHBoxLayout(&view);
    auto* items = new CQtOwnerDrawList(page.m_listItems, &view);
    items->setObjectName(ControlName(IDC_COLOR_ITEMS));
    items->setMinimumWidth(200);
    layout->addWidget(items, 1);
    QObject::connect(items, &QListWidget::currentRowChanged, &view, [&page] { page.OnSelChangeItems(); });
    page.m_listPalette.SetMultiColumn(true);
    auto* palette = new CQtOwnerDrawList(page.m_listPalette, &view);
    palette->setObjectName(ControlName(IDC_COLOR_PALETTE));
    palette->setMinimumSize(8 * 20 + 4, 8 * 20 + 4);
    palette->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(palette);
    QObject::connect(palette, &QListWidget::currentRowChanged, &view, [&page] { page.OnSelChangePalette(); });
}

}  // namespace

void RegisterSettingsViews() {
    CQtDialogRunner::RegisterView(IDD_SETUP_INTERFACE, BuildInterfacePageView);
    CQtDialogRunner::RegisterView(IDD_THEME_NAME, BuildThemeNameView);
    CQtDialogRunner::RegisterView(IDD_COLOR_PAGE_PIECE_LIST, BuildColorPageView);
    CQtDialogRunner::RegisterView(IDD_COLOR_PAGE_VIEW, BuildColorPageView);
    CQtDialogRunner::RegisterView(IDD_COLOR_PAGE_SIZES, BuildColorPageView);
    CQtDialogRunner::RegisterView(IDD_UNIT, BuildUnitDlgView);
    CQtDialogRunner::RegisterView(IDD_SETUP_UNIT, BuildUnitPageView);
}
