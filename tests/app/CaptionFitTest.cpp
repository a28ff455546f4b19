// Every caption whole, in English and in Chinese: each registered dialog view
// is built and shown on the offscreen platform with the texts of a shipped
// language file, and no label, button, group title, tab, header or window
// title may be wider than the place its layout gives it; no English menu text
// may carry its access key in brackets, the Chinese convention. Each label's
// key goes to its own field, and no window title shows a key's "&".
#include "common/CaptionFit.h"
#include "common/LanguageFileTexts.h"
#include "common/QtModal.h"
#include "common/QtTestApp.h"

#include "app/DialogViews.h"
#include "app/AboutDlg.h"
#include "app/AutoArrangeDlg.h"
#include "data/ui/DataDialogViews.h"
#include "digitize/tablet/ui/DigitizerViews.h"
#include "exchange/ui/ASTMExportDlgView.h"
#include "model/DesignFileFixtures.h"
#include "model/ModelDocument.h"
#include "output/ui/PlotDialogViews.h"
#include "output/ui/SheetPrinter.h"
#include "platform/QtDialogRunner.h"
#include "platform/QtFolderBrowser.h"
#include "platform/QtFontDialog.h"
#include "platform/QtMessageReporter.h"
#include "platform/QtResourceStrings.h"
#include "platform/ResourceStrings.h"
#include "platform/TextMetrics.h"
#include "widgets/GridWidget.h"
#include "widgets/HeaderGrid.h"
#include "widgets/HeaderGridWidget.h"
#include "widgets/grid/GridCell.h"
#include "widgets/grid/GridRow.h"
#include "widgets/grid/GridWnd.h"
#include "settings/Settings.h"
#include "settings/ViewSettings.h"
#include "settings/ui/SettingsViews.h"
#include "sizes/ui/SizeDialogViews.h"
#include "tooldialogs/ui/ToolDialogViews.h"
#include "widgets/CustomToolbarView.h"
#include "widgets/LengthEdit.h"
#include "widgets/grid/LengthMenu.h"
#include "platform/PopupMenu.h"
#include "app/DialogViews.h"
#include "app/AboutDlg.h"
#include "app/AutoArrangeDlg.h"
#include "data/ui/AutoPatternDlg.h"
#include "data/ui/FindFileSheet.h"
#include "data/ui/GlobalDataDlg.h"
#include "data/ui/PatternsByFabricDlg.h"
#include "data/ui/PositionMemoryDlgs.h"
#include "data/ui/RegularPatternDlg.h"
#include "data/ui/SafeRecoveryDlg.h"
#include "data/ui/SizeChartDlg.h"
#include "data/ui/StyleInfoDlg.h"
#include "data/ui/StyleLibDlg.h"
#include "digitize/tablet/DigitizerReadDlg.h"
#include "exchange/ASTMExportDlg.h"
#include "output/dialogs/PlotDialogs.h"
#include "output/dialogs/PrintDialogs.h"
#include "output/ui/PlotFolderDlg.h"
#include "platform/FolderBrowser.h"
#include "platform/FontDialog.h"
#include "settings/CustomToolbarDlg.h"
#include "settings/SettingsPassword.h"
#include "settings/ui/ColorPages.h"
#include "settings/ui/DigitizerDialogs.h"
#include "settings/ui/SelectFontDlg.h"
#include "settings/ui/SetupPageAutosave.h"
#include "settings/ui/SetupPageDefault.h"
#include "settings/ui/SetupPageGrainline.h"
#include "settings/ui/SetupPageInterface.h"
#include "settings/ui/SetupPagePrintPlot.h"
#include "settings/ui/SetupPageUnit.h"
#include "settings/ui/UnitDlg.h"
#include "sizes/ui/DictionaryDlgs.h"
#include "sizes/ui/ShoulderSlopeGradeDlg.h"
#include "sizes/ui/SizeLibraryDlg.h"
#include "sizes/ui/SizeTableDlg.h"
#include "sizes/ui/SizeVariablesDlg.h"
#include "tooldialogs/ButtonHoleAttrDlg.h"
#include "tooldialogs/CalculatorDlg.h"
#include "tooldialogs/CursorDlg.h"
#include "tooldialogs/DrillHoleAttrDlg.h"
#include "tooldialogs/HoleDialogs.h"
#include "tooldialogs/LengthDlg.h"
#include "tooldialogs/MoveAmountDlg.h"
#include "tooldialogs/NotchAttrDlg.h"
#include "tooldialogs/NotchDlg.h"
#include "tooldialogs/ParallelMoveDlg.h"
#include "tooldialogs/PatternDataDlg.h"
#include "tooldialogs/PerSizeValuesDlg.h"
#include "tooldialogs/PieceInfoDlg.h"
#include "tooldialogs/PleatDlg.h"
#include "tooldialogs/PleatLengthsDlg.h"
#include "tooldialogs/PointAttrDlg.h"
#include "tooldialogs/RectSizeDlg.h"
#include "tooldialogs/RotateGrainDlg.h"
#include "tooldialogs/ScaleDlg.h"
#include "tooldialogs/SelectPatternDlg.h"
#include "tooldialogs/StretchCurveDlg.h"
#include "tooldialogs/TaperedDartDlg.h"
#include "tooldialogs/VDartDlg.h"
#include "tooldialogs/adjust/NotchTypeDlg.h"
#include "tooldialogs/curves/AngleLineDlg.h"
#include "tooldialogs/curves/ArcCutDlg.h"
#include "tooldialogs/curves/ArcLengthDlg.h"
#include "tooldialogs/curves/CompassDlg.h"
#include "tooldialogs/curves/LineAdjustDlg.h"
#include "tooldialogs/curves/SmoothCornerDlg.h"
#include "tooldialogs/cutting/ErrorInfoDlg.h"
#include "tooldialogs/cutting/LinePatternDialogs.h"
#include "tooldialogs/cutting/SeamDialogs.h"
#include "tooldialogs/darts/InsertDartDlg.h"
#include "tooldialogs/darts/MergeDartsDlg.h"
#include "tooldialogs/darts/RotateDartDlg.h"
#include "tooldialogs/darts/TransferDartDlg.h"
#include "tooldialogs/details/CornerNotchDlg.h"
#include "tooldialogs/details/CraftPictureLibDlg.h"
#include "tooldialogs/details/EqualNotchDlg.h"
#include "tooldialogs/details/InterliningDlgs.h"
#include "tooldialogs/details/LaserTemplateDlg.h"
#include "tooldialogs/details/NotchPositionDlg.h"
#include "tooldialogs/details/RatioNotchDlg.h"
#include "tooldialogs/details/SleeveNotchDlg.h"
#include "tooldialogs/drafting/AddPointOnLineDlg.h"
#include "tooldialogs/drafting/ProtractorDlg.h"
#include "tooldialogs/drafting/EllipseDlg.h"
#include "tooldialogs/drafting/ParallelLineDlg.h"
#include "tooldialogs/drafting/RefLineDlg.h"
#include "tooldialogs/drafting/ReverseDivisionDlg.h"
#include "tooldialogs/editing/HVCorrectDlg.h"
#include "tooldialogs/editing/TextDialogs.h"
#include "tooldialogs/grading/ArcGradeDlg.h"
#include "tooldialogs/grading/AssistPointGradeDlg.h"
#include "tooldialogs/grading/CopyGradeValueDlg.h"
#include "tooldialogs/grading/DistanceDlg.h"
#include "tooldialogs/grading/ParallelGradeDlg.h"
#include "tooldialogs/grading/UnParallelDlg.h"
#include "tooldialogs/matching/AssemblingModifyDlg.h"
#include "tooldialogs/matching/SewUpDlg.h"
#include "tooldialogs/pleats/FlounceLengthDlg.h"
#include "tooldialogs/pleats/PleatSpreadDlg.h"
#include "tooldialogs/pleats/SpiralFlounceDlg.h"
#include "tooldialogs/spread/ArcSpreadDlgs.h"
#include "tooldialogs/spread/OneWaySpreadDlg.h"
#include "tooldialogs/transform/LocalShrinkDlg.h"
#include "tooldialogs/transform/RotateDlg.h"
#include "tooldialogs/transform/ScaleRulerDlg.h"
#include "tooldialogs/transform/ShrinkageDlg.h"
#include "tools/grading/ui/CompareLengthDlg.h"
#include "tools/grading/ui/MeasureDlg.h"

