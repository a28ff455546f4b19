// CDevicePlotJob: one plot run on a device. It reads nothing itself: the
// caller gives the plot settings and the request. It chooses the driver by
// name, converts millimetres into plotter units with the error correction,
// lays the plot out as strips across the paper cut into pages along it, opens
// the plot file (the hand-over to the plot queue) and then takes the elements'
// strokes in plot coordinates, converts, clips them to the current page tile
// and hands them to the driver. Every page is given the strokes that may reach
// it (the plot command replays recorded element groups); the clipping keeps
// each page to its part.
//
// Frames: plot coordinates (what elements give; plotter units before the
// correction, x along the plot), device coordinates (after correction and
// orientation, the whole plot: x along the paper, y across all strips) and
// tile coordinates (device less the tile's left and top). The driver gets
// tile x and y mirrored inside the paper: W + bottom margin - tile y.
//
// The job owns its driver and its output file. A job that could not start
// (GetError) plots nothing and leaves no file.
#pragma once

#include "model/draw/PlotJob.h"
#include "output/PlotDriver.h"
#include "output/PlotHandOver.h"
#include "output/PlotOrder.h"
#include "output/PlotSettingsFile.h"
#include "output/StrokeFont.h"

#include <memory>
#include <string>
#include <vector>

struct CPlotRequest {
    int m_nOutlineOverride = 0;  // the view passes 0
    double m_dExtentX = 0.0;     // mm along the plot's x axis
    double m_dExtentY = 0.0;     // mm along its y axis
    bool m_bToPlotFolder = true;
    // With the plot folder: the title the file is named after; otherwise the
    // path to write exactly.
    std::string m_strName;
    double m_dFixedLengthMM = 0.0;  // knife bridges (uncut)
    double m_dCutLengthMM = 0.0;    // knife runs between bridges
    double m_dPerforationMM = 0.0;
    // The script group the texts are in: 2 traditional Chinese, 4 Thai, any
    // other simplified Chinese (the stroke fonts and the code page follow it).
    int m_nTextScript = 1;
};

enum class EPlotJobError {
    None,
    UnknownDriver,
    NoName,
    TooSmall,       // under half a millimetre either way
    BadCorrection,  // a correction of 0 or less
    BadPaper,       // page length or printable width under one plotter unit
    TooLarge,       // the layout leaves the int range
    FileFailed,     // create, write, sync, rename or close
    FontFailed,     // a stroke font missing or damaged (the detail names it)
    TooManyPages,   // the layout passes kMaxPlotPages (the detail says how many, on what paper)
};

// The most pages a plot is laid out in: a plot of more is refused before its
// first page, as no plot of a style is so long, and each page plays the
// whole plot.
inline constexpr long long kMaxPlotPages = 10000;

// The message for the user of a failure in the language in use; `driver` and
// `detail` fill in an unknown driver's name and a file failure's reason.
std::string PlotJobErrorText(EPlotJobError error, const std::string& driver = {}, const std::string& detail = {});
// Whether a plot job knows the driver name (compared case-sensitively and whole).
bool IsKnownPlotDriver(const std::string& name);
// Every driver name a plot job knows, in the order of its table.
std::vector<std::string> KnownPlotDriverNames();

class CDevicePlotJob : public CPlotJob, public CPlotJobInfo {
public:
    // `output` replaces the plot file (tests); null opens the hand-over file.
    CDevicePlotJob(const CPlotSettings& settings, const CPlotRequest& request, CPlotOutput* output = nullptr);
    ~CDevicePlotJob() override;

    EPlotJobError GetError() const { return m_error; }
    // The message for the user of a failure; empty while all is well.
    std::string GetErrorText() const;
    // The plot file (final name); empty without one.
    std::string GetOutputPath() const { return m_file.GetPath(); }
    CPlotDriver* GetDriver() const { return m_pDriver.get(); }

    int GetPageCount() const { return m_nPageCount; }
    int GetPagesPerStrip() const { return m_nPagesPerStrip; }
    int GetStripCount() const { return m_nStrips; }
    int GetPageLength() const { return m_nPageLength; }
    int GetPrintableWidth() const { return m_nPrintableWidth; }
    int GetTotalLength() const override { return m_nTotalLength; }
    int GetTotalWidth() const { return m_nTotalWidth; }
    int GetLeftoverWidth() const { return m_nLeftoverWidth; }
    CRect GetPageRect(int index) const;
    // The page begun last in plot coordinates, grown so that it holds every
    // plot point the job maps into it (a stroke outside it draws nothing on
    // this page).
    CRect GetPageInPlot() const;
    void BeginPage(int startPen);
    // Ends the tile; after the last page the plot file is completed (check
    // GetError afterwards).
    void EndPage();
    void SetPageRange(int first, int last);
    void ModelToDevice(int x, int y, int* dx, int* dy) const;
    CPoint DeviceToModel(int x, int y) const;
    static int Round(double v) { return CPlotDriver::Round(v); }

