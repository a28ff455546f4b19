// The plot job: set-up, page layout, page operations and the drawing
// operations every element plots through.
#include "output/DevicePlotJob.h"

#include "output/BinaryPlotDrivers.h"
#include "output/CutterDrivers.h"
#include "output/DmplDrivers.h"
#include "output/FurtherHpglDrivers.h"
#include "output/HPGL2Drivers.h"
#include "output/KnifeRun.h"
#include "output/OutlineText.h"
#include "output/PenPlotDrivers.h"
#include "output/PlotFormat.h"
#include "geometry/GeomConst.h"
#include "platform/ResourceStrings.h"
#include "platform/SystemLanguage.h"
#include "platform/Text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <unistd.h>

namespace {
constexpr UINT IDS_PLOT_TOO_SMALL = 47300;
constexpr UINT IDS_PLOT_UNKNOWN_DRIVER = 47301;  // %1 the driver's name
constexpr UINT IDS_PLOT_NO_FILE_NAME = 47302;
constexpr UINT IDS_PLOT_BAD_CORRECTION = 47303;
constexpr UINT IDS_PLOT_BAD_PAPER = 47304;
constexpr UINT IDS_PLOT_TOO_LARGE = 47305;
constexpr UINT IDS_PLOT_FILE_FAILED = 47306;  // then the reason
// %1 the pages, %2 strips, %3 pages a strip, %4 the paper, %5 the most
constexpr UINT IDS_PLOT_TOO_MANY_PAGES = 47309;
constexpr UINT IDS_PLOT_ROLL_PAPER = 47310;   // %1 mm wide, %2 mm a page
constexpr UINT IDS_PLOT_SHEET_PAPER = 47311;  // %1 by %2 mm

// How a driver name changes the page set-up.
// Cutter: one page as long and as wide as the plot, the plot order kept and
// every stroke of the ordinary kind. Margin100: one page 100 mm longer and
// wider than the plot.
enum class EPageRule { Configured, OnePage, Cutter, Margin100 };

// A row of the driver table. ChooseDriver calls `make` and applies the rest to the job, and rows
// that leave out the last field get false for it.
struct CDriverChoice {
    const char* name;
    std::function<std::unique_ptr<CPlotDriver>(CPlotOutput&, const CPlotJobInfo*)> make;
    EPageRule page;
    bool cornerAngle;
    // The plot's first column (x = 0) counts as inside the page, so a cut
    // along it runs on without lifting the knife at every point.
    bool firstColumnInside = false;
};

// Gives the constructors of the different driver classes one signature, so that they fit in one
// table.
template <class T>
std::unique_ptr<CPlotDriver> MakeDriver(CPlotOutput& out, const CPlotJobInfo* job) {
    return std::make_unique<T>(out, job);
}

// The driver names, compared case-sensitively and whole; any other name (the
// short-file default "HPGL_VL_MF" among them) is an unknown driver.
const CDriverChoice kDriverChoices[] = {
    {"HPGL/2", MakeDriver<CPlotDriver_HPGL2>, EPageRule::Configured, false},
    {"HPGL/2_1PAGE", MakeDriver<CPlotDriver_HPGL2>, EPageRule::OnePage, false},
    {"HPGL/2_PROJET", MakeDriver<CPlotDriver_HPGL2_PROJET>, EPageRule::OnePage, false},
    {"HPGL/2_STREAMJET", MakeDriver<CPlotDriver_HPGL2_STREAMJET>, EPageRule::Configured, false},
    {"HPGL_LL", MakeDriver<CPlotDriver_HPGL_LL>, EPageRule::Configured, false},
    {"HPGL_CT", MakeDriver<CPlotDriver_HPGL_CT>, EPageRule::Configured, false},
    {"HPGL_LL_FRPG", MakeDriver<CPlotDriver_HPGL_LL_FRPG>, EPageRule::Configured, false},
    {"HPGL_CT_FRPG", MakeDriver<CPlotDriver_HPGL_CT_FRPG>, EPageRule::Configured, false},
    {"HPGL_VLQ", MakeDriver<CPlotDriver_HPGL_VLQ>, EPageRule::Configured, false},
    {"HPGL_VLP", MakeDriver<CPlotDriver_HPGL_VLP>, EPageRule::Configured, false},
    {"HPGL_LIYU", MakeDriver<CPlotDriver_HPGL_LIYU>, EPageRule::Configured, false},
    {"HPGL_LINGQI", MakeDriver<CPlotDriver_HPGL_LINGQI>, EPageRule::Configured, false},
    {"DMPL", MakeDriver<CPlotDriver_DMPL>, EPageRule::Configured, false},
    {"DMPL_DOT", MakeDriver<CPlotDriver_DMPL_DOT>, EPageRule::Configured, false},
    {"DMPL_PCUT", MakeDriver<CPlotDriver_DMPL_PCUT>, EPageRule::Configured, false},
    {"DMPL_SNARTRAC_IS", MakeDriver<CPlotDriver_DMPL_SNARTRAC_IS>, EPageRule::Configured, false},
    {"DMPL_IS110_CUTTER", MakeDriver<CPlotDriver_DMPL_IS110_CUTTER>, EPageRule::Configured, false},
    {"DMPL_ZLL", MakeDriver<CPlotDriver_DMPL_ZLL>, EPageRule::Configured, false},
    {"HPGL_AOKE", MakeDriver<CPlotDriver_HPGL_AOKE>, EPageRule::Configured, false},
    {"HPGL_LITU", MakeDriver<CPlotDriver_HPGL_LITU>, EPageRule::Configured, false},
    {"HPGL_KERI", MakeDriver<CPlotDriver_HPGL_AOKE>, EPageRule::Margin100, false},
    {"ACCUPLOT", MakeDriver<CPlotDriver_ACCUPLOT>, EPageRule::Configured, false},
    {"HPGL_GRAPHTEC", MakeDriver<CPlotDriver_HPGL_GRAPHTEC>, EPageRule::Configured, false},
    {"HPGL_GRAPHTEC_NEW", MakeDriver<CPlotDriver_HPGL_GRAPHTEC_NEW>, EPageRule::Configured, false},
    {"TRACEFLYPEN", MakeDriver<CPlotDriver_TRACEFLYPEN>, EPageRule::Configured, false},
    {"WILD", MakeDriver<CPlotDriver_WILD>, EPageRule::Configured, false},
    {"DMPL_SB", MakeDriver<CPlotDriver_DMPL_SB>, EPageRule::Configured, false},
    {"HPGL_MUTOH", MakeDriver<CPlotDriver_HPGL_MUTOH>, EPageRule::Configured, false},
    {"HPGL_EVOLUTION", MakeDriver<CPlotDriver_HPGL_EVOLUTION>, EPageRule::Configured, false},
    {"HPGL_SB", MakeDriver<CPlotDriver_HPGL_SB>, EPageRule::Configured, false},
    {"HPGL_VL", MakeDriver<CPlotDriver_HPGL_VL>, EPageRule::Configured, true},
    {"HPGL_VL_MJ", MakeDriver<CPlotDriver_HPGL_VL_MJ>, EPageRule::Configured, false},
    {"HPGL_VL1", MakeDriver<CPlotDriver_HPGL_VL>, EPageRule::Configured, true},
    {"HPGL_ASC_137A", MakeDriver<CPlotDriver_HPGL_ASC_137A>, EPageRule::Configured, false},
    {"HPGL_VL_GL", MakeDriver<CPlotDriver_HPGL_VL_GL>, EPageRule::Configured, false},
    {"TAC_RS274D", MakeDriver<CPlotDriver_TAC_RS274D>, EPageRule::Cutter, false},
    {"VL_RS274D", MakeDriver<CPlotDriver_VL_RS274D>, EPageRule::Cutter, false},
    {"PCAM_RS274D", MakeDriver<CPlotDriver_PCAM_RS274D>, EPageRule::Cutter, false},
    {"GGT_RS274D", MakeDriver<CPlotDriver_GGT_RS274D>, EPageRule::Cutter, false, true},
    {"ASSYST_RS274D", MakeDriver<CPlotDriver_ASSYST_RS274D>, EPageRule::Cutter, false},
    {"FLYPEN", MakeDriver<CPlotDriver_FLYPEN>, EPageRule::Configured, false},
};

// Rounds as the drivers do, in 64 bits: the layout checks its own range.
bool Round64(double v, long long* out) {
    // Also turns away NaN and infinity. The limit stays far enough below the 64-bit range of about
    // 9.2e18 that two results can still be added.
    if (!std::isfinite(v) || std::fabs(v) > 4.0e18) return false;
    *out = static_cast<long long>(v >= 0 ? v + 0.5 : v - 0.5);
    return true;
}

bool FitsInt(long long v) { return v >= INT_MIN && v <= INT_MAX; }

int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// Truncation toward zero, clamped (a circle far outside the page must not
// overflow the conversion).
int TruncClamp(double v) {
    // Tested first because NaN fails both range checks below, and converting it to int is
    // undefined.
    if (std::isnan(v)) return INT_MIN;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

// Chords of `step` over `angle`, the last one shorter; a remainder within
// rounding noise of the angle makes no chord of its own.
int ChordCount(double angle, double step) {
    // An angle of 10 degrees in steps of 3 takes 4 chords, the last of 1 degree. A quotient of
    // 120.0000000001 gives 120, not 121.
    const double n = std::ceil(angle / step - 1e-9);
    // The test is also false for NaN, which gives no chords. The upper bound keeps the conversion
    // and the caller's loop within reason.
    return n > 0 ? static_cast<int>(std::min(n, 1e6)) : 0;
}

// For a of zero or more and b above zero: 7 over 3 gives 3. Using the remainder avoids the sum a +
// b - 1, which could overflow.
long long CeilDiv(long long a, long long b) { return a / b + (a % b != 0 ? 1 : 0); }
}  // namespace

CDevicePlotJob::CDevicePlotJob(const CPlotSettings& settings, const CPlotRequest& request, CPlotOutput* output)
    : m_settings(settings), m_request(request) {
    // -1 stands for "no colour set"; ApplyRequestedPen tests for it.
    std::fill(std::begin(m_penColours), std::end(m_penColours), -1);
    // A name of nothing but blanks becomes empty here, and OpenOutput then refuses it with NoName.
    m_request.m_strName = std::string(TrimChars(m_request.m_strName, " \t\r\n"));
    // On a computer set to Thai the plotted texts are Thai whichever
    // language library is loaded: Thai fonts and the Thai code page.
    if (SystemLanguageIsThai()) m_request.m_nTextScript = 4;
    // Working copies, because ChooseDriver may change them: the cutter rule switches the plot
    // order off.
    m_strDriverName = settings.m_strDriverName;
    m_nOrientation = settings.m_nOrientation;
    m_nOptimiseOrder = settings.m_nOptimiseOrder;
    m_nQuality = settings.m_nQuality;
    m_nOutlineText = settings.m_nOutlineText;
    m_font.lfHeight = -m_nFontHeight;
    // The driver is bound to m_output, whose target is filled in here or later by OpenOutput. That
    // lets the driver be made before any file exists.
    if (output) m_output.m_pTarget = output;

    double pageLengthMM = settings.m_nPaperLength;
    double paperWidthMM = settings.m_nPaperWidth;
    if (settings.m_nPaperLength == -1)
        pageLengthMM = m_strDriverName == "FLYPEN" ? 380.0 : m_strDriverName == "ACCUPLOT" ? 411.48 : 500.0;
    // The driver first: an unknown name must not leave an empty plot file.
    if (!ChooseDriver(&pageLengthMM, &paperWidthMM)) return;
    // Both values are divisors below, so zero must not get through, and a negative one would
    // mirror the plot.
    if (settings.m_nLengthCorrection <= 0 || settings.m_nWidthCorrection <= 0) {
        Refuse(EPlotJobError::BadCorrection);
        return;
    }
    // A correction of 100000 gives a factor of 1. A value of 99000 gives about 1.0101 and
    // lengthens the plot by one percent.
    m_dKx = 100000.0 / settings.m_nLengthCorrection;
    m_dKy = 100000.0 / settings.m_nWidthCorrection;
    if (!LayOut(pageLengthMM, paperWidthMM)) return;
    // The fonts before the file: a plot that cannot write its texts leaves none.
    if (UsesStrokeFonts()) {
        std::string error;
        m_pFonts = LoadStrokeFonts(m_request.m_nTextScript, &error);
        if (!m_pFonts) {
            Refuse(EPlotJobError::FontFailed, error);
            return;
        }
    }
    // With an output from the caller no file is opened, so the checks on the name and on a too
    // small plot in OpenOutput don't run either.
    if (!output) OpenOutput();
}

CDevicePlotJob::~CDevicePlotJob() {
    // The driver writes to the file: it goes first. An unfinished plot file is
    // removed with m_file.
    m_pDriver.reset();
}

void CDevicePlotJob::Refuse(EPlotJobError error, std::string detail) {
    // The first error stays. Later ones are often just its consequences and would hide the cause.
    if (m_error != EPlotJobError::None) return;
    m_error = error;
    m_strErrorDetail = std::move(detail);
}

// For FontFailed and TooManyPages the detail is already the full text. For FileFailed it is the
// reason, put on a line of its own below the message.
std::string PlotJobErrorText(EPlotJobError error, const std::string& driver, const std::string& detail) {
    switch (error) {
    case EPlotJobError::None: return {};
    case EPlotJobError::UnknownDriver: return FormatResString(IDS_PLOT_UNKNOWN_DRIVER, {driver});
    case EPlotJobError::NoName: return LoadResString(IDS_PLOT_NO_FILE_NAME);
    case EPlotJobError::TooSmall: return LoadResString(IDS_PLOT_TOO_SMALL);
    case EPlotJobError::BadCorrection: return LoadResString(IDS_PLOT_BAD_CORRECTION);
    case EPlotJobError::BadPaper: return LoadResString(IDS_PLOT_BAD_PAPER);
    case EPlotJobError::TooLarge: return LoadResString(IDS_PLOT_TOO_LARGE);
    case EPlotJobError::FileFailed: return LoadResString(IDS_PLOT_FILE_FAILED) + "\n" + detail;
    case EPlotJobError::FontFailed:
    case EPlotJobError::TooManyPages: return detail;
    }
    return {};
}

bool IsKnownPlotDriver(const std::string& name) {
    return std::any_of(std::begin(kDriverChoices), std::end(kDriverChoices),
                       [&name](const CDriverChoice& choice) { return name == choice.name; });
}

std::vector<std::string> KnownPlotDriverNames() {
    std::vector<std::string> names;
    for (const CDriverChoice& choice : kDriverChoices) names.emplace_back(choice.name);
    return names;
}

std::string CDevicePlotJob::GetErrorText() const {
    return PlotJobErrorText(m_error, m_strDriverName, m_strErrorDetail);
}

bool CDevicePlotJob::ChooseDriver(double* pageLengthMM, double* paperWidthMM) {
    for (const CDriverChoice& choice : kDriverChoices) {
        if (m_strDriverName != choice.name) continue;
        // The driver is made before the page rule is applied because LayOut asks it for its units,
        // and the corner angle below is set on it.
        m_pDriver = choice.make(m_output, this);
        // An extent of 1200.4 mm rounds to 1200 and gives a page of 1201 mm under the one-page
        // rules. The extra millimetre makes up for what the rounding took off. Under Margin100 it
        // would be 1300 mm.
        if (choice.page == EPageRule::Margin100) {
            *pageLengthMM = Round(m_request.m_dExtentX) + 100.0;
            *paperWidthMM = Round(m_request.m_dExtentY) + 100.0;
        } else if (choice.page != EPageRule::Configured) {
            *pageLengthMM = Round(m_request.m_dExtentX) + 1.0;
        }
        if (choice.page == EPageRule::Cutter) {
            *paperWidthMM = Round(m_request.m_dExtentY) + 1.0;
            // Marks, pleats and piece numbers go to the driver directly, not through the stroke
            // queue. With the queue off they keep their place among the cuts.
            m_nOptimiseOrder = 0;
            m_nStrokeKind = 0;
        }
        // Eight degrees, in radians.
        if (choice.cornerAngle) m_pDriver->SetCornerAngle(8 * 3.14159265 / 180);
        m_bFirstColumnInside = choice.firstColumnInside;
        return true;
    }
    Refuse(EPlotJobError::UnknownDriver);
    return false;
}

bool CDevicePlotJob::LayOut(double pageLengthMM, double paperWidthMM) {
    const double u = m_pDriver->GetUnitsPerMM();
    // Bridge and cut lengths are converted to device units without the correction factors; CutRun
    // passes them on.
    m_dFixedLength = m_request.m_dFixedLengthMM * u;
    m_dCutLength = m_request.m_dCutLengthMM * u;
    long long top = 0, bottom = 0, right = 0, spacing = 0, length = 0, width = 0, along = 0, across = 0;
    const double x = m_request.m_dExtentX, y = m_request.m_dExtentY;
    // From here on "along" is the paper's feed direction and "across" its width. Orientation 1
    // lays the plot's x along the paper, any other value its y.
    const double alongMM = m_nOrientation == 1 ? x : y;
    const double acrossMM = m_nOrientation == 1 ? y : x;
    // Sizes along the paper take m_dKx and sizes across it m_dKy, whichever plot axis lies there.
    // A length of 1000 mm at factor 1 and 40 units per mm becomes 40000.
    const bool finite = Round64(m_settings.m_nTopMargin * m_dKy * u, &top) &&
                        Round64(m_settings.m_nBottomMargin * m_dKy * u, &bottom) &&
                        Round64(m_settings.m_nRightMargin * m_dKx * u, &right) &&
                        Round64(m_settings.m_nJoinMarkSpacing * m_dKx * u, &spacing) &&
                        Round64(alongMM * m_dKx * u, &along) && Round64(acrossMM * m_dKy * u, &across) &&
                        Round64(pageLengthMM * m_dKx * u, &length) && Round64(paperWidthMM * m_dKy * u, &width);
    if (!finite) {
        Refuse(EPlotJobError::TooLarge);
        return false;
    }
    // The driver is told the full paper width, but strips are laid out and clipped on the part
    // between the margins.
    const long long printable = width - top - bottom;
    if (length < 1 || printable < 1) {
        Refuse(EPlotJobError::BadPaper);
        return false;
    }
    // The right margin counts as part of the plot's length and may by itself call for one more
    // page. The top and bottom margins were already taken from the strip.
    const long long totalLength = along + right;
    const long long totalWidth = across;
    // A length of 45000 on pages of 20000 takes 3 pages, a width of 30000 on a printable 20000
    // takes 2 strips: 6 pages in all. An empty plot gets none.
    const long long pages = totalLength > 0 ? CeilDiv(totalLength, length) : 0;
    const long long strips = totalWidth > 0 ? CeilDiv(totalWidth, printable) : 0;
    // Counted before any page is laid out: each page plays the whole plot,
    // so a plot of millions of pages would never end.
    if (strips > 0 && pages > kMaxPlotPages / strips) {
        // Multiplied as doubles, since the product is not yet known to fit and is needed for the
        // message only.
        const double count = static_cast<double>(pages) * static_cast<double>(strips);
        const UINT paperText = m_settings.m_nPaperLength == -1 ? IDS_PLOT_ROLL_PAPER : IDS_PLOT_SHEET_PAPER;
        const std::string paper =
            FormatResString(paperText, {TrimmedFixedText(paperWidthMM, 2), TrimmedFixedText(pageLengthMM, 2)});
        Refuse(EPlotJobError::TooManyPages,
               FormatResString(IDS_PLOT_TOO_MANY_PAGES, {TrimmedFixedText(count, 0), PlotInt(strips), PlotInt(pages),
                                                         paper, PlotInt(kMaxPlotPages)}));
        return false;
    }
    // pages * strips can't overflow here because the page limit was checked above. The last term
    // is the step between joining marks in BeginPage.
    const bool fits = FitsInt(top) && FitsInt(bottom) && FitsInt(right) && FitsInt(spacing) && FitsInt(length) &&
                      FitsInt(width) && FitsInt(totalLength) && FitsInt(totalWidth) && FitsInt(pages * strips) &&
                      FitsInt(strips * printable) && FitsInt(spacing + Round(m_dKx * 30 * u));
    if (!fits) {
        Refuse(EPlotJobError::TooLarge);
        return false;
    }
    m_nTopMargin = static_cast<int>(top);
    m_nBottomMargin = static_cast<int>(bottom);
    m_nRightMargin = static_cast<int>(right);
    m_nJoinMarkSpacing = static_cast<int>(spacing);
    m_nTotalLength = static_cast<int>(totalLength);
    m_nTotalWidth = static_cast<int>(totalWidth);
    m_nPageLength = static_cast<int>(length);
    m_nPrintableWidth = static_cast<int>(printable);
    m_pDriver->SetPaperSize(m_nPageLength, static_cast<int>(width));
    m_nPagesPerStrip = static_cast<int>(pages);
    m_nStrips = static_cast<int>(strips);
    m_nPageCount = static_cast<int>(pages * strips);
    // The part of the strips the plot doesn't fill: 2 strips of 20000 for a width of 30000 leave
    // 10000. DeviceOf adds it to y, which puts the empty part into the last strip.
    m_nLeftoverWidth = static_cast<int>(strips * printable - totalWidth);
    // Without pages the range is 0 to -1, which is empty.
    SetPageRange(0, m_nPageCount - 1);
    m_pDriver->SetPageGrid(m_nPagesPerStrip, m_nStrips);
    m_pDriver->SetPausePerPage(m_settings.m_nPausePerPage);
    return true;
}

void CDevicePlotJob::OpenOutput() {
    if (m_request.m_strName.empty()) {
        Refuse(EPlotJobError::NoName);
        return;
    }
    // Extents are in millimetres, so a plot that rounds to 0 either way is refused before a file
    // is made.
    if (Round(m_request.m_dExtentX) == 0 || Round(m_request.m_dExtentY) == 0) {
        Refuse(EPlotJobError::TooSmall);
        return;
    }
    bool opened;
    if (m_request.m_bToPlotFolder) {
        const std::string& name = m_request.m_strName;
        // Either kind of slash ends the folder part, whatever platform the name was written on.
        const std::size_t slash = name.find_last_of("/\\");
        std::string title = slash == std::string::npos ? name : name.substr(slash + 1);
        // A name that ends in a slash has a folder but no title.
        if (title.empty()) {
            Refuse(EPlotJobError::NoName);
            return;
        }
        std::string folder = m_settings.m_strOutputFolder;
        // The folder of the settings wins. Failing that the name's own folder is used, or the
        // current one when it has none. The result is not empty, so back() in the next step is
        // valid.
        if (folder.empty()) folder = slash == std::string::npos ? std::string("./") : name.substr(0, slash + 1);
        if (folder.back() != '/' && folder.back() != '\\') folder += '/';
        auto isSeparator = [](char c) { return c == '/' || c == '\\'; };
        if (folder.size() >= 2 && isSeparator(folder[0]) && isSeparator(folder[1])) {
            // A network share: the name carries this computer's, so plots of
            // several computers in one shared folder stay apart.
            char host[256] = {};
            // gethostname may leave a cut-off name without a terminator. The buffer starts as
            // zeros and its last byte is held back, so the string ends in any case. On failure the
            // brackets stay empty.
            if (::gethostname(host, sizeof host - 1) != 0) host[0] = 0;
            folder += '/';
            title = std::string("[") + host + "] " + title;
        }
        opened = m_file.CreateInFolder(folder, title);
    } else {
        opened = m_file.CreateAt(m_request.m_strName);
    }
    if (!opened) {
        Refuse(EPlotJobError::FileFailed, m_file.GetErrorText());
        return;
    }
    // Set once the file is open: before this the driver has nowhere to write.
    m_output.m_pTarget = &m_file;
}

// ---- pages -------------------------------------------------------------------

void CDevicePlotJob::SetPageRange(int first, int last) {
    m_nFirstPage = first;
    m_nLastPage = last;
    // BeginPage counts on from here, so the next page begun is `first`.
    m_nPagesBegun = first;
    if (m_pDriver) m_pDriver->SetPlotRange(first, last);
}

CRect CDevicePlotJob::GetPageRect(int index) const {
    // Also keeps the remainder and the division below from dividing by zero when the layout was
    // refused or the plot is empty.
    if (m_nPagesPerStrip <= 0) return {};
    // Pages are numbered along a strip first and then strip by strip. With 3 pages a strip, index
    // 4 is the second page of the second strip.
    const int c = index % m_nPagesPerStrip, r = index / m_nPagesPerStrip;
    const long long sw = static_cast<long long>(m_nStrips) * m_nPrintableWidth;
    const long long left = static_cast<long long>(c) * m_nPageLength;
    // The last page of a strip ends with the plot, not with the paper: with a length of 45000 and
    // pages of 20000 it runs from 40000 to 45000.
    const long long right = c + 1 == m_nPagesPerStrip ? m_nTotalLength : left + m_nPageLength;
    // Strip 0 lies at the greatest y and later strips below it. For 2 strips of 20000, strip 0
    // covers 20000 to 40000 and strip 1 covers 0 to 20000.
    return CRect(ClampToInt(left), ClampToInt(sw - (r + 1LL) * m_nPrintableWidth), ClampToInt(right),
                 ClampToInt(sw - static_cast<long long>(r) * m_nPrintableWidth));
}

// Inline so that ToTile, which every point of a plot goes through, does the
// same arithmetic without a call.
inline void CDevicePlotJob::DeviceOf(int x, int y, int* dx, int* dy) const {
    // In the other orientation the plot is turned a quarter: its y runs along the paper and its x
    // is counted down from the total width. Both branches scale by the paper's direction and not
    // by the plot's axis.
    if (m_nOrientation == 1) {
        *dx = Round(x * m_dKx);
        *dy = ClampToInt(static_cast<long long>(Round(y * m_dKy)) + m_nLeftoverWidth);
    } else {
        *dx = Round(y * m_dKx);
        *dy = ClampToInt(static_cast<long long>(Round(m_nTotalWidth - x * m_dKy)) + m_nLeftoverWidth);
    }
}

void CDevicePlotJob::ModelToDevice(int x, int y, int* dx, int* dy) const { DeviceOf(x, y, dx, dy); }

CPoint CDevicePlotJob::DeviceToModel(int x, int y) const {
    // Undoes DeviceOf for the same orientation. Both round, so a point sent there and back may
    // come out slightly off; GetPageInPlot allows for this with its margin.
    if (m_nOrientation == 1)
        return CPoint(Round(x / m_dKx), Round((static_cast<double>(y) - m_nLeftoverWidth) / m_dKy));
    return CPoint(Round((static_cast<double>(m_nTotalWidth) - y + m_nLeftoverWidth) / m_dKy), Round(x / m_dKx));
}

CRect CDevicePlotJob::TileInPlot(int margin) const {
    // Two opposite corners are enough, but in the turned orientation they change places. That is
    // why min and max sort them below. The full page length is used even on a strip's shorter last
    // page.
    const CPoint a = DeviceToModel(m_rcTile.left, m_rcTile.top);
    const CPoint b = DeviceToModel(ClampToInt(static_cast<long long>(m_rcTile.left) + m_nPageLength),
                                   ClampToInt(static_cast<long long>(m_rcTile.top) + m_nPrintableWidth));
    return CRect(ClampToInt(static_cast<long long>(std::min(a.x, b.x)) - margin),
                 ClampToInt(static_cast<long long>(std::min(a.y, b.y)) - margin),
                 ClampToInt(static_cast<long long>(std::max(a.x, b.x)) + margin),
                 ClampToInt(static_cast<long long>(std::max(a.y, b.y)) + margin));
}

CRect CDevicePlotJob::GetPageInPlot() const {
    // A plot unit is 1/K device units: the rounding on the way there and back
    // moves an edge by less than one plot unit plus one device unit.
    const double k = std::min(std::abs(m_dKx), std::abs(m_dKy));
    // A factor of 1 gives a margin of 4 plot units, a factor of 0.5 gives 6. Without a valid
    // factor the margin is so large that no element is left out.
    const double margin = k > 0 ? 2.0 + 2.0 / k : 1e9;
    return TileInPlot(static_cast<int>(std::min(margin, 1e9)));
}

inline CPoint CDevicePlotJob::ToTile(int x, int y) const {
    int dx = 0, dy = 0;
    DeviceOf(x, y, &dx, &dy);
    return CPoint(ClampToInt(static_cast<long long>(dx) - m_rcTile.left),
                  ClampToInt(static_cast<long long>(dy) - m_rcTile.top));
}

void CDevicePlotJob::BeginPage(int startPen) {
    if (!m_pDriver || m_nPagesPerStrip <= 0) return;
    const int P = m_nPagesPerStrip;
    // Taken before the counter goes up, so it is the column of the page about to begin.
    const int c = m_nPagesBegun % P;
    // The last page of a strip is only as long as what is left: 45000 less two pages of 20000
    // gives 5000.
    const int length = c + 1 == P ? ClampToInt(m_nTotalLength - static_cast<long long>(m_nPageLength) * c)
                                  : m_nPageLength;
    ++m_nPagesBegun;
    // The current point is stored relative to the old tile, so its corner is needed to carry the
    // point over to the new one.
    const CRect previousTile = m_rcTile;
    m_rcTile = GetPageRect(m_nPagesBegun - 1);
    // The current point in the new tile; the pen is lifted on the page break,
    // so the page's first stroke starts with a pen-up move to its start.
    const CPoint current(ClampToInt(static_cast<long long>(m_ptCurrent.x) + previousTile.left - m_rcTile.left),
                         ClampToInt(static_cast<long long>(m_ptCurrent.y) + previousTile.top - m_rcTile.top));
    LiftPenAt(current);
    const int paperWidth = m_nPrintableWidth + m_nTopMargin + m_nBottomMargin;
    // The driver starts afresh at the first page of a strip and at the first page of the range,
    // even when that lies mid-strip. P == 1 is tested on its own, because a remainder by 1 is 0
    // and not 1. EndPage closes with EndPlot to match.
    if (m_nPagesBegun % P == 1 || m_nPagesBegun == m_nFirstPage + 1 || P == 1)
        m_pDriver->BeginPlot(length, paperWidth, startPen);
    else
        m_pDriver->NewPage(length, paperWidth, startPen);
    if (m_nStrips < 2 || m_nJoinMarkSpacing < 1) return;

    // Joining marks help to tape neighbouring strips together: drawn along the
    // edges a strip shares with the next, in a dashed pen 1 drawn red.
    const int oldPen = m_pDriver->GetCurrentPen();
    const int oldType = m_pDriver->GetLineType();
    const double oldWidth = m_pDriver->GetPenWidth(), oldPattern = m_pDriver->GetPatternLength();
    COLORREF oldColour = 0;
    const bool hadColour = m_pDriver->GetPenColor(1, &oldColour);
    SetPen(1, 2, 0.35, 2.0);
    m_pDriver->SetPenColor(1, 255);
    const double u = m_pDriver->GetUnitsPerMM();
    // The mark is 30 mm along the paper and 20 mm across, scaled like the plot. LayOut checked
    // that its length plus the spacing fits an int.
    const int markLength = Round(m_dKx * 30 * u);
    const int markWidth = Round(m_dKy * 20 * u);
    const long long step = static_cast<long long>(m_nJoinMarkSpacing) + markLength;
    const int strip = (m_nPagesBegun - 1) / P;
    auto marksAlong = [&](int edgeY) {
        // Centred on the edge, so clipping leaves one half of the mark on each of the two strips.
        const int y0 = ClampToInt(static_cast<long long>(edgeY) - Round(markWidth / 2.0));
        if (step <= 0) return;
        // Marks sit at multiples of the step, counted from the start of the strip, so neighbouring
        // strips match when laid together. Starting at or before the page's left edge catches a
        // mark that began on the page before: with a step of 2000 and a page from 5000, the first
        // is at 4000. The one at 0 is left out.
        for (long long x = (m_rcTile.left / step) * step; x <= m_rcTile.right; x += step)
            if (x > 0)
                DrawJoinMark(CRect(static_cast<int>(x), y0, ClampToInt(x + markLength),
                                   ClampToInt(static_cast<long long>(y0) + markWidth)),
                             m_nTotalLength);
    };
    // The next strip lies at smaller y, so it shares this one's top edge. The last strip has
    // nothing there, and the first strip nothing at its bottom.
    if (m_nStrips != strip + 1) marksAlong(m_rcTile.top);
    if (strip != 0) marksAlong(m_rcTile.bottom);
    // A pen number of 0 or less is taken as no pen selected, and then there is none to put back.
    if (oldPen > 0) SetPen(oldPen, oldType, oldWidth, oldPattern);
    if (hadColour) m_pDriver->SetPenColor(1, oldColour);
    // The plot goes on from its own point, not from the last mark.
    LiftPenAt(current);
}

void CDevicePlotJob::DrawJoinMark(const CRect& d, int stripEnd) {
    // A mark near the strip's end is cut there: on a roll the next strip
    // plots right after it (and a sheet's rest is not the plot's).
    if (d.left >= stripEnd) return;
    // Limits x at the strip's end and leaves y open. The page's own edges are dealt with in
    // LineTo.
    const CRect strip(INT_MIN, INT_MIN, stripEnd, INT_MAX);
    auto line = [&](int x1, int y1, int x2, int y2) {
        if (!ClipSegment(&x1, &y1, &x2, &y2, strip)) return;
        // MoveTo and LineTo expect plot coordinates and convert them again, so the device points
        // are taken back first.
        const CPoint a = DeviceToModel(x1, y1), b = DeviceToModel(x2, y2);
        MoveTo(a.x, a.y);
        LineTo(b.x, b.y);
    };
    const int midY = ClampToInt((static_cast<long long>(d.top) + d.bottom) / 2);
    // The outline corner 1 to 2 to 3 to 4 to 1, both diagonals and the line
    // through the middle along the paper.
    if (d.right <= stripEnd) {
        // A mark that fits is outlined in one stroke with a single pen-up move. One that is cut
        // off has its sides clipped one by one below.
        const CPoint c1 = DeviceToModel(d.left, d.top), c2 = DeviceToModel(d.right, d.top);
        const CPoint c3 = DeviceToModel(d.right, d.bottom), c4 = DeviceToModel(d.left, d.bottom);
        MoveTo(c1.x, c1.y);
        for (CPoint p : {c2, c3, c4, c1}) LineTo(p.x, p.y);
    } else {
        line(d.left, d.top, d.right, d.top);
        line(d.right, d.top, d.right, d.bottom);
        line(d.right, d.bottom, d.left, d.bottom);
        line(d.left, d.bottom, d.left, d.top);
    }
    line(d.left, d.top, d.right, d.bottom);
    line(d.right, d.top, d.left, d.bottom);
    line(d.left, midY, d.right, midY);
}

void CDevicePlotJob::EndPage() {
    if (!m_pDriver || m_nPagesPerStrip <= 0) return;
    // Queued strokes belong to this page and have to reach the driver before NextFrame or EndPlot
    // closes it.
    if (m_nOptimiseOrder) FlushQueue();
    const int P = m_nPagesPerStrip;
    // With 3 pages a strip, pages 1 and 2 end with NextFrame and page 3 with EndPlot. The last
    // page of the range ends with EndPlot wherever it lies in the strip.
    if (m_nPagesBegun % P != 0 && P != 1 && m_nPagesBegun != m_nLastPage + 1) {
        m_pDriver->NextFrame();
        return;
    }
    m_pDriver->EndPlot();
    // Committed after the last page of the range. m_file is open only when the job made the file
    // itself, so an output given by the caller is left alone.
    if (m_nPagesBegun >= m_nLastPage + 1 && m_file.IsOpen() && !m_file.Commit())
        Refuse(EPlotJobError::FileFailed, m_file.GetErrorText());
}

// ---- pens ----------------------------------------------------------------------

void CDevicePlotJob::Request(const CRequestedPen& pen) {
    // m_bPenRequested tells a real request from the initial value of m_requested. Without it a
    // first request equal to that value would be skipped.
    const bool same = m_bPenRequested && pen == m_requested;
    m_bPenRequested = true;
    if (same) return;
    m_requested = pen;
    m_bPenDirty = true;
}

void CDevicePlotJob::SetPen(int pen, int lineType, double widthMM, double patternMM) {
    Request({pen, lineType, widthMM, patternMM, 0});
}

void CDevicePlotJob::SetKnife(int pen, int lineType, double widthMM, double patternMM) {
    // The last value is the tool: 0 for a pen, 1 for the knife, 2 for the second tool. Since it is
    // part of the comparison, changing from pen to knife with the same settings counts as a
    // change.
    Request({pen, lineType, widthMM, patternMM, 1});
}

void CDevicePlotJob::SetTool2(int pen, int lineType, double widthMM, double patternMM) {
    Request({pen, lineType, widthMM, patternMM, 2});
}

void CDevicePlotJob::SetPenColor(int pen, COLORREF colour) {
    // The mask keeps a stored colour from being -1, the mark for "none". Pen numbers outside 0 to
    // 99 are ignored.
    if (pen >= 0 && pen < 100) m_penColours[pen] = static_cast<int>(colour & 0xFFFFFF);
}

void CDevicePlotJob::SelectOnDriver(const CRequestedPen& p) {
    if (p.tool == 1)
        m_pDriver->SelectKnife(p.pen, p.lineType, p.width, p.pattern);
    else if (p.tool == 2)
        m_pDriver->SelectTool2(p.pen, p.lineType, p.width, p.pattern);
    else
        m_pDriver->SelectPen(p.pen, p.lineType, p.width, p.pattern);
}

// Pens reach the device only when a stroke needs them.
void CDevicePlotJob::ApplyRequestedPen() {
    m_bPenDirty = false;
    const CRequestedPen& p = m_requested;
    // Without the plot order the driver is told at once. With it a new group is opened, and the
    // paths that follow are collected there until FlushQueue.
    if (!m_nOptimiseOrder) {
        SelectOnDriver(p);
        return;
    }
    CStrokeGroup group;
    group.pen = p;
    // The colour is copied into the group as it opens. A SetPenColor after that shows from the
    // next group on.
    if (p.pen >= 0 && p.pen < 100 && m_penColours[p.pen] != -1) {
        group.hasColour = true;
        group.colour = static_cast<COLORREF>(m_penColours[p.pen]);
    }
    m_groups.push_back(std::move(group));
    m_nCurrentGroup = static_cast<int>(m_groups.size()) - 1;
}

// The queued groups go out reordered (see PlotOrder.h).
void CDevicePlotJob::FlushQueue() {
    CPlotOrderSettings settings;
    settings.unitsPerMM = m_pDriver->GetUnitsPerMM();
    settings.quality = m_nQuality;
    settings.singlePen = m_pDriver->IsSinglePen();
    settings.digitalCutter = m_pDriver->IsDigitalCutter();
    // The flush merges and removes groups: the current pen is kept aside.
    const bool hasCurrent = m_nCurrentGroup >= 0;
    // Takes the pen and colour but not the paths, which are about to be plotted.
    CStrokeGroup current;
    if (hasCurrent) {
        const CStrokeGroup& g = m_groups[static_cast<std::size_t>(m_nCurrentGroup)];
        current.pen = g.pen;
        current.hasColour = g.hasColour;
        current.colour = g.colour;
    }
    PlotOrder::Flush(m_groups, settings, *m_pDriver);
    // The pen stays requested: the next page opens a group only on a change.
    if (hasCurrent) {
        // The group left for the next page has no paths. LineTo sees this and starts a new path
        // instead of adding to one that is gone.
        m_groups.assign(1, current);
        m_nCurrentGroup = 0;
    } else {
        m_groups.clear();
    }
}

// ---- strokes -------------------------------------------------------------------

bool CDevicePlotJob::ClipSegment(int* x1, int* y1, int* x2, int* y2, const CRect& rc) {
    // Nearly every segment of a page lies inside it: nothing to move.
    const auto inside = [&rc](int x, int y) { return x >= rc.left && x <= rc.right && y >= rc.top && y <= rc.bottom; };
    if (inside(*x1, *y1) && inside(*x2, *y2)) return true;
    // Most of the rest lie wholly beyond one edge.
    if ((*x1 < rc.left && *x2 < rc.left) || (*x1 > rc.right && *x2 > rc.right) || (*y1 < rc.top && *y2 < rc.top) ||
        (*y1 > rc.bottom && *y2 > rc.bottom))
        return false;
    // One bit for each edge the point lies beyond: 1 left, 2 right, 4 top, 8 bottom. A point on an
    // edge counts as inside.
    auto outCode = [&rc](double x, double y) {
        int code = 0;
        if (x < rc.left)
            code |= 1;
        else if (x > rc.right)
            code |= 2;
        if (y < rc.top)
            code |= 4;
        else if (y > rc.bottom)
            code |= 8;
        return code;
    };
    double ax = *x1, ay = *y1, bx = *x2, by = *y2;
    int ca = outCode(ax, ay), cb = outCode(bx, by);
    // Each pass puts one end on an edge; four edges, so a few passes settle it.
    for (int pass = 0; pass < 8; ++pass) {
        // The values are whole numbers here, as edges and rounded steps are added to int ends, so
        // the casts lose nothing.
        if ((ca | cb) == 0) {
            *x1 = static_cast<int>(ax);
            *y1 = static_cast<int>(ay);
            *x2 = static_cast<int>(bx);
            *y2 = static_cast<int>(by);
            return true;
        }
        // Both ends lie beyond the same edge, so no part can be visible.
        if (ca & cb) return false;
        const bool moveA = ca != 0;
        const int code = moveA ? ca : cb;
        double x, y;
        if (code & 3) {
            x = (code & 1) ? rc.left : rc.right;
            // Clipping (0, 0)-(100, 50) at a right edge of 60 gives y = 50 / 100 * 60 = 30. The
            // divisor can't be zero: the ends are not beyond the same edge, so their x differ.
            y = Round((by - ay) / (bx - ax) * (x - ax)) + ay;
        } else {
            y = (code & 4) ? rc.top : rc.bottom;
            x = Round((bx - ax) / (by - ay) * (y - ay)) + ax;
        }
        if (moveA) {
            ax = x;
            ay = y;
            ca = outCode(ax, ay);
        } else {
            bx = x;
            by = y;
            cb = outCode(bx, by);
        }
    }
    return false;
}

void CDevicePlotJob::StartQueuedPath(CPoint driverPoint) {
    CStrokePath path;
    // The kind is fixed when the path starts, so points added later don't change it.
    path.strokeKind = m_nStrokeKind;
    path.points.push_back(driverPoint);
    m_groups[static_cast<std::size_t>(m_nCurrentGroup)].paths.push_back(std::move(path));
}

void CDevicePlotJob::LiftPenAt(CPoint tile) {
    m_ptCurrent = tile;
    // One unit off: the next LineTo starts with a pen-up move.
    m_ptPen = CPoint(tile.x == INT_MAX ? INT_MIN : tile.x + 1, tile.y);
}

// Nothing is sent to the driver yet. The pen-up move goes out with the first visible line, so
// moves with no stroke behind them cost nothing.
void CDevicePlotJob::MoveTo(int x, int y) { LiftPenAt(ToTile(x, y)); }

void CDevicePlotJob::LineTo(int x, int y) {
    const CPoint end = ToTile(x, y);
    int x1 = m_ptCurrent.x, y1 = m_ptCurrent.y, x2 = end.x, y2 = end.y;
    // The points are relative to the page's corner by now, so the clip box starts at 0, 0. An end
    // that was cut off lies on its edge.
    if (m_pDriver && ClipSegment(&x1, &y1, &x2, &y2, CRect(0, 0, m_nPageLength, m_nPrintableWidth))) {
        const CPoint start(x1, y1), stop(x2, y2);
        // m_ptPen follows the path outside the page too, so it can't show that the last stroke was
        // cut off at the edge. This test does: a line that starts on or beyond an edge gets its
        // own pen-up move to the clipped start.
        const bool inside = (m_ptCurrent.x > 0 || (m_ptCurrent.x == 0 && m_bFirstColumnInside)) &&
                            m_ptCurrent.x < m_nPageLength && m_ptCurrent.y > 0 &&
                            m_ptCurrent.y < m_nPrintableWidth;
        bool needMove = !(m_ptCurrent == m_ptPen && inside);
        // In queue mode a line can only be added to an existing path. Right after a flush or a new
        // group there is none, wherever the pen stands.
        if (m_nOptimiseOrder && (m_nCurrentGroup < 0 || m_groups[static_cast<std::size_t>(m_nCurrentGroup)].paths.empty()))
            needMove = true;
        if (needMove) {
            // The pen goes first, so that the move already belongs to the new tool and the test
            // for a dirty pen below is not met a second time.
            if (m_bPenDirty) ApplyRequestedPen();
            if (!m_nOptimiseOrder) {
                const CPoint d = ToDriver(start);
                m_pDriver->MoveTo(d.x, d.y);
            } else {
                // No pen was asked for so far, but the queue needs a group to hold the path, so a
                // solid pen 1 is taken.
                if (m_nCurrentGroup < 0) {
                    SetPen(1, 0, 0.35, 3.0);
                    ApplyRequestedPen();
                }
                StartQueuedPath(ToDriver(start));
            }
        }
        if (m_bPenDirty) {
            // A pen, tool or line type changed within a stroke: the device
            // may lift the old tool anywhere while it changes, so the new one
            // starts with a pen-up move to the stroke's start.
            ApplyRequestedPen();
            if (m_nOptimiseOrder) {
                StartQueuedPath(ToDriver(start));
            } else {
                const CPoint d = ToDriver(start);
                m_pDriver->MoveTo(d.x, d.y);
            }
        }
        const CPoint d = ToDriver(stop);
        if (!m_nOptimiseOrder)
            m_pDriver->LineTo(d.x, d.y);
        else
            m_groups[static_cast<std::size_t>(m_nCurrentGroup)].paths.back().points.push_back(d);
    }
    // The unclipped end is kept, even if nothing was drawn. The next line then starts from the
    // true point and keeps its slope when it is clipped.
    m_ptPen = m_ptCurrent = end;
}

void CDevicePlotJob::Rectangle(int left, int top, int right, int bottom) {
    MoveTo(left, top);
    LineTo(left, bottom);
    LineTo(right, bottom);
    LineTo(right, top);
    LineTo(left, top);
}

void CDevicePlotJob::CutRun(const std::vector<CPoint>& run) {
    // Polyline calls this at every break, also when no points have gathered.
    if (run.empty()) return;
    // The knife's requests go through the job like any pen: pen 1, solid or
    // perforating with the dash pattern of line type 2.
    struct CJobKnife : CKnifeSink {
        CDevicePlotJob& job;
        explicit CJobKnife(CDevicePlotJob& j) : job(j) {}
        void RequestKnife(bool perforate) override {
            // These requests replace the job's requested pen. Polyline puts the caller's one back
            // when it is done.
            if (perforate)
                job.SetKnife(1, 2, 0.35, job.m_request.m_dPerforationMM);
            else
                job.SetKnife(1, 0, 0.35, 3.0);
        }
        void MoveTo(CPoint p) override { job.MoveTo(p.x, p.y); }
        void LineTo(CPoint p) override { job.LineTo(p.x, p.y); }
    } sink(*this);
    CKnifeLengths lengths;
    // WILD's knife cuts through; it has no bridges.
    lengths.fixed = m_strDriverName == "WILD" ? 0.0 : m_dFixedLength;
    lengths.cut = m_dCutLength;
    lengths.unitsPerMM = m_pDriver->GetUnitsPerMM();
    CutPolyline(run.data(), static_cast<int>(run.size()), lengths, sink);
}

void CDevicePlotJob::Polyline(const CPoint* points, int count) {
    if (!points || count <= 0) return;
    // A knife on a plotter that is not a digital cutter: the line is cut through CutRun, which
    // handles bridges and perforation. Digital cutters and the pens take the plain path at the
    // end.
    if (m_pDriver && !m_pDriver->IsDigitalCutter() && m_bPenRequested && m_requested.tool == 1) {
        const CRequestedPen remembered = m_requested;
        // Each page is handed only the parts of the line within its own tile.
        const CRect tile = TileInPlot(0);
        std::vector<CPoint> run;
        for (int i = 0; i + 1 < count; ++i) {
            int x1 = points[i].x, y1 = points[i].y, x2 = points[i + 1].x, y2 = points[i + 1].y;
            if (ClipSegment(&x1, &y1, &x2, &y2, tile)) {
                // The line left the tile and came back elsewhere, so the new part begins a run of
                // its own. Joined to the old one, it would be cut straight across the gap.
                if (!run.empty() && run.back() != CPoint(x1, y1)) {
                    CutRun(run);
                    run.clear();
                }
                if (run.empty()) run.push_back(CPoint(x1, y1));
                run.push_back(CPoint(x2, y2));
            } else {
                CutRun(run);
                run.clear();
            }
        }
        CutRun(run);
        // A single point has no segments, but the current point must still move there as it does
        // on the plain path.
        if (count == 1) MoveTo(points[0].x, points[0].y);
        SetKnife(remembered.pen, remembered.lineType, remembered.width, remembered.pattern);
        return;
    }
    MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) LineTo(points[i].x, points[i].y);
}

