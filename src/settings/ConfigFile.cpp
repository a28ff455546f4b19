// Reader and writer of "config.dat", both driven by one table of the stored
// fields in file order. Each row names its setting, its stored form and the
// versions that hold it. The reader stages every value of the file and applies
// them only after the last field was read, so a damaged file changes nothing.
#include "settings/ConfigFile.h"
#include "settings/SettingsStrings.h"

#include "platform/AppFolders.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/Settings.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <variant>
#include <vector>

namespace {

// ReadConfigData compares this text before it reads anything else, and WriteConfigData puts it
// first in the file. Changing it makes every existing settings file come back as Refused.
constexpr const char* kSignature = "VLGTZ";

// A kind fixes three things at once: the bytes in the file, the CStaged alternative that ReadField
// returns, and the pointer type the row must carry. A new kind therefore needs a matching case in
// ReadField, ApplyField and WriteField, and the three have to agree.
enum class EKind {
    Int,        // int32 into an int setting
    Ints,       // m_nCount int32 into an int array
    Color,      // int32 into a COLORREF setting
    Float,      // 4-byte float
    Double,     // 8-byte double
    String,     // the archive's length-prefixed string
    Strings,    // m_nCount strings into a string array
    Font,       // a font record
    Palette,    // a count n (at most 64), then n colours of the line palette
    PairList,   // an int32 count, then pairs of int32
    Zero,       // int32 written 0, read and ignored
    SkipInt,    // int32 of old files, read and ignored, never written
    SkipDouble, // m_nCount doubles of old files, read and ignored, never written
    Digitizer,  // the digitizer settings body of old files
    BuildDate,  // int32 written as the build date, read and ignored
};

using CTarget = std::variant<std::monostate, int*, COLORREF*, float*, double*, std::string*, LOGFONT*,
                             CPointList*, CDigitizerSettings*>;

// One row of the table. m_target must hold the pointer type that the cases for m_kind ask for,
// because TargetOf uses std::get, which throws std::bad_variant_access on a mismatch. Kinds that
// store nothing leave it as std::monostate.
struct CConfigField {
    EKind m_kind;
    CTarget m_target;
    int m_nFirst = 0;  // first version holding the field
    // Last version holding the field, itself included. WriteConfigData tests rows against
    // kConfigVersion, so a row whose last version lies below that is still read from old files but
    // no longer written.
    int m_nLast = INT_MAX;
    // Number of elements for Ints, Strings and SkipDouble; a plain String relies on the default of
    // 1. It comes from the table and not from the file, so changing it changes the file layout.
    int m_nCount = 1;

