// Printing the sheets: one print view per kind, made on first use and kept,
// the print dialogs in front of them, the print itself on the default printer
// (or, with no printer installed, into a PDF file the user chooses) and the
// print preview whose print button prints exactly the previewed document:
// its kind, style, chosen sizes, settings and selected pieces as they were
// when the preview opened; the main window waits while it is open.
#pragma once

#include "output/PrintSheets.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGPattern;
class CGStyle;
class QPrinter;
class QWidget;

// The print kinds, as the frame numbers them.
enum : int {
    SHEET_DIGITIZER_MENU = 1,
    SHEET_GLOBAL_DATA = 2,
    SHEET_PIECE_INFO = 3,
    SHEET_SIZE_TABLE = 4,
    SHEET_PIECES = 5,
};

// What the open document gives a print: the style, its path name and the
// pieces selected in the work area.
struct CPrintDocumentRef {
    CGStyle* style = nullptr;
    std::string pathName;
    std::vector<CGPattern*> selectedPieces;
};

// "CustomerTM.bmp" from the data root, else beside the program, read as
// outside input: a picture that is no image or larger than the bound is no
// logo. An empty picture when there is none.
CPixelImage LoadCustomerLogo();
CPixelImage LoadCustomerLogo(const std::string& path);

class CSheetPrinter {
public:
    CSheetPrinter(QWidget* parent, std::function<CPrintDocumentRef()> document);
    ~CSheetPrinter();
    CSheetPrinter(const CSheetPrinter&) = delete;
    CSheetPrinter& operator=(const CSheetPrinter&) = delete;

    // The dialog of a kind that has one; 0 Cancel, 1 print, 2 preview.
    int AskChoices(int kind, const CGStyle& style);
    // One flag per size of the style from the last pieces dialog.
    std::vector<int> ChosenSizes() const { return m_chosenSizes; }
    // The digitizer menu's grid: rows, columns, width and height in 0.01 mm.
    void SetMenu(int rows, int columns, int width, int height);
    // The kind's sheet printed without a dialog, or shown in a preview.
    void Print(int kind, bool preview);
    // The kind's sheet into a PDF file; false with the reason when nothing
    // could be printed.
    bool PrintToPdf(int kind, const std::string& path, std::string* error);
    // Draws the kind's sheet on a printer that is set up; false when there is
    // nothing to print.
    bool Render(int kind, QPrinter& printer, std::string* error);
    CPrintSheetView* View(int kind);
    void SetClock(CPrintClock clock);

    // Called after every print or preview closed (the design view takes the
    // focus back, the frame reloads its texts).
    std::function<void()> m_afterPrint;
    // The PDF file to print into when no printer is installed; empty: cancel.
    std::function<std::string()> m_choosePdf;
    // Messages of the print (margins that leave no room).
    std::function<void(const std::string&)> m_report;

private:
    // What a print draws: the document as it stands, or as a preview took it.
    struct CSnapshot {
        CPrintDocumentRef doc;
        CPiecesPrintSettings settings;
        std::vector<int> sizes;
    };
    CSnapshot Snapshot() const;
    // False when the snapshot's style is no longer the document's (the
    // previewed document is gone); pieces deleted since are dropped from it.
    bool StillValid(CSnapshot* snapshot) const;
    void Prepare(int kind, const CSnapshot& snapshot);
    bool Render(int kind, QPrinter& printer, std::string* error, const CSnapshot& snapshot);
    void PrintSnapshot(int kind, const CSnapshot& snapshot);
    void Preview(int kind);
    QWidget* m_pParent;
    std::function<CPrintDocumentRef()> m_document;
    std::unique_ptr<CPrintSheetView> m_views[6];
    std::vector<int> m_chosenSizes;
    CPrintClock m_clock;
    int m_nMenuRows = 0, m_nMenuColumns = 0, m_nMenuWidth = 0, m_nMenuHeight = 0;
};

// The Qt views of the print dialogs (652, 653, 936).
void RegisterPrintDialogViews();