    // CPlotJob
    void SetPen(int pen, int lineType, double widthMM, double patternMM) override;
    void SetKnife(int pen, int lineType, double widthMM, double patternMM) override;
    void SetTool2(int pen, int lineType, double widthMM, double patternMM) override;
    void SetPenColor(int pen, COLORREF colour) override;
    void SetFont(const LOGFONT& font) override;
    CSize GetTextExtent(const std::string& text, int height, int* lineCount) override;
    void TextOut(int x, int y, const std::string& text) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(const CPoint* points, int count) override;
    void Polygon(const CPoint* points, int count) override;
    void Circle(int x, int y, int radius) override;
    int HasCutter() const override;
    int UsesStrokeFonts() const override { return !m_nOutlineText && !m_request.m_nOutlineOverride; }
    double GetUnitsPerMM() const override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY) override;
    void PlotMark(int x, int y, int kind, int value) override;
    void PleatMark(int value, const CPoint (&points)[6]) override;
    void DriverText(int x, int y, const std::string& text) override;
    void PauseAt(int x, int y) override;
    void BeginPiece(int number) override;
    void EndPiece() override;
    int IsDigitalCutter() const override;
    int IsSinglePen() const override;
    std::string GetDialect() const override;
    int GetCurrentPen() const override;

    int GetFontHeight() const { return m_nFontHeight; }
    double GetEscapement() const { return m_dEscapement; }

    // Cohen-Sutherland in doubles against the closed rectangle; false when
    // nothing is left. The points are moved onto the edges they cross.
    static bool ClipSegment(int* x1, int* y1, int* x2, int* y2, const CRect& rect);
    // The direction of a point seen from a centre, 0 to 2 pi.
    static double PointAngle(double cx, double cy, double x, double y);

private:
    using CRequestedPen = CPlotPen;

    void Refuse(EPlotJobError error, std::string detail = {});
    bool ChooseDriver(double* pageLengthMM, double* paperWidthMM);
    bool LayOut(double pageLengthMM, double paperWidthMM);
    void OpenOutput();
    void Request(const CRequestedPen& pen);
    void ApplyRequestedPen();
    void SelectOnDriver(const CRequestedPen& pen);
    CPoint ToDriver(CPoint tile) const { return CPoint(tile.x, m_nPrintableWidth + m_nBottomMargin - tile.y); }
    CPoint ToTile(int x, int y) const;
    void DeviceOf(int x, int y, int* dx, int* dy) const;
    CRect TileInPlot(int margin) const;
    void FlushQueue();
    void StartQueuedPath(CPoint driverPoint);
    // The current point moved to `tile` with the pen up there.
    void LiftPenAt(CPoint tile);
    // The mark in the device rectangle, cut at the strip's end (device x).
    void DrawJoinMark(const CRect& device, int stripEnd);
    void CutRun(const std::vector<CPoint>& run);
    std::string ToCodePage(const std::string& text) const;
    void OutlineTextOut(int x, int y, const std::string& text);

    EPlotJobError m_error = EPlotJobError::None;
    std::string m_strErrorDetail;
    CPlotSettings m_settings;
    CPlotRequest m_request;
    std::string m_strDriverName;
    int m_nPageLength = 0;      // L
    int m_nPrintableWidth = 0;  // W
    int m_nTotalLength = 0;     // TL
    int m_nTotalWidth = 0;      // TW
    int m_nFirstPage = 0;
    int m_nLastPage = 0;
    // The driver writes here; the target is the plot file once it is open.
    struct CJobOutput : CPlotOutput {
        void Write(std::string_view bytes) override { m_pTarget->Write(bytes); }
        CNullPlotOutput m_null;
        CPlotOutput* m_pTarget = &m_null;
    };
    CPlotHandOverFile m_file;
    CJobOutput m_output;
    std::unique_ptr<CPlotDriver> m_pDriver;
    // The chosen driver's rule for the plot's first column (kDriverChoices).
    bool m_bFirstColumnInside = false;
    std::vector<CStrokeGroup> m_groups;
    int m_nCurrentGroup = -1;
    int m_penColours[100];
    bool m_bPenRequested = false;
    bool m_bPenDirty = false;
    CRequestedPen m_requested;
    int m_nLeftoverWidth = 0;
    int m_nOrientation = 1;
    int m_nTopMargin = 0;
    int m_nBottomMargin = 0;
    int m_nStrips = 0;
    int m_nOptimiseOrder = 0;
    int m_nQuality = 0;
    int m_nStrokeKind = 1;
    int m_nPageCount = 0;
    int m_nPagesBegun = 0;
    int m_nPagesPerStrip = 0;
    int m_nFontHeight = 50;
    double m_dEscapement = 0.0;
    LOGFONT m_font{};
    int m_nOutlineText = 0;
    std::shared_ptr<const CStrokeText> m_pFonts;  // with stroke fonts
    double m_dFixedLength = 0.0;  // plotter units
    double m_dCutLength = 0.0;
    CPoint m_ptPen{0, 0};      // tile coordinates
    CPoint m_ptCurrent{0, 0};  // tile coordinates, unclipped
    CRect m_rcTile{0, 0, 0, 0};
    int m_nRightMargin = 0;
    int m_nJoinMarkSpacing = 0;
    double m_dKx = 1.0;
    double m_dKy = 1.0;
};
