// The print views on Qt's printers: the printable area's top-left corner is
// the sheet origin, the printer's resolution gives the device caps.
#include "output/ui/SheetPrinter.h"

#include "output/dialogs/PrintDialogs.h"
#include "model/elements/GStyle.h"
#include "platform/AppFolders.h"
#include "platform/QtPainterDC.h"
#include "platform/QtResourceStrings.h"
#include "platform/RecordingDC.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

constexpr UINT IDS_NO_PRINTABLE_AREA = 44080;
constexpr UINT IDS_PREVIEW_TITLE = 44081;
constexpr UINT IDS_PREVIEW_PRINT = 44082;
constexpr UINT IDS_PREVIEW_PREVIOUS = 44083;
constexpr UINT IDS_PREVIEW_NEXT = 44084;
constexpr UINT IDS_PREVIEW_CLOSE = 44085;
// Serves two cases: a sheet that comes to no pages, and a preview whose document has gone by the
// time its print button is pressed.
constexpr UINT IDS_NOTHING_TO_PRINT = 44086;
// A logo larger than this many pixels is no logo.
constexpr qint64 kLogoPixelBound = 4096LL * 4096LL;

// The sheets are laid out for A4 portrait.
void SetUpA4(QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
}

}  // namespace

CPixelImage LoadCustomerLogo(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    const QSize size = reader.size();
    // The size is asked for before any pixel is decoded, so an oversized picture costs no memory.
    // The product is taken in 64 bits, as 65536 x 65536 would overflow an int. The bound is on the
    // area, not the sides: 8000 x 2000 (16,000,000) passes, 5000 x 4000 (20,000,000) exceeds
    // 16,777,216 and is refused. A format that cannot tell its size in advance is refused too.
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > kLogoPixelBound) return {};
    QImage image;
    if (!reader.read(&image) || image.isNull()) return {};
    // Gives every pixel 32 bits, which the cast of the scan line to QRgb below relies on whatever
    // the file's own depth.
    image = image.convertToFormat(QImage::Format_RGB32);
    CPixelImage logo(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // QRgb keeps blue in the low byte and a COLORREF keeps red there, so the channels are
        // taken apart and reassembled rather than copied as a whole.
        for (int x = 0; x < image.width(); ++x) logo.SetPixel(x, y, RGB(qRed(row[x]), qGreen(row[x]), qBlue(row[x])));
    }
    return logo;
}

CPixelImage LoadCustomerLogo() {
    for (const std::string& folder : {GetDataRoot(), GetProgramFolder()}) {
        if (folder.empty()) continue;
        const std::string path = DataFilePath(folder, "CustomerTM.bmp");
        // The first file that exists decides: if the one in the data root cannot be read, the
        // result is an empty picture and the program folder is not tried.
        if (QFileInfo::exists(QString::fromStdString(path))) return LoadCustomerLogo(path);
    }
    return {};
}

// The document function is kept, not its result: it is asked again for each snapshot and each
// validity check, so it must stay callable as long as this object prints.
CSheetPrinter::CSheetPrinter(QWidget* parent, std::function<CPrintDocumentRef()> document)
    : m_pParent(parent), m_document(std::move(document)) {}

CSheetPrinter::~CSheetPrinter() = default;

// Reaches the views that already exist; those made later get the stored clock in View.
void CSheetPrinter::SetClock(CPrintClock clock) {
    m_clock = std::move(clock);
    for (auto& view : m_views)
        if (view) view->SetClock(m_clock);
}

