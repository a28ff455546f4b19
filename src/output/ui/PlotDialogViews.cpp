// The plot dialogs' Qt views: controls named "c<id>", handlers wired to the
// plain dialog classes.
#include "output/ui/PlotDialogViews.h"

#include "output/PlotDialogs.h"
#include "platform/QtDialogRunner.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace {
QString Name(int id) { return QStringLiteral("c%1").arg(id); }

template <class W>
W* Named(W* widget, int id) {
    widget->setObjectName(Name(id));
    return widget;
}

void AddOkCancel(QDialog& view, QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = Named(new QPushButton(QStringLiteral("确定(&O)"), &view), 1);
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(Named(new QPushButton(QStringLiteral("取消(&C)"), &view), 2));
    layout->addLayout(row);
}

QLineEdit* MillimetreRow(QDialog& view, QFormLayout* form, const QString& label, int id) {
    auto* row = new QHBoxLayout;
    auto* edit = Named(new QLineEdit(&view), id);
    row->addWidget(edit);
    row->addWidget(new QLabel(QStringLiteral("mm"), &view));
    form->addRow(label, row);
    return edit;
}

// A title, two rows of a millimetre value and the buttons.
void BuildTwoLengthView(QDialog& view, const QString& title, const QString& label1, int id1, const QString& label2,
                        int id2) {
    view.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&view);
    auto* form = new QFormLayout;
    MillimetreRow(view, form, label1, id1);
    MillimetreRow(view, form, label2, id2);
    layout->addLayout(form);
    AddOkCancel(view, layout);
}

void BuildCorrectionView(QDialog& view, CDialog&) {
    BuildTwoLengthView(view, QStringLiteral("绘图误差修正"), QStringLiteral("↕ 1米实际绘出"),
                       CPlotCorrectionDlg::kWidthEdit, QStringLiteral("↔ 1米实际绘出"), CPlotCorrectionDlg::kLengthEdit);
}

void BuildPageSizeView(QDialog& view, CDialog&) {
    BuildTwoLengthView(view, QStringLiteral("页大小"), QStringLiteral("宽"), CPageSizeDlg::kWidthEdit,
                       QStringLiteral("长"), CPageSizeDlg::kLengthEdit);
}

void BuildSetupView(QDialog& view, CDialog& base) {
    auto& dlg = static_cast<CPlotterSetupDlg&>(base);
    using D = CPlotterSetupDlg;
    view.setWindowTitle(QStringLiteral("绘图仪"));
    auto* layout = new QVBoxLayout(&view);
    auto* form = new QFormLayout;
    auto* plotter = Named(new QComboBox(&view), D::kPlotterList);
    auto* paper = Named(new QComboBox(&view), D::kPaperList);
    form->addRow(QStringLiteral("当前绘图仪"), plotter);
    form->addRow(QStringLiteral("纸张大小"), paper);
    MillimetreRow(view, form, QStringLiteral("上边距"), D::kTopMargin);
    MillimetreRow(view, form, QStringLiteral("下边距"), D::kBottomMargin);
    MillimetreRow(view, form, QStringLiteral("右边距"), D::kRightMargin);
    MillimetreRow(view, form, QStringLiteral("接缝标记间距"), D::kJoinMarkSpacing);
    layout->addLayout(form);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(Named(new QRadioButton(QStringLiteral("纵向"), &view), D::kPortrait));
    orientation->addWidget(Named(new QRadioButton(QStringLiteral("横向"), &view), D::kLandscape));
    layout->addLayout(orientation);
    layout->addWidget(Named(new QCheckBox(QStringLiteral("使用轮廓字"), &view), D::kOutlineText));
    layout->addWidget(Named(new QCheckBox(QStringLiteral("每页暂停"), &view), D::kPausePerPage));
    auto* optimise = Named(new QCheckBox(QStringLiteral("优化绘图顺序"), &view), D::kOptimiseOrder);
    layout->addWidget(optimise);
    auto* quality = new QGroupBox(QStringLiteral("绘图质量"), &view);
    auto* qualityRow = new QHBoxLayout(quality);
    const char* const names[] = {"差", "一般", "较好", "好", "最佳"};
    for (int i = 0; i < 5; ++i)
        qualityRow->addWidget(Named(new QRadioButton(QString::fromUtf8(names[i]), quality), D::kQualityFirst + i));
    layout->addWidget(quality);
    auto* toFile = Named(new QCheckBox(QStringLiteral("输出到文件(&F)"), &view), D::kOutputToFile);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(toFile);
    fileRow->addWidget(Named(new QLineEdit(&view), D::kOutputPath));
    auto* chooseFile = Named(new QPushButton(QStringLiteral("..."), &view), D::kChooseOutput);
    fileRow->addWidget(chooseFile);
    layout->addLayout(fileRow);
    auto* folder = new QGroupBox(QStringLiteral("工作目录"), &view);
    auto* folderRow = new QHBoxLayout(folder);
    folderRow->addWidget(Named(new QLineEdit(folder), D::kWorkFolder));
    auto* chooseFolder = Named(new QPushButton(QStringLiteral("..."), folder), D::kChooseFolder);
    folderRow->addWidget(chooseFolder);
    layout->addWidget(folder);
    auto* correction = Named(new QPushButton(QStringLiteral("误差修正"), &view), D::kCorrection);
    layout->addWidget(correction, 0, Qt::AlignLeft);
    AddOkCancel(view, layout);
    QObject::connect(plotter, qOverload<int>(&QComboBox::activated), &view, [&dlg] { dlg.OnSelChangePlotter(); });
    QObject::connect(paper, qOverload<int>(&QComboBox::activated), &view, [&dlg] { dlg.OnSelChangePaper(); });
    QObject::connect(toFile, &QCheckBox::clicked, &view, [&dlg] { dlg.OnOutputToFile(); });
    QObject::connect(chooseFile, &QPushButton::clicked, &view, [&dlg] { dlg.OnChooseOutputFile(); });
    QObject::connect(chooseFolder, &QPushButton::clicked, &view, [&dlg] { dlg.OnChooseWorkFolder(); });
    QObject::connect(optimise, &QCheckBox::clicked, &view, [&dlg] { dlg.OnOptimiseOrder(); });
    QObject::connect(correction, &QPushButton::clicked, &view, [&dlg] { dlg.OnCorrection(); });
}

