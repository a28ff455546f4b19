// The view's kept frame: its key and its two stores.
#include "app/KeptFrame.h"

#include "app/StyleDrawing.h"
#include "model/elements/GSize.h"
#include "model/elements/GStyle.h"
#include "model/piece/GPattern.h"
#include "settings/ViewSettings.h"

#include "geometry/ViewDraw.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <GL/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// The bound texture's filter and edges: the kept frame is drawn texel for pixel.
void SetNearestClamped() {
    // The minifying filter must be set: OpenGL's default one needs mipmaps, and a texture without
    // them would not be drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
}

// Lets doubles sit among the integers of a key and be compared bit for bit, without rounding.
long long BitsOfDouble(double value) { return std::bit_cast<long long>(value); }

}  // namespace

CKeptFrameKey MakeKeptFrameKey(const CGStyle* style, const CViewTransform& view, int w, int h,
                               const CPieceFillLists* lists, std::vector<long long> extra, CPoint placedFrom) {
    // Collects the values that decide whether a kept frame can stand for a new one. Anything else
    // that changes the picture must come in through extra, or a stale frame would compare as
    // equal.
    CKeptFrameKey key;
    key.m_pStyle = style;
    key.m_nChangeCount = style ? style->GetChangeCount() : 0;
    key.m_view = view;
    key.m_nWidth = w;
    key.m_nHeight = h;
    // What the style's drawing reads of the settings at every frame.
    const long long settings[] = {g_UseSmoothCurves, g_ShowSeamLines, g_ShowSeamAmount, g_ShowGradePoints,
                                  g_ShowNonGradePoints, g_ShowAssistLines, g_ShowTempAssistLines,
                                  g_ShowStitchLines, g_ShowQuiltLines, g_ShowReferenceLines, g_ShowGradeNotes,
                                  g_ShowPaperRange, g_ShowChordHeight, g_ShowDrafting, g_ShowPieces,
                                  g_FillPieces, g_ShowOnePiece, g_ShowVariableNotes, g_ShowSegmentLengths,
                                  g_SizeNamesByGradeType, g_LabelSize, g_LengthUnit, g_LengthPrecision,
                                  g_PointDotSize, g_PointMarkSize2, g_PointMarkSize3, g_GradeNoteSize1,
                                  g_GradeNoteSize2, BitsOfDouble(g_LineThickness), g_ViewBackColor,
                                  g_AnnotationColor, g_TempAssistLineColor, g_ReferenceLineColor,
                                  g_ShadowColor, g_LaserTemplateColor, g_MarkColor1, g_MarkColor2,
                                  g_MarkColor3, g_MarkColor4, g_SizeHintColor, g_PieceColor,
                                  g_SelectedPieceColor, g_PieceMarkColor1, g_PieceMarkColor2, g_LineColor};
    key.m_settings.assign(std::begin(settings), std::end(settings));
    key.m_settings.insert(key.m_settings.end(), extra.begin(), extra.end());
    if (style) {
        for (int s = 0; s < style->GetSizeCount(); ++s) key.m_shown.push_back(style->GetSize(s)->IsShown());
        key.m_shown.push_back(style->GetBaseSizeIndex());
        for (POSITION pos = style->GetFirstPatternPosition(); pos;) {
            const CGPattern* piece = style->GetNextPattern(pos);
            if (!piece) continue;
            int shown = 0;
            CPoint offset, centre;
            double angle = 0.0;
            piece->GetPlacement(&shown, &offset, &centre, &angle);
            // Offsets are stored relative to placedFrom, so a common shift leaves them alike: an
            // offset of 1200 from 1000 and one of 1250 from 1050 both give 200. The widening comes
            // before the subtraction so that it cannot overflow an int.
            const long long entry[] = {shown, piece->IsShadow(), piece->IsShadowShown(),
                                       static_cast<long long>(offset.x) - placedFrom.x,
                                       static_cast<long long>(offset.y) - placedFrom.y,
                                       centre.x, centre.y, BitsOfDouble(angle)};
            key.m_shown.insert(key.m_shown.end(), std::begin(entry), std::end(entry));
        }
    }
    if (lists) {
        for (const std::vector<CGPattern*>& list : lists->m_lists) {
            key.m_selection.insert(key.m_selection.end(), list.begin(), list.end());
            // Without the null, the lists {A, B}, {} and {A}, {B} would both read A, B. With it
            // they are A, B, null, null and A, null, B, null.
            key.m_selection.push_back(nullptr);  // the lists' boundaries count too
        }
    }
    return key;
}

