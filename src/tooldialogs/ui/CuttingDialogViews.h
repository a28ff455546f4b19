// The Qt views of the cutting tools' dialogs, and the picture lists and the
// preview of the stitch and quilting dialogs:
// CStraightTypeCombo (the straight patterns), CCurveTypeCombo (the wave
// patterns; it keeps the two wave hint pictures beside the dialog's length and
// height edits current) and CPreviewWnd (the chosen straight picture with the
// curve picture laid over it by a bitwise AND, so the dark strokes of both
// show). The pictures are drawn by code; the preview is a plain child widget
// of the dialog's view and goes with it.
#pragma once

#include "platform/Types.h"

#include <QComboBox>
#include <QImage>
#include <QWidget>

class QLabel;
class CPreviewWnd;

// A picture of the stitch and quilting dialogs by its resource id: patterns
// (80 x 20), wave hints (40 x 30), explanations; a null image for other ids.
QImage LinePatternPicture(UINT id);
// The straight picture with the curve picture ANDed over it, on white.
QImage ComposePatternPreview(UINT straightPicture, UINT curvePicture, QSize size);

// A drop-down list whose rows are pictures; the row's text is not shown.
class CPatternCombo : public QComboBox {
public:
    CPatternCombo(int itemHeight, QWidget* parent);
    virtual UINT PictureOfIndex(int index) const = 0;
    // The picture of the selected row (the empty one before any).
    UINT CurrentPicture() const { return m_nCurrentPicture; }
    void SetPreview(CPreviewWnd* preview) { m_pPreview = preview; }

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual void SelectionChanged();

    CPreviewWnd* m_pPreview = nullptr;
    int m_nItemHeight = 20;
    UINT m_nCurrentPicture = 773;
};

class CStraightTypeCombo : public CPatternCombo {
public:
    CStraightTypeCombo(int itemHeight, QWidget* parent) : CPatternCombo(itemHeight, parent) {}
    UINT PictureOfIndex(int index) const override;
};

class CCurveTypeCombo : public CPatternCombo {
public:
    CCurveTypeCombo(int itemHeight, QWidget* parent) : CPatternCombo(itemHeight, parent) {}
    UINT PictureOfIndex(int index) const override;
    // The statics that show the wave-length and wave-height hints; hints are
    // shown only when both are set.
    void SetHintStatics(QLabel* length, QLabel* height);
    void UpdateHints();

protected:
    void SelectionChanged() override;

private:
    QLabel* m_pLengthHint = nullptr;
    QLabel* m_pHeightHint = nullptr;
};

class CPreviewWnd : public QWidget {
public:
    explicit CPreviewWnd(QWidget* parent);
    void SetSources(CStraightTypeCombo* straight, CCurveTypeCombo* curve);
    // What the window shows now.
    QImage Picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CStraightTypeCombo* m_pStraight = nullptr;
    CCurveTypeCombo* m_pCurve = nullptr;
};

// The views of the stitch and quilting dialogs (755, 776 and 777), the seam
// allowance dialogs and the error information.
void RegisterCuttingDialogViews();
