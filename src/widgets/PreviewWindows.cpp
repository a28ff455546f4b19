/*
 * Paints two kinds of preview, a picture and a template, each into a white image that is then
 * copied to the widget. The picture arrives through a callback, and a ticket is held for as long
 * as it is awaited. The template is read at once from an archive and drawn through a scale and
 * origin that FitSize computes from the widget's size at that moment. Loading, choosing a size and
 * switching the template shown all go through FitSize; painting only uses its result.
 */
#include "widgets/PreviewWindows.h"

#include "template/TplStyle.h"
#include "template/elements/TplElement.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MessageReporter.h"
#include "platform/QtPainterDC.h"
#include "platform/ResourceStrings.h"
#include "platform/Rounding.h"

#include <QtGui/QPainter>

namespace {

constexpr UINT IDS_PREVIEW_OPEN_FAILED = 61697;  // then the path and the cause

// White, then what draw puts on it, copied to the widget.
template <class Draw>
void PaintBuffered(QWidget& widget, Draw draw) {
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block destroys the DC before the image is copied to the widget, so the drawing is
        // finished by then.
        CQtPainterDC dc(&image);
        draw(dc, widget.width(), widget.height());
    }
    QPainter painter(&widget);
    painter.drawImage(0, 0, image);
}

}  // namespace

// ---- Pictures.

CPicturePreviewWnd::CPicturePreviewWnd(QWidget* parent) : QWidget(parent) {}

CPicturePreviewWnd::~CPicturePreviewWnd() = default;

int CPicturePreviewWnd::GetPictureType(const std::string& path) { return PictureTypeFromName(path); }

void CPicturePreviewWnd::LoadPicture(const std::string& path) {
    // The old picture has to go before the request: the test after it reads m_pPicture to learn
    // whether the new one is already here.
    m_pPicture.reset();
    m_pTicket.reset();
    const int type = GetPictureType(path);
    if (type != PICTURE_NONE) {
        std::unique_ptr<CPictureTicket> ticket =
            DecodePictureLater(path, type, CSize(), [this](SDecodedPicture&& decoded) {
                m_pPicture = std::make_unique<CPictureFile>(std::move(decoded.picture));
                // Last: the ticket whose callback this is (none when it came at once).
                std::unique_ptr<CPictureTicket> done = std::move(m_pTicket);
                update();
            });
        // Without an event loop the picture came before the call returned.
        if (!m_pPicture) m_pTicket = std::move(ticket);
    }
    update();
}

CRect CPicturePreviewWnd::GetPictureRect(int cw, int ch) const {
    if (!m_pPicture) return {};
    return FitPictureRect(m_pPicture->GetWidth(), m_pPicture->GetHeight(), CRect(0, 0, cw, ch));
}

void CPicturePreviewWnd::paintEvent(QPaintEvent*) {
    PaintBuffered(*this, [this](CDC& dc, int cw, int ch) {
        const CRect r = GetPictureRect(cw, ch);
        // A rectangle that is not empty implies a picture, because GetPictureRect returns an empty
        // one without it. A picture with an empty rectangle gets its reason written instead.
        if (!r.IsRectEmpty()) m_pPicture->Draw(dc, r.left, r.top, r.Width(), r.Height());
        else if (m_pPicture) DrawPictureReason(dc, m_pPicture->GetPaintingRefusal(), CRect(4, 4, cw - 4, ch - 4));
    });
}

// ---- Templates.

CTemplatePreviewWnd::CTemplatePreviewWnd(QWidget* parent) : QWidget(parent) {}

CTemplatePreviewWnd::~CTemplatePreviewWnd() = default;

BOOL CTemplatePreviewWnd::LoadTemplate(const std::string& path) {
    CFile file;
    CFileException error(CFileException::none, path);
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error)) {
        // Reported here: the template shown so far stays.
        LogFileFailure(error);
        const std::string cause = FileCauseUiText(error.m_cause);
        VLMessageBox(LoadResString(IDS_PREVIEW_OPEN_FAILED) + "\r\n" + path + (cause.empty() ? "" : "\r\n" + cause),
                     MB_OK | MB_ICONEXCLAMATION);
        return m_pTemplate ? TRUE : FALSE;
    }
    // From here on the old template is gone, even if the reading below fails.
    m_pTemplate.reset();
    auto style = std::make_unique<CTplStyle>();
    int read = 0;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        read = style->Read(ar);
        ar.Abort();
    } catch (const CException&) {
        // An exception counts as a refusal; only a result of 1 is accepted.
        read = 0;
    }
    if (read == 1) {
        // Stored before the fit, because FitSize gets its template from Shown().
        m_pTemplate = std::move(style);
        m_nSize = m_pTemplate->GetBaseSizeIndex();
        FitSize(m_nSize);
    }
    update();
    return m_pTemplate ? TRUE : FALSE;
}

void CTemplatePreviewWnd::SetSize(int size) {
    // Stored even when out of range; FitSize then changes nothing and DrawContent draws nothing.
    m_nSize = size;
    if (Shown()) FitSize(size);
}

void CTemplatePreviewWnd::ShowTemplate(CTplStyle* tpl) {
    m_pShown = tpl;
    if (Shown()) FitSize(m_nSize);
    update();
}

void CTemplatePreviewWnd::FitSize(int size) {
    CTplStyle* tpl = Shown();
    if (!tpl || size < 0 || size >= tpl->GetSizeCount()) return;
    CRect b = tpl->GetBounds(size);
    b.NormalizeRect();
    const int cw = width();
    const int ch = height();
    // Too small a template, or a client area without room inside its margins,
    // keeps the scale and origin it had.
    if (b.IsRectEmpty() || (b.Width() <= 10 && b.Height() <= 10) || cw <= 20 || ch <= 20) return;
    // Template units per pixel, with 10 pixels of margin on each side. Bounds 0 to 400 by 0 to 100
    // in a window of 220 by 120 give 2 and 1; the larger, 2, makes both directions fit. The origin
    // centres the bounds: 200 - 110 * 2 = -20 and 50 - 60 * 2 = -70.
    const double sx = static_cast<double>(b.Width()) / (cw - 20);
    const double sy = static_cast<double>(b.Height()) / (ch - 20);
    m_dScale = sx >= sy ? sx : sy;
    m_ptOrigin = CPoint(RoundClamp((static_cast<double>(b.right) + b.left) / 2 - cw / 2 * m_dScale),
                        RoundClamp((static_cast<double>(b.bottom) + b.top) / 2 - ch / 2 * m_dScale));
}

void CTemplatePreviewWnd::DrawContent(CDC& dc) {
    CTplStyle* tpl = Shown();
    if (!tpl || m_nSize < 0 || m_nSize >= tpl->GetSizeCount()) return;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    const CViewTransform view = GetView();
    for (CTplElement* e : tpl->Elements())
        if (e->IsVisible()) e->Draw(m_nSize, &dc, view);
    // The pen is a local, so the old one is selected again before it is destroyed.
    dc.SelectObject(old);
}

// Does not clear the image: the caller supplies the background.
void CTemplatePreviewWnd::PaintInto(QImage& image) {
    CQtPainterDC dc(&image);
    DrawContent(dc);
}

void CTemplatePreviewWnd::paintEvent(QPaintEvent*) {
    PaintBuffered(*this, [this](CDC& dc, int, int) { DrawContent(dc); });
}
