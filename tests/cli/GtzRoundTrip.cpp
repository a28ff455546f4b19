// gtz-roundtrip IN OUT: reads a file as File > Open does (by its first word:
// a design file, a drafting template or an oldest design file, the two older
// formats converted into a new style), prints the reader's result code and a
// one-line summary, writes the style to OUT with the writer, and exits
// non-zero when the read failed. A notice the program shows after a read (what
// a conversion left out) goes to stderr in the program's words. It also prints
// its peak resident memory after the read ("peak N KB", the kernel's VmHWM of this program's
// own memory image, which a fresh exec starts anew) for the reader's memory test,
// and once more after the save ("saved peak N KB"). It opens and saves through
// the file as the design program does. A refusal prints the program's own text
// on stderr (exit 1 for a refused read, 2 for a file that does not open or a
// save that fails).
// The summary ends with the number of design lines of the drafting area,
// then the pieces' seam and stitch records (on the control points of their
// curves), seam-line curves and quilting primitives, and the count of each
// detail kind (notches, drill holes, buttonholes, grain lines, darts, pleats). Then one line for every
// text (drafting or piece text, its words in the base size and its place)
// and for every design line of the drafting area or assistant line of a
// piece (its node points in the base size), for every border and inner
// border of a piece (its control points in the base size), and for every
// craft picture of a piece its parts (kind and points).
#include "CommandLineTexts.h"
#include "app/document/DesignFileCodec.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPText.h"
#include "model/kinds/GAssistantCurve.h"
#include "model/kinds/GCraftPicture.h"
#include "model/kinds/GPatternText.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "platform/File.h"
#include "platform/Archive.h"
#include "platform/HeapSettings.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

long PeakKB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

int DesignLineCount(const CGStyle& style) {
    int lines = 0;
    for (POSITION pos = style.GetFirstCtrlPointPosition(); pos;)
        if (dynamic_cast<const CGDPLine*>(style.GetNextCtrlPoint(pos))) ++lines;
    return lines;
}

// Seam records, stitch records, seam-line curves and quilting primitives of the pieces.
std::string PieceRecordCounts(const CGStyle& style) {
    int seams = 0, stitches = 0, seamLines = 0, quilts = 0;
    for (POSITION pos = style.GetFirstPatternPosition(); pos;) {
        const CGPattern* piece = style.GetNextPattern(pos);
        for (POSITION p = piece->GetFirstPrimitivePosition(); p;) {
            const CGPPrimitive* primitive = piece->GetNextPrimitive(p);
            const int kind = primitive->GetKind();
            if (kind == PK_SEAM_LINE || kind == PK_INNER_SEAM_LINE) ++seamLines;
            if (kind == PK_QUILT_LINES) ++quilts;
            const auto* curve = dynamic_cast<const CGPCurve*>(primitive);
            if (!curve) continue;
            for (POSITION c = curve->GetFirstCtrlPointPosition(); c;) {
                const CGPCtrlPoint* point = curve->GetNextCtrlPoint(c);
                seams += point->m_pSeam ? 1 : 0;
                stitches += point->m_pStitch ? 1 : 0;
            }
        }
    }
    return std::to_string(seams) + " seam records, " + std::to_string(stitches) + " stitch records, " +
           std::to_string(seamLines) + " seam-line curves, " + std::to_string(quilts) + " quilting primitives";
}

// The detail primitives of the pieces: notches, drill holes, buttonholes,
// grain lines, darts and pleats.
std::string DetailCounts(const CGStyle& style) {
    int notches = 0, drills = 0, buttonholes = 0, grains = 0, darts = 0, pleats = 0;
    for (POSITION pos = style.GetFirstPatternPosition(); pos;) {
        const CGPattern* piece = style.GetNextPattern(pos);
        for (POSITION p = piece->GetFirstPrimitivePosition(); p;) {
            const int kind = piece->GetNextPrimitive(p)->GetKind();
            notches += kind == PK_NOTCH;
            drills += kind == PK_DRILL_HOLE;
            buttonholes += kind == PK_BUTTONHOLE;
            grains += kind == PK_GRAIN_LINE;
            darts += kind == PK_DART;
            pleats += kind == PK_PLEAT;
        }
    }
    return std::to_string(notches) + " notches, " + std::to_string(drills) + " drill holes, " +
           std::to_string(buttonholes) + " buttonholes, " + std::to_string(grains) + " grain lines, " +
           std::to_string(darts) + " darts, " + std::to_string(pleats) + " pleats";
}

