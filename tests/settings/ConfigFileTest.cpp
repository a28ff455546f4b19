// "config.dat": files of old and current versions built field by field with the
// archive, the writer repeating a version-132 file byte for byte, and damaged,
// truncated and newer files refused without touching a setting.
#include "settings/ConfigFile.h"

#include "platform/AppFolders.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/TempDir.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>

namespace {

// Builds a settings file of one version in memory, field by field in the order
// the format gives, every stored field with a value no default has; records for
// every setting what the reader must leave in it.
class CFixture {
public:
    explicit CFixture(int version, int paletteCount = kLineColorPaletteSize)
        : m_nVersion(version), m_nPaletteCount(paletteCount) {}

    // Call right after SetDefaultSettings: fields absent from the version must keep the current values.
    std::vector<BYTE> Build();
    // After reading the file: every field has what the file held or its default.
    void Check() const {
        // The checks use EXPECT, so one wrong setting does not hide the others.
        for (const auto& [setting, check] : m_checks) check();
    }
    // Where a field starts in the built file.
    std::size_t Offset(const std::string& mark) const { return m_marks.at(mark); }

private:
    // Both ends are inclusive: a field declared with 106 is present in 106, and one ending at 105
    // is last present in 105.
    bool In(int first, int last) const { return m_nVersion >= first && m_nVersion <= last; }
    // Assigns over an earlier entry, while Absent uses emplace and leaves an existing one alone. A
    // setting stored at two places depending on the version needs both: for version 105
    // g_GrainLineShowInfo is first noted as absent and then replaced by the stored value; for 106
    // the stored value comes first and the later absence is ignored.
    void Present(const void* setting, std::function<void()> check) { m_checks[setting] = std::move(check); }
    // A setting absent from this version keeps its value, unless another field sets it.
    template <class T>
    void Absent(const char* name, T* setting) {
        // Copied while the file is being built, so the check compares with the state before
        // reading, not with whatever the setting holds later.
        const T value = *setting;
        m_checks.emplace(setting, [=] { EXPECT_EQ(*setting, value) << name << " should keep its value"; });
    }
    void Mark(const std::string& name) {
        // The archive buffers its output. Without the flush the file position would lag behind the
        // fields already written and the mark would point too early.
        m_ar->Flush();
        m_marks[name] = static_cast<std::size_t>(m_file.GetPosition());
    }

    void Int(const char* name, int* setting, int first = 0, int last = INT_MAX) {
        if (!In(first, last)) return Absent(name, setting);
        // Each stored value uses up a number, so neighbouring fields differ and a reader that
        // swaps or skips one fails the check. With the counter starting at 1000, g_LengthUnit gets
        // 1000 and g_LengthPrecision 1001.
        const int v = m_nNext++;
        *m_ar << v;
        Present(setting, [=] { EXPECT_EQ(*setting, v) << name; });
    }
    void Color(const char* name, COLORREF* setting, int first = 0, int last = INT_MAX) {
        if (!In(first, last)) return Absent(name, setting);
        // The counter goes into the low bytes: 1000 gives 0xA003E8.
        const COLORREF v = 0xA00000u + static_cast<COLORREF>(m_nNext++);
        *m_ar << v;
        Present(setting, [=] { EXPECT_EQ(*setting, v) << name; });
    }
    void Double(const char* name, double* setting, int first = 0, int last = INT_MAX) {
        if (!In(first, last)) return Absent(name, setting);
        // A quarter is exact in binary, so the value can be compared for equality after the round
        // trip.
        const double v = m_nNext++ + 0.25;
        *m_ar << v;
        Present(setting, [=] { EXPECT_EQ(*setting, v) << name; });
    }
    void String(const char* name, std::string* setting, int first = 0, int last = INT_MAX) {
        if (!In(first, last)) return Absent(name, setting);
        // The text mixes multi-byte characters with the number, so both the encoding and the
        // position of the field are tested.
        const std::string v = "文字" + std::to_string(m_nNext++);
        *m_ar << v;
        Present(setting, [=] { EXPECT_EQ(*setting, v) << name; });
    }
    void Font(const char* name, LOGFONT* setting, int first = 0, int last = INT_MAX) {
        if (!In(first, last)) {
            // Fonts are compared through their text form here, so the general Absent, which
            // compares with ==, is not used; emplace keeps the same rule that a stored value wins.
            const LOGFONT before = *setting;
            m_checks.emplace(setting, [=] { EXPECT_EQ(FontText(*setting), FontText(before)) << name; });
            return;
        }
        LOGFONT v;
        // One number serves the whole font. The width is one more than the height, and escapement
        // and orientation differ, so exchanged members show up.
        const int n = m_nNext++;
        v.lfHeight = n;
        v.lfWidth = n + 1;
        v.lfEscapement = 900;
        v.lfOrientation = 450;
        v.lfWeight = FW_BOLD;
        v.lfItalic = 1;
        v.lfUnderline = 1;
        v.lfStrikeOut = 1;
        v.lfCharSet = 134;
        v.lfOutPrecision = 3;
        v.lfClipPrecision = 2;
        v.lfQuality = 5;
        v.lfPitchAndFamily = 49;
        v.SetFaceName("宋体" + std::to_string(n));
        *m_ar << v;
        Present(setting, [=] { EXPECT_EQ(FontText(*setting), FontText(v)) << name; });
    }
    void Skip(int count, int first, int last) {  // fields read and thrown away
        // The discarded fields still take numbers from the counter, so a reader that fails to skip
        // them puts a wrong value into the next setting.
        if (In(first, last))
            for (int i = 0; i < count; ++i) *m_ar << m_nNext++;
    }
    // Joins the members into one string, which gives a single comparison and a failure message
    // that shows the whole font.
    static std::string FontText(const LOGFONT& f) {
        return std::to_string(f.lfHeight) + "," + std::to_string(f.lfWidth) + "," + std::to_string(f.lfEscapement) +
               "," + std::to_string(f.lfOrientation) + "," + std::to_string(f.lfWeight) + "," +
               std::to_string(f.lfItalic) + std::to_string(f.lfUnderline) + std::to_string(f.lfStrikeOut) + "," +
               std::to_string(f.lfCharSet) + "," + std::to_string(f.lfOutPrecision) + "," +
               std::to_string(f.lfClipPrecision) + "," + std::to_string(f.lfQuality) + "," +
               std::to_string(f.lfPitchAndFamily) + "," + f.FaceName();
    }