// Gives null for a kind outside 1 to 5, so slot 0 of m_views stays empty. A view is kept once
// made, so the choices AskChoices puts into it last until the next print, and previews and prints
// of one kind share the same view.
CPrintSheetView* CSheetPrinter::View(int kind) {
    if (kind < SHEET_DIGITIZER_MENU || kind > SHEET_PIECES) return nullptr;
    std::unique_ptr<CPrintSheetView>& view = m_views[kind];
    if (!view) {
        switch (kind) {
        case SHEET_DIGITIZER_MENU: view = std::make_unique<CPrintMenuView>(); break;
        case SHEET_GLOBAL_DATA: view = std::make_unique<CPrintGlobalDataView>(); break;
        case SHEET_PIECE_INFO: {
            auto info = std::make_unique<CPrintPatternInfoView>();
            // Read once, when this view is first made; a logo file exchanged later is not picked
            // up by this printer object.
            info->SetLogo(LoadCustomerLogo());
            view = std::move(info);
            break;
        }
        case SHEET_SIZE_TABLE: view = std::make_unique<CPrintSizeTableView>(); break;
        // After the range check above only SHEET_PIECES can get here.
        default: view = std::make_unique<CPrintPatternView>(); break;
        }
        if (m_clock) view->SetClock(m_clock);
    }
    return view.get();
}

// Stores the answers in the kind's view, where a later Print finds them, so it has to run before
// Print. Cancel returns before anything is stored and the previous choices stay. Kinds without a
// dialog answer 1 at once, which means print.
int CSheetPrinter::AskChoices(int kind, const CGStyle& style) {
    switch (kind) {
    case SHEET_GLOBAL_DATA: {
        CPrintGlobalDataDlg dlg(&style);
        if (dlg.DoModal() != IDOK) return 0;
        static_cast<CPrintGlobalDataView*>(View(kind))->SetChoice(dlg.Choice());
        return dlg.m_bPreview ? 2 : 1;
    }
    case SHEET_PIECE_INFO: {
        CPrintCutListDlg dlg(&style);
        if (dlg.DoModal() != IDOK) return 0;
        static_cast<CPrintPatternInfoView*>(View(kind))->SetAllPieces(dlg.m_nChoice == 0);
        return dlg.m_bPreview ? 2 : 1;
    }
    case SHEET_PIECES: {
        CPrintPatternDlg dlg(&style);
        if (dlg.DoModal() != IDOK) return 0;
        m_chosenSizes = dlg.m_sizeSelected;
        static_cast<CPrintPatternView*>(View(kind))->SetSizeSelection(m_chosenSizes);
        return dlg.m_bPreview ? 2 : 1;
    }
    default: return 1;
    }
}

// Only remembered here; Prepare passes the four values to the menu view each time the sheet is
// rendered.
void CSheetPrinter::SetMenu(int rows, int columns, int width, int height) {
    m_nMenuRows = rows;
    m_nMenuColumns = columns;
    m_nMenuWidth = width;
    m_nMenuHeight = height;
}

CSheetPrinter::CSnapshot CSheetPrinter::Snapshot() const {
    // Looks into m_views directly because View would create the view, which a const method cannot
    // do. Before the pieces view exists the size selection is simply empty.
    const auto* pieces = static_cast<const CPrintPatternView*>(m_views[SHEET_PIECES].get());
    return {m_document ? m_document() : CPrintDocumentRef(), PiecesPrintSettings(),
            pieces ? pieces->GetSizeSelection() : std::vector<int>()};
}

bool CSheetPrinter::StillValid(CSnapshot* snapshot) const {
    const CPrintDocumentRef now = m_document ? m_document() : CPrintDocumentRef();
    // Compares the two pointers without following them, since the old style may have been deleted.
    // The style is used below only after it has proved to be the current one.
    if (now.style != snapshot->doc.style) return false;
    std::vector<CGPattern*>& pieces = snapshot->doc.selectedPieces;
    const CGStyle* style = snapshot->doc.style;
    // A piece pointer may be stale, so it is only handed to FindPattern for lookup. Without a
    // style every piece is dropped, and the snapshot still counts as valid if the document has no
    // style now either.
    std::erase_if(pieces, [style](const CGPattern* piece) { return !style || !style->FindPattern(piece); });
    return true;
}

