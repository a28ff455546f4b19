// The arrangement dialog and its Qt view.
#include "app/AutoArrangeDlg.h"

#include "model/CurrentUnits.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtResourceStrings.h"
#include "widgets/LengthEdit.h"
#include "widgets/OwnerDrawListView.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kSizeRowHeight = 20;
constexpr UINT IDS_ARRANGE_TITLE = 47000;
constexpr UINT IDS_ARRANGE_SIZES = 47001;
constexpr UINT IDS_ARRANGE_GAP = 47002;
constexpr UINT IDS_ARRANGE_ROTATE = 47003;
}  // namespace

// Copies the sizes' colours and names now, but keeps the style pointer for OnInitDialog, so the
// style must live, with the same sizes, until the dialog has opened.
CAutoArrangeDlg::CAutoArrangeDlg(const CGStyle* style) : CDialog(IDD_AUTO_ARRANGE), m_pStyle(style) {
    const int count = style ? style->GetSizeCount() : 0;
    for (int i = 0; i < count; ++i)
        m_sizeItems.push_back({style->GetSize(i)->GetColor(), style->GetSize(i)->GetName()});
    // Runs parallel to m_sizeItems and to the style's sizes: one index serves all three. The flags
    // stay 0 until OnInitDialog reads which sizes are shown.
    m_chosen.assign(m_sizeItems.size(), 0);
    // One millimetre in the style's units is the starting gap. A caller may put another value in
    // m_nGap before the dialog opens, since its text is made only then.
    m_nGap = style ? style->GetUnitsPerMM() : 0;
    m_listSizes.SetMultipleSel(true);
}

// Only the gap's text and the check box go through the exchange. The list's selection and the
// number m_nGap are carried over by hand in OnInitDialog and OnOK.
void CAutoArrangeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ARRANGE_GAP, m_strGap);
    DDX_Check(pDX, IDC_ARRANGE_ROTATE, m_bRotate);
}

BOOL CAutoArrangeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_strGap = m_pStyle ? LengthToTextCurrent(m_nGap, m_pStyle->GetUnitsPerMM()) : LengthToTextCurrent(m_nGap);
    m_listSizes.Attach(this, IDC_ARRANGE_SIZES);
    m_listSizes.ResetContent();
    m_listSizes.SetItemHeight(0, kSizeRowHeight);
    for (std::size_t i = 0; i < m_sizeItems.size(); ++i) {
        // The row is given the address of the item, so m_sizeItems must not grow or shrink while
        // the list is filled.
        m_listSizes.AddItem(&m_sizeItems[i]);
        // A null style leaves m_sizeItems empty, so the loop body never reaches m_pStyle in that
        // case.
        m_chosen[i] = m_pStyle->GetSize(static_cast<int>(i))->IsShown() ? 1 : 0;
        // Flag and row are set in the same pass because OnSelChangeSizes overwrites every flag
        // from the list: a flag set well ahead of its row would be lost to a call in between.
        m_listSizes.SetSel(static_cast<int>(i), m_chosen[i] != 0);
    }
    // Sends the gap's text, made after the base class ran, to the controls.
    UpdateData(FALSE);
    return TRUE;
}

// Reads every row again instead of tracking what changed, so it can be called at any time with the
// same result.
void CAutoArrangeDlg::OnSelChangeSizes() {
    for (std::size_t i = 0; i < m_chosen.size(); ++i) m_chosen[i] = m_listSizes.GetSel(static_cast<int>(i)) ? 1 : 0;
}

void CAutoArrangeDlg::OnOK() {
    // A failed exchange leaves the dialog open and the chosen sizes as they were.
    if (!UpdateData(TRUE)) return;
    // Takes the selection straight from the list, so the result does not hang on the last change
    // having been reported.
    OnSelChangeSizes();
    // Rebuilt from the flags on each OK: flags 1, 0, 1 give the size indices 0 and 2.
    m_chosenSizes.clear();
    for (std::size_t i = 0; i < m_chosen.size(); ++i)
        if (m_chosen[i]) m_chosenSizes.push_back(static_cast<int>(i));
    m_nGap = TextToLengthCurrent(m_strGap);
    EndDialog(m_chosenSizes.empty() ? IDCANCEL : IDOK);
}

void RegisterAutoArrangeView() {
    CQtDialogRunner::RegisterView(IDD_AUTO_ARRANGE, [](QDialog& view, CDialog& base) {
        // The cast holds only while dialogs opened under IDD_AUTO_ARRANGE are CAutoArrangeDlg
        // objects.
        auto& dlg = static_cast<CAutoArrangeDlg&>(base);
        view.setWindowTitle(LoadResQString(IDS_ARRANGE_TITLE));
        auto* layout = new QVBoxLayout(&view);
        layout->addWidget(new QLabel(LoadResQString(IDS_ARRANGE_SIZES), &view));
        auto* sizes = new CQtOwnerDrawList(dlg.m_listSizes, &view);
        sizes->setObjectName(QStringLiteral("c%1").arg(IDC_ARRANGE_SIZES));
        sizes->setMinimumWidth(200);
        layout->addWidget(sizes, 1);
        // The view as context ends the connection when the view is destroyed. The dialog is
        // captured by reference and must outlive the view.
        QObject::connect(sizes, &QListWidget::itemSelectionChanged, &view, [&dlg] { dlg.OnSelChangeSizes(); });
        auto* gapRow = new QHBoxLayout;
        gapRow->addWidget(new QLabel(LoadResQString(IDS_ARRANGE_GAP), &view));
        auto* gap = new CLengthEdit(&view);
        gap->setObjectName(QStringLiteral("c%1").arg(IDC_ARRANGE_GAP));
        gapRow->addWidget(gap);
        layout->addLayout(gapRow);
        auto* rotate = new QCheckBox(LoadResQString(IDS_ARRANGE_ROTATE), &view);
        rotate->setObjectName(QStringLiteral("c%1").arg(IDC_ARRANGE_ROTATE));
        layout->addWidget(rotate);
        // Qt's standard buttons speak the interface language.
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &view);
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        ok->setObjectName(QStringLiteral("c1"));
        ok->setDefault(true);
        buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("c2"));
        layout->addWidget(buttons);
    });
}