#include <QApplication>
#include <QAbstractButton>
#include <QImage>
#include <QPixmap>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using CDialogMaker = std::unique_ptr<CDialog> (*)(CGStyle* style);

// A dialog made with fixed arguments (owners left out: building a view asks
// nothing of them), or with the style.
template <class D, auto... Args>
std::unique_ptr<CDialog> Make(CGStyle*) {
    return std::make_unique<D>(Args...);
}
template <class D>
std::unique_ptr<CDialog> WithStyle(CGStyle* style) {
    return std::make_unique<D>(style);
}
template <class D>
std::unique_ptr<CDialog> WithStyleAndNull(CGStyle* style) {
    return std::make_unique<D>(style, nullptr);
}
template <class D>
std::unique_ptr<CDialog> WithStyleAndUndo(CGStyle* style) {
    return std::make_unique<D>(style, [] {});
}
template <class D>
std::unique_ptr<CDialog> WithFont(CGStyle*) {
    return std::make_unique<D>(LOGFONT{});
}
using CBackupList = std::vector<std::pair<std::string, std::string>>;
// A view that reads nothing of its dialog is built over the plain base.
template <UINT Id>
std::unique_ptr<CDialog> Plain(CGStyle*) {
    return std::make_unique<CDialog>(Id);
}

// The scope dialog under the longest caption a piece command gives it.
std::unique_ptr<CDialog> ScopeDialog(CGStyle* style) {
    auto dlg = std::make_unique<CSelectPatternDlg>();
    dlg->Prepare(21077, style, false);
    return dlg;
}

