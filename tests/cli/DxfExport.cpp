// dxf-export IN.gtz OUT.dxf [--mode 0|1|2] [--inch] [--english] [--texts 0|1]:
// reads a design file and writes it as an AAMA/ASTM DXF file (and, in mode 1,
// the grade-rule file beside it) with the exporter the program uses. Exits 0,
// or non-zero with the message on standard error. Messages of the export
// (the check before a grade-rule export) are answered with OK.
#include "app/LanguageLibrary.h"
#include "exchange/ASTMExporter.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "platform/File.h"
#include "platform/HeapSettings.h"
#include "platform/MessageReporter.h"
#include "platform/ResourceStrings.h"
#include "ToolFileBytes.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    IgnoreFileSizeLimitSignal();  // a write past the file-size limit is reported, not fatal
    SetHeapForLargeDocuments();
    if (argc < 3) {
        std::fprintf(stderr, "usage: dxf-export IN.gtz OUT.dxf [--mode 0|1|2] [--inch] [--english] [--texts 0|1]\n");
        return 2;
    }
    // The messages in English, from the language file beside the program.
    CLanguageLibrary english;
    std::string program = argv[0];
    const std::size_t slash = program.find_last_of('/');
    std::string error;
    if (english.LoadFile((slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + "GTZ_En.LAN",
                         &error))
        SetStringSource(&english);
    CASTMExporter exporter;
    exporter.m_nMode = ASTM_MODE_RULE_FILE;
    exporter.m_bOutputText = 1;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--mode" && i + 1 < argc && std::strlen(argv[i + 1]) == 1 && argv[i + 1][0] >= '0' &&
            argv[i + 1][0] <= '2') {
            exporter.m_nMode = argv[++i][0] - '0';
        } else if (arg == "--texts" && i + 1 < argc) {
            exporter.m_bOutputText = std::string(argv[++i]) != "0";
        } else if (arg == "--inch") {
            exporter.m_bInch = 1;
        } else if (arg == "--english") {
            exporter.m_bEnglishText = 1;
        } else {
            std::fprintf(stderr, "dxf-export: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    try {
        std::vector<BYTE> in;
        if (!ReadToolFileBytes("dxf-export", argv[1], &in)) return 1;
        CReadResult read;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(in, &read);
        if (!style) {
            std::fprintf(stderr, "dxf-export: %s is no design file (%d)\n", argv[1], read.code);
            return 1;
        }
        const EASTMExportResult result = exporter.Export(style.get(), argv[2], std::time(nullptr), GetMessageReporter());
        if (result != EASTMExportResult::Written) return 1;
    } catch (const CException& e) {
        std::fprintf(stderr, "dxf-export: %s\n", e.what());
        return 1;
    }
    return 0;
}