    // Both ends count: a row with Between(102, 106) is present in versions 102 and 106 and absent
    // from 101 and 107.
    bool InVersion(int version) const { return version >= m_nFirst && version <= m_nLast; }
};

// Version gates of the table.
struct CGate {
    int m_nFirst = 0;
    int m_nLast = INT_MAX;
};
constexpr CGate kAlways{};
constexpr CGate From(int first) { return {first, INT_MAX}; }
// Until(n) and From(n + 1) split the versions without gap or overlap. That is how one setting can
// have two rows at different places in the file: g_GrainLineShowInfo uses From(106) early in the
// table and Until(105) further down.
constexpr CGate Until(int last) { return {0, last}; }
constexpr CGate Between(int first, int last) { return {first, last}; }

// Builds a row from a kind, a target and a gate. Kinds without a setting pass {} as the target,
// which becomes std::monostate.
CConfigField Field(EKind kind, CTarget target, CGate gate = kAlways, int count = 1) {
    return {kind, target, gate.m_nFirst, gate.m_nLast, count};
}
// The short helpers below pair a kind with the only pointer type it accepts, so the compiler
// catches a wrong target there. Direct calls to Field have no such check.
CConfigField I(int* p, CGate gate = kAlways) { return Field(EKind::Int, p, gate); }
CConfigField C(COLORREF* p, CGate gate = kAlways) { return Field(EKind::Color, p, gate); }
CConfigField D(double* p, CGate gate = kAlways) { return Field(EKind::Double, p, gate); }
CConfigField S(std::string* p, CGate gate = kAlways) { return Field(EKind::String, p, gate); }
CConfigField Font(LOGFONT* p, CGate gate = kAlways) { return Field(EKind::Font, p, gate); }

// Every field after the signature and the version, in file order.
std::vector<CConfigField> BuildFieldTable() {
    // The order of the rows is the file format. Nothing in the file marks where a field begins, so
    // moving, removing or retyping a row shifts everything read after it. A new field needs a From
    // gate with a newly raised kConfigVersion; older files then skip the row, consume no bytes for
    // it, and leave the setting at its current value. A field that is dropped keeps its row with
    // an Until gate, or becomes a skip kind, so that old files still line up.
    return {
        Field(EKind::Zero, {}), Field(EKind::Zero, {}),
        // The first settings block: units, plot switches, grain line, fonts, display switches.
        I(&g_LengthUnit), I(&g_LengthPrecision), I(&g_FractionDefaultDenominator),
        I(&g_PointDotSize), I(&g_PointMarkSize2), I(&g_PointMarkSize3),
        Field(EKind::Float, &g_LineThickness),
        I(&g_PlotLineWidth), I(&g_PlotPointRadius),
        I(&g_PlotDashLength1), I(&g_PlotDashLength2), I(&g_PlotDashLength3),
        I(&g_PlotCutOutline), I(&g_PlotFixedSegment), I(&g_PlotCutSegment),
        I(&g_PlotGrainLine), I(&g_PlotNetNotches), I(&g_PlotSeamOutline),
        I(&g_PlotInnerLineStyle), I(&g_PlotOuterLineType), I(&g_PlotSameNotchType), I(&g_PlotNotchType),
        C(&g_AnnotationColor), Font(&g_GrainLineFont), S(&g_GrainLineText1), S(&g_GrainLineText2),
        I(&g_GrainLineShowInfo, From(106)), I(&g_GrainLineTextScaled, From(108)),
        I(&g_GrainLineAllSizeNames, From(116)),
        I(&g_GrainLineFixedSize), I(&g_GrainLineLength), I(&g_GrainLineLength2),
        I(&g_ShowSeamLines), I(&g_ShowSeamAmount), Font(&g_SizeVariableFont),
        I(&g_ShowGradePoints), I(&g_ShowNonGradePoints), I(&g_ShowAssistLines), I(&g_ShowTempAssistLines),
        C(&g_TempAssistLineColor), C(&g_ReferenceLineColor, From(119)),
        I(&g_ShowStitchLines, From(118)), I(&g_ShowQuiltLines, From(118)),
        I(&g_ShowReferenceLines, From(119)),
        Font(&g_SeamAmountFont), C(&g_ShadowColor),
        I(&g_PlotSymmetricWhole, From(122)), I(&g_ShowGradeNotes, From(127)),
        Font(&g_GradeNoteFont, From(128)), I(&g_GradeNoteSize1, From(128)), I(&g_GradeNoteSize2, From(128)),
        C(&g_LaserTemplateColor, From(130)),
        // The rest of the file.
        Field(EKind::Palette, g_LineColorPalette),
        C(&g_PieceListBackColor, Until(112)), C(&g_PieceListOutlineColor, Until(112)),
        C(&g_PieceListNumberColor, Until(112)), C(&g_ViewBackColor, Until(112)),
        C(&g_MarkColor1, Until(112)), C(&g_MarkColor2, Until(112)), C(&g_MarkColor3, Until(112)),
        C(&g_MarkColor4, Until(112)), C(&g_SizeHintColor, Until(112)), C(&g_PieceColor, Until(112)),
        C(&g_SelectedPieceColor, Until(112)), C(&g_PieceMarkColor1, Until(112)),
        C(&g_PieceMarkColor2, Until(112)), C(&g_ScanBackColor, Until(112)), C(&g_GridColor, Until(112)),
        I(&g_ShowRulers), I(&g_PieceListSide), I(&g_ShowPieceList),
        I(&g_LineStyle), I(&g_LineKind), I(&g_CurveShapeKind), I(&g_CurveShapeVariant),
        I(&g_SpreadLength1), I(&g_SpreadLength2), I(&g_AssistLineOutput), I(&g_ViewCursorOption),
        I(&g_PickRadius), S(&g_LastFilePath),
        Field(EKind::Digitizer, &g_DigitizerSettings, Until(kLastConfigWithDigitizer)),
        I(&g_NotchType), I(&g_NotchWidth), I(&g_NotchDepth), D(&g_NotchAngle), I(&g_NotchCommand),
        I(&g_NotchOption), I(&g_DoubleNotchSpacing), I(&g_CornerNotchValue),
        I(&g_MultiNotchOneWay, From(123)),
        I(&g_DrillDlgValue), D(&g_DrillDlgNumber),
        Field(EKind::Ints, &g_DrillPresets[0][0], kAlways, kDrillPresetRows * kDrillPresetColumns),
        I(&g_DrillRadius), I(&g_ConfigReserved[0]),
        I(&g_DartPunchTip), I(&g_DartPunchWaist), I(&g_DartPunchBase),
        I(&g_MatchNotchValue1), I(&g_MatchNotchValue2), I(&g_VDartValue),
        I(&g_TemplateLength1), I(&g_TemplateCount), I(&g_TemplateLength2), I(&g_ScaleDlgMode),
        I(&g_PleatSpreadMode), I(&g_PleatSpreadValue1), I(&g_PleatSpreadValue2), I(&g_PleatSpreadFlag1),
        I(&g_PleatSpreadFlag2, From(126)),
        C(&g_LineColor), I(&g_DefaultPieceCount), I(&g_ViewFitMargin),
        I(&g_ShowPaperRange, Until(108)),
        I(&g_DigitizerNotchPointType, Until(kLastConfigWithDigitizer)),
        I(&g_MatchOneSize), I(&g_PointDlgValue), I(&g_ShowChordHeight), I(&g_ShowDrafting),
        I(&g_ShowPieces), I(&g_FillPieces), I(&g_ShowOnePiece), D(&g_ScreenWidthMM),
        I(&g_AutoBackup.m_nUse), I(&g_AutoBackup.m_nInterval), I(&g_AutoBackup.m_nEveryStep),
        I(&g_BackupByStyleName, From(110)),
        I(&g_FixedSaveFolderOnly), S(&g_FixedSaveFolder),
        Field(EKind::Strings, g_DictionaryNames, kAlways, kDictionaryCount),
        I(&g_SaveCopyOnSave, From(120)), S(&g_SaveCopyFolder, From(120)),
        I(&g_DrillCommand), I(&g_GrainLineDirection),
        // Files before 106 kept the grain-line information switch here.
        I(&g_GrainLineShowInfo, Until(105)),
        S(&g_SizeDlgText), I(&g_GradeBarOption),
        I(&g_SizeNamesByGradeType, From(121)), I(&g_AutoGradeSign, From(118)),
        S(&g_BaseSizeName), I(&g_GradeAllGroups), I(&g_ConfigReserved[1]),
        I(&g_HVCorrectValue1), I(&g_HVCorrectValue2), I(&g_ConfigReserved[2]),
        I(&g_HVCorrectValue3, From(101)),
        I(&g_ShowByFabricOption), I(&g_ScissorsOption), I(&g_ShowVariableNotes), I(&g_UseSmoothCurves),
        I(&g_LanguageIndex), I(&g_ConfigReserved[3]),
        I(&g_AutoSeamAllowance), I(&g_AutoSeamAmount), I(&g_SizeDlgOption),
        S(&g_PictureLibraryPath), S(&g_StyleDlgPath, From(109)),
        I(&g_QuiltOption1), I(&g_QuiltOption2), I(&g_QuiltOption3), I(&g_QuiltOption4),
        I(&g_QuiltOption5), I(&g_QuiltOption6), D(&g_QuiltAngle1), D(&g_QuiltAngle2),
        I(&g_QuiltSpacing), I(&g_QuiltOption7), I(&g_QuiltOption8),
        I(&g_StitchOption1), I(&g_StitchOption2), I(&g_StitchOption3), I(&g_StitchOption4),
        I(&g_StitchOption5), I(&g_StitchOption6), I(&g_StitchLength1), I(&g_StitchLength2),
        I(&g_StitchOption7),
        Field(EKind::Ints, g_ASTMExportOptions, kAlways, 4),
        I(&g_ASTMExportOptions[4], From(112)),
        I(&g_ASTMExportMore1, From(124)), I(&g_ASTMExportMore2, From(124)),
        I(&g_PhotoOption1, From(102)), I(&g_PhotoOption2, From(102)),
        Field(EKind::SkipInt, {}, Between(102, 106)),
        D(&g_PhotoValue1, From(102)), D(&g_PhotoValue2, From(102)),
        Field(EKind::SkipDouble, {}, Between(102, 106), 3),
        I(&g_PhotoOption3, From(107)), I(&g_PhotoOption4, From(107)),
        I(&g_PhotoOption5, From(102)), I(&g_PhotoOption6, From(102)), S(&g_PhotoText, From(102)),
        I(&g_ConfigReserved[4], From(103)),
        I(&g_PhotoOption7, From(124)), Field(EKind::PairList, &g_PhotoPoints, From(124)),
        I(&g_PhotoOption8, From(124)),
        I(&g_ShowExactWithFractions, From(102)),
        I(&g_ASTMExportMore3, From(104)), I(&g_ASTMExportMore4, From(104)),
        I(&g_DXFImportOption1, From(125)), I(&g_DXFImportOption2, From(125)),
        I(&g_InterliningOption, From(105)), I(&g_HatchOption, From(105)),
        I(&g_HatchSpacing, From(105)), D(&g_HatchAngle, From(105)),
        I(&g_GradeBarOption2, From(111)),
        Font(&g_ToolHintFont), Font(&g_TextToolFont), Font(&g_SystemDisplayFont),
        I(&g_AutoArrangeOption, From(114)),
        D(&g_PrintValue1, From(115)), D(&g_PrintValue2, From(115)), D(&g_PrintValue3, From(115)),
        D(&g_PrintValue4, From(115)), I(&g_PrintOption1, From(115)), I(&g_PrintOption2, From(115)),
        I(&g_PrintOption3, From(115)), D(&g_PrintScale, From(115)), I(&g_PrintOption4, From(115)),
        I(&g_WheelZoom, From(117)),
        I(&g_NotchDlgValue, From(129)), I(&g_NotchDlgValue2, From(129)),
        I(&g_HatchLength1, From(130)), I(&g_HatchLength2, From(130)), I(&g_HatchLength3, From(130)),
        Field(EKind::BuildDate, {}, From(132)),
    };
}

// The table is built on the first call and never changes afterwards, so ReadConfigData can keep
// pointers to its rows while it stages values.
const std::vector<CConfigField>& FieldTable() {
    static const std::vector<CConfigField> table = BuildFieldTable();
    return table;
}

// One field's value read from a file, held until the whole file has been read.
// The digitizer body is large and rare: it is held on the heap to keep the rest small.
using CStaged = std::variant<std::monostate, std::vector<int>, std::vector<COLORREF>, float, double,
                             std::vector<std::string>, LOGFONT, CPointList, std::unique_ptr<CDigitizerSettings>>;

// T cannot be deduced and has to be named by the caller. The row is const but the setting behind
// the pointer is not, so the result can be written through. Rows holding std::monostate must not
// get here, as std::get would throw.
template <class T>
T* TargetOf(const CConfigField& f) {
    return std::get<T*>(f.m_target);
}

// Used for counts and for fields whose value is dropped, where there is no setting to read into.
int ReadInt(CArchive& ar) {
    int v = 0;
    ar >> v;
    return v;
}

// Takes exactly the bytes of one field from the archive, also when the value is ignored, so that
// the next row starts at the right place. It changes no setting; the result goes to ApplyField
// later, which expects the alternative chosen here for the same kind.
CStaged ReadField(CArchive& ar, const CConfigField& f) {
    switch (f.m_kind) {
    case EKind::Int:
        return std::vector<int>{ReadInt(ar)};
    case EKind::Ints: {
        // The size of the whole block is passed before the vector is allocated: 4 bytes per int,
        // so the row with 4 export options asks for 16. The factor is unsigned 64-bit, so the
        // product is not computed in int.
        ar.EnsureBytesLeft(4ull * static_cast<ULONGLONG>(f.m_nCount));
        std::vector<int> values(static_cast<std::size_t>(f.m_nCount));
        for (int& v : values) ar >> v;
        return values;
    }
    // A single colour is staged as a vector of one, which lets ApplyField handle Color and Palette
    // with the same copy.
    case EKind::Color: {
        DWORD c = 0;
        ar >> c;
        return std::vector<COLORREF>{c};
    }
    case EKind::Palette: {
        // The count comes from the file, and the range test on it also protects ApplyField: its
        // std::copy has no bound of its own and would run past the end of g_LineColorPalette with
        // more than 64 colours. A count of 0 passes and gives an empty vector.
        const int n = ReadInt(ar);
        // The palette has 64 entries; a larger count is not a palette this program wrote.
        if (n < 0 || n > kLineColorPaletteSize) throw CArchiveException(CArchiveException::badLength, "");
        // The second argument is the size of one stored colour in bytes, so 40 colours stand for
        // 160 bytes. The check comes before the allocation.
        ar.CheckCount(n, 4);
        std::vector<COLORREF> colors(static_cast<std::size_t>(n));
        for (COLORREF& c : colors) ar >> c;
        return colors;
    }
    case EKind::Float: {
        float v = 0;
        ar >> v;
        return v;
    }
    case EKind::Double: {
        double v = 0;
        ar >> v;
        return v;
    }
    case EKind::String:
    case EKind::Strings: {
        // String and Strings differ only in m_nCount, so one loop serves both. Each text carries
        // its own length in the file.
        std::vector<std::string> texts(static_cast<std::size_t>(f.m_nCount));
        for (std::string& t : texts) t = ar.ReadCString();
        return texts;
    }
    case EKind::Font: {
        LOGFONT lf;
        ar >> lf;
        return lf;
    }
    case EKind::PairList: {
        // The number of pairs is taken from the file, so it is checked against 8 bytes per pair
        // before the loop starts; 3 pairs stand for 24 bytes.
        const int n = ReadInt(ar);
        ar.CheckCount(n, 8);
        CPointList points;
        for (int i = 0; i < n; ++i) {
            CPoint p;
            ar >> p.x >> p.y;
            points.AddTail(p);
        }
        return points;
    }
    case EKind::Digitizer: {
        // Loading goes into a copy of the current settings. If Serialize throws, the live object
        // is untouched, and whatever Serialize does not load keeps its current value when
        // ApplyField assigns the copy back.
        auto digitizer = std::make_unique<CDigitizerSettings>(*TargetOf<CDigitizerSettings>(f));
        digitizer->Serialize(ar);
        return digitizer;
    }
    case EKind::Zero:
    case EKind::SkipInt:
    case EKind::BuildDate:
        // The four bytes are consumed only to reach the next field. The empty result is
        // std::monostate, which ApplyField does not look at for these kinds.
        ReadInt(ar);
        return {};
    case EKind::SkipDouble:
        // Each double takes 8 bytes, so the row with a count of 3 steps over 24 bytes.
        for (int i = 0; i < f.m_nCount; ++i) {
            double ignored = 0;
            ar >> ignored;
        }
        return {};
    }
    // Every listed kind has returned by now; this line is reached only if m_kind holds some other
    // value.
    return {};
}

// Moves one staged value into its setting. It must get the value that ReadField produced for the
// same row, since std::get throws when the variant holds another alternative. ReadConfigData calls
// it only once all fields have been read.
void ApplyField(const CConfigField& f, const CStaged& value) {
    switch (f.m_kind) {
    case EKind::Int:
    case EKind::Ints: {
        const auto& values = std::get<std::vector<int>>(value);
        // Copies as many ints as were staged, one for Int and m_nCount for Ints, so the array
        // behind the target needs at least that many elements.
        std::copy(values.begin(), values.end(), TargetOf<int>(f));
        break;
    }
    case EKind::Color:
    case EKind::Palette: {
        // A shorter palette sets its first entries; the others keep their colours.
        const auto& colors = std::get<std::vector<COLORREF>>(value);
        std::copy(colors.begin(), colors.end(), TargetOf<COLORREF>(f));
        break;
    }
    case EKind::Float:
        *TargetOf<float>(f) = std::get<float>(value);
        break;
    case EKind::Double:
        *TargetOf<double>(f) = std::get<double>(value);
        break;
    case EKind::String:
    case EKind::Strings: {
        const auto& texts = std::get<std::vector<std::string>>(value);
        // The copy comes first because the name check that follows works on g_DictionaryNames
        // itself. That row is recognised by its target address; all other strings are taken over
        // as they were read.
        std::copy(texts.begin(), texts.end(), TargetOf<std::string>(f));
        // A dictionary name becomes part of a path: one that could leave the
        // dictionary folder or match other files reads as no dictionary.
        if (TargetOf<std::string>(f) == g_DictionaryNames)
            for (std::string& name : g_DictionaryNames)
                if (!IsSafeDictionaryName(name)) name.clear();
        break;
    }
    case EKind::Font:
        *TargetOf<LOGFONT>(f) = std::get<LOGFONT>(value);
        break;
    case EKind::PairList:
        *TargetOf<CPointList>(f) = std::get<CPointList>(value);
        break;
    case EKind::Digitizer:
        *TargetOf<CDigitizerSettings>(f) = *std::get<std::unique_ptr<CDigitizerSettings>>(value);
        break;
    // Nothing was staged for these kinds, and their rows have no target to write to.
    case EKind::Zero:
    case EKind::SkipInt:
    case EKind::SkipDouble:
    case EKind::BuildDate:
        break;
    }
}

// Counterpart of ReadField that takes its values straight from the live settings. Each case has to
// write the same widths in the same order as ReadField reads them, or every later field is misread
// on the next load.
void WriteField(CArchive& ar, const CConfigField& f) {
    switch (f.m_kind) {
    case EKind::Int:
        ar << *TargetOf<int>(f);
        break;
    case EKind::Ints:
        for (int i = 0; i < f.m_nCount; ++i) ar << TargetOf<int>(f)[i];
        break;
    case EKind::Color:
        // The cast fixes the type to the DWORD that ReadField extracts for a colour.
        ar << static_cast<DWORD>(*TargetOf<COLORREF>(f));
        break;
    case EKind::Palette:
        // The full palette is written each time, even after a file with a shorter one was loaded:
        // a count of 64 and then 64 colours, 260 bytes together.
        ar << kLineColorPaletteSize;
        for (int i = 0; i < kLineColorPaletteSize; ++i) ar << static_cast<DWORD>(TargetOf<COLORREF>(f)[i]);
        break;
    case EKind::Float:
        ar << *TargetOf<float>(f);
        break;
    case EKind::Double:
        ar << *TargetOf<double>(f);
        break;
    case EKind::String:
    case EKind::Strings:
        for (int i = 0; i < f.m_nCount; ++i) ar.WriteCString(TargetOf<std::string>(f)[i]);
        break;
    case EKind::Font:
        ar << *TargetOf<LOGFONT>(f);
        break;
    case EKind::PairList: {
        CPointList& points = *TargetOf<CPointList>(f);
        // The count has to come first, since ReadField needs it to know how many pairs follow. An
        // empty list writes just a 0.
        ar << points.GetCount();
        for (const CPoint& p : points) ar << p.x << p.y;
        break;
    }
    case EKind::Digitizer:
        // The same Serialize serves both directions, depending on the archive's mode. The row's
        // gate ends at kLastConfigWithDigitizer, so this case is not reached through
        // WriteConfigData once kConfigVersion is above that.
        TargetOf<CDigitizerSettings>(f)->Serialize(ar);
        break;
    case EKind::Zero:
        // The literal is an int, so it takes the same four bytes that ReadInt consumes for this
        // kind.
        ar << 0;
        break;
    case EKind::BuildDate:
        ar << ConfigBuildDate();
        break;
    case EKind::SkipInt:
    case EKind::SkipDouble:
        break;  // old fields, never written
    }
}

// Finds the month by comparing three letters at a time. "Mar" matches at i = 2, letters 6 to 8 of
// kMonths, and gives 3. The comparison is case-sensitive, and text that matches no month gives 1.
constexpr int MonthNumber(const char* m) {
    constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    for (int i = 0; i < 12; ++i)
        if (kMonths[3 * i] == m[0] && kMonths[3 * i + 1] == m[1] && kMonths[3 * i + 2] == m[2]) return i + 1;
    return 1;
}

// __DATE__ reads "Mmm dd yyyy", the day padded with a space.
constexpr int BuildDateFrom(const char* date) {
    // A one-digit day has a space at index 4, which counts as 0 tens: " 5" gives 0 * 10 + 5 = 5,
    // while "17" gives 1 * 10 + 7 = 17.
    const int day = (date[4] == ' ' ? 0 : date[4] - '0') * 10 + (date[5] - '0');
    const int year = (date[7] - '0') * 1000 + (date[8] - '0') * 100 + (date[9] - '0') * 10 + (date[10] - '0');
    // Year, month and day get separate decimal places, so a later date is always a larger number.
    // Month 3 and day 5 add 305 to the year times 10000.
    return year * 10000 + MonthNumber(date) * 100 + day;
}

// The fallback keeps messages from ending after their colon when an exception carries no text.
std::string ExceptionText(const CException& e) {
    const std::string what = e.what();
    return what.empty() ? std::string("the file is damaged") : what;
}

}  // namespace

