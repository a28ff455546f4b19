// Loading a picture into the photo window. ".bmp" files are read directly;
// every other picture is decoded by the imaging layer and written as the
// scratch file "OPRTemp.bmp" in the data root, then read from there, so that
// both paths meet in one reader. Grey pictures and pictures of a palette
// become 8-bit files with their table (the recognition's palette stages need
// it), others 24-bit ones.
#include "digitize/photo/OPRWnd.h"
#include "digitize/photo/PhotoStrings.h"
#include "platform/AppFolders.h"
#include "platform/File.h"
#include "platform/MessageReporter.h"
#include "platform/Picture.h"
#include "platform/ResourceStrings.h"
#include "settings/CommandIds.h"

#include <algorithm>
#include <unordered_map>

namespace {

bool ExtensionIsBmp(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    return ext == "BMP";
}

// What the file itself says of its colours: a palette (GIF, PNG of colour
// type 3) or grey (PNG of colour type 0 or 4); others are told by their pixels.
enum class ESourceColours { kUnknown, kPalette, kGrey, kColour };

ESourceColours SourceColours(const std::string& path) {
    std::vector<BYTE> head;
    if (!ReadFileStart(path, 32, &head)) return ESourceColours::kUnknown;
    if (head.size() >= 4 && head[0] == 'G' && head[1] == 'I' && head[2] == 'F' && head[3] == '8')
        return ESourceColours::kPalette;
    if (head.size() >= 26 && head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G') {
        if (head[25] == 3) return ESourceColours::kPalette;
        if (head[25] == 0 || head[25] == 4) return ESourceColours::kGrey;
        return ESourceColours::kColour;
    }
    return ESourceColours::kUnknown;
}

bool AllGrey(const CPixelImage& image) {
    for (COLORREF c : image.Pixels())
        if (GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c)) return false;
    return true;
}

// The colours of a palette picture in order of first use, up to 256; false
// when it uses more.
bool CollectPalette(const CPixelImage& image, std::vector<COPRRgbQuad>* table) {
    std::unordered_map<COLORREF, int> seen;
    for (COLORREF c : image.Pixels()) {
        if (seen.count(c)) continue;
        if (seen.size() == 256) return false;
        seen.emplace(c, static_cast<int>(seen.size()));
        table->push_back({static_cast<BYTE>(GetBValue(c)), static_cast<BYTE>(GetGValue(c)),
                          static_cast<BYTE>(GetRValue(c)), 0});
    }
    table->resize(256);
    return true;
}

std::vector<BYTE> EncodeScratchBmp(const CPixelImage& pixels, const std::string& sourcePath) {
    const ESourceColours kind = SourceColours(sourcePath);
    std::vector<COPRRgbQuad> table;
    if (kind == ESourceColours::kPalette && CollectPalette(pixels, &table)) return EncodeBmp(pixels, &table);
    if (kind == ESourceColours::kGrey || (kind == ESourceColours::kUnknown && AllGrey(pixels))) {
        for (int k = 0; k < 256; ++k)
            table.push_back({static_cast<BYTE>(k), static_cast<BYTE>(k), static_cast<BYTE>(k), 0});
        return EncodeBmp(pixels, &table);
    }
    return EncodeBmp(pixels, nullptr);
}

}  // namespace

void COPRWnd::LoadPhotoFile(std::string path) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_DataLock);
        m_PicturePath = path;
        m_bRecogniseRequest = 0;
        m_nRecognitions = 0;
    }
    if (ExtensionIsBmp(path)) {
        LoadPhotoBitmap(path);
        return;
    }
    CPictureFile picture(path, PICTURE_JPEG);
    if (!picture.IsValid()) picture = CPictureFile(path, PICTURE_BY_CONTENT);
    if (!picture.IsValid()) {
        // Nothing this program can read: said, and no earlier picture is
        // left to be worked on in its place.
        TakePicture(COPRImage(), 0);
        return;
    }
    const std::string scratch = GetDataRoot() + "OPRTemp.bmp";
    const std::vector<BYTE> bytes = EncodeScratchBmp(picture.Pixels(), path);
    try {
        CAtomicSaveFile file(scratch);
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Commit();
    } catch (const CFileException&) {
        // The scratch file is only a relay; the picture does not need it.
    }
    // Read from these bytes, not back from the scratch file: another window
    // or instance of the program may write the same scratch file meanwhile.
    COPRImage work;
    const int loaded = work.LoadBytes(bytes.data(), bytes.size());
    TakePicture(std::move(work), loaded);
}