void CDevicePlotJob::Polygon(const CPoint* points, int count) {
    if (!points || count <= 0) return;
    // Copied because the caller's points are const and the first one has to be repeated at the end
    // to close the outline.
    std::vector<CPoint> closed(points, points + count);
    closed.push_back(points[0]);
    Polyline(closed.data(), static_cast<int>(closed.size()));
}

void CDevicePlotJob::Circle(int cx, int cy, int r) {
    // The chord gets shorter as the radius grows. A radius of 100 gives about 8.1 degrees and 45
    // chords, 1000 gives 2.6, raised to 3 degrees and 120 chords, and 20 gives 18, lowered to 10
    // degrees and 36 chords.
    double step = std::acos(1.0 - 1.0 / r);
    const double minStep = 3 * kPi / 180, maxStep = 10 * kPi / 180;
    // A radius of 0 or less puts the argument of acos out of range and gives NaN, which clamp
    // would pass on.
    if (std::isnan(step)) step = minStep;
    step = std::clamp(step, minStep, maxStep);
    MoveTo(TruncClamp(cx + r * std::cos(0.0)), TruncClamp(cy + r * std::sin(0.0)));
    // Counted steps: summing the step would leave a sliver of a last chord
    // where the sum falls an ulp short of the full turn.
    const int steps = ChordCount(2 * kPi, step);
    for (int k = 1; k <= steps; ++k) {
        // The cap ends the last chord at the full turn: 45 steps of 8.1 degrees would run on to
        // about 365.
        const double a = std::min(k * step, 2 * kPi);
        LineTo(TruncClamp(cx + r * std::cos(a)), TruncClamp(cy + r * std::sin(a)));
    }
}