// Leaves out the change count and compares only the length of m_shown, not its values. Frames that
// differ by an edit or by a moved piece therefore still match, while another view, size, setting
// or selection does not.
bool SameFrameButContent(const CKeptFrameKey& a, const CKeptFrameKey& b) {
    return a.m_pStyle == b.m_pStyle && a.m_view == b.m_view && a.m_nWidth == b.m_nWidth &&
           a.m_nHeight == b.m_nHeight && a.m_settings == b.m_settings && a.m_selection == b.m_selection &&
           a.m_shown.size() == b.m_shown.size();
}

// ---- The anchor ---------------------------------------------------------------------

namespace {

// The whole pixels from the anchor's origin to the view's along one axis, when
// they lie in [0, margin] to within a 32nd of a pixel, or one model unit
// where that is at most a 16th of one: the view's origin itself is a whole
// number of units, and the scroll bars round each position to one.
bool FitsAxis(int anchored, int origin, double scale, int margin, int* at) {
    // With anchored 1000, origin 1250 and scale 2.5, d is 250 and k is 100 pixels with nothing
    // left over, which fits a margin of 100 or more. An origin before the anchored one gives a
    // negative k and is refused.
    const double d = static_cast<double>(origin) - anchored;
    const double k = std::round(d / scale);
    // Written as a negated range so that a NaN is refused as well.
    if (!(k >= 0.0 && k <= margin)) return false;
    const double off = std::abs(d - k * scale);
    // A remainder of one unit passes at scale 20, being at most a 16th of a pixel (16 against 20),
    // but fails at scale 10 (16 against 10).
    if (off * 32.0 > scale && (off > 1.0 + 1e-9 || off * 16.0 > scale)) return false;
    *at = static_cast<int>(k);
    return true;
}

// A new anchored origin along one axis: `room` pixels before the view's.
int AnchorAxis(int origin, double scale, int room) {
    // An origin of 1000 with scale 2.5 and 64 pixels of room gives 1000 - 160 = 840.
    return RoundClamp(static_cast<double>(origin) - room * scale);
}

}  // namespace

// Scales must be exactly equal, since pixels kept at one scale cannot serve another. *at is
// written only when both axes fit.
bool CFrameAnchor::Fits(const CViewTransform& anchored, const CViewTransform& view, int margin, CPoint* at) {
    if (!(anchored.Scale() == view.Scale()) || !(view.Scale() > 0.0)) return false;
    CPoint k;
    if (!FitsAxis(anchored.Origin().x, view.Origin().x, view.Scale(), margin, &k.x) ||
        !FitsAxis(anchored.Origin().y, view.Origin().y, view.Scale(), margin, &k.y))
        return false;
    *at = k;
    return true;
}

// Only proposes a place and changes nothing; Use must follow for the next call to build on it.
// While the view stays within the margin, the old anchor is returned with a new offset.
CFrameAnchor::SPlace CFrameAnchor::For(const CViewTransform& view) const {
    SPlace place;
    if (m_bKept && Fits(m_anchored, view, m_nMargin, &place.at)) {
        place.anchored = m_anchored;
        return place;
    }
    // The room before the view's origin: none when it moved on that way (the
    // next pixels come after it), all of the margin when it moved back.
    const bool moved = m_bKept && m_last.Scale() == view.Scale();
    // With a margin of 128, a growing origin gets 0, leaving 128 pixels to scroll on; a shrinking
    // one gets 128, leaving as many to scroll back. An axis that did not move, a changed scale or
    // a first call gets 64.
    auto room = [&](int was, int now) {
        if (!moved || was == now) return m_nMargin / 2;
        return now > was ? 0 : m_nMargin;
    };
    const CPoint o = view.Origin();
    place.anchored = CViewTransform(view.Scale(), CPoint(AnchorAxis(o.x, view.Scale(), room(m_last.Origin().x, o.x)),
                                                         AnchorAxis(o.y, view.Scale(), room(m_last.Origin().y, o.y))));
    // A scale too fine for the margin's rounding, or an origin near the
    // limits: the anchor is the view itself.
    if (!Fits(place.anchored, view, m_nMargin, &place.at)) place = {view, CPoint(0, 0)};
    return place;
}