void PrintTextsAndLines(const CGStyle& style) {
    const int base = style.GetBaseSizeIndex();
    for (POSITION pos = style.GetFirstCtrlPointPosition(); pos;) {
        const CGDPPrimitive* element = style.GetNextCtrlPoint(pos);
        if (const auto* text = dynamic_cast<const CGDPText*>(element)) {
            const CPoint at = text->GetPosition();
            std::printf("drafting text \"%s\" at (%d, %d)\n", text->GetText().c_str(), at.x, at.y);
        } else if (const auto* line = dynamic_cast<const CGDPLine*>(element)) {
            std::printf("design line");
            for (POSITION n = line->GetFirstNodePosition(); n;) {
                const CGDCtrlPoint* node = line->GetNextNode(n);
                if (node->m_pPoint && base < node->m_pPoint->GetPosCount())
                    std::printf(" (%d, %d)", node->m_pPoint->GetPos(base).x, node->m_pPoint->GetPos(base).y);
            }
            std::printf("\n");
        }
    }
    int index = 0;
    for (POSITION pos = style.GetFirstPatternPosition(); pos; ++index) {
        const CGPattern* piece = style.GetNextPattern(pos);
        for (POSITION p = piece->GetFirstPrimitivePosition(); p;) {
            const CGPPrimitive* primitive = piece->GetNextPrimitive(p);
            const auto* border = dynamic_cast<const CGPCurve*>(primitive);
            if (border && (primitive->GetKind() == PK_BORDER || primitive->GetKind() == PK_INNER_BORDER)) {
                std::printf("piece %d %s of %d control points", index,
                            primitive->GetKind() == PK_BORDER ? "border" : "inner border", border->GetCtrlPointCount());
                for (POSITION c = border->GetFirstCtrlPointPosition(); c;) {
                    const CGPCtrlPoint* point = border->GetNextCtrlPoint(c);
                    if (point->m_pPoint && base < point->m_pPoint->GetPosCount())
                        std::printf(" (%d, %d)", point->m_pPoint->GetPos(base).x, point->m_pPoint->GetPos(base).y);
                }
                std::printf("\n");
            }
            if (const auto* curve = dynamic_cast<const CGAssistantCurve*>(primitive); curve && curve->GetLine()) {
                std::printf("piece %d assistant line", index);
                for (POSITION n = curve->GetLine()->GetFirstNodePosition(); n;) {
                    const CGDCtrlPoint* node = curve->GetLine()->GetNextNode(n);
                    if (node->m_pPoint && base < node->m_pPoint->GetPosCount())
                        std::printf(" (%d, %d)", node->m_pPoint->GetPos(base).x, node->m_pPoint->GetPos(base).y);
                }
                std::printf("\n");
            }
            if (const auto* picture = dynamic_cast<const CGCraftPicture*>(primitive)) {
                CGPicturePartValues parts;
                picture->GetPartValues(&parts);
                std::printf("piece %d craft picture of %d parts", index, picture->GetPartCount());
                for (const CGPicturePart& part : parts) {
                    std::printf(" [kind %d", part.GetKind());
                    for (POSITION q = part.GetPoints().GetHeadPosition(); q;) {
                        const CPoint at = part.GetPoints().GetNext(q);
                        std::printf(" (%d, %d)", at.x, at.y);
                    }
                    std::printf("]");
                }
                std::printf("\n");
            }
            if (const auto* text = dynamic_cast<const CGPatternText*>(primitive)) {
                CGDPPoint* anchor = nullptr;
                std::vector<std::string> texts;
                LOGFONT font;
                text->GetTextAttributes(&anchor, &texts, &font);
                const std::string words = base < static_cast<int>(texts.size()) ? texts[base] : std::string();
                const CPoint at = anchor && base < anchor->GetPosCount() ? anchor->GetPos(base) : CPoint(0, 0);
                std::printf("piece %d text \"%s\" at (%d, %d)\n", index, words.c_str(), at.x, at.y);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeLimitSignal();  // a write past the file-size limit is reported, not fatal
    SetHeapForLargeDocuments();
    if (argc != 3) {
        std::fprintf(stderr, "usage: gtz-roundtrip IN OUT\n");
        return 2;
    }
    LoadCommandLineTexts();
    // Read from the file and saved to one as the program opens and saves.
    // The peak is taken after the read, before the writer builds what it
    // writes: it is the reader's memory.
    CFile in;
    CFileException openError(CFileException::none, argv[1]);
    if (!in.Open(argv[1], CFile::modeRead | CFile::typeBinary, &openError)) {
        std::fprintf(stderr, "%s\n", OpenFailureText(openError, argv[1]).c_str());
        return 2;
    }
    // Read as File > Open reads: the reader the first word names, an older
    // format converted into a new style.
    CReadResult read;
    auto style = std::make_unique<CGStyle>("", "", "", "", "", CGStyle::kCurrentVersion, CGStyle::kDefaultUnitsPerMM);
    try {
        CArchive ar(&in, CArchive::load, CArchive::kDocumentBuffer);
        read = ReadStyleByFirstWord(ar, style.get(), nullptr);
        ar.Abort();
    } catch (const CException& e) {
        const std::string cause = SaveErrorCauseText(e);
        std::fprintf(stderr, "%s\n", (LoadResString(IDS_UNKNOWN_FILE) + (cause.empty() ? "" : "\n" + cause)).c_str());
        return 2;
    }
    const int code = read.Succeeded() ? 1 : read.code;
    std::printf("result %d\n", code);
    std::printf("peak %ld KB\n", PeakKB());
    if (code != 1) {
        std::fprintf(stderr, "%s\n", RefusalText(read).c_str());
        return 1;
    }
    // The notice the program shows after the read (a damaged file's mends,
    // what a conversion left out), in its words.
    if (read.HasMessage()) std::fprintf(stderr, "%s\n", read.Message().c_str());
    std::printf("%s, %d design lines, %s, %s\n", DescribeStyle(*style).c_str(), DesignLineCount(*style),
                PieceRecordCounts(*style).c_str(), DetailCounts(*style).c_str());
    PrintTextsAndLines(*style);
    // Saved as the program saves: a style the reader would refuse is not
    // written, and a failed write keeps the old file.
    CDesignFileCodec codec;
    std::string failure;
    if (WriteStyleFile(&codec, style.get(), argv[2], 1, &failure) <= 0) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 2;
    }
    // And after the save, the peak of the whole open and save.
    std::printf("saved peak %ld KB\n", PeakKB());
    return 0;
}