void CDevicePlotJob::Ellipse(int left, int top, int right, int bottom) {
    // The radius is half the width; top and bottom serve to place the centre. Swapped left and
    // right edges give a negative value, made positive below, where INT_MIN needs its own case as
    // it has no positive counterpart.
    const int r = Round((static_cast<double>(right) - left) / 2);
    Circle(Round((static_cast<double>(left) + right) / 2), Round((static_cast<double>(top) + bottom) / 2),
           r == INT_MIN ? INT_MAX : std::abs(r));
}

double CDevicePlotJob::PointAngle(double cx, double cy, double x, double y) {
    const double dx = x - cx, dy = y - cy;
    // A vertical direction would divide by zero, so it is answered directly. A point on the centre
    // counts as angle 0.
    if (dx == 0) return dy == 0 ? 0.0 : dy < 0 ? 4.7123889803850005 : 1.570796326795;
    double r = std::atan(dy / dx);
    // atan covers only the right half, so the left half is moved by a half turn: (-1, 1) gives
    // -0.785 + 3.142 = 2.356. A negative angle on the right gets a full turn, which keeps results
    // from 0 up to 2 pi.
    if (dx < 0)
        r += 3.14159265359;
    else if (dy < 0)
        r += 6.28318530718;
    return r;
}

void CDevicePlotJob::Arc(int left, int top, int right, int bottom, int sx, int sy, int ex, int ey) {
    const double cx = (static_cast<double>(left) + right) / 2, cy = (static_cast<double>(top) + bottom) / 2;
    const double radius = (static_cast<double>(right) - left) / 2;
    // The arc runs from a down to b, so b is lowered by full turns until it is less than a. A
    // start at 90 and an end at 180 degrees give b = -180, a sweep of 270 degrees in 90 chords.
    double a = PointAngle(cx, cy, sx, sy);
    double b = PointAngle(cx, cy, ex, ey);
    while (b >= a) b -= 2 * kPi;
    // Equal start and end points mean a full turn, drawn from angle 0 and not from the given
    // point.
    if (sx == ex && sy == ey) {
        a = 0;
        b = -2 * kPi;
    }
    auto at = [&](double angle) {
        return CPoint(TruncClamp(cx + radius * std::cos(angle)), TruncClamp(cy + radius * std::sin(angle)));
    };
    CPoint p = at(a);
    MoveTo(p.x, p.y);
    const double step = kPi / 180 * (360 / 120);
    const double start = a;
    const int steps = ChordCount(a - b, step);
    for (int k = 1; k <= steps; ++k) {
        // The max stops the last chord at b when the sweep is not a multiple of 3 degrees.
        p = at(std::max(start - k * step, b));
        LineTo(p.x, p.y);
    }
}

