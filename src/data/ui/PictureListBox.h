// CPictureListBox: the file finder's thumbnails of design files with their
// titles, each picture fitted into its box with a cross where none. Each item's
// data is a text: the file path, a line feed, then the picture path (which
// may be missing). A picture is asked of the picture decoder the first time
// its item is drawn and kept as a thumbnail no larger than the item's picture
// box: until it arrives the box shows the ground, then the item is drawn
// again; repaints draw the kept thumbnail, and a picture file changed since
// is decoded again.
#pragma once

#include "platform/Dc.h"
#include "platform/PictureDecoder.h"
#include "widgets/OwnerDrawLists.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// Decoded pictures fitted into a box, kept by file path, each as long as the
// file's modification time and the box stay the same. A picture smaller than
// its box is kept as it is (the drawing enlarges it), a larger one shrunk to
// the box by averaging, so no thumbnail holds more pixels than its box. The
// pictures decode off the interface thread (DecodePictureLater): the window
// answers keys and clicks meanwhile.
class CThumbnailCache {
public:
    struct CThumb {
        CPixelImage pixels;  // empty when the file did not decode
        int width = 0;       // the picture's own size
        int height = 0;
    };
    // The picture at the path for a box of w x h; null when it does not
    // decode or has not arrived yet (it is then asked, once a file version
    // and box).
    const CThumb* Get(const std::string& path, int w, int h);
    // Whether the picture at the path is asked and has not arrived.
    bool IsDecoding(const std::string& path) const;
    // Why the picture at the path last decoded to nothing when it was
    // refused at the painting bound (GetPaintingRefusal); else empty.
    std::string Refusal(const std::string& path) const;
    // How many times a file was asked to be decoded.
    int GetDecodeCount() const { return m_nDecodes; }
    // Called on the interface thread as each asked picture arrives.
    void SetArrived(std::function<void()> arrived) { m_fnArrived = std::move(arrived); }
    // The pictures asked and not arrived are dropped, never decoded or never
    // kept (another folder listed), but those whose path `keep` keeps.
    void DropPending(const std::function<bool(const std::string&)>& keep = nullptr);

private:
    struct CEntry {
        std::optional<std::filesystem::file_time_type> time;  // none: no such file
        int boxWidth = 0, boxHeight = 0;
        CThumb thumb;
        std::string refusal;
        std::unique_ptr<CPictureTicket> ticket;  // while it is decoded
        bool decoding = false;
    };
    void Arrived(const std::string& path, SDecodedPicture&& decoded);

    std::map<std::string, CEntry> m_thumbs;
    int m_nDecodes = 0;
    std::function<void()> m_fnArrived;
};

class CPictureListBox : public COwnerDrawListBox {
public:
    CPictureListBox() {
        m_nItemHeight = 80;
        m_nColumnWidth = 80;
        SetMultiColumn(true);
        m_thumbs.SetArrived([this] { Invalidate(); });
    }
    CPictureListBox(const CPictureListBox&) = delete;
    CPictureListBox& operator=(const CPictureListBox&) = delete;
    void DrawItem(const DRAWITEMSTRUCT& dis) const override;
    // The items go, and with them the pictures still asked for them.
    void ResetContent() {
        COwnerDrawListBox::ResetContent();
        m_thumbs.DropPending();
    }
    // An item's text split at its first line feed.
    static void SplitItem(const std::string& item, std::string* file, std::string* picture);
    const CThumbnailCache& Thumbnails() const { return m_thumbs; }

protected:
    void PaintItem(const DRAWITEMSTRUCT& dis) const override { DrawItem(dis); }

private:
    mutable CThumbnailCache m_thumbs;
};