// The view is remembered beside the anchor because For reads the direction of movement from it.
void CFrameAnchor::Use(const SPlace& place, const CViewTransform& view) {
    m_anchored = place.anchored;
    m_last = view;
    m_bKept = true;
}

// Puts the style into the anchored view for as long as this object lives; the destructor restores
// it. Objects of this kind must end in the reverse order of their making, as each restores the
// state it found.
CAnchoredStyleView::CAnchoredStyleView(CGStyle* style, const CViewTransform& anchored, int w, int h)
    : m_pStyle(style), m_client(g_ViewClientRect) {
    // The right and bottom edges are the last pixels: 800 by 600 gives 0, 0, 799, 599.
    g_ViewClientRect = CRect(0, 0, w - 1, h - 1);
    if (!m_pStyle) return;
    m_was = m_pStyle->GetViewport();
    if (m_was == anchored) return;
    // The pieces move with the view's origin, as a pan moves them.
    m_dx = anchored.Origin().x - m_was.Origin().x;
    m_dy = anchored.Origin().y - m_was.Origin().y;
    m_pStyle->SetViewport(anchored);
    m_pStyle->ShiftPiecePlacements(m_dx, m_dy);
}

CAnchoredStyleView::~CAnchoredStyleView() {
    g_ViewClientRect = m_client;
    // A change of scale alone leaves both shifts at 0, so the viewport is compared too before the
    // restoring is skipped.
    if (!m_pStyle || (m_dx == 0 && m_dy == 0 && m_pStyle->GetViewport() == m_was)) return;
    m_pStyle->ShiftPiecePlacements(-m_dx, -m_dy);
    m_pStyle->SetViewport(m_was);
}

// ---- The kept frame of the OpenGL path ------------------------------------------------

void CKeptGlFrame::Capture(const CKeptFrameKey& key, int w, int h) { Keep(key, w, h, nullptr); }

// Expects w * h * 4 bytes with the frame's bottom row first, the order in which Draw reads the
// texture.
void CKeptGlFrame::CaptureImage(const CKeptFrameKey& key, int w, int h, const unsigned char* rgba) {
    Keep(key, w, h, rgba);
}

// Needs a current context. On success the texture is left bound, and the caller unbinds it.
bool CKeptGlFrame::BindTexture() {
    // Errors left by earlier calls would be taken for this frame's.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!m_nTexture) glGenTextures(1, &m_nTexture);
    if (!m_nTexture) return false;
    glBindTexture(GL_TEXTURE_2D, m_nTexture);
    SetNearestClamped();
    return true;
}

// Without rgba the pixels come from the lower left of the current read buffer, so the frame must
// already be drawn there. The frame is marked invalid first and valid last, so an early return
// never leaves an old key beside new pixels.
void CKeptGlFrame::Keep(const CKeptFrameKey& key, int w, int h, const unsigned char* rgba) {
    m_bValid = false;
    if (w <= 0 || h <= 0 || !BindTexture()) return;
    // At an unchanged size the pixels are replaced in the existing storage; otherwise the storage
    // is made anew.
    const bool sized = w == m_nWidth && h == m_nHeight;
    if (rgba) {
        // Rows are read as tightly packed; OpenGL's default of 4 is put back afterwards for other
        // uploads.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (sized) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        else glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    } else if (sized) {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    } else {
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, w, h, 0);
    }
    m_nWidth = w;
    m_nHeight = h;
    glBindTexture(GL_TEXTURE_2D, 0);
    // A driver without textures of any size keeps nothing: every frame is drawn in full.
    if (glGetError() != GL_NO_ERROR) {
        // A size of 0 matches no later frame, so the next attempt allocates the storage again.
        m_nWidth = m_nHeight = 0;
        return;
    }
    m_key = key;
    m_bValid = true;
}