// ---- marks, machine operations, queries ----------------------------------------

void CDevicePlotJob::PlotMark(int x, int y, int kind, int value) {
    if (!m_pDriver) return;
    // Converted like a stroke's point but neither clipped nor queued. The driver gets it at once,
    // even if it lies outside the page.
    const CPoint d = ToDriver(ToTile(x, y));
    m_pDriver->PlotMark(d.x, d.y, kind, value);
}

void CDevicePlotJob::PleatMark(int value, const CPoint (&points)[6]) {
    if (!m_pDriver) return;
    std::array<CPoint, 6> d;
    for (int i = 0; i < 6; ++i) d[static_cast<std::size_t>(i)] = ToDriver(ToTile(points[i].x, points[i].y));
    m_pDriver->PleatMark(value, d);
}

void CDevicePlotJob::DriverText(int x, int y, const std::string& text) {
    if (!m_pDriver) return;
    const CPoint d = ToDriver(ToTile(x, y));
    m_pDriver->DriverText(d.x, d.y, text);
}

void CDevicePlotJob::PauseAt(int x, int y) {
    if (!m_pDriver) return;
    const CPoint d = ToDriver(ToTile(x, y));
    m_pDriver->PauseAt(d.x, d.y);
}

void CDevicePlotJob::BeginPiece(int number) {
    if (m_pDriver) m_pDriver->BeginPiece(number);
}