// One dialog of each registered view, made as its opener makes it.
const std::vector<std::pair<UINT, CDialogMaker>>& ViewSamples() {
    static const std::vector<std::pair<UINT, CDialogMaker>> samples = {
        {CASTMExportDlg::IDD, Make<CASTMExportDlg>},
        {CFolderBrowser::IDD, Make<CFolderBrowser>},
        {CFontDialog::IDD, WithFont<CFontDialog>},
        {CPasswordDlg::IDD, Plain<CPasswordDlg::IDD>},
        {CSettingsPasswordDlg::IDD, Plain<CSettingsPasswordDlg::IDD>},
        {IDD_ABOUTBOX, Plain<IDD_ABOUTBOX>},
        {IDD_ANGLE_LINE, Make<CAngleLineDlg, nullptr>},
        {IDD_PROTRACTOR, Make<CProtractorDlg>},
        {IDD_ARC_BAND, Make<CArcSpreadDlg, nullptr>},
        {IDD_ARC_CUT, Make<CArcCutDlg>},
        {IDD_ARC_LENGTH, Make<CArcLengthDlg, nullptr>},
        {IDD_ARC_SPREAD_LENGTH, Make<CArcSpreadLengthDlg, nullptr>},
        {IDD_ASSEMBLING_MODIFY, Make<CAssemblingModifyDlg>},
        {IDD_ASSIST_POINT_GRADE, Make<CAssistPointGradeDlg>},
        {IDD_AUTO_ARRANGE, WithStyle<CAutoArrangeDlg>},
        {IDD_AUTO_PATTERN,
         [](CGStyle* style) -> std::unique_ptr<CDialog> { return std::make_unique<CAutoPatternDlg>(nullptr, style); }},
        {IDD_BROWSE_FILE_PAGE, Make<CBrowseFilePage>},
        {IDD_BUTTONHOLE_ATTR, Make<CButtonHoleAttrDlg>},
        {IDD_BUTTONHOLE_LINE, Make<CHoleLineDlg, IDD_BUTTONHOLE_LINE>},
        {IDD_BUTTONHOLE_POINT, Make<CHolePointDlg, IDD_BUTTONHOLE_POINT>},
        {IDD_CALCULATOR, Make<CCalculatorDlg>},
        {IDD_CIRCLE_GRADE, Make<CArcGradeDlg>},
        {IDD_COLOR_PAGE_PIECE_LIST, Make<CColorItemsPage, IDD_COLOR_PAGE_PIECE_LIST, 0>},
        {IDD_COLOR_PAGE_SIZES, Make<CColorItemsPage, IDD_COLOR_PAGE_SIZES, 0>},
        {IDD_COLOR_PAGE_VIEW, Make<CColorItemsPage, IDD_COLOR_PAGE_VIEW, 0>},
        {IDD_COMPARE_LENGTH, Make<CCompareLengthDlg>},
        {IDD_COMPASS_LENGTH, Make<CCompassLengthDlg, nullptr>},
        {IDD_COPY_GRADE_VALUE, Make<CCopyGradeValueDlg>},
        {IDD_CORNER_NOTCH, Make<CCornerNotchDlg>},
        {IDD_CORNER_SEAM_TYPE, Make<CCornerSeamTypeDlg>},
        {IDD_CRAFT_PICTURE_LIB, Make<CCraftPictureLibDlg>},
        {IDD_CUSTOM_TOOLBAR, Make<CCustomToolbarDlg>},
        {IDD_DART_AMOUNTS, Make<CDartAmountsDlg>},
        {IDD_DART_DRILL, Plain<IDD_DART_DRILL>},
        {IDD_DART_WIDTH_PREVIEW,
         [](CGStyle*) -> std::unique_ptr<CDialog> { return std::make_unique<CDartWidthPreviewDlg>([] {}); }},
        {IDD_DICT_NAME, Plain<IDD_DICT_NAME>},
        {IDD_DICT_TEXT, Plain<IDD_DICT_TEXT>},
        {IDD_DIGITIZER_CALIBRATE, Plain<IDD_DIGITIZER_CALIBRATE>},
        {IDD_DIGITIZER_COMM, Plain<IDD_DIGITIZER_COMM>},
        {IDD_DIGITIZER_READ, WithStyleAndNull<CDigitizerReadDlg>},
        {IDD_DIGITIZER_SETUP, Make<CDigitizerSetupDlg>},
        {IDD_DISTANCE, Make<CDistanceDlg>},
        {IDD_DOUBLE_COMPASS, Make<CDoubleCompassDlg, nullptr>},
        {IDD_DRILL_ATTR, Make<CDrillHoleAttrDlg>},
        {IDD_DRILL_LINE, Make<CHoleLineDlg, IDD_DRILL_LINE>},
        {IDD_DRILL_POINT, Make<CHolePointDlg, IDD_DRILL_POINT>},
        {IDD_EDIT_DICT, Make<CEditDictDlg>},
        {IDD_ELLIPSE, Make<CEllipseDlg, nullptr, nullptr>},
        {IDD_EQUAL_NOTCH, Make<CEqualNotchDlg>},
        {IDD_ERROR_INFO, Plain<IDD_ERROR_INFO>},
        {IDD_FABRIC_CHOICE, Make<CFabricChoiceDlg>},
        {IDD_FILE_NAME, Plain<IDD_FILE_NAME>},
        {IDD_FLOUNCE_LENGTH, Make<CFlounceLengthDlg>},
        {IDD_FREE_EDIT_AREA, Make<CFreeEditAreaDlg>},
        {IDD_GLOBAL_DATA, WithStyle<CGlobalDataDlg>},
        {IDD_GRAINLINE_INFO, Make<CGrainlineInfoDlg>},
        {IDD_HV_CORRECT, Make<CHVCorrectDlg>},
        {IDD_HV_LINE_SIZE, Make<CRectSizeDlg, nullptr, IDD_HV_LINE_SIZE>},
        {IDD_INSERT_DART_LINES, Make<CInsertDartLineDlg>},
        {IDD_INSERT_DART_SEGMENT, Make<CInsertDartSegmentDlg>},
        {IDD_INTERLINING, Make<CInterliningDlg>},
        {IDD_LASER_TEMPLATE, Make<CLaserTemplateDlg>},
        {IDD_LENGTH, Make<CLengthValueDlg, IDD_LENGTH>},
        {IDD_LENGTH_ANGLE, Make<CMoveAmountDlg, nullptr, IDD_LENGTH_ANGLE>},
        {IDD_LINE_ADJUST, Make<CLineAdjustDlg, nullptr>},
        {IDD_LOCAL_SHRINK, Make<CLocalShrinkDlg>},
        {IDD_MEASURE, Make<CMeasureDlg, nullptr>},
        {IDD_MERGE_DARTS, Make<CMergeDartsDlg, nullptr>},
        {IDD_MOVE_AMOUNT, Make<CMoveAmountDlg, nullptr>},
        {IDD_MOVE_AMOUNT_EX, Make<CMoveAmountDlg, nullptr, IDD_MOVE_AMOUNT_EX>},
        {IDD_NOTCH, Plain<IDD_NOTCH>},
        {IDD_NOTCH_ATTR, Make<CNotchAttrDlg>},
        {IDD_NOTCH_POSITION, Make<CNotchPositionDlg>},
        {IDD_NOTCH_TYPE, Make<CNotchTypeDlg>},
        {IDD_OFFSET, Make<CMoveAmountDlg, nullptr, IDD_OFFSET>},
        {IDD_OFFSET_POINT, Make<CMoveAmountDlg, nullptr, IDD_OFFSET_POINT>},
        {IDD_ONE_WAY_SPREAD, Make<COneWaySpreadDlg>},
        {IDD_PAGE_SIZE, Plain<IDD_PAGE_SIZE>},
        {IDD_PARALLEL_ADJUST, Make<CParallelAdjustDlg, nullptr>},
        {IDD_PARALLEL_GRADE, Make<CParallelGradeDlg>},
        {IDD_PARALLEL_LINE, Make<CParallelLineDlg, nullptr>},
        {IDD_PARALLEL_MOVE, Make<CParallelMoveDlg, nullptr>},
        {IDD_PATTERNS_BY_FABRIC, Plain<IDD_PATTERNS_BY_FABRIC>},
        {IDD_PER_SIZE_VALUES, Make<CPerSizeValuesDlg>},
        {IDD_PIECE_DATA, Make<CPatternDataDlg, nullptr>},
        {IDD_PIECE_INFO, Make<CPatternInfoDlg, nullptr>},
        {IDD_PIECE_SEAM, Make<CPieceSeamDlg>},
        {IDD_PLEAT, Make<CPleatDlg>},
        {IDD_PLEAT_LENGTHS, Make<CPleatLengthsDlg>},
        {IDD_PLEAT_SPREAD, Make<CPleatSpreadDlg>},
        {IDD_PLOT, WithStyle<CPlotDlg>},
        {IDD_PLOTTER_SETUP, Make<CPlotterSetupDlg>},
        {IDD_PLOT_CORRECTION, Plain<IDD_PLOT_CORRECTION>},
        {IDD_PLOT_FOLDER, Make<CPlotFolderDlg>},
        {IDD_POINT_ATTR, Make<CPointAttrDlg>},
        {IDD_POINT_KIND, Plain<IDD_POINT_KIND>},
        {IDD_POINT_POSITION, Make<CPointPositionDlg, nullptr>},
        {IDD_ADD_POINT_ON_LINE, Make<CAddPointOnLineDlg, nullptr>},
        {IDD_PRINT_CUT_LIST, WithStyle<CPrintCutListDlg>},
        {IDD_PRINT_GLOBAL_DATA, WithStyle<CPrintGlobalDataDlg>},
        {IDD_PRINT_PATTERN, WithStyle<CPrintPatternDlg>},
        {IDD_QUILT, Make<CQuiltDlg>},
        {IDD_RATIO_NOTCH, Make<CRatioNotchDlg>},
        {IDD_RECT_SIZE, Make<CRectSizeDlg, nullptr>},
        {IDD_REF_LINE, Make<CRefLineDlg>},
        {IDD_REGULAR_PATTERN, Make<CRegularPatternDlg>},
        {IDD_REPLACE_NOTCH_TYPE, Make<CReplaceNotchTypeDlg>},
        {IDD_RESTORE_POSITION, WithStyleAndUndo<CRestorePositionDlg>},
        {IDD_REVERSE_DIVISION, Make<CReverseDivisionDlg, nullptr>},
        {IDD_ROTATE, Make<CRotateDlg>},
        {IDD_ROTATE_DART, Make<CRotateDartDlg>},
        {IDD_ROTATE_GRAIN, Make<CRotateGrainDlg>},
        {IDD_ROTATE_PIECE, Make<CRotatePieceDlg>},
        {IDD_SAFE_RECOVERY,
         [](CGStyle*) -> std::unique_ptr<CDialog> { return std::make_unique<CSafeRecoveryDlg>(CBackupList{}); }},
        {IDD_SAVE_POSITION, WithStyleAndUndo<CSavePositionDlg>},
        {IDD_SCALE, Make<CScaleDlg>},
        {IDD_SCALE_RULER, Make<CScaleRulerDlg>},
        {IDD_SCALE_RULER_SCOPE, Make<CScaleRulerDlg, IDD_SCALE_RULER_SCOPE>},
        {IDD_SEAM_ALLOWANCE, Make<CSeamAllowanceDlg>},
        {IDD_SEARCH_FILE_PAGE, Make<CSearchFilePage>},
        {IDD_SELECT_FONT, Make<CSelectFontDlg>},
        {IDD_SELECT_PATTERN, ScopeDialog},
        {IDD_SETUP_AUTOSAVE, Make<CSetupPageAutosave, nullptr>},
        {IDD_SETUP_DEFAULT, Make<CSetupPageDefault>},
        {IDD_SETUP_GRAINLINE, Make<CSetupPageGrainline, nullptr>},
        {IDD_SETUP_INTERFACE, Make<CSetupPageInterface, nullptr>},
        {IDD_SETUP_PRINT_PLOT, Make<CSetupPagePrintPlot>},
        {IDD_SETUP_SWITCHES, Plain<IDD_SETUP_SWITCHES>},
        {IDD_SETUP_UNIT, Make<CSetupPageUnit, nullptr>},
        {IDD_SEW_UP, Make<CSewUpDlg>},
        {IDD_SHOULDER_SLOPE_GRADE, WithStyle<CShoulderSlopeGradeDlg>},
        {IDD_SHRINKAGE, Make<CShrinkageDlg>},
        {IDD_SIZE_CHART, Make<CSizeChartDlg>},
        {IDD_SIZE_LIBRARY,
         [](CGStyle*) -> std::unique_ptr<CDialog> {
             return std::make_unique<CSizeLibraryDlg>(std::string(), CSizeReadContext{});
         }},
        {IDD_SIZE_TABLE, WithStyleAndNull<CSizeTableDlg>},
        {IDD_SIZE_TEXT, Make<CSizeTextDlg>},
        {IDD_SIZE_VARIABLES, WithStyle<CSizeVariablesDlg>},
        {IDD_SLASH_ATTR, Make<CSlashAttrDlg>},
        {IDD_SLASH_LINE, Plain<IDD_SLASH_LINE>},
        {IDD_SLEEVE_NOTCH, Make<CSleeveNotchDlg>},
        {IDD_SMOOTH_CORNER, Make<CSmoothCornerDlg, nullptr>},
        {IDD_SPIRAL_FLOUNCE, Make<CSpiralFlounceDlg>},
        {IDD_STITCH, Make<CStitchDlg>},
        {IDD_STITCH_EDGES, Make<CStitchEdgesDlg>},
        {IDD_STRETCH_CURVE, Make<CStretchCurveDlg, nullptr>},
        {IDD_STRING, Make<CStringDlg>},
        {IDD_STRING_FONT, WithFont<CStringFontDialog>},
        {IDD_STYLE_INFO, WithStyle<CStyleInfoDlg>},
        {IDD_STYLE_LIB, Make<CStyleLibDlg>},
        {IDD_TAPERED_DART, Make<CTaperedDartDlg>},
        {IDD_TEXT_EDIT, Make<CTextEditDlg>},
        {IDD_THEME_NAME, Plain<IDD_THEME_NAME>},
        {IDD_TRANSFER_DART, Make<CTransferDartDlg, nullptr, 100>},
        {IDD_UNIT, Make<CUnitDlg>},
        {IDD_UNPARALLEL, Make<CUnParallelDlg>},
        {IDD_VDART, Make<CVDartDlg>},
    };
    return samples;
}

