// dxf-import IN.dxf [RULES.rul] OUT.gtz: imports an AAMA/ASTM DXF file with
// the import options the program last remembered (config.dat in the data
// folder, else the defaults) and writes the style as a design file. Exit 0 on
// success; otherwise non-zero with the user's message on stderr and nothing
// written. A rule file given here is used whatever name the DXF asks for.
// dxf-import --tiip IN.dxf OUT.gtz reads a TIIP file as File > Open TIIP
// file does (scale 1.0, texts read); dxf-import --autocad IN.dxf OUT.gtz a
// drawing as File > Open AutoCAD DXF file does with the remembered unit and
// read-text choice. What an import went on without (the program's warning
// box: a piece left out, a rule file missing) goes to stderr, one line each.
#include "CommandLineTexts.h"
#include "app/LanguageLibrary.h"
#include "exchange/ASTMReader.h"
#include "exchange/AutoCADDXFReader.h"
#include "exchange/TIIPReader.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "platform/File.h"
#include "platform/HeapSettings.h"
#include "settings/ConfigFile.h"
#include "settings/Settings.h"
#include "settings/ToolSettings.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
// The import's warnings, as the program's box shows them after an import.
void PrintWarnings(const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) std::fprintf(stderr, "%s\n", warning.c_str());
}

int WriteDesignFile(CGStyle& style, const std::string& out) {
    try {
        const std::vector<BYTE> bytes = WriteStyleBytes(style, 1);
        CAtomicSaveFile file(out);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Commit();
    } catch (const CException& e) {
        std::fprintf(stderr, "%s\n", JoinedSaveError(e).c_str());
        return 2;
    }
    std::printf("%s\n", DescribeStyle(style).c_str());
    return 0;
}

int ImportTIIP(const std::string& in, const std::string& out) {
    CTIIPReader reader;
    if (!reader.Import(in)) {
        std::fprintf(stderr, "%s\n", reader.Result().Message().c_str());
        return 1;
    }
    PrintWarnings(reader.Warnings());
    std::unique_ptr<CGStyle> style = reader.TakeStyle();
    CTIIPReader::FinishStyle(style.get());
    return WriteDesignFile(*style, out);
}
int ImportAutoCAD(const std::string& in, const std::string& out) {
    CAutoCADDXFReader reader;
    reader.m_nUnit = g_DXFImportOption1;
    reader.m_bReadTexts = g_DXFImportOption2;
    if (!reader.Import(in)) {
        std::fprintf(stderr, "%s\n", reader.Result().Message().c_str());
        return 1;
    }
    PrintWarnings(reader.Warnings());
    std::unique_ptr<CGStyle> style = reader.TakeStyle();
    return WriteDesignFile(*style, out);
}
}  // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeLimitSignal();  // a write past the file-size limit is reported, not fatal
    SetHeapForLargeDocuments();
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool named = mode == "--tiip" || mode == "--autocad";
    if (named ? argc != 4 : (argc != 3 && argc != 4)) {
        std::fprintf(stderr, "usage: dxf-import IN.dxf [RULES.rul] OUT.gtz\n"
                             "       dxf-import --tiip IN.dxf OUT.gtz\n       dxf-import --autocad IN.dxf OUT.gtz\n");
        return 2;
    }
    SetDefaultSettings();
    ReadConfig();
    LoadCommandLineTexts();
    if (mode == "--tiip") return ImportTIIP(argv[2], argv[3]);
    if (mode == "--autocad") return ImportAutoCAD(argv[2], argv[3]);
    const std::string in = argv[1];
    const std::string out = argv[argc - 1];
    CASTMReader reader(in);
    reader.m_bReadTexts = g_ASTMExportMore3;
    reader.m_bBaseSizeOnly = g_ASTMExportMore1;
    reader.m_bSeamAllowance = g_ASTMExportMore2;
    // A rule file given here is read whatever the DXF names, and the
    // warnings name it.
    if (argc == 4) reader.m_strRuleFile = argv[2];
    const int ok = reader.Import(in);
    if (!ok) {
        std::fprintf(stderr, "%s\n", reader.Result().Message().c_str());
        return 1;
    }
    PrintWarnings(reader.Warnings());
    std::unique_ptr<CGStyle> style = reader.TakeStyle();
    return WriteDesignFile(*style, out);
}