void CDevicePlotJob::EndPiece() {
    if (m_pDriver) m_pDriver->EndPiece();
}

void CDevicePlotJob::SetFont(const LOGFONT& font) {
    m_font = font;
    // In a LOGFONT the sign of the height says how it is measured, so just its size is kept.
    // INT_MIN has no positive counterpart.
    m_nFontHeight = font.lfHeight == INT_MIN ? INT_MAX : std::abs(font.lfHeight);
    // Tenths of a degree to radians: 900 becomes 1.5708.
    m_dEscapement = font.lfEscapement * 3.1415927 / 1800;
}

// Outline text: the glyph outlines of the font the face name matches. Under
// a right-to-left locale the text is plotted in reverse character order.
void CDevicePlotJob::OutlineTextOut(int x, int y, const std::string& text) {
    // Reversed before ToCodePage, because reversing the converted bytes would tear apart
    // characters of two bytes.
    const std::string ordered = OutlineTextReverses(SystemLocaleName()) ? ReverseCharacters(text) : text;
    std::vector<CGlyphContour> contours;
    if (!CGlyphOutlineText::Build(x, y, ToCodePage(ordered), m_font, TextCodePage(m_request.m_nTextScript),
                                  &contours))
        return;
    for (const CGlyphContour& contour : contours) {
        MoveTo(contour.points.front().x, contour.points.front().y);
        for (std::size_t i = 1; i < contour.points.size(); ++i) LineTo(contour.points[i].x, contour.points[i].y);
    }
}