// On true, drawing goes into the texture until EndDrawInto is called. On false the earlier
// framebuffer is bound and the caller draws in the usual way.
bool CKeptGlFrame::BeginDrawInto(int w, int h) {
    m_bValid = false;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (w <= 0 || h <= 0 || !context ||
        !context->functions()->hasOpenGLFeature(QOpenGLFunctions::Framebuffers)) return false;
    QOpenGLFunctions* gl = context->functions();
    if (!BindTexture()) return false;
    if (w != m_nWidth || h != m_nHeight)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture must not be bound for reading while it is being drawn into.
    glBindTexture(GL_TEXTURE_2D, 0);
    m_nWidth = w;
    m_nHeight = h;
    // The target in use need not be framebuffer 0, since a QOpenGLWidget draws into one of its
    // own; hence it is saved and not assumed.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nBoundBefore);
    if (!m_nFramebuffer) gl->glGenFramebuffers(1, &m_nFramebuffer);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_nFramebuffer);
    gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_nTexture, 0);
    // BindTexture emptied the error queue, so an error found here also covers a failed allocation
    // of the texture.
    if (gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR)
        return true;
    gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nBoundBefore));
    m_nWidth = m_nHeight = 0;
    return false;
}

// Call only after BeginDrawInto returned true and with the same context current. The key is stored
// now because the picture is complete only at this point.
void CKeptGlFrame::EndDrawInto(const CKeptFrameKey& key) {
    QOpenGLContext::currentContext()->functions()->glBindFramebuffer(GL_FRAMEBUFFER,
                                                                     static_cast<GLuint>(m_nBoundBefore));
    m_key = key;
    m_bValid = true;
}

// Gives the pixels already held a new key without redrawing, so the caller must know that they
// match it.
void CKeptGlFrame::KeepUnder(const CKeptFrameKey& key) {
    m_key = key;
    m_bValid = m_nTexture != 0;
}

// Checks only that a texture exists, not that its key is valid; that is the caller's part. The
// projection is used as it stands and must map units to pixels with y growing downwards.
void CKeptGlFrame::Draw(CPoint at) const {
    if (!m_nTexture) return;
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    // Blending or smoothing would mix the texels with what lies below; off, they replace it
    // exactly.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_nTexture);
    // Takes the texel's colour alone, whatever the current drawing colour is.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Pixel edges lie half a unit from the centres; the texture's first row is
    // the frame's bottom one.
    const float left = -0.5f - static_cast<float>(at.x), top = -0.5f - static_cast<float>(at.y);
    const float right = left + static_cast<float>(m_nWidth), bottom = top + static_cast<float>(m_nHeight);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(left, top);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(right, top);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(right, bottom);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(left, bottom);
    glEnd();
    glPopMatrix();
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopAttrib();
}

// Needs the owning context to be current, as the names belong to it. They are set to 0 afterwards,
// so a later capture creates new ones.
void CKeptGlFrame::Release() {
    if (m_nFramebuffer)
        if (QOpenGLContext* context = QOpenGLContext::currentContext())
            context->functions()->glDeleteFramebuffers(1, &m_nFramebuffer);
    m_nFramebuffer = 0;
    if (m_nTexture) glDeleteTextures(1, &m_nTexture);
    m_nTexture = 0;
    m_nWidth = m_nHeight = 0;
    m_bValid = false;
}

void CKeptImageFrame::Capture(const CKeptFrameKey& key, const QImage& frame) {
    // A deep copy, so drawing into the caller's buffer later cannot change the kept frame. A null
    // image stays null and leaves the frame invalid.
    m_image = frame.copy();
    m_key = key;
    m_bValid = !m_image.isNull();
}