    void Palette();
    void PhotoPoints();
    void Digitizer();

    int m_nVersion;
    // May be smaller than kLineColorPaletteSize; the entries beyond it are then expected to keep
    // their colours.
    int m_nPaletteCount;
    int m_nNext = 1000;
    CMemFile m_file;

public:
    // The writer puts zeros there, so a fixture that is compared byte for byte has to leave this
    // at 0.
    int m_nIgnored = 0;  // what the two ignored fields after the version hold

private:
    // Points to the archive local to Build and is null outside it, so the field helpers that write
    // may run only from within Build.
    CArchive* m_ar = nullptr;
    // Keyed by the address of the setting, which leaves one check per setting even when it is
    // declared twice.
    std::map<const void*, std::function<void()>> m_checks;
    // Filled by Build; a mark that the version does not reach, such as "pairs" before 124, makes
    // Offset throw.
    std::map<std::string, std::size_t> m_marks;
};

// These pass the setting's own text as the name for failure messages, along with its address. The
// ## drops the comma when no version range is given: INT(x, 106) becomes Int("x", &x, 106), and
// INT(x) becomes Int("x", &x).
#define INT(setting, ...) Int(#setting, &setting, ##__VA_ARGS__)
#define COLOR(setting, ...) Color(#setting, &setting, ##__VA_ARGS__)
#define DOUBLE(setting, ...) Double(#setting, &setting, ##__VA_ARGS__)
#define STRING(setting, ...) String(#setting, &setting, ##__VA_ARGS__)
#define FONT(setting, ...) Font(#setting, &setting, ##__VA_ARGS__)

void CFixture::Palette() {
    Mark("palette");
    *m_ar << m_nPaletteCount;
    // Runs over the slots of the setting rather than the stored count, so that the rest get a
    // check too. With a count of 10, entries 0 to 9 are written as 0xB00000 to 0xB00009 and those
    // from 10 on must keep their colours.
    for (int i = 0; i < kLineColorPaletteSize; ++i) {
        if (i < m_nPaletteCount) {
            const COLORREF v = 0xB00000u + static_cast<COLORREF>(i);
            *m_ar << v;
            Present(&g_LineColorPalette[i], [=] { EXPECT_EQ(g_LineColorPalette[i], v) << "palette " << i; });
        } else {
            Absent("palette entry", &g_LineColorPalette[i]);
        }
    }
}

void CFixture::PhotoPoints() {
    // The list of pairs exists from version 124 on; for older files just the number of points is
    // compared.
    if (!In(124, INT_MAX)) {
        const int count = g_PhotoPoints.GetCount();
        m_checks.emplace(&g_PhotoPoints, [=] { EXPECT_EQ(g_PhotoPoints.GetCount(), count); });
        return;
    }
    // Marks the count, not the first point, because the damage tests overwrite the count.
    Mark("pairs");
    // Negative values and 300000, which does not fit in 16 bits, show that the coordinates are
    // read as signed 32-bit numbers.
    const std::vector<CPoint> points = {{1, -2}, {300000, 4}, {-5, 6}};
    *m_ar << static_cast<int>(points.size());
    for (const CPoint& p : points) *m_ar << p.x << p.y;
    Present(&g_PhotoPoints, [=] {
        std::vector<CPoint> read;
        for (const CPoint& p : g_PhotoPoints) read.push_back(p);
        EXPECT_EQ(read, points);
    });
}

void CFixture::Digitizer() {
    // Files up to version 130 carry this block; from 131 on the settings must stay as they were
    // after reading.
    if (!In(0, 130)) {
        const CDigitizerSettings before = g_DigitizerSettings;
        m_checks.emplace(&g_DigitizerSettings, [=] { EXPECT_TRUE(g_DigitizerSettings == before); });
        return;
    }
    // The body: 16 key functions, 26 integers in the settings' order, 56 texts.
    CDigitizerSettings v;
    for (int& key : v.m_nKeyFunctions) key = m_nNext++;
    // This array fixes the order in the file. It serves both for giving out the values and for
    // writing them, so the two cannot drift apart; a change of order here changes the format under
    // test.
    int* const ints[] = {&v.m_nReadWindowWidth, &v.m_nReadWindowHeight, &v.m_nModel, &v.m_nPort, &v.m_nSize,
                         &v.m_nMenuColumns, &v.m_nMenuRows, &v.m_nMenuCorners[0], &v.m_nMenuCorners[1],
                         &v.m_nMenuCorners[2], &v.m_nMenuCorners[3], &v.m_nMenuCorners[4], &v.m_nMenuCorners[5],
                         &v.m_nBaudRate, &v.m_nFormat, &v.m_nParity, &v.m_nDataBits, &v.m_nStopBits,
                         &v.m_nUseConfig, &v.m_nResolution, &v.m_nXonXoff, &v.m_nInterval, &v.m_nXonLim,
                         &v.m_nXoffLim, &v.m_nCalibrationX, &v.m_nCalibrationY};
    for (int* field : ints) *field = m_nNext++;
    for (std::string& text : v.m_strFreeAreaTexts) text = "菜单" + std::to_string(m_nNext++);
    for (int key : v.m_nKeyFunctions) *m_ar << key;
    for (int* field : ints) *m_ar << *field;
    for (const std::string& text : v.m_strFreeAreaTexts) *m_ar << text;
    // The check holds its own copy of v and compares the whole structure at once, so a failure
    // does not name the member.
    Present(&g_DigitizerSettings, [=] { EXPECT_TRUE(g_DigitizerSettings == v) << "digitizer block"; });
}

std::vector<BYTE> CFixture::Build() {
    CArchive ar(&m_file, CArchive::store);
    m_ar = &ar;
    // Stored as a count byte and five letters, so the version that follows starts at offset 6.
    ar << std::string("VLGTZ");
    Mark("version");
    ar << m_nVersion;
    ar << m_nIgnored << m_nIgnored;  // two reserved fields, read and ignored

    INT(g_LengthUnit);
    INT(g_LengthPrecision);
    INT(g_FractionDefaultDenominator);
    INT(g_PointDotSize);
    INT(g_PointMarkSize2);
    INT(g_PointMarkSize3);
    // Written as a 4-byte float, unlike the other fractional settings, which are doubles; 0.75 is
    // exact in both.
    ar << 0.75f;
    Present(&g_LineThickness, [] { EXPECT_EQ(g_LineThickness, 0.75f); });
    INT(g_PlotLineWidth);
    INT(g_PlotPointRadius);
    INT(g_PlotDashLength1);
    INT(g_PlotDashLength2);
    INT(g_PlotDashLength3);
    INT(g_PlotCutOutline);
    INT(g_PlotFixedSegment);
    INT(g_PlotCutSegment);
    INT(g_PlotGrainLine);
    INT(g_PlotNetNotches);
    INT(g_PlotSeamOutline);
    INT(g_PlotInnerLineStyle);
    INT(g_PlotOuterLineType);
    INT(g_PlotSameNotchType);
    INT(g_PlotNotchType);
    COLOR(g_AnnotationColor);
    FONT(g_GrainLineFont);
    Mark("text1");
    STRING(g_GrainLineText1);
    STRING(g_GrainLineText2);
    // Up to version 105 this setting is stored further down, after g_GrainLineDirection; see the
    // second entry there.
    INT(g_GrainLineShowInfo, 106);
    INT(g_GrainLineTextScaled, 108);
    INT(g_GrainLineAllSizeNames, 116);
    INT(g_GrainLineFixedSize);
    INT(g_GrainLineLength);
    INT(g_GrainLineLength2);
    INT(g_ShowSeamLines);
    INT(g_ShowSeamAmount);
    FONT(g_SizeVariableFont);
    INT(g_ShowGradePoints);
    INT(g_ShowNonGradePoints);
    INT(g_ShowAssistLines);
    INT(g_ShowTempAssistLines);
    COLOR(g_TempAssistLineColor);
    COLOR(g_ReferenceLineColor, 119);
    INT(g_ShowStitchLines, 118);
    INT(g_ShowQuiltLines, 118);
    INT(g_ShowReferenceLines, 119);
    FONT(g_SeamAmountFont);
    COLOR(g_ShadowColor);
    INT(g_PlotSymmetricWhole, 122);
    INT(g_ShowGradeNotes, 127);
    FONT(g_GradeNoteFont, 128);
    INT(g_GradeNoteSize1, 128);
    INT(g_GradeNoteSize2, 128);
    COLOR(g_LaserTemplateColor, 130);
    Palette();
    // From here to g_GridColor the colours end with version 112; in later files g_ShowRulers
    // follows the palette directly.
    COLOR(g_PieceListBackColor, 0, 112);
    COLOR(g_PieceListOutlineColor, 0, 112);
    COLOR(g_PieceListNumberColor, 0, 112);
    COLOR(g_ViewBackColor, 0, 112);
    COLOR(g_MarkColor1, 0, 112);
    COLOR(g_MarkColor2, 0, 112);
    COLOR(g_MarkColor3, 0, 112);
    COLOR(g_MarkColor4, 0, 112);
    COLOR(g_SizeHintColor, 0, 112);
    COLOR(g_PieceColor, 0, 112);
    COLOR(g_SelectedPieceColor, 0, 112);
    COLOR(g_PieceMarkColor1, 0, 112);
    COLOR(g_PieceMarkColor2, 0, 112);
    COLOR(g_ScanBackColor, 0, 112);
    COLOR(g_GridColor, 0, 112);
    INT(g_ShowRulers);
    INT(g_PieceListSide);
    INT(g_ShowPieceList);
    INT(g_LineStyle);
    INT(g_LineKind);
    INT(g_CurveShapeKind);
    INT(g_CurveShapeVariant);
    INT(g_SpreadLength1);
    INT(g_SpreadLength2);
    INT(g_AssistLineOutput);
    INT(g_ViewCursorOption);
    INT(g_PickRadius);
    STRING(g_LastFilePath);
    Digitizer();
    INT(g_NotchType);
    INT(g_NotchWidth);
    INT(g_NotchDepth);
    DOUBLE(g_NotchAngle);
    INT(g_NotchCommand);
    INT(g_NotchOption);
    INT(g_DoubleNotchSpacing);
    INT(g_CornerNotchValue);
    INT(g_MultiNotchOneWay, 123);
    INT(g_DrillDlgValue);
    DOUBLE(g_DrillDlgNumber);
    for (int row = 0; row < kDrillPresetRows; ++row)
        for (int column = 0; column < kDrillPresetColumns; ++column) INT(g_DrillPresets[row][column]);
    INT(g_DrillRadius);
    // The reserved numbers are stored and read like real settings; they cannot be dropped, since
    // the fields after them depend on their place.
    INT(g_ConfigReserved[0]);
    INT(g_DartPunchTip);
    INT(g_DartPunchWaist);
    INT(g_DartPunchBase);
    INT(g_MatchNotchValue1);
    INT(g_MatchNotchValue2);
    INT(g_VDartValue);
    INT(g_TemplateLength1);
    INT(g_TemplateCount);
    INT(g_TemplateLength2);
    INT(g_ScaleDlgMode);
    INT(g_PleatSpreadMode);
    INT(g_PleatSpreadValue1);
    INT(g_PleatSpreadValue2);
    INT(g_PleatSpreadFlag1);
    INT(g_PleatSpreadFlag2, 126);
    COLOR(g_LineColor);
    INT(g_DefaultPieceCount);
    INT(g_ViewFitMargin);
    INT(g_ShowPaperRange, 0, 108);
    // Ends with version 130, like the digitizer block; later the value is kept with the digitizer
    // settings outside this file.
    INT(g_DigitizerNotchPointType, 0, 130);
    INT(g_MatchOneSize);
    INT(g_PointDlgValue);
    INT(g_ShowChordHeight);
    INT(g_ShowDrafting);
    INT(g_ShowPieces);
    INT(g_FillPieces);
    INT(g_ShowOnePiece);
    DOUBLE(g_ScreenWidthMM);
    INT(g_AutoBackup.m_nUse);
    INT(g_AutoBackup.m_nInterval);
    INT(g_AutoBackup.m_nEveryStep);
    INT(g_BackupByStyleName, 110);
    INT(g_FixedSaveFolderOnly);
    STRING(g_FixedSaveFolder);
    // Calls String directly, as the macro would use the loop variable's name. The generated texts
    // contain no path characters, so the reader's check of these names leaves them unchanged.
    for (std::string& name : g_DictionaryNames) String("g_DictionaryNames", &name);
    INT(g_SaveCopyOnSave, 120);
    STRING(g_SaveCopyFolder, 120);
    INT(g_DrillCommand);
    INT(g_GrainLineDirection);
    // The older place of this setting. The ranges 0 to 105 and 106 onwards do not overlap, so a
    // file holds it exactly once.
    INT(g_GrainLineShowInfo, 0, 105);
    STRING(g_SizeDlgText);
    INT(g_GradeBarOption);
    INT(g_SizeNamesByGradeType, 121);
    INT(g_AutoGradeSign, 118);
    STRING(g_BaseSizeName);
    INT(g_GradeAllGroups);
    INT(g_ConfigReserved[1]);
    INT(g_HVCorrectValue1);
    INT(g_HVCorrectValue2);
    INT(g_ConfigReserved[2]);
    INT(g_HVCorrectValue3, 101);
    INT(g_ShowByFabricOption);
    INT(g_ScissorsOption);
    INT(g_ShowVariableNotes);
    INT(g_UseSmoothCurves);
    INT(g_LanguageIndex);
    INT(g_ConfigReserved[3]);
    INT(g_AutoSeamAllowance);
    INT(g_AutoSeamAmount);
    INT(g_SizeDlgOption);
    STRING(g_PictureLibraryPath);
    STRING(g_StyleDlgPath, 109);
    INT(g_QuiltOption1);
    INT(g_QuiltOption2);
    INT(g_QuiltOption3);
    INT(g_QuiltOption4);
    INT(g_QuiltOption5);
    INT(g_QuiltOption6);
    DOUBLE(g_QuiltAngle1);
    DOUBLE(g_QuiltAngle2);
    INT(g_QuiltSpacing);
    INT(g_QuiltOption7);
    INT(g_QuiltOption8);
    INT(g_StitchOption1);
    INT(g_StitchOption2);
    INT(g_StitchOption3);
    INT(g_StitchOption4);
    INT(g_StitchOption5);
    INT(g_StitchOption6);
    INT(g_StitchLength1);
    INT(g_StitchLength2);
    INT(g_StitchOption7);
    for (int i = 0; i < 4; ++i) INT(g_ASTMExportOptions[i]);
    INT(g_ASTMExportOptions[4], 112);
    INT(g_ASTMExportMore1, 124);
    INT(g_ASTMExportMore2, 124);
    INT(g_PhotoOption1, 102);
    INT(g_PhotoOption2, 102);
    // Versions 102 to 106 hold one integer here, and three doubles after g_PhotoValue2, that no
    // setting receives.
    Skip(1, 102, 106);
    DOUBLE(g_PhotoValue1, 102);
    DOUBLE(g_PhotoValue2, 102);
    // Written directly because no setting belongs to them. A reader that kept one would store 9.5,
    // which matches no value the checks expect.
    if (In(102, 106))
        for (int i = 0; i < 3; ++i) ar << 9.5;
    INT(g_PhotoOption3, 107);
    INT(g_PhotoOption4, 107);
    INT(g_PhotoOption5, 102);
    INT(g_PhotoOption6, 102);
    STRING(g_PhotoText, 102);
    INT(g_ConfigReserved[4], 103);
    INT(g_PhotoOption7, 124);
    PhotoPoints();
    INT(g_PhotoOption8, 124);
    INT(g_ShowExactWithFractions, 102);
    INT(g_ASTMExportMore3, 104);
    INT(g_ASTMExportMore4, 104);
    INT(g_DXFImportOption1, 125);
    INT(g_DXFImportOption2, 125);
    INT(g_InterliningOption, 105);
    INT(g_HatchOption, 105);
    INT(g_HatchSpacing, 105);
    DOUBLE(g_HatchAngle, 105);
    INT(g_GradeBarOption2, 111);
    FONT(g_ToolHintFont);
    FONT(g_TextToolFont);
    FONT(g_SystemDisplayFont);
    INT(g_AutoArrangeOption, 114);
    DOUBLE(g_PrintValue1, 115);
    DOUBLE(g_PrintValue2, 115);
    DOUBLE(g_PrintValue3, 115);
    DOUBLE(g_PrintValue4, 115);
    INT(g_PrintOption1, 115);
    INT(g_PrintOption2, 115);
    INT(g_PrintOption3, 115);
    DOUBLE(g_PrintScale, 115);
    INT(g_PrintOption4, 115);
    INT(g_WheelZoom, 117);
    INT(g_NotchDlgValue, 129);
    INT(g_NotchDlgValue2, 129);
    INT(g_HatchLength1, 130);
    INT(g_HatchLength2, 130);
    INT(g_HatchLength3, 130);
    // Version 131 still ends with g_HatchLength3. The date comes from the same function the
    // product provides, so the fixture can equal the writer's output byte for byte.
    if (In(132, INT_MAX)) ar << ConfigBuildDate();
    // Closing flushes the archive, so this has to come before the bytes are fetched.
    ar.Close();
    m_ar = nullptr;
    return m_file.GetData();
}

// The stored settings as the writer puts them: the reference for "nothing changed".
std::vector<BYTE> StoredBytes() {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    // Covers the fields of the current version; settings found only in older files, such as
    // g_PieceListBackColor, do not show in these bytes and need a check of their own.
    WriteConfigData(ar);
    ar.Close();
    return file.GetData();
}

CConfigResult ReadBytes(const std::vector<BYTE>& bytes) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    return ReadConfigData(ar);
}

