// tks-render [--labels] [--pieces] [--turned] IN.tks OUT.png [size]: reads a drafting
// template and draws its elements at a size (the base size by default) into a
// PNG through the QPainter device context, fitted into 1000 x 800 pixels on
// white; with --labels every point also shows and draws its labels (laid out at
// the base size); with --pieces every piece draws itself over the elements in
// dark red (its items, then its seam and cut lines with the darts folded in
// and the seam widths labelled; grain lines at every size); with --turned as
// well, every piece is drawn where it lies turned by 30 degrees instead, over
// no elements. Exit 0 when drawn, 1 on bad arguments, 2 when the template is refused
// (the program's own text of the reason on stderr).
#include "CommandLineTexts.h"
#include "template/TplSettings.h"
#include "template/TplStyle.h"
#include "template/elements/TplElement.h"
#include "template/pieces/TplPiece.h"
#include "template/pieces/TplPieceItem.h"

#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/File.h"
#include "platform/HeapSettings.h"
#include "platform/QtPainterDC.h"
#include "settings/Settings.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    IgnoreFileSizeLimitSignal();  // a write past the file-size limit is reported, not fatal
    SetHeapForLargeDocuments();
    bool labels = false;
    bool pieces = false;
    bool turned = false;
    while (argc > 1 && (std::string(argv[1]) == "--labels" || std::string(argv[1]) == "--pieces" ||
                        std::string(argv[1]) == "--turned")) {
        const std::string flag = argv[1];
        (flag == "--labels" ? labels : flag == "--pieces" ? pieces : turned) = true;
        ++argv;
        --argc;
    }
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: tks-render [--labels] [--pieces] [--turned] IN.tks OUT.png [size]\n");
        return 1;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    InstallQtDrawing();
    SetDefaultSettings();
    SetTemplateDefaults();

    LoadCommandLineTexts();

    CTplStyle style;
    CReadResult result;
    try {
        CFile file(argv[1], CFile::modeRead | CFile::typeBinary);
        CArchive ar(&file, CArchive::load);
        if (style.Read(ar, &result) != 1) {
            std::fprintf(stderr, "%s\n", RefusalText(result).c_str());
            return 2;
        }
    } catch (const CException& e) {
        std::fprintf(stderr, "%s\n", OpenFailureText(e, argv[1]).c_str());
        return 2;
    }
    const int size = argc == 4 ? std::atoi(argv[3]) : style.GetBaseSizeIndex();
    if (size < 0 || size >= style.GetSizeCount()) {
        std::fprintf(stderr, "size %d: the template has %d sizes\n", size, style.GetSizeCount());
        return 1;
    }
    if (labels)
        for (CTplElement* e : style.Elements())
            if (e->GetKind() == CTplElement::kPoint) e->ShowLabels(1);
    // Fit the bounds of every size: each size is drawn at the same scale and
    // origin, so two pictures of one template compare.
    pieces = pieces || turned;
    if (turned)
        for (int p = 0; p < style.GetPieceCount(); ++p) style.GetPieceAt(p)->SetRotation(30.0 / 180.0 * 3.14159265359);
    CRect all;
    for (int s = 0; s < style.GetSizeCount(); ++s) {
        if (!turned) all.UnionRect(all, style.GetBounds(s));
        if (pieces)
            for (int p = 0; p < style.GetPieceCount(); ++p) {
                CTplPiece* piece = style.GetPieceAt(p);
                if (turned) {
                    all.UnionRect(all, piece->GetPlacedBounds(s));
                    continue;
                }
                for (CTplPieceItem* item : piece->Items()) all.UnionRect(all, item->GetBounds(s));
            }
    }
    const int width = 1000;
    const int height = 800;
    const double scale = std::max({1.0, all.Width() / (width - 80.0), all.Height() / (height - 80.0)});
    const CPoint origin(all.left - static_cast<int>(40 * scale), all.top - static_cast<int>(40 * scale));
    const CViewTransform view(scale, origin);

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    CQtPainterDC dc(&image);
    if (!turned) {
        for (CTplElement* e : style.Elements())
            if (e->GetKind() != CTplElement::kPoint) e->Draw(size, &dc, view);
        for (CTplElement* e : style.Elements())
            if (e->GetKind() == CTplElement::kPoint) e->Draw(size, &dc, view);
    }
    if (labels) {
        CPen pen(PS_SOLID, 1, RGB(0, 0, 160));
        CPen* old = dc.SelectObject(&pen);
        dc.SetTextColor(RGB(0, 0, 160));
        for (CTplElement* e : style.Elements()) e->DrawLabels(&dc, view);
        dc.SelectObject(old);
    }
    if (pieces) {
        g_TplSettings.grainBaseSizeOnly = 0;
        CPen pen(PS_SOLID, 1, RGB(160, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        dc.SetTextColor(RGB(160, 0, 0));
        for (int p = 0; p < style.GetPieceCount(); ++p) {
            CTplPiece* piece = style.GetPieceAt(p);
            if (turned) {
                piece->DrawPlaced(size, &dc, view);
            } else {
                piece->Draw(size, &dc, view);
            }
        }
        dc.SelectObject(old);
    }
    dc.End();
    if (!image.save(QString::fromStdString(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    std::printf("%s: size %d of %d, %d elements, %d pieces\n", argv[2], size, style.GetSizeCount(),
                style.GetElementCount(), style.GetPieceCount());
    return 0;
}