// __DATE__ is filled in when this source file is compiled, so the number stays the same in builds
// that do not recompile it.
int ConfigBuildDate() { return BuildDateFrom(__DATE__); }

// Reads the signature, the version and then the fields, in that order. The status starts as
// Refused and becomes Read only at the end, so every early return reports a refusal without having
// to set it.
CConfigResult ReadConfigData(CArchive& ar) {
    CConfigResult result;
    result.m_status = CConfigResult::Refused;
    std::vector<std::pair<const CConfigField*, CStaged>> staged;
    // Space for all rows is reserved at once, so the staged values are not moved around as the
    // vector grows. Each entry points to its row in the static table.
    staged.reserve(FieldTable().size());
    try {
        if (ar.ReadCString() != kSignature) {
            result.m_strError = "not a settings file";
            return result;
        }
        // The number is read straight into the result, so a caller also sees the version of a file
        // that is refused for it. Both limits, kOldestConfigVersion and kConfigVersion, are
        // themselves accepted.
        ar >> result.m_nVersion;
        if (result.m_nVersion > kConfigVersion || result.m_nVersion < kOldestConfigVersion) {
            result.m_strError = "settings file version " + std::to_string(result.m_nVersion) + " is not supported";
            return result;
        }
        // Rows are chosen by the version of the file being read, not by the current one. A row
        // outside its gate is neither read nor staged, so its setting keeps the value it had.
        for (const CConfigField& f : FieldTable())
            if (f.InVersion(result.m_nVersion)) staged.emplace_back(&f, ReadField(ar, f));
    } catch (const CException& e) {
        // Gets here from a failure at any point of reading. The staged values are dropped with the
        // vector and no setting has changed, as applying starts only after the try block.
        result.m_strError = "damaged settings file: " + ExceptionText(e);
        return result;
    }
    // Values are applied in file order. The two rows of g_GrainLineShowInfo cannot overwrite each
    // other here, because their gates never admit the same version.
    for (const auto& [field, value] : staged) ApplyField(*field, value);
    result.m_status = CConfigResult::Read;
    return result;
}