void PutInt(std::vector<BYTE>* bytes, std::size_t offset, std::int32_t v) {
    // Lowest byte first: 133 becomes 85 00 00 00 in hexadecimal, and -1 becomes four FF bytes. The
    // offset must leave four bytes in the vector.
    for (int i = 0; i < 4; ++i) (*bytes)[offset + static_cast<std::size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
}

class ConfigFileTest : public ::testing::Test {
protected:
    // The settings are globals shared by the tests, so they are reset on both sides; TearDown also
    // runs after a failed assertion.
    void SetUp() override { SetDefaultSettings(); }
    void TearDown() override {
        SetDataRootOverride("");
        SetDefaultSettings();
    }
};

TEST_F(ConfigFileTest, EveryVersionRestoresTheFieldsItHolds) {
    // Every version, so that each field's first and last version is pinned; one
    // file carries a shorter palette, whose other entries keep their colours.
    for (int version = kOldestConfigVersion; version <= kConfigVersion; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        // Must come before Build, which records the current values as the expected ones for fields
        // the version lacks. Otherwise values read in the previous round would count as defaults.
        SetDefaultSettings();
        CFixture fixture(version, version == 130 ? 10 : kLineColorPaletteSize);
        // Not zero, so a reader that used either of the two ignored fields would be noticed.
        fixture.m_nIgnored = 77;
        const std::vector<BYTE> bytes = fixture.Build();
        const CConfigResult result = ReadBytes(bytes);
        ASSERT_EQ(result.m_status, CConfigResult::Read) << result.m_strError;
        EXPECT_EQ(result.m_nVersion, version);
        fixture.Check();
    }
}

TEST_F(ConfigFileTest, WriterRepeatsAVersion132FileByteForByte) {
    CFixture fixture(kConfigVersion);
    const std::vector<BYTE> original = fixture.Build();
    ASSERT_EQ(ReadBytes(original).m_status, CConfigResult::Read);
    // Reading put the fixture's values into the settings and writing collects them again, so a
    // field missing, added or moved on either side breaks the equality.
    EXPECT_EQ(StoredBytes(), original);

    // And through a real file: written, every setting reset, read back.
    CTempDir dir;
    std::string error;
    ASSERT_TRUE(WriteConfigFile(dir.Path("config.dat"), &error)) << error;
    // Without the reset the checks below would pass on the values left from the first read, even
    // if the file were not applied.
    SetDefaultSettings();
    const CConfigResult result = ReadConfigFile(dir.Path("config.dat"));
    ASSERT_EQ(result.m_status, CConfigResult::Read) << result.m_strError;
    fixture.Check();
    EXPECT_EQ(StoredBytes(), original);
}

TEST_F(ConfigFileTest, OlderFilesAreWrittenBackAsVersion132) {
    CFixture fixture(112);
    ASSERT_EQ(ReadBytes(fixture.Build()).m_status, CConfigResult::Read);
    // Confirms that the old colour really was applied; otherwise finding the default at the end
    // would prove nothing.
    ASSERT_NE(g_PieceListBackColor, 0xFFFFFFu);
    const std::vector<BYTE> rewritten = StoredBytes();
    SetDefaultSettings();
    const CConfigResult result = ReadBytes(rewritten);
    ASSERT_EQ(result.m_status, CConfigResult::Read);
    EXPECT_EQ(result.m_nVersion, 132);
    // Once in the current format, reading and writing again must not alter a byte.
    EXPECT_EQ(StoredBytes(), rewritten);
    // The 15 colours of old files live in the scheme file from 113 on: not written.
    EXPECT_EQ(g_PieceListBackColor, 0xFFFFFFu);
}

TEST_F(ConfigFileTest, DictionaryNamesThatCouldLeaveTheirFolderReadAsNone) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"号型", "号型"}, {"../escape", ""}, {"a/b", ""}, {"a\\b", ""}, {"*", ""}, {"what?", ""}, {"a..b", ""}};
    // The names are put into the settings directly, and the writer stores them as they are; the
    // check under test happens on reading.
    for (std::size_t i = 0; i < cases.size(); ++i) g_DictionaryNames[i] = cases[i].first;
    const std::vector<BYTE> bytes = StoredBytes();
    SetDefaultSettings();
    // A bad name is emptied by itself: the file is still accepted, and the names in the other
    // slots are unaffected.
    ASSERT_EQ(ReadBytes(bytes).m_status, CConfigResult::Read);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_EQ(g_DictionaryNames[i], cases[i].second);
    }
}

