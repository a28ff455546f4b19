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
// holds the view's own switches (paper band, print frame and the like).
CKeptFrameKey MakeKeptFrameKey(const CGStyle* style, const CViewTransform& view, int w, int h,
                               const CPieceFillLists* lists, std::vector<long long> extra);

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
    // a pixel (pixel centres on integers, y down), leaving the state as found.
    void Draw() const;
    // Deletes the texture (the context that made it current).
    void Release();

private:
    void Keep(const CKeptFrameKey& key, int w, int h, const unsigned char* rgba);

    CKeptFrameKey m_key;
    unsigned m_nTexture = 0;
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
