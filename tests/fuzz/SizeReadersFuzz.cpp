// libFuzzer target over the size work's readers: any bytes read as a size
// file, a size-assignment file, a colour memory, a dictionary, the grade-step
// value file, a grade-value clipboard text and an .xlsx workbook without
// fault. A size file that reads writes bytes that read back to the same
// table, and a clipboard text that parses writes the same text again.
#include "sizes/Dictionary.h"
#include "sizes/GradeClipText.h"
#include "sizes/SizeColors.h"
#include "sizes/SizeFile.h"
#include "sizes/SizeWorkbook.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<BYTE> bytes(data, data + size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CSizeColorList colors = ParseColorRecords(bytes);
    const CSizeReadContext context{CSizeUnits{100, 3, 10}, &colors};

    CSizeTableData table;
    if (ParseSizeFile(bytes, context, &table).Succeeded()) {
        CSizeTableData again;
        if (!ParseSizeFile(SizeFileBytes(table), context, &again).Succeeded()) std::abort();
        CSizeTableData dropped = table;
        dropped.DropEmptyRowsAndLines();
        if (again != dropped) std::abort();
    }
    (void)ParseSmlFile(bytes, context, &table);
    (void)ParseDictEntries(text);
    (void)ParseGradeStepValues(text);

    CGradeClip clip;
    if (ParseGradeClipText(text, &clip)) {
        const std::string written = GradeClipText(clip);
        CGradeClip reread;
        if (!ParseGradeClipText(written, &reread) || GradeClipText(reread) != written) std::abort();
        AdaptGradeClip(&clip, 7, 3, 10);
    }

    CSheetRows records;
    if (ParseXlsxSheet(bytes, &records)) (void)TableFromExcelRows(records, &colors, &table);
    return 0;
}