std::string CDevicePlotJob::ToCodePage(const std::string& text) const {
    return Utf8ToCodePage(text, TextCodePage(m_request.m_nTextScript));
}

CSize CDevicePlotJob::GetTextExtent(const std::string& text, int height, int* lineCount) {
    // Without stroke fonts, as with outline text, there is nothing to measure and the size is 0 by
    // 0. Callers must not divide by it.
    if (!m_pFonts) {
        if (lineCount) *lineCount = 0;
        return CSize(0, 0);
    }
    return m_pFonts->GetTextExtent(ToCodePage(text), height, lineCount);
}

void CDevicePlotJob::TextOut(int x, int y, const std::string& text) {
    if (!m_pDriver) return;
    // Single-pen plotters of this family draw texts with pen 2.
    const bool textPen = m_strDriverName == "HPGL_VL" || m_strDriverName == "HPGL_VL1";
    // With no pen requested yet, the driver's own settings stand in, so there is something to
    // return to after the text.
    const CRequestedPen before =
        m_bPenRequested ? m_requested
                        : CRequestedPen{1, m_pDriver->GetLineType(), m_pDriver->GetPenWidth(),
                                        m_pDriver->GetPatternLength(), 0};
    if (textPen) SetPen(2, 0, 0.35, 3.0);
    // Strokes queued meanwhile belong to a text (the plot order keeps them together).
    const int strokeKind = m_nStrokeKind;
    // LineTo stamps this on the paths it queues, so it must be set before the glyphs are drawn and
    // put back after them.
    m_nStrokeKind = 0;
    if (!UsesStrokeFonts()) {
        OutlineTextOut(x, y, text);
    } else if (m_pFonts) {
        struct CJobShapes : CShapeSink {
            // Glyph shapes go back through the job's own MoveTo, LineTo and Arc, so texts are
            // clipped, split over pages and queued like any other stroke.
            CDevicePlotJob& job;
            explicit CJobShapes(CDevicePlotJob& j) : job(j) {}
            void MoveTo(CPoint p) override { job.MoveTo(p.x, p.y); }
            void LineTo(CPoint p) override { job.LineTo(p.x, p.y); }
            void Arc(const CRect& box, CPoint a, CPoint b) override {
                job.Arc(box.left, box.top, box.right, box.bottom, a.x, a.y, b.x, b.y);
            }
            // This goes straight to the driver and not through the queue.
            void SetGlyphFlag(bool on) override { job.m_pDriver->SetStateFlag(on ? 1 : 0); }
        } sink(*this);
        m_pFonts->TextOut(x, y, ToCodePage(text), m_nFontHeight, m_dEscapement, sink);
    }
    m_nStrokeKind = strokeKind;
    // Goes back to pen 1 with the line type, width and pattern from before the text. The other
    // drivers drew it with the current pen and have nothing to undo.
    if (textPen) SetPen(1, before.lineType, before.width, before.pattern);
}

int CDevicePlotJob::HasCutter() const { return m_pDriver && m_pDriver->HasCutter(); }
// After a refused driver name there is no driver and the answer is 0, so callers have to check
// before dividing by it.
double CDevicePlotJob::GetUnitsPerMM() const { return m_pDriver ? m_pDriver->GetUnitsPerMM() : 0.0; }
int CDevicePlotJob::IsDigitalCutter() const { return m_pDriver && m_pDriver->IsDigitalCutter(); }
int CDevicePlotJob::IsSinglePen() const { return m_pDriver && m_pDriver->IsSinglePen(); }
std::string CDevicePlotJob::GetDialect() const { return m_pDriver ? m_pDriver->GetDialect() : std::string(); }
int CDevicePlotJob::GetCurrentPen() const { return m_pDriver ? m_pDriver->GetCurrentPen() : 0; }
