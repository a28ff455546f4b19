// The frame's printing: the print views of output/ui behind the frame's print
// interface, installed for the program's life. After every print or preview
// the design view takes the focus back and the frame reloads its texts.
#pragma once

#include "app/FrameServices.h"
#include "output/ui/SheetPrinter.h"

class CFramePrinting : public CPrintSheets {
public:
    // Installs itself as the frame services' print interface.
    CFramePrinting();
    ~CFramePrinting() override;
    CFramePrinting(const CFramePrinting&) = delete;
    CFramePrinting& operator=(const CFramePrinting&) = delete;

    int AskChoices(int kind, const CGStyle& style, const std::vector<std::string>& fabrics) override;
    std::vector<int> ChosenSizes() const override { return m_printer.ChosenSizes(); }
    void PrintThroughView(int kind, bool preview) override { m_printer.Print(kind, preview); }
    void SetDigitizerMenu(int rows, int columns, int width, int height) override {
        m_printer.SetMenu(rows, columns, width, height);
    }
    CSheetPrinter& Printer() { return m_printer; }

private:
    CSheetPrinter m_printer;
};