class CStyleDocument : public CModelDocument {
public:
    explicit CStyleDocument(CGStyle* style) : m_pStyle(style) {}
    void PushUndo() override {}
    CGStyle* GetStyle() const override { return m_pStyle; }
    CGStyle* m_pStyle;
};

// Every registered view over the rich style, the style the document's.
template <class Base>
class CRichStyleViews : public Base {
protected:
    void SetUp() override {
        EnsureQtApplication();
        SetDefaultSettings();
        RegisterDialogViews();
        SetModelDocument(&m_document);
    }
    void TearDown() override { SetModelDocument(nullptr); }

    std::unique_ptr<CGStyle> m_pStyle = MakeRichStyle();
    CStyleDocument m_document{m_pStyle.get()};
};

class CaptionFitTest : public CRichStyleViews<::testing::TestWithParam<const char*>> {};

TEST(CaptionFitViews, EveryRegisteredViewHasASample) {
    EnsureQtApplication();
    RegisterDialogViews();
    std::set<UINT> sampled;
    for (const auto& sample : ViewSamples()) sampled.insert(sample.first);
    for (UINT id : CQtDialogRunner::RegisteredViews())
        EXPECT_TRUE(sampled.count(id)) << "view " << id << " is not walked";
    EXPECT_EQ(sampled.size(), ViewSamples().size()) << "a view is sampled twice";
}