TEST_F(ConfigFileTest, RefusedFilesChangeNothing) {
    CFixture fixture(kConfigVersion);
    // Build must run before the damage functions, since they look up offsets that exist only after
    // it.
    const std::vector<BYTE> good = fixture.Build();
    struct Case {
        const char* name;
        // Applied to a copy of the good file. The large pair count, 0x10000000, would need 2 GiB
        // at 8 bytes a pair, so a reader has to compare it with the bytes left before it reserves
        // memory.
        std::function<void(std::vector<BYTE>*)> damage;
    } cases[] = {
        {"newer version", [&](auto* b) { PutInt(b, fixture.Offset("version"), 133); }},
        {"version before the first", [&](auto* b) { PutInt(b, fixture.Offset("version"), 99); }},
        {"wrong signature", [](auto* b) { (*b)[5] = 'Y'; }},
        {"signature in another case", [](auto* b) { (*b)[1] = 'v'; }},
        {"palette of 65 entries", [&](auto* b) { PutInt(b, fixture.Offset("palette"), 65); }},
        {"negative palette count", [&](auto* b) { PutInt(b, fixture.Offset("palette"), -1); }},
        {"negative pair count", [&](auto* b) { PutInt(b, fixture.Offset("pairs"), -1); }},
        {"pair count beyond the file", [&](auto* b) { PutInt(b, fixture.Offset("pairs"), 0x10000000); }},
        {"string longer than the file",
         [&](auto* b) {
             // The seven bytes overwrite the start of the text: one for the first prefix, two for
             // the second and four for the length, lowest byte first, which is why 0x7F comes
             // last.
             const std::size_t at = fixture.Offset("text1");
             for (std::size_t i = 0; i < 6; ++i) (*b)[at + i] = 0xFF;
             (*b)[at + 6] = 0x7F;  // prefix 0xFF, 0xFFFF, then the length 0x7FFFFFFF
         }},
    };
    // Start from a state no default has, so a partial apply would show.
    CFixture state(112);
    ASSERT_EQ(ReadBytes(state.Build()).m_status, CConfigResult::Read);
    const std::vector<BYTE> before = StoredBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> bytes = good;
        c.damage(&bytes);
        const CConfigResult result = ReadBytes(bytes);
        EXPECT_EQ(result.m_status, CConfigResult::Refused);
        EXPECT_FALSE(result.m_strError.empty());
        // Damage late in the file, as at the pair count, is met after many good fields were read,
        // so equality shows that none of those was applied early.
        EXPECT_EQ(StoredBytes(), before);
    }
}

