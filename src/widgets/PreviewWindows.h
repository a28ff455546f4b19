// The two preview windows dialogs embed: a picture file scaled to fit, and a
// drafting template drawn in one of its sizes, scaled to fit. Both paint
// white and then their content into an image copied to the window, and own
// what they show. The picture decodes off the interface thread
// (DecodePictureLater): the window stays white until it arrives.
#pragma once

#include "geometry/ViewTransform.h"
#include "platform/Picture.h"
#include "platform/PictureDecoder.h"
#include "platform/Types.h"

#include <QtWidgets/QWidget>

#include <memory>
#include <string>

class CTplStyle;

class CPicturePreviewWnd : public QWidget {
public:
    explicit CPicturePreviewWnd(QWidget* parent = nullptr);
    ~CPicturePreviewWnd() override;

    // -1 for an empty path, else the format of the file's own extension.
    static int GetPictureType(const std::string& path);
    // The picture held (or still decoding) goes first; the new one is shown
    // once it arrives.
    void LoadPicture(const std::string& path);
    // Whether a picture asked has not arrived yet.
    bool IsDecoding() const { return m_pTicket != nullptr; }
    const CPictureFile* GetPicture() const { return m_pPicture.get(); }
    // Where the picture lands in a client area of that size (empty without one).
    CRect GetPictureRect(int clientWidth, int clientHeight) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<CPictureFile> m_pPicture;
    std::unique_ptr<CPictureTicket> m_pTicket;
};

class CTemplatePreviewWnd : public QWidget {
public:
    explicit CTemplatePreviewWnd(QWidget* parent = nullptr);
    ~CTemplatePreviewWnd() override;

    // Reads the template and fits its base size. A file that cannot be
    // opened is reported and the template held stays; one the reader
    // refuses leaves none. TRUE when a template is held afterwards.
    BOOL LoadTemplate(const std::string& path);
    // The size drawn, fitted when a template is held; the caller repaints.
    void SetSize(int size);
    int GetSize() const { return m_nSize; }
    const CTplStyle* GetTemplate() const { return m_pShown ? m_pShown : m_pTemplate.get(); }
    // Shows a template another owner keeps alive while it is shown (null:
    // the one this window read, if any); fitted at the size set.
    void ShowTemplate(CTplStyle* tpl);
    CViewTransform GetView() const { return CViewTransform(m_dScale, m_ptOrigin); }
    // The template drawn in a client area of the window's size.
    void PaintInto(QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FitSize(int size);
    void DrawContent(CDC& dc);

    CTplStyle* Shown() const { return m_pShown ? m_pShown : m_pTemplate.get(); }

    std::unique_ptr<CTplStyle> m_pTemplate;
    CTplStyle* m_pShown = nullptr;
    int m_nSize = 0;
    CPoint m_ptOrigin;
    double m_dScale = 1.0;
};