TEST_P(CaptionFitTest, EveryViewShowsEveryCaptionWhole) {
    CLanguageFileTexts texts(GetParam());
    std::vector<std::string> cut;
    for (const auto& [id, make] : ViewSamples()) {
        std::unique_ptr<CDialog> dlg = make(m_pStyle.get());
        ASSERT_EQ(dlg->GetDialogId(), id);
        {
            QDialog view;
            ASSERT_TRUE(CQtDialogRunner::BuildView(view, *dlg)) << id;
            view.show();
            QApplication::processEvents();
            // As narrow and low as the user can make it.
            view.resize(view.minimumSize());
            QApplication::processEvents();
            for (const std::string& one : CutCaptions(view, WindowTitleWidth))
                cut.push_back("view " + std::to_string(id) + ": " + one);
            view.hide();
        }
    }
    std::string all;
    for (const std::string& one : cut) all += one + "\n";
    EXPECT_TRUE(cut.empty()) << cut.size() << " cut captions:\n" << all;
}

// Where a label's key leads: its buddy must be the field the label names,
// laid out beside it on its line or, for a label over its field, below it,
// and no button with a key of its own. Each fault as "label -> buddy".
std::vector<std::string> StrayLabelKeys(QWidget& view) {
    std::vector<std::string> stray;
    const auto rectIn = [&view](const QWidget* w) { return QRect(w->mapTo(&view, QPoint(0, 0)), w->size()); };
    for (QLabel* label : view.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&view) || label->textFormat() == Qt::RichText ||
            QKeySequence::mnemonic(label->text()).isEmpty())
            continue;
        const std::string name = label->text().toStdString();
        QWidget* buddy = label->buddy();
        if (!buddy) {
            stray.push_back(name + " -> nothing");
            continue;
        }
        const QRect l = rectIn(label), b = rectIn(buddy);
        const int slack = 4;
        const bool beside = b.top() <= l.center().y() && l.center().y() <= b.bottom() && b.left() >= l.right() - slack;
        const bool below = b.top() >= l.bottom() - slack && b.left() < l.right() && b.right() > l.left();
        const auto* button = qobject_cast<QAbstractButton*>(buddy);
        const bool ownKey = button && !QKeySequence::mnemonic(button->text()).isEmpty();
        if ((!beside && !below) || ownKey)
            stray.push_back(name + " -> " + buddy->metaObject()->className() + " " + buddy->objectName().toStdString() +
                            (button ? " \"" + button->text().toStdString() + "\"" : std::string()));
    }
    return stray;
}

// Every view in both languages: each label's key goes to its own field
// (Qt gives a label without a buddy none, and the focus chain follows the
// order the controls were made in, not where they stand), and no title shows
// the "&" of a key.
TEST_P(CaptionFitTest, EveryLabelsKeyGoesToItsOwnFieldAndNoTitleShowsAnAmpersand) {
    CLanguageFileTexts texts(GetParam());
    std::vector<std::string> faults;
    for (const auto& [id, make] : ViewSamples()) {
        std::unique_ptr<CDialog> dlg = make(m_pStyle.get());
        QDialog view;
        ASSERT_TRUE(CQtDialogRunner::BuildView(view, *dlg)) << id;
        view.show();
        QApplication::processEvents();
        for (const std::string& one : StrayLabelKeys(view)) faults.push_back("view " + std::to_string(id) + ": " + one);
        if (!QKeySequence::mnemonic(view.windowTitle()).isEmpty())
            faults.push_back("view " + std::to_string(id) + ": title " + view.windowTitle().toStdString());
        view.hide();
    }
    std::string all;
    for (const std::string& one : faults) all += one + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

class DialogViewsOnRichStyle : public CRichStyleViews<::testing::Test> {
protected:
    CGStyle* style = m_pStyle.get();
};

// A site that remembers what the dialog wrote and gives it back, and every
// control id the dialog's logic reads or writes through it.
class CIdRecordingSite : public CDialogSite {
public:
    bool ExchangesData() const override { return true; }
    bool HasControl(int id) const override {
        Touch(id);
        return true;
    }
    std::string GetText(int id) const override { return Touch(id).text; }
    void SetText(int id, const std::string& utf8) override { Touch(id).text = utf8; }
    int GetCheck(int id) const override { return Touch(id).value; }
    void SetCheck(int id, int check) override { Touch(id).value = check; }
    int GetCurSel(int id) const override { return Touch(id).value; }
    void SetCurSel(int id, int index) override { Touch(id).value = index; }
    void ResetContent(int id) override { Touch(id); }
    void AddString(int id, const std::string&) override { Touch(id); }
    void EnableControl(int id, bool) override { Touch(id); }
    void ShowControl(int id, bool) override { Touch(id); }
    void SetFocus(int id, bool) override { Touch(id); }
    bool GetSel(int id, int) const override {
        Touch(id);
        return false;
    }
    void SetSel(int id, int, bool) override { Touch(id); }
    void EndModal(int) override {}
    void SetEditSel(int id, int, int) override { Touch(id); }
    void ReplaceSel(int id, const std::string& utf8) override { Touch(id).text += utf8; }

    struct CControl {
        std::string text;
        int value = 0;
    };
    std::map<int, CControl>& Controls() const { return m_controls; }

private:
    CControl& Touch(int id) const { return m_controls[id]; }
    mutable std::map<int, CControl> m_controls;
};

// Boxes a dialog's checks would show, answered with their default button.
class CQuietReporter : public CMessageReporter {
public:
    int MessageBox(const std::string&, const std::string&, UINT flags) override { return DefaultButtonOf(flags); }
};

// Every dialog's logic and its view agree on its controls: each id its data
// exchange reads or writes (members into controls, then back, as OK does) is
// the name of exactly one control of its view. A control built under another
// dialog's id leaves the member unread and two boxes under one name.
TEST_F(DialogViewsOnRichStyle, EveryIdADialogExchangesIsOnExactlyOneControlOfItsView) {
    CQuietReporter quiet;
    CMessageReporter* previous = SetMessageReporter(&quiet);
    std::vector<std::string> faults;
    for (const auto& [id, make] : ViewSamples()) {
        std::unique_ptr<CDialog> dlg = make(style);
        QDialog view;
        ASSERT_TRUE(CQtDialogRunner::BuildView(view, *dlg)) << id;
        CIdRecordingSite site;
        dlg->AttachSite(&site);
        dlg->UpdateData(FALSE);
        dlg->UpdateData(TRUE);
        dlg->AttachSite(nullptr);
        for (const auto& [control, value] : site.Controls()) {
            const auto named = view.findChildren<QWidget*>(DialogControlName(control));
            if (named.size() != 1)
                faults.push_back("view " + std::to_string(id) + ": id " + std::to_string(control) + " on " +
                                 std::to_string(named.size()) + " controls");
        }
    }
    SetMessageReporter(previous);
    std::string all;
    for (const std::string& one : faults) all += one + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

// The boxes of lengths that were plain edits: each offers the length menu
// on a right click (the current unit's fractions or decimals), and the item
// chosen goes into the box and on to the dialog as typing does.
TEST_F(DialogViewsOnRichStyle, EachLengthBoxOffersTheFractionsOfTheUnit) {
    const std::vector<std::pair<UINT, std::vector<int>>> boxes = {
        {IDD_PLEAT, {IDC_PLEAT_LENGTH}},
        {IDD_RATIO_NOTCH, {IDC_RATIO_NOTCH_SPACING}},
        {IDD_DRILL_LINE, {2079, 2185, IDC_HOLE_SPACING, IDC_HOLE_GROUP_SPACING_LINE}},
        {IDD_BUTTONHOLE_LINE, {2084, 2086, IDC_HOLE_SPACING, IDC_HOLE_GROUP_SPACING_LINE}},
        {IDD_DRILL_POINT, {IDC_HOLE_START_X, IDC_HOLE_START_Y, IDC_HOLE_OFFSET_X, IDC_HOLE_OFFSET_Y, 2916}},
        {IDD_BUTTONHOLE_POINT, {IDC_HOLE_START_X, IDC_HOLE_START_Y, IDC_HOLE_OFFSET_X, IDC_HOLE_OFFSET_Y, 2923}},
        {IDD_TRANSFER_DART, {IDC_TRANSFER_DART_WIDTH, IDC_TRANSFER_DART_DISTANCE}},
    };
    const int unit = g_LengthUnit;
    g_LengthUnit = 0;  // inches: the menu offers fractions
    CLanguageFileTexts texts("GTZ_En.LAN");
    UINT half = 0;
    for (const CPopupMenuEntry& entry : CurrentLengthPopupEntries())
        if (entry.m_nId && ApplyLengthMenuCommand(entry.m_nId, "3") != "3" && !half) half = entry.m_nId;
    ASSERT_NE(half, 0u);
    CScriptedPopups popups;
    popups.m_nAnswer = half;
    CPopupsScope scope(&popups);
    std::map<UINT, CDialogMaker> makers(ViewSamples().begin(), ViewSamples().end());
    for (const auto& [dialogId, ids] : boxes) {
        std::unique_ptr<CDialog> dlg = makers.at(dialogId)(style);
        QDialog view;
        ASSERT_TRUE(CQtDialogRunner::BuildView(view, *dlg)) << dialogId;
        view.show();
        QApplication::processEvents();
        for (int id : ids) {
            SCOPED_TRACE(std::to_string(dialogId) + " " + std::to_string(id));
            auto* box = DialogControl<QLineEdit>(&view, id);
            ASSERT_TRUE(box);
            // A plain edit would open its own modal menu: that is the fault.
            if (!dynamic_cast<CLengthEdit*>(box)) {
                ADD_FAILURE() << "a plain edit";
                continue;
            }
            box->setText(QStringLiteral("3"));
            int edited = 0;
            QObject::connect(box, &QLineEdit::textEdited, box, [&edited] { ++edited; });
            const std::size_t shown = popups.m_menus.size();
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4), box->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(box, &click);
            EXPECT_EQ(popups.m_menus.size(), shown + 1);
            EXPECT_EQ(box->text().toStdString(), ApplyLengthMenuCommand(half, "3"));
            EXPECT_EQ(edited, 1);
        }
    }
    g_LengthUnit = unit;
}

// The image a control shows: a picture label's pixmap, a button's icon.
QImage ShownPicture(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) return label->pixmap().toImage();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->icon().pixmap(button->iconSize()).toImage();
    return {};
}