// Writes the snapshot into the shared view before each rendering, because another print may have
// left other values there. The view is not checked for null; Render does that before calling.
void CSheetPrinter::Prepare(int kind, const CSnapshot& snapshot) {
    CPrintSheetView* view = View(kind);
    view->SetDocument(snapshot.doc.style, snapshot.doc.pathName);
    if (kind == SHEET_DIGITIZER_MENU)
        static_cast<CPrintMenuView*>(view)->SetMenu(m_nMenuRows, m_nMenuColumns, m_nMenuWidth, m_nMenuHeight);
    if (kind == SHEET_PIECES) {
        auto* pieces = static_cast<CPrintPatternView*>(view);
        pieces->SetSettings(snapshot.settings);
        pieces->SetSizeSelection(snapshot.sizes);
        pieces->SetSelectedPieces(snapshot.doc.selectedPieces);
    }
}

bool CSheetPrinter::Render(int kind, QPrinter& printer, std::string* error) {
    return Render(kind, printer, error, Snapshot());
}

bool CSheetPrinter::Render(int kind, QPrinter& printer, std::string* error, const CSnapshot& snapshot) {
    CPrintSheetView* view = View(kind);
    if (!view) return false;
    Prepare(kind, snapshot);
    // The page count first, on a device of the printer's size, so that a
    // print with nothing on it opens no page.
    CRecordingDC probe(printer.width(), printer.height(), printer.logicalDpiX(), true);
    // BeginPrinting is called for its page count here. A result of 0 or less ends the print before
    // a painter is opened on the real printer.
    if (view->BeginPrinting(&probe) <= 0) {
        // Only the pieces sheet can fail for lack of room: a printable width or height of 0 or
        // less means the margins use up the paper. Otherwise the sheet has no content.
        const bool noRoom = kind == SHEET_PIECES &&
                            (static_cast<CPrintPatternView*>(view)->PrintableSize().cx <= 0 ||
                             static_cast<CPrintPatternView*>(view)->PrintableSize().cy <= 0);
        if (error) *error = LoadResString(noRoom ? IDS_NO_PRINTABLE_AREA : IDS_NOTHING_TO_PRINT);
        view->EndPrinting();
        return false;
    }
    CQtPainterDC dc(&printer, true);
    // Called a second time because the first call measured the recording device; the count that
    // drives the loop comes from the device that is drawn on.
    const int pages = view->BeginPrinting(&dc);
    for (int p = 1; p <= pages; ++p) {
        // The printer starts on an open page, so a new one is needed only between pages: three
        // pages make two calls. Calling it for page 1 too would put a blank sheet in front.
        if (p > 1) printer.newPage();
        if (kind == SHEET_PIECES) dc.SetDeviceClip(static_cast<CPrintPatternView*>(view)->ClipRect(&dc));
        view->PrintPage(&dc, p);
    }
    dc.End();
    view->EndPrinting();
    return true;
}

namespace {
void SetUpPdf(QPrinter& printer, const std::string& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    SetUpA4(printer);
    // With no margins the printable area is the whole page, so the sheet origin lies in the corner
    // of the paper.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
}  // namespace

// Leaves the reason to the caller: unlike PrintSnapshot it calls neither m_report nor
// m_afterPrint.
bool CSheetPrinter::PrintToPdf(int kind, const std::string& path, std::string* error) {
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, path);
    return Render(kind, printer, error);
}

void CSheetPrinter::Print(int kind, bool preview) {
    CPrintSheetView* view = View(kind);
    if (!view) return;
    // A preview asked of a view that cannot give one turns into a direct print.
    if (preview && view->CanPreview()) {
        Preview(kind);
        return;
    }
    PrintSnapshot(kind, Snapshot());
}

void CSheetPrinter::PrintSnapshot(int kind, const CSnapshot& snapshot) {
    std::string error;
    bool printed = false;
    if (QPrinterInfo::defaultPrinter().isNull()) {
        // No printer installed: the print goes into a PDF file.
        const std::string path = m_choosePdf ? m_choosePdf() : std::string();
        if (!path.empty()) {
            QPrinter printer(QPrinter::HighResolution);
            SetUpPdf(printer, path);
            printed = Render(kind, printer, &error, snapshot);
        }
    } else {
        QPrinter printer(QPrinter::HighResolution);
        SetUpA4(printer);
        printed = Render(kind, printer, &error, snapshot);
    }
    // A cancelled file choice leaves both printed false and error empty, so it passes without a
    // message. m_afterPrint follows in every case, after success, failure or cancel.
    if (!printed && !error.empty() && m_report) m_report(error);
    if (m_afterPrint) m_afterPrint();
}

