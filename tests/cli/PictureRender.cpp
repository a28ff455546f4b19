// picture-render IN OUT.png: reads a picture file as the style picture window
// does (the format by the name's extension, else by its content) and writes
// the decoded pixels, at the picture's own size, as a PNG. Exit 0 when
// written, 1 on bad arguments or an output that cannot be written, 2 when the
// picture is refused (the program's own text of the reason on stderr). A
// drawing (wmf, emf) also tells the records it passed over and the pixels
// its records painted.
#include "CommandLineTexts.h"

#include "platform/Picture.h"

#include <QtGui/QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    IgnoreFileSizeLimitSignal();  // a write past the file-size limit is reported, not fatal
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture-render IN OUT.png\n");
        return 1;
    }
    // Text in an emf picture needs the font database of a Gui application.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    LoadCommandLineTexts();

    const CPictureFile picture(argv[1], PictureTypeFromName(argv[1]));
    if (!picture.IsValid()) {
        std::fprintf(stderr, "%s\n", RefusalText(picture.GetResult()).c_str());
        return 2;
    }
    // The program's own writer: a temporary file renamed over the output when whole.
    if (!SavePicture(argv[2], picture.Pixels(), nullptr, PICTURE_PNG, 0)) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    std::printf("%s: %d x %d, %d drawing records skipped, %lld pixels painted\n", argv[2], picture.GetWidth(),
                picture.GetHeight(), picture.GetSkippedRecords(), picture.GetDrawingWork());
    return 0;
}