// The version stored in the file and the version used to select the rows have to be the same
// number, since the reader picks its rows by the stored one. Exceptions are left to the caller.
void WriteConfigData(CArchive& ar) {
    ar.WriteCString(kSignature);
    ar << kConfigVersion;
    for (const CConfigField& f : FieldTable())
        if (f.InVersion(kConfigVersion)) WriteField(ar, f);
}

// Opens the file and hands it to ReadConfigData. A file that does not exist is not an error: the
// result goes back as constructed, with no message. Any other reason for a failed open gives
// Refused.
CConfigResult ReadConfigFile(const std::string& path) {
    CFile file;
    CFileException openError(CFileException::none, path);
    if (!file.Open(path, CFile::modeRead, &openError)) {
        CConfigResult result;
        if (openError.m_cause != CFileException::fileNotFound) {
            result.m_status = CConfigResult::Refused;
            result.m_strError = "cannot open " + path;
        }
        return result;
    }
    CArchive ar(&file, CArchive::load);
    CConfigResult result = ReadConfigData(ar);
    // The result is complete by now, so the archive only has to be let go. In MFC, Abort does this
    // without throwing, unlike Close.
    ar.Abort();
    return result;
}

// Writes through CAtomicSaveFile and reports failure by its return value. An exception in any step
// skips Commit. The error pointer may be null when the caller does not want the text.
bool WriteConfigFile(const std::string& path, std::string* error) {
    try {
        CAtomicSaveFile file(path);
        CArchive ar(&file, CArchive::store);
        WriteConfigData(ar);
        // The order matters: the archive buffers its output, and Close passes the rest on to the
        // file, so Commit has to come after it.
        ar.Close();
        file.Commit();
        return true;
    } catch (const CException& e) {
        if (error) *error = FormatResString(IDS_CANNOT_WRITE_SETTINGS, {path, ExceptionText(e)});
        return false;
    }
}

// Loads config.dat first, because its status and version decide what happens with the other files.
// Their errors go into separate strings and leave m_config as it is.
CReadConfigResult ReadConfig() {
    CReadConfigResult result;
    result.m_config = ReadConfigFile(DataFilePath("data", "config.dat"));
    // The other two files follow only a settings file that was read.
    if (result.m_config.m_status != CConfigResult::Read) return result;
    // Up to kLastConfigWithDigitizer the digitizer settings are inside config.dat and were applied
    // with the table. Reading DigiConfig.dat as well would put its values over them.
    if (result.m_config.m_nVersion > kLastConfigWithDigitizer)
        result.m_strDigitizerError = LoadDigitizerConfig(DataFilePath("data", "DigiConfig.dat"));
    result.m_strCustomBarError = ReadCustomBarFile().m_strError;
    return result;
}

// Writes config.dat and then the digitizer file, stopping at the first failure. When only the
// second one fails, config.dat has already been committed, so false does not mean that nothing was
// written.
bool WriteConfig(std::string* error) {
    if (!WriteConfigFile(DataFilePath("data", "config.dat"), error)) return false;
    return SaveDigitizerConfig(DataFilePath("data", "DigiConfig.dat"), error);
}