TEST_F(ConfigFileTest, TruncatedFilesChangeNothing) {
    // Version 130 contains the digitizer block, while 132 ends with the build date, so the cuts
    // fall inside both layouts.
    for (int version : {130, 132}) {
        SCOPED_TRACE("version " + std::to_string(version));
        SetDefaultSettings();
        const std::vector<BYTE> before = StoredBytes();
        CFixture fixture(version);
        const std::vector<BYTE> good = fixture.Build();
        // Every cut is refused; the settings are compared at a sample of the cuts,
        // since nothing is applied before the last field has been read.
        for (std::size_t length = 0; length < good.size(); ++length) {
            const std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
            const CConfigResult result = ReadBytes(cut);
            ASSERT_EQ(result.m_status, CConfigResult::Refused) << "cut at " << length;
            // Writing out all settings for each cut would be slow. Every 61st length is compared,
            // beginning with the empty file, along with the longest cut, which lacks just the last
            // byte.
            if (length % 61 == 0 || length + 1 == good.size()) {
                ASSERT_EQ(StoredBytes(), before) << "cut at " << length;
            }
        }
    }
}

TEST_F(ConfigFileTest, MissingFileAndUnwritableFolder) {
    CTempDir dir;
    // A value other than the default, so a reader that reset the settings for a missing file would
    // be caught.
    g_NotchWidth = 12345;
    const CConfigResult missing = ReadConfigFile(dir.Path("none/config.dat"));
    EXPECT_EQ(missing.m_status, CConfigResult::Missing);
    EXPECT_EQ(g_NotchWidth, 12345);

    std::string error;
    // The writer does not create the missing folder; it returns false and fills in the error text.
    EXPECT_FALSE(WriteConfigFile(dir.Path("none/config.dat"), &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ConfigFileTest, StartUpReadsTheDigitizerAndSchemeFilesAfterASettingsFile) {
    CTempDir dir;
    SetDataRootOverride(dir.Root().string());
    ASSERT_TRUE(CreateDataFolders());
    // A scheme file naming toolbar 1 "A" (version 101, empty command lists).
    std::string scheme("\x65\0\0\0", 4);
    // The explicit lengths are needed because the text contains zero bytes, at which a plain C
    // string would end. The four bytes before the "A" are its length, 1.
    scheme += std::string("\x01\0\0\0" "A", 5);
    for (int i = 0; i < 4; ++i) scheme += std::string("\0\0\0\0", 4);
    for (int i = 0; i < 6; ++i) scheme += std::string("\0\0\0\0", 4);
    dir.WriteFile("data/Custombar.dat", scheme);

    // No settings file: neither of the others is read.
    CReadConfigResult result = ReadConfig();
    EXPECT_EQ(result.m_config.m_status, CConfigResult::Missing);
    // The scheme file is already in place, so the default name shows that it was skipped, not that
    // it was missing.
    EXPECT_EQ(g_CustomBarNames[0], "自定义工具栏1");

    // A version-132 file: the digitizer settings come from their own file.
    g_DigitizerSettings.m_nModel = 5;
    // Version 132 has no field for this value or for the model, so getting both back after the
    // reset shows that WriteConfig also saved the digitizer file.
    g_DigitizerNotchPointType = 3;
    std::string error;
    ASSERT_TRUE(WriteConfig(&error)) << error;
    SetDefaultSettings();
    result = ReadConfig();
    ASSERT_EQ(result.m_config.m_status, CConfigResult::Read);
    EXPECT_EQ(g_DigitizerSettings.m_nModel, 5);
    EXPECT_EQ(g_DigitizerNotchPointType, 3);
    EXPECT_EQ(g_CustomBarNames[0], "A");
    EXPECT_TRUE(result.m_strDigitizerError.empty());
    EXPECT_TRUE(result.m_strCustomBarError.empty());

    // A version-130 file carries its own digitizer block; the digitizer file is not read.
    SetDefaultSettings();
    CFixture old(130);
    const std::vector<BYTE> bytes = old.Build();
    // Replaces just the settings file. The digitizer file with model 5 stays beside it, so the
    // last expectation fails if it is read after the block in this file.
    dir.WriteFile("data/config.dat", std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(ReadConfig().m_config.m_status, CConfigResult::Read);
    old.Check();
    EXPECT_NE(g_DigitizerSettings.m_nModel, 5);
}

TEST_F(ConfigFileTest, DamagedDigitizerFileKeepsTheSettings) {
    CTempDir dir;
    // The last of the 56 texts, so a reader that stops short of the end of the list is noticed.
    g_DigitizerSettings.m_strFreeAreaTexts[55] = "最后";
    // One less than the default of 5000000, which tells a restored value from an untouched one.
    g_DigitizerSettings.m_nCalibrationY = 4999999;
    std::string error;
    ASSERT_TRUE(SaveDigitizerConfig(dir.Path("DigiConfig.dat"), &error)) << error;
    const std::string good = dir.ReadFile("DigiConfig.dat");
    const CDigitizerSettings saved = g_DigitizerSettings;

    SetDefaultSettings();
    // One byte short is enough for the file to be refused, and the calibration must then still be
    // at its default.
    dir.WriteFile("cut.dat", good.substr(0, good.size() - 1));
    EXPECT_FALSE(LoadDigitizerConfig(dir.Path("cut.dat")).empty());
    EXPECT_EQ(g_DigitizerSettings.m_nCalibrationY, 5000000);
    // Leaves out the first six bytes, the count and the five signature letters, and puts the same
    // signature in small letters there; the rest is intact, so the refusal can come only from the
    // letter case.
    dir.WriteFile("foreign.dat", "\x05vlgtz" + good.substr(6));
    EXPECT_FALSE(LoadDigitizerConfig(dir.Path("foreign.dat")).empty());
    // An empty string means no error, and a digitizer file that does not exist is not treated as
    // one.
    EXPECT_TRUE(LoadDigitizerConfig(dir.Path("missing.dat")).empty());

    // The undamaged file is read last, after the failed attempts, and must restore the complete
    // structure.
    EXPECT_TRUE(LoadDigitizerConfig(dir.Path("DigiConfig.dat")).empty());
    EXPECT_TRUE(g_DigitizerSettings == saved);
}

}  // namespace