void COPRWnd::LoadPhotoBitmap(const std::string& path) {
    // Decoded outside the lock; the user-interface thread keeps drawing the
    // old picture meanwhile.
    COPRImage work;
    const int loaded = work.Load(path);
    TakePicture(std::move(work), loaded);
}

void COPRWnd::TakePicture(COPRImage work, int loaded) {
    COPRImage display;
    if (loaded) {
        // An 8-bit picture of any table is copied as it is: expanding only
        // concerns 1- and 4-bit pictures.
        if (ClassifyPicture(work) >= OPR_KIND_GREY || work.GetBitCount() == 8)
            CopyPicture(display, work, 0, 0);
        else
            ExpandTo8Bits(display, work);
    }
    bool structureLoaded = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_DataLock);
        ResetView();
        ++m_nPictureSerial;
        if (loaded) {
            *m_pWorkPicture = std::move(work);
            *m_pDisplayPicture = std::move(display);
            m_PictureWidth = m_pWorkPicture->GetWidth();
            m_PictureHeight = m_pWorkPicture->GetHeight();
        } else {
            m_pWorkPicture->Release();
            m_pDisplayPicture->Release();
            m_PictureWidth = m_PictureHeight = 0;
        }
    }
    if (loaded) {
        if (!PhotoUseCamera() && !PhotoPatternDrawing())
            structureLoaded = LoadOprFile(m_PicturePath) == 1;
        if (structureLoaded && !PhotoManualRecognition()) {
            // The host sets its tools up for the picture first and then for
            // these lines, so the ground's click cannot replace them.
            std::lock_guard<std::recursive_mutex> lock(m_DataLock);
            m_bSavedLinesLoaded = 1;
        }
    } else {
        Say(LoadResString(kPhotoLoadFailed), MB_OK);
    }
    std::lock_guard<std::recursive_mutex> lock(m_DataLock);
    FitZoom();
}

int COPRWnd::SavedLinesLoaded() {
    std::lock_guard<std::recursive_mutex> lock(m_DataLock);
    return m_bSavedLinesLoaded;
}

void COPRWnd::SetUpSavedLines() {
    if (!m_pHost) return;
    m_pHost->EnableManualCheck(false);
    m_pHost->CheckButton(ID_PHOTO_AUTO_RECOGNISE, false);
    for (UINT id : {ID_PHOTO_POINT, ID_PHOTO_CUT_JOIN_LINE, ID_PHOTO_DELETE, ID_PHOTO_ASSIST_LINE, ID_PHOTO_MODIFY_LINE})
        m_pHost->EnableButton(id, true);
    m_pHost->CheckButton(ID_PHOTO_MODIFY_LINE, true);
    m_pHost->RunToolCommand(ID_PHOTO_MODIFY_LINE);
}

void COPRWnd::FitZoom() {
    if (m_PictureWidth <= 0 || m_PictureHeight <= 0) {
        m_Zoom = 1.0;
        return;
    }
    const CSize client = m_pHost ? m_pHost->ClientSize() : CSize(m_PictureWidth, m_PictureHeight);
    const double zx = static_cast<double>(client.cx) / m_PictureWidth;
    const double zy = static_cast<double>(client.cy) / m_PictureHeight;
    const double z = std::min(zx, zy);
    SetZoom(z >= 1.0 ? 1.0 : z);
}