// Whether any pixel of the image is drawn (neither transparent nor one flat colour).
bool HasDrawing(const QImage& image) {
    if (image.isNull()) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return true;
    return false;
}

// The pictures the dialogs name are drawn where their fields are: each is a
// visible picture (a label "p<bitmap id>", or a picture of the edit "p<id>",
// or a button's or radio's icon), drawn, and unlike the dialog's others.
TEST_F(DialogViewsOnRichStyle, EveryPictureADialogNamesIsDrawn) {
    CLanguageFileTexts texts("GTZ_Chs.LAN");
    const auto label = [](int id) { return QStringLiteral("p%1").arg(id); };
    const auto control = [](int id) { return DialogControlName(id); };
    const std::vector<std::pair<UINT, std::vector<QString>>> pictures = {
        {IDD_RECT_SIZE, {label(194), label(195)}},
        {IDD_HV_LINE_SIZE, {label(817), label(818)}},
        {IDD_SCALE, {label(194), label(195)}},
        {IDD_ELLIPSE, {label(929), label(930)}},
        {IDD_PARALLEL_LINE, {label(639), label(640), label(638)}},
        {IDD_BUTTONHOLE_POINT, {label(207), label(208), label(211)}},
        {IDD_DRILL_POINT, {label(207), label(208), label(211)}},
        {IDD_ANGLE_LINE, {label(209)}},
        {IDD_PLEAT, {label(819), label(820), label(821)}},
        {IDD_TAPERED_DART, {label(815)}},
        {IDD_MOVE_AMOUNT, {label(207), label(208), label(210), label(209)}},
        {IDD_OFFSET_POINT, {label(884), label(885)}},
        {IDD_LENGTH_ANGLE, {label(210), label(209)}},
        {IDD_STRING, {control(IDC_STRING_EDIT_PHRASES)}},
        {IDD_TEXT_EDIT, {control(IDC_TEXT_EDIT_DICTIONARY)}},
        {IDD_RECT_SIZE, {control(24521)}},
        {IDD_CALCULATOR, {control(IDOK)}},
        {IDD_DART_DRILL, {control(2180), control(2182), control(2354), control(2356)}},
        {IDD_DRILL_ATTR, {control(IDC_DATTR_COMMAND), control(IDC_DATTR_DRAW_ONLY), control(IDC_DATTR_M43), control(IDC_DATTR_M44)}},
        {IDD_PLOTTER_SETUP, {label(2534), label(2535), label(2536), label(2537)}},
        {IDD_PLOT_CORRECTION, {label(2540), label(2541)}},
    };
    std::map<UINT, CDialogMaker> makers(ViewSamples().begin(), ViewSamples().end());
    for (const auto& [dialogId, names] : pictures) {
        SCOPED_TRACE(dialogId);
        std::unique_ptr<CDialog> dlg = makers.at(dialogId)(style);
        if (dialogId == IDD_PLEAT) static_cast<CPleatDlg&>(*dlg).m_bNewPleat = 1;
        QDialog view;
        ASSERT_TRUE(CQtDialogRunner::BuildView(view, *dlg));
        view.show();
        QApplication::processEvents();
        std::vector<QImage> shown;
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            QWidget* picture = view.findChild<QWidget*>(name);
            ASSERT_TRUE(picture) << "no picture";
            EXPECT_TRUE(picture->isVisibleTo(&view));
            const QImage image = ShownPicture(picture);
            EXPECT_TRUE(HasDrawing(image)) << "nothing drawn";
            for (const QImage& other : shown) EXPECT_NE(image, other) << "the same as another picture";
            shown.push_back(image);
        }
        view.hide();
    }
}