void BuildPlotView(QDialog& view, CDialog& base) {
    auto& dlg = static_cast<CPlotDlg&>(base);
    using D = CPlotDlg;
    view.setWindowTitle(QStringLiteral("绘图"));
    auto* layout = new QHBoxLayout(&view);
    auto* sizes = new QGroupBox(QStringLiteral("尺寸"), &view);
    auto* sizesLayout = new QVBoxLayout(sizes);
    auto* list = Named(new QListWidget(sizes), D::kSizeList);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    sizesLayout->addWidget(list);
    layout->addWidget(sizes);
    auto* right = new QVBoxLayout;
    auto* mode = new QGroupBox(QStringLiteral("绘图方式"), &view);
    auto* modeLayout = new QVBoxLayout(mode);
    modeLayout->addWidget(Named(new QRadioButton(QStringLiteral("各码重叠"), mode), D::kOverlap));
    modeLayout->addWidget(Named(new QRadioButton(QStringLiteral("各码分开"), mode), D::kApart));
    right->addWidget(mode);
    auto* actual = Named(new QRadioButton(QStringLiteral("实际尺寸(1:1)"), &view), D::kActualSize);
    auto* scaled = Named(new QRadioButton(QStringLiteral("绘图比例"), &view), D::kScaled);
    auto* scaleGroup = new QButtonGroup(&view);
    scaleGroup->addButton(actual);
    scaleGroup->addButton(scaled);
    right->addWidget(actual);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(scaled);
    auto* edit = Named(new QLineEdit(&view), D::kScaleEdit);
    scaleRow->addWidget(edit);
    // The spin button moves the percentage between 1 and 100.
    auto* spin = Named(new QSpinBox(&view), D::kSpin);
    spin->setRange(1, 100);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin->setMaximumWidth(spin->sizeHint().height());
    scaleRow->addWidget(spin);
    scaleRow->addWidget(new QLabel(QStringLiteral("%"), &view));
    right->addLayout(scaleRow);
    auto* settings = Named(new QPushButton(QStringLiteral("设置(&S)"), &view), D::kSettings);
    right->addWidget(settings);
    right->addStretch();
    AddOkCancel(view, right);
    layout->addLayout(right);
    QObject::connect(spin, qOverload<int>(&QSpinBox::valueChanged), edit,
                     [edit](int v) { edit->setText(QString::number(v)); });
    QObject::connect(actual, &QRadioButton::clicked, &view, [&dlg] { dlg.OnScaleMode(); });
    QObject::connect(scaled, &QRadioButton::clicked, &view, [&dlg] { dlg.OnScaleMode(); });
    QObject::connect(settings, &QPushButton::clicked, &view, [&dlg] { dlg.OnSettings(); });
    QObject::connect(list, &QListWidget::itemSelectionChanged, &view, [&dlg] { dlg.OnSelChangeSizes(); });
}

class CQtPlotDialogServices : public CPlotDialogServices {
public:
    explicit CQtPlotDialogServices(QWidget* parent) : m_pParent(parent) {}
    bool ChooseOutputFile(std::string* path) override {
        QFileDialog dialog(m_pParent, QStringLiteral("输出文件名"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("plt"));
        dialog.setNameFilters({QStringLiteral("Plot Files (*.plt)"), QStringLiteral("All Files (*)")});
        dialog.setOption(QFileDialog::ReadOnly, false);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
        *path = dialog.selectedFiles().front().toStdString();
        return true;
    }
    bool ChooseFolder(std::string* folder) override {
        const QString chosen = QFileDialog::getExistingDirectory(m_pParent, QStringLiteral("工作目录"));
        if (chosen.isEmpty()) return false;
        *folder = chosen.toStdString() + "/";
        return true;
    }
    // No settings password is built in: the check passes until the settings
    // keep one.
    bool CheckSettingsPassword() override { return true; }

private:
    QWidget* m_pParent;
};
}  // namespace

void RegisterPlotDialogViews() {
    CQtDialogRunner::RegisterView(IDD_PLOT, BuildPlotView);
    CQtDialogRunner::RegisterView(IDD_PLOTTER_SETUP, BuildSetupView);
    CQtDialogRunner::RegisterView(IDD_PAGE_SIZE, BuildPageSizeView);
    CQtDialogRunner::RegisterView(IDD_PLOT_CORRECTION, BuildCorrectionView);
}

void InstallPlotDialogServices(QWidget* parent) {
    static std::unique_ptr<CQtPlotDialogServices> services;
    services = std::make_unique<CQtPlotDialogServices>(parent);
    SetPlotDialogServices(services.get());
}