// Opens the preview and returns at once, as show does not wait. What the handlers need must
// therefore outlive this call: the dialog deletes itself on closing, the snapshot is shared by the
// lambdas, and this CSheetPrinter must exist as long as the dialog.
void CSheetPrinter::Preview(int kind) {
    auto* dialog = new QDialog(m_pParent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("printPreview"));
    dialog->setWindowTitle(LoadResQString(IDS_PREVIEW_TITLE));
    // A QPrinter is no QObject and cannot have the dialog as parent, so it is deleted by hand
    // through the destroyed signal below.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    SetUpA4(*printer);
    printer->setOutputFormat(QPrinter::PdfFormat);  // the preview draws; it never prints itself
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    auto* layout = new QVBoxLayout(dialog);
    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(LoadResQString(IDS_PREVIEW_PRINT), dialog);
    print->setObjectName(QStringLiteral("previewPrint"));
    auto* previous = new QPushButton(LoadResQString(IDS_PREVIEW_PREVIOUS), dialog);
    auto* next = new QPushButton(LoadResQString(IDS_PREVIEW_NEXT), dialog);
    auto* close = new QPushButton(LoadResQString(IDS_PREVIEW_CLOSE), dialog);
    close->setObjectName(QStringLiteral("previewClose"));
    for (QPushButton* b : {print, previous, next, close}) buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    auto* widget = new QPrintPreviewWidget(printer, dialog);
    layout->addWidget(widget, 1);
    // The document as the preview opens: its print button prints this, not
    // what was printed or selected since.
    auto snapshot = std::make_shared<CSnapshot>(Snapshot());
    // The widget may ask for painting more than once, and each time the sheet is rendered anew
    // from the snapshot. If the style has changed nothing is drawn; a rendering error is dropped
    // here, not reported.
    QObject::connect(widget, &QPrintPreviewWidget::paintRequested, dialog, [this, kind, snapshot](QPrinter* p) {
        std::string error;
        if (StillValid(snapshot.get())) Render(kind, *p, &error, *snapshot);
    });
    // Pages count from 1. On page 1 the target 0 is raised to 1; in a preview of five pages,
    // "next" on page 5 asks for 6 and is held at 5.
    QObject::connect(previous, &QPushButton::clicked, widget,
                     [widget] { widget->setCurrentPage(std::max(1, widget->currentPage() - 1)); });
    QObject::connect(next, &QPushButton::clicked, widget,
                     [widget] { widget->setCurrentPage(std::min(widget->pageCount(), widget->currentPage() + 1)); });
    QObject::connect(print, &QPushButton::clicked, dialog, [this, dialog, kind, snapshot] {
        // Closing comes first, so the finished handler below ends the preview's use of the view
        // before the print begins on the same view. The dialog is deleted later from the event
        // loop, so the captured values are still there. m_afterPrint runs twice on this path, once
        // for the closed preview and once for the print.
        dialog->close();
        if (StillValid(snapshot.get())) {
            PrintSnapshot(kind, *snapshot);
        } else if (m_report) {
            m_report(LoadResString(IDS_NOTHING_TO_PRINT));
        }
    });
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::close);
    // The destroyed signal is sent after the QWidget destructor has deleted the child widgets, so
    // the preview widget is gone before the printer it draws on.
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    // Runs however the dialog is closed, by either button or by the window frame, and so is the
    // one place that ends the preview's printing.
    QObject::connect(dialog, &QDialog::finished, dialog, [this, kind] {
        if (CPrintSheetView* v = View(kind)) v->EndPrinting();
        if (m_afterPrint) m_afterPrint();
    });
    dialog->resize(900, 1000);
    widget->setZoomMode(QPrintPreviewWidget::FitInView);
    // The main window waits while the preview is open: no edit, no other
    // print's choices and no second preview can change what its print button
    // prints, which the snapshot alone cannot hold (the style's contents, the
    // choices the sheets' views keep).
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}