// The entry a dialog opens on, as its opener runs it (the real runner, the
// dialog initialised): "" when the focus is in no text entry or its text is
// empty, else the entry's name with its text and what of it is selected.
struct COpeningEntry {
    bool shown = false;
    std::string name, text, selected;
};

COpeningEntry RunAndReadOpeningEntry(CDialog& dlg) {
    COpeningEntry entry;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (entry.shown) {
            // A box its Cancel asked, or a Cancel that leaves its dialog
            // open without its tool.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) box->done(0);
            else dlg.EndDialog(IDCANCEL);
            return;
        }
        entry.shown = true;
        QWidget* focused = modal->focusWidget();
        auto* edit = qobject_cast<QLineEdit*>(focused);
        if (!edit && focused) edit = focused->findChild<QLineEdit*>();  // a spin box's, a combo box's
        if (edit && !edit->text().isEmpty()) {
            entry.name = (focused->objectName().isEmpty() ? edit->objectName() : focused->objectName()).toStdString();
            entry.text = edit->text().toStdString();
            entry.selected = edit->selectedText().toStdString();
        }
        // Closed as Esc would: message boxes first.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) box->done(0);
        else if (auto* view = qobject_cast<QDialog*>(modal)) view->reject();
    });
    poll.start(5);
    CQtDialogRunner runner;
    CDialogRunner* previous = SetDialogRunner(&runner);
    runner.RunModal(dlg);
    poll.stop();
    SetDialogRunner(previous);
    // Whatever a dialog's Cancel left open goes with it.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* modal = qobject_cast<QDialog*>(top); modal && modal->isVisible()) modal->reject();
    QApplication::processEvents();
    return entry;
}

