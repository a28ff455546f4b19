// The view's finished frame, kept so that a repaint where nothing under it
// changed (an expose, a tool's rubber band or cursor texts, a menu closing)
// draws it again in one copy and only the tool's temporary graphics on top.
// The key holds everything the kept picture depends on that the view can
// compare cheaply: the style's change counter stands for the style's
// content, so a redraw request after which nothing changed keeps the frame.
#pragma once

#include "geometry/ViewTransform.h"
#include "platform/Types.h"

#include <QImage>

#include <cstdint>
#include <vector>

class CGStyle;
struct CPieceFillLists;

struct CKeptFrameKey {
    const CGStyle* m_pStyle = nullptr;
    std::uint64_t m_nChangeCount = 0;
    CViewTransform m_view;
    int m_nWidth = 0, m_nHeight = 0;
    // Display switches, colours and view-local state, as plain numbers.
    std::vector<long long> m_settings;
    // Sizes shown, and each piece's shown flags and placement.
    std::vector<long long> m_shown;
    // The piece selection's three lists, which colour the fills.
    std::vector<const void*> m_selection;
    bool operator==(const CKeptFrameKey&) const = default;
};

// The key of a frame of `style` through `view` in a w x h client; `extra`
// holds the view's own switches (paper band, print frame and the like). The
// pieces' placements go in as offsets from `placedFrom`: the view's own origin
// where `view` is an anchored one (a pan moves origin and offsets alike, and
// leaves the anchored picture as it was).
CKeptFrameKey MakeKeptFrameKey(const CGStyle* style, const CViewTransform& view, int w, int h,
                               const CPieceFillLists* lists, std::vector<long long> extra,
                               CPoint placedFrom = CPoint(0, 0));

// Whether a frame of key `b` is the frame of `a` but for the style's content
// (its change counter, its pieces' placements): the same style, view, size,
// settings, selection and count of sizes and pieces. Only then may a frame be
// drawn again where its record differs from the kept one's.
bool SameFrameButContent(const CKeptFrameKey& a, const CKeptFrameKey& b);

// Where a frame drawn larger than the view lies. On a renderer that draws on
// the CPU the view draws its frame at an anchored origin into a buffer of
// Margin() more pixels each way, and shows its own w x h window of it: a pan by
// whole pixels that keeps the window inside the buffer shows another window of
// the same buffer and draws nothing. The anchor stays while the view's origin
// lies whole pixels (to within a 32nd of one, or one model unit where that is
// at most a 16th: the scroll bars round each position to units) from it
// inside the margin, at the same scale; so a
// frame drawn from nothing there draws the same buffer, pixel for pixel, as
// the pan shows. A new anchor leaves the most room in the way the view last
// moved (half the margin either way when it did not).
class CFrameAnchor {
public:
    // 128 pixels each way: a pan continuing one way redraws every 129 pixels,
    // and the buffer of a 1280 x 900 view has 26 % more pixels. On the view's
    // bench a whole frame took about 5 % longer with 64, 10 % with 128 and 15 %
    // with 256 (its time goes to the primitives, not the pixels).
    static constexpr int kMargin = 128;
    // The anchored view and the buffer pixel where the view's top-left lies.
    struct SPlace {
        CViewTransform anchored;
        CPoint at;
        bool operator==(const SPlace&) const = default;
    };

    explicit CFrameAnchor(int margin = kMargin) : m_nMargin(margin) {}
    int Margin() const { return m_nMargin; }
    // Where `view` draws: at the kept anchor where it fits, else at a new one.
    SPlace For(const CViewTransform& view) const;
    // The view showed a frame at `place`: it is the kept anchor now.
    void Use(const SPlace& place, const CViewTransform& view);
    // Whether the view at `view` lies whole pixels from `anchored` with its
    // window inside the margin; sets where.
    static bool Fits(const CViewTransform& anchored, const CViewTransform& view, int margin, CPoint* at);

private:
    int m_nMargin;
    bool m_bKept = false;
    CViewTransform m_anchored, m_last;
};

// While it lives, the style is drawn as from the anchored view: its view and
// its pieces' offsets moved by the anchor's difference (pieces scroll with the
// drafting), the client of the drawing w x h; all put back at the end.
class CAnchoredStyleView {
public:
    CAnchoredStyleView(CGStyle* style, const CViewTransform& anchored, int w, int h);
    ~CAnchoredStyleView();
    CAnchoredStyleView(const CAnchoredStyleView&) = delete;
    CAnchoredStyleView& operator=(const CAnchoredStyleView&) = delete;

private:
    CGStyle* m_pStyle;
    CViewTransform m_was;
    CRect m_client;
    int m_dx = 0, m_dy = 0;
};

// The kept frame of the OpenGL path: a texture holding the frame buffer's
// colour as it was before the tools drew. Every call needs the context current.
class CKeptGlFrame {
public:
    bool IsValidFor(const CKeptFrameKey& key) const { return m_bValid && key == m_key; }
    void Drop() { m_bValid = false; }
    // Copies the w x h frame now in the read buffer; a failed copy keeps nothing.
    void Capture(const CKeptFrameKey& key, int w, int h);
    // Keeps a w x h RGBA frame drawn elsewhere (rows bottom-up, as OpenGL
    // reads them), as Capture keeps the read buffer's.
    void CaptureImage(const CKeptFrameKey& key, int w, int h, const unsigned char* rgba);
    // Draws the kept frame over the whole client with a projection of one unit
    // a pixel (pixel centres on integers, y down), leaving the state as found:
    // the frame's pixel `at` on the client's top-left one.
    void Draw(CPoint at = CPoint(0, 0)) const;
    // Binds a framebuffer whose colour is the kept texture, made w x h, for
    // the frame to be drawn into (the caller sets viewport and projection);
    // false (nothing bound, nothing kept) where the context has none.
    bool BeginDrawInto(int w, int h);
    // Binds the framebuffer bound before again; the drawn frame is kept
    // under `key`.
    void EndDrawInto(const CKeptFrameKey& key);
    // The picture kept stays, under `key` (a frame found to draw the same).
    void KeepUnder(const CKeptFrameKey& key);
    // Whether a picture of w x h pixels is kept, whatever its key.
    bool HoldsPicture(int w, int h) const { return m_nTexture && w == m_nWidth && h == m_nHeight; }
    // Deletes the texture and framebuffer (the context that made them current).
    void Release();

private:
    void Keep(const CKeptFrameKey& key, int w, int h, const unsigned char* rgba);
    // The kept texture made if need be and bound, drawn texel for pixel; false without one.
    bool BindTexture();

    CKeptFrameKey m_key;
    unsigned m_nTexture = 0;
    unsigned m_nFramebuffer = 0;
    int m_nBoundBefore = 0;
    int m_nWidth = 0, m_nHeight = 0;
    bool m_bValid = false;
};

// The kept frame of the path without OpenGL: a copy of the back buffer.
class CKeptImageFrame {
public:
    bool IsValidFor(const CKeptFrameKey& key) const { return m_bValid && key == m_key; }
    void Drop() { m_bValid = false; }
    void Capture(const CKeptFrameKey& key, const QImage& frame);
    const QImage& Image() const { return m_image; }

private:
    CKeptFrameKey m_key;
    QImage m_image;
    bool m_bValid = false;
};
