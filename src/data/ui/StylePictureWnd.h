// CStylePictureWnd: shows a style's picture file fitted to the window (with a
// rubber-band zoom), or the vector preview a design file stores, or a cross
// when there is nothing to show. The picture decodes off the interface thread
// (DecodePictureLater): the window shows its ground until it arrives, and the
// dialog or frame around it answers keys and clicks meanwhile. Qt-free: it
// paints through the platform CDC and hears mouse events in client pixels;
// CStylePictureView is its window.
#pragma once

#include "model/elements/GStyle.h"  // CPreviewLine
#include "platform/Picture.h"
#include "platform/PictureDecoder.h"
#include "platform/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDC;

class CStylePictureWnd {
public:
    // Drops what is shown (a picture still decoding too); a non-empty path
    // asks that picture, shown once it arrives (an empty path shows the cross).
    void ShowPictureFile(const std::string& path);
    // Whether a picture asked has not arrived yet.
    bool IsDecoding() const { return m_pTicket != nullptr; }
    // The stored vector preview on its background; drops the picture.
    void ShowVectorPreview(COLORREF background, const std::vector<CPreviewLine>& records);

    void SetClientSize(int width, int height);
    CSize GetClientSize() const { return {m_nWidth, m_nHeight}; }
    void Paint(CDC& dc);

    // Mouse in client pixels; they act only while a picture is shown.
    void OnLButtonDown(CPoint point);
    void OnMouseMove(CPoint point);
    void OnLButtonUp(CPoint point);
    void OnRButtonDown(CPoint point);

    bool HasPicture() const { return m_pImage != nullptr; }
    const CPictureFile* GetPicture() const { return m_pImage.get(); }
    const std::vector<CPreviewLine>& GetRecords() const { return m_records; }
    bool IsFitMode() const { return m_nFitMode != 0; }
    bool IsDragging() const { return m_bDragging != 0; }
    double GetScale() const { return m_dScale; }
    CPoint GetZoomCentre() const { return {m_nCentreX, m_nCentreY}; }
    // Where the picture lands in the window in the current view (empty: none).
    CRect GetPictureRect() const;

    // Repaints the window (erase: the background is painted first anyway).
    std::function<void()> m_fnInvalidate;

private:
    void Invalidate() {
        if (m_fnInvalidate) m_fnInvalidate();
    }
    void ComputeFit();
    // The visible part of the picture in zoom mode and where it lands.
    bool ZoomedParts(CRect* source, CRect* target) const;

    std::unique_ptr<CPictureFile> m_pImage;
    std::unique_ptr<CPictureTicket> m_pTicket;  // while the picture asked decodes
    int m_nFitMode = 1;
    double m_dScale = 1;
    int m_nCentreX = 0;
    int m_nCentreY = 0;
    int m_bDragging = 0;
    CPoint m_ptDragStart;
    CPoint m_ptDragEnd;
    std::vector<CPreviewLine> m_records;
    COLORREF m_crBackground = RGB(255, 255, 255);
    int m_nWidth = 0;
    int m_nHeight = 0;
};