// Every tool dialog opens with the text of its focused entry all selected,
// in both languages: the value typed first replaces the value shown ("24"
// over the dragged "20" is 24, not 2024).
TEST_P(CaptionFitTest, EveryDialogOpensWithItsFocusedValueSelected) {
    CLanguageFileTexts texts(GetParam());
    std::vector<std::string> faults;
    int entries = 0;
    for (const auto& [id, make] : ViewSamples()) {
        std::unique_ptr<CDialog> dlg = make(m_pStyle.get());
        // The dialogs a tool opens on the values it measured; the others'
        // samples lack the owners their initialisation asks.
        if (!dynamic_cast<CCursorDlg*>(dlg.get())) continue;
        const COpeningEntry entry = RunAndReadOpeningEntry(*dlg);
        if (entry.name.empty()) continue;
        ++entries;
        if (entry.selected != entry.text)
            faults.push_back("view " + std::to_string(id) + ": " + entry.name + " \"" + entry.text + "\" opens with \"" +
                             entry.selected + "\" selected");
    }
    EXPECT_GT(entries, 20);
    std::string all;
    for (const std::string& one : faults) all += one + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

// The grids draw their own cells: each title (the title row's cells, and the
// head cell of every row of a grid whose rows run across) whose text, in the
// cell's font, is wider than the cell, or that reaches past the grid window's
// client area (beside its scroll bars) while the grid shows its start.
std::vector<std::string> CutGridTitles(QWidget& window) {
    std::vector<std::string> cut;
    // The grid widget has no meta-object of its own: found by its C++ type.
    for (QWidget* child : window.findChildren<QWidget*>()) {
        auto* widget = dynamic_cast<CGridWidget*>(child);
        if (!widget) continue;
        const CGridWnd* grid = widget->GetGrid();
        for (int row = 0; grid && row < grid->GetRowCount(); ++row) {
            const CGridRow* cells = grid->GetRow(row);
            for (int band = 1; cells && band <= cells->GetBandCount(); ++band) {
                if (row > 0 && !(grid->GetRowsAcross() && band == 2)) continue;
                for (int k = 1; k <= cells->GetCellCount(band); ++k) {
                    const CGridCell* cell = cells->GetCell(band, k);
                    if (!cell || !cell->GetFont() || cell->GetText().empty()) continue;
                    const int needed =
                        int(GetScreenTextMetrics().GetTextExtent(*cell->GetFont(), cell->GetText()).cx) + 2;
                    if (needed > cell->GetWidth())
                        cut.push_back("grid title \"" + cell->GetText() + "\": needs " + std::to_string(needed) +
                                      " px, has " + std::to_string(cell->GetWidth()));
                    const CSize client = grid->GetClientSize();
                    if (cell->GetRect().right > client.cx || cell->GetRect().bottom > client.cy)
                        cut.push_back("grid title \"" + cell->GetText() + "\": ends at " +
                                      std::to_string(cell->GetRect().right) + "," +
                                      std::to_string(cell->GetRect().bottom) + ", its window shows " +
                                      std::to_string(client.cx) + "," + std::to_string(client.cy));
                }
            }
        }
    }
    // The header grids' title row.
    for (QWidget* child : window.findChildren<QWidget*>()) {
        auto* widget = dynamic_cast<CHeaderGridWidget*>(child);
        const CHeaderGridWnd* grid = widget ? widget->GetGrid() : nullptr;
        int rows = 0, cols = 0;
        if (!grid || !grid->GetSize(&rows, &cols) || rows == 0) continue;
        int right = 0;
        for (int col = 0; col < cols; ++col) {
            std::string text;
            UINT value = 0;
            grid->GetCell(0, col, &text, &value);
            right += grid->GetColumnWidth(col);
            if (text.empty()) continue;
            if (right > grid->GetClientSize().cx)
                cut.push_back("grid title \"" + text + "\": ends at " + std::to_string(right) + ", its window shows " +
                              std::to_string(grid->GetClientSize().cx));
            const int needed = int(GetScreenTextMetrics().GetTextExtent(CHeaderGridWnd::CellFont(), text).cx) + 2;
            if (needed > grid->GetColumnWidth(col))
                cut.push_back("grid title \"" + text + "\": needs " + std::to_string(needed) + " px, has " +
                              std::to_string(grid->GetColumnWidth(col)));
        }
    }
    return cut;
}

// A dialog opened as its opener opens it, through the program's runner (the
// view built, the dialog initialised and shown), and closed at the end.
class CShownDialog {
public:
    explicit CShownDialog(CDialog& dlg) : m_dlg(dlg) {
        m_pPrevious = SetDialogRunner(&m_runner);
        EXPECT_EQ(dlg.CreateModeless(), 1);
        QApplication::processEvents();
    }
    ~CShownDialog() {
        m_dlg.DestroyWindow();
        QApplication::processEvents();
        // The closed view goes now, while its dialog lives (the style data
        // view tells its dialog when it goes).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetDialogRunner(m_pPrevious);
    }
    QDialog& View() const { return *CQtDialogRunner::ModelessView(m_dlg); }

private:
    CDialog& m_dlg;
    CQtDialogRunner m_runner;
    CDialogRunner* m_pPrevious = nullptr;
};

// The dialogs whose grids their initialisation fills, on the rich style: the
// piece information's fabric lines, the shoulder slope's value columns, the
// style data's fabric and colour titles, and
// the size table's and size variables' title row running down the left (one
// width for "Group name", "Size name" and every measurement or variable).
TEST_P(CaptionFitTest, GridTitlesShowWholeOnceTheDialogsFillThem) {
    CLanguageFileTexts texts(GetParam());
    std::vector<std::unique_ptr<CDialog>> dialogs;
    dialogs.push_back(std::make_unique<CPatternInfoDlg>(m_pStyle->GetPatternAt(0)));
    dialogs.push_back(std::make_unique<CShoulderSlopeGradeDlg>(m_pStyle.get()));
    dialogs.push_back(std::make_unique<CSizeTableDlg>(m_pStyle.get(), nullptr));
    dialogs.push_back(std::make_unique<CSizeVariablesDlg>(m_pStyle.get()));
    dialogs.push_back(std::make_unique<CStyleInfoDlg>(m_pStyle.get()));
    for (const auto& dlg : dialogs) {
        SCOPED_TRACE(dlg->GetDialogId());
        CShownDialog shown(*dlg);
        shown.View().resize(shown.View().minimumSize());
        QApplication::processEvents();
        for (const std::string& one : CutCaptions(shown.View(), WindowTitleWidth)) ADD_FAILURE() << one;
        for (const std::string& one : CutGridTitles(shown.View())) ADD_FAILURE() << one;
    }
}

// The seam dialogs' corner lists are pictures only: each picture names its
// corner type in its tip, thirteen names apart, in the list's own order, and
// the pointer resting on a picture shows its tip.
TEST_P(CaptionFitTest, SeamCornerPicturesNameTheirTypesInTheirTips) {
    CLanguageFileTexts texts(GetParam());
    CSeamAllowanceDlg range;
    range.m_nStartCorner = range.m_nEndCorner = 1;
    CCornerSeamTypeDlg corner;
    corner.m_nCornerType = 1;
    for (auto [dlg, lists] : {std::pair<CDialog*, std::vector<int>>{&range, {IDC_SEAM_START_LIST, IDC_SEAM_END_LIST}},
                              std::pair<CDialog*, std::vector<int>>{&corner, {IDC_CORNER_LIST}}}) {
        CShownDialog shown(*dlg);
        for (int id : lists) {
            SCOPED_TRACE(std::to_string(dlg->GetDialogId()) + " list " + std::to_string(id));
            auto* list = DialogControl<QListWidget>(&shown.View(), id);
            ASSERT_TRUE(list);
            ASSERT_EQ(list->count(), seamcorner::kCount);
            std::set<QString> tips;
            int hovered = 0;
            for (int row = 0; row < list->count(); ++row) {
                EXPECT_FALSE(list->item(row)->toolTip().isEmpty()) << row;
                tips.insert(list->item(row)->toolTip());
                // The pointer resting on the picture shows that tip.
                const QRect cell = list->visualItemRect(list->item(row));
                if (!list->viewport()->rect().contains(cell.center())) continue;
                QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
                QApplication::sendEvent(list->viewport(), &help);
                EXPECT_EQ(QToolTip::text(), list->item(row)->toolTip()) << row;
                QToolTip::hideText();
                ++hovered;
            }
            EXPECT_EQ(hovered, seamcorner::kCount) << "every picture is in sight";
            EXPECT_EQ(tips.size(), std::size_t(seamcorner::kCount));
        }
    }
    // The start list's first picture is the mitre, its second the hem at start.
    CShownDialog shown(corner);
    auto* list = DialogControl<QListWidget>(&shown.View(), IDC_CORNER_LIST);
    EXPECT_EQ(list->item(0)->toolTip(), LoadResQString(62810));
    EXPECT_EQ(list->item(1)->toolTip(), LoadResQString(62812));
}

// A message box with a short text under the program's long name is wide
// enough for the whole caption.
TEST_P(CaptionFitTest, MessageBoxesShowTheirWholeCaption) {
    CLanguageFileTexts texts(GetParam());
    CQtMessageReporter reporter;
    int width = 0, needed = 0;
    WhenModal([&](QWidget* box) {
        width = box->width();
        needed = WindowTitleWidth(*box, box->windowTitle());
        static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
    });
    reporter.MessageBox("OK?", LoadResString(0xE000), MB_OK);
    EXPECT_GT(needed, 0);
    EXPECT_GE(width, needed);
}

void CollectEntryTexts(const std::vector<CMenuEntry>& entries, std::vector<std::string>* texts) {
    for (const CMenuEntry& entry : entries) {
        if (entry.m_kind == CMenuEntry::Separator) continue;
        texts->push_back(entry.m_strText);
        CollectEntryTexts(entry.m_children, texts);
    }
}

TEST(CaptionFitMenus, EnglishMenusUnderlineTheirKeysAndChineseMenusKeepBrackets) {
    struct CCase {
        const char* file;
        bool english;
    };
    for (const CCase& c : {CCase{"GTZ_En.LAN", true}, CCase{"GTZ_Chs.LAN", false}}) {
        SCOPED_TRACE(c.file);
        CLanguageFileTexts texts(c.file);
        std::vector<std::string> menuTexts;
        for (const auto& [id, entries] : texts.Library().Menus()) CollectEntryTexts(entries, &menuTexts);
        ASSERT_GT(menuTexts.size(), 100u);
        int bracketed = 0;
        for (const std::string& text : menuTexts) {
            const bool hasBrackets = EndsInBracketedKey(QString::fromStdString(text));
            bracketed += hasBrackets;
            if (c.english) {
                EXPECT_FALSE(hasBrackets) << text;
            }
        }
        // The Chinese menus name their keys in brackets after the words.
        if (!c.english) {
            EXPECT_GT(bracketed, 20);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionFitTest, ::testing::Values("GTZ_En.LAN", "GTZ_Chs.LAN"),
                         [](const auto& info) {
                             return std::string(info.param).substr(4, 3) == "En." ? "English" : "Chinese";
                         });

}  // namespace
