// gtz-roundtrip IN OUT: reads a design file with the design-file reader,
// prints the reader's result code and a one-line summary, writes the style to
// OUT with the writer, and exits non-zero when the read failed.
#include "model/file/StyleFile.h"
#include "platform/File.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gtz-roundtrip IN OUT\n");
        return 2;
    }
    try {
        std::vector<BYTE> in;
        {
            CFile file(argv[1], CFile::modeRead);
            in.resize(static_cast<std::size_t>(file.GetLength()));
            if (!in.empty() && file.Read(in.data(), static_cast<UINT>(in.size())) != in.size()) {
                std::fprintf(stderr, "gtz-roundtrip: short read of %s\n", argv[1]);
                return 2;
            }
        }
        std::vector<BYTE> out;
        std::string summary;
        const int code = RoundTripStyleBytes(in, &out, &summary);
        std::printf("result %d\n", code);
        if (code != 1) return 1;
        std::printf("%s\n", summary.c_str());
        CAtomicSaveFile file(argv[2]);
        file.Write(out.data(), static_cast<UINT>(out.size()));
        file.Commit();
    } catch (const CException& e) {
        std::fprintf(stderr, "gtz-roundtrip: %s\n", e.what());
        return 2;
    }
    return 0;
}
