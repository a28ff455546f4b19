// The style record of the design file: CGStyle::WriteCode and ReadCode with
// the frame (magic, version, markers, trailing block of reduced pieces), and
// the two entry points that read into a new style and write to bytes.
#include "model/file/StyleFile.h"

#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPRefLine.h"
#include "model/elements/GDPText.h"
#include "model/elements/GLengthRecord.h"
#include "model/elements/GMeasure.h"
#include "model/piece/GPattern.h"
#include "model/elements/GStyle.h"
#include "model/file/ReadMessages.h"
#include "model/file/StoredForm.h"
#include "model/ModelMessages.h"
#include "model/piece/GPCurve.h"
#include "model/piece/OutlineBuild.h"
#include "platform/Archive.h"
#include "platform/KeptWorkers.h"
#include "platform/ParallelEach.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include "settings/ViewSettings.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_set>
#include <utility>

int g_StyleLoading = 0;

namespace {
// Smallest stored forms, to bound each count by the bytes left before
// anything is made: a record can never be shorter than these.
constexpr int kMaxUnitsPerMM = 100000;
constexpr ULONGLONG kMinSizeBytes = 1 + 4 + 4 + 1 + 4;
constexpr ULONGLONG kMinMaterialBytes = 1 + 4;
constexpr ULONGLONG kMinPreviewBytesOld = 4;
constexpr ULONGLONG kMinPreviewBytes = 16;
constexpr ULONGLONG kMinLengthRecordBytes = 1 + 4 + 4;
// Every fixed field of a piece record with empty texts and lists.
constexpr ULONGLONG kMinPieceBytes = 3 + 16 + 16 + 8 + 8 + 4 + 4 + 4 + 8 + 4 + 24 + 12 + 4 + 24 + 5 * 32;

// A kept record is read in slices of this length to be digested (and at a
// save written): a slice stays in the core's own cache from the read on.
constexpr std::size_t kKeptRecordSlice = std::size_t{1} << 17;

// Where the next bytes written to an output in memory will lie, when the room
// for them is there already; 0 for none.
std::uintptr_t MemoryWriteTarget(const CMemFile* memory, std::size_t count) {
    if (!memory || memory->GetPosition() != memory->GetLength()) return 0;
    const std::vector<BYTE>& data = memory->GetData();
    if (data.capacity() - data.size() < count) return 0;
    return reinterpret_cast<std::uintptr_t>(data.data()) + data.size();
}

// Digests bytes that are then copied to target (0: none) and asks for the
// target's cache lines meanwhile. A large style's save to memory writes to
// lines no cache holds: asked for while the digest, which waits on its own
// multiplications, goes on, they are in the cache when the copy comes.
void DigestAhead(CStoredDigester& digest, const BYTE* bytes, std::size_t count, std::uintptr_t target) {
    constexpr std::size_t kStep = 256;
    constexpr std::size_t kLine = 64;
    for (std::size_t at = 0; at < count; at += kStep) {
        const std::size_t n = std::min(kStep, count - at);
        if (target)
            for (std::size_t line = 0; line < n; line += kLine)
                __builtin_prefetch(reinterpret_cast<const void*>(target + at + line), 1);
        digest.Add(bytes + at, n);
    }
}

// Passes a record's bytes on to the archive of the file while taking their
// length and digest, so that a large record is neither held in memory nor
// read a second time to learn whether it is the one read.
class CDigestingWriter : public CFile {
public:
    explicit CDigestingWriter(CArchive& out)
        : m_out(out), m_memory(dynamic_cast<CMemFile*>(out.GetFile())), m_digest(0) {}
    void Write(const void* buffer, UINT count) override {
        const auto* bytes = static_cast<const BYTE*>(buffer);
        // A record's archive passes on its buffer at a time. To memory it
        // goes straight to the file, after what the file's archive holds:
        // through that archive's buffer as well it was copied twice.
        if (m_memory && count >= kDirectBytes) {
            m_out.Flush();
            DigestAhead(m_digest, bytes, count, MemoryWriteTarget(m_memory, count));
            m_memory->Write(bytes, count);
        } else {
            m_out.Write(bytes, count);
            m_digest.Add(bytes, count);
        }
        m_length += count;
    }
    UINT Read(void*, UINT) override { ThrowErrno(EBADF); }
    ULONGLONG Seek(LONGLONG offset, UINT from) override {
        // Records are written front to back; only asking where the end is works.
        if (offset == 0 && from != begin) return m_length;
        throw CFileException(CFileException::badSeek, m_strFilePath);
    }
    ULONGLONG GetPosition() const override { return m_length; }
    ULONGLONG GetLength() const override { return m_length; }
    void SetLength(ULONGLONG) override { ThrowErrno(EBADF); }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    bool IsOpen() const override { return true; }
    unsigned long long Digest() const { return m_digest.Finish(); }

private:
    // Shorter writes are left to the file's archive to gather.
    static constexpr UINT kDirectBytes = 1024;
    CArchive& m_out;
    CMemFile* m_memory;
    CStoredDigester m_digest;
    ULONGLONG m_length = 0;
};

// The records before the trailing block are written in parts: the style's
// head, its elements a range at a time, each piece's record. With several
// threads, runs of parts (chunks) are written each into bytes of its own by
// whichever thread is free, and joined to the output in order: the bytes are
// those of one thread writing the parts in turn.
struct CRecordPart {
    enum Kind { head, elements, pieceRecord };
    Kind kind = head;
    POSITION first = nullptr;  // elements: the range's first element and count
    int count = 0;
    CGPattern* piece = nullptr;
    std::size_t weight = 1;  // elements and primitives it stores
    // Written in a chunk: where its bytes lie in the chunk's, and a piece's
    // digest where the save takes digests.
    std::size_t begin = 0, end = 0;
    unsigned long long digest = 0;
};
struct CRecordChunk {
    std::size_t firstPart = 0, endPart = 0;
    std::vector<BYTE> bytes;
};
// Elements in one part: enough that a part's start costs little beside its
// work, few enough that the chunks can be cut about evenly.
constexpr int kElementsPerPart = 256;
// A style of fewer elements and primitives is written on the calling thread
// straight into the output: handing parts over would cost it more.
constexpr std::size_t kParallelWriteLeast = 2048;
std::atomic<std::size_t> s_parallelWriteLeast{0};  // 0: kParallelWriteLeast
// Four threads: on a machine whose cores are busy with other work, a thread
// that is made to wait in the middle of its chunk holds up the join, and more
// threads make that likelier (bench/README.md, model_bench BM_WriteStyle).
constexpr int kParallelWriteMost = 4;
// Chunks a thread gets on average: uneven parts even out, and the join of
// the first chunks overlaps the writing of the later ones.
constexpr std::size_t kChunksPerThread = 4;
// Chunks written ahead of the one being joined, for each thread: the bytes
// held at once stay a part of a large file.
constexpr std::size_t kChunksAheadPerThread = 2;

// Parts of these weights cut into runs (chunks) of about even weight,
// kChunksPerThread a thread; a chunk also starts at part `startAt`.
std::vector<CRecordChunk> CutIntoChunks(const std::vector<std::size_t>& weights, std::size_t total, int threads,
                                        std::size_t startAt = SIZE_MAX) {
    std::vector<CRecordChunk> chunks;
    const std::size_t share = std::max<std::size_t>(1, total / (kChunksPerThread * static_cast<std::size_t>(threads)));
    std::size_t load = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (chunks.empty() || load >= share || i == startAt) {
            chunks.push_back({i, i, {}});
            load = 0;
        }
        chunks.back().endPart = i + 1;
        load += weights[i];
    }
    return chunks;
}

// The digest of a record written into a chunk at [begin, end): what the
// digesting writer takes of it written alone.
unsigned long long DigestOfRecord(const std::vector<BYTE>& bytes, std::size_t begin, std::size_t end) {
    CStoredDigester digest(0);
    digest.Add(bytes.data() + begin, end - begin);
    return digest.Finish();
}

// A design element of the drafting area for a stored kind; NULL for a kind
// that cannot be read.
CGDPPrimitive* MakeStyleElement(CGStyle* style, int kind) {
    switch (kind) {
    case DP_POINT: return new CGDPPoint(style, 0xFFFFFF, 1);
    case DP_LINE: return new CGDPLine(style, 0xFFFFFF, 1);
    case DP_TEXT: return new CGDPText(style, 0xFFFFFF, 1);
    case DP_REFLINE: return new CGDPRefLine(style, 0xFFFFFF, 1);
    default: return nullptr;
    }
}
}  // namespace

// ---- writing -------------------------------------------------------------------

void SetParallelWriteLeast(std::size_t least) { s_parallelWriteLeast.store(least, std::memory_order_relaxed); }

int CGStyle::WriteCode(CArchive& ar, int trailing) { return WriteCode(ar, trailing, nullptr); }

int CGStyle::WriteCode(CArchive& ar, int trailing, std::vector<std::size_t>* partEnds) {
    if (trailing) partEnds = nullptr;
    if (partEnds) partEnds->clear();
    // The numbers go on every way out: left after a refused save, they would
    // answer for positions that later edits move.
    struct CNumbersCleared {
        CGStyle& style;
        ~CNumbersCleared() {
            for (CGPattern* piece : style.m_patterns) piece->ClearCtrlPointNumbers();
            style.ClearCtrlPointNumbers();
        }
    } numbersCleared{*this};

    std::vector<CRecordPart> parts;
    parts.push_back({});
    std::size_t work = 1;
    const std::vector<POSITION> ranges = m_elements.RangeStarts(kElementsPerPart);
    for (std::size_t r = 0; r < ranges.size(); ++r) {
        CRecordPart part;
        part.kind = CRecordPart::elements;
        part.first = ranges[r];
        part.count = std::min(kElementsPerPart, m_elements.GetCount() - static_cast<int>(r) * kElementsPerPart);
        part.weight = static_cast<std::size_t>(part.count);
        work += part.weight;
        parts.push_back(std::move(part));
    }
    const std::size_t firstPiece = parts.size();
    for (CGPattern* piece : m_patterns) {
        CRecordPart part;
        part.kind = CRecordPart::pieceRecord;
        part.piece = piece;
        part.weight = 1 + static_cast<std::size_t>(piece->GetCtrlPointCount()) +
                      static_cast<std::size_t>(piece->GetPrimitiveCount());
        work += part.weight;
        parts.push_back(std::move(part));
    }
    const std::size_t least = s_parallelWriteLeast.load(std::memory_order_relaxed);
    const int threads = ParallelThreadsFor(work, least ? least : kParallelWriteLeast, kParallelWriteMost);

    // Every element is numbered before any record is written: a record
    // names the elements it refers to by their numbers.
    const std::size_t numberings = ranges.size() + static_cast<std::size_t>(m_patterns.GetCount());
    const auto number = [&](std::size_t i) {
        if (i < ranges.size()) {
            const CRecordPart& part = parts[1 + i];
            m_elements.NumberRange(part.first, static_cast<int>(i) * kElementsPerPart, part.count);
        } else {
            parts[firstPiece + i - ranges.size()].piece->NumberCtrlPoints();
        }
    };

    // A piece's kept reduced record is written back while the records it
    // derives from are written as they were read: the style's records before
    // the pieces and the piece's own. A piece whose seams follow another piece
    // keeps its record only when every piece keeps its own. A save with
    // reduced records takes the length and digest of every record it writes,
    // for HoldSavedRecords.
    m_saved = {};
    const auto writeDigested = [&](const std::function<void(CArchive&)>& write) {
        CDigestingWriter sink(ar);
        {
            CArchive record(&sink, CArchive::store);
            write(record);
            record.Close();
        }
        return std::pair{sink.GetLength(), sink.Digest()};
    };
    const auto writePart = [&](const CRecordPart& part, CArchive& out) {
        switch (part.kind) {
        case CRecordPart::head: WriteRecordsBeforeElements(out); break;
        case CRecordPart::elements: StoreElements(out, m_elements, part.first, part.count); break;
        case CRecordPart::pieceRecord: part.piece->WriteCode(out); break;
        }
    };
    const auto afterBefore = [&] {
        ar << static_cast<int>(m_patterns.GetCount());
        if (partEnds) partEnds->push_back(static_cast<std::size_t>(ar.GetStorePosition()));
    };
    const auto afterPiece = [&](ULONGLONG length, unsigned long long digest) {
        if (trailing) m_saved.pieces.push_back({length, digest});
        if (partEnds) partEnds->push_back(static_cast<std::size_t>(ar.GetStorePosition()));
    };
    if (threads <= 1) {
        for (std::size_t i = 0; i < numberings; ++i) number(i);
        m_elements.MarkNumbered();
        // The records before the pieces are one record to digest: with
        // reduced records they go through one digesting writer.
        if (trailing) {
            m_saved.before.kept = true;
            std::tie(m_saved.before.length, m_saved.before.digest) = writeDigested([&](CArchive& a) {
                for (std::size_t i = 0; i < firstPiece; ++i) writePart(parts[i], a);
                a << kMarkerAfterElements;
            });
        } else {
            for (std::size_t i = 0; i < firstPiece; ++i) writePart(parts[i], ar);
            ar << kMarkerAfterElements;
        }
        afterBefore();
        for (std::size_t i = firstPiece; i < parts.size(); ++i) {
            if (!trailing) {
                parts[i].piece->WriteCode(ar);
                afterPiece(0, 0);
                continue;
            }
            const auto [length, digest] = writeDigested([&](CArchive& a) { parts[i].piece->WriteCode(a); });
            afterPiece(length, digest);
        }
    } else {
        // One batch: the numbering first, then chunks of about even work, cut
        // between parts and where the pieces begin; a chunk starts once every
        // element is numbered (the numbering is taken first, so under way).
        std::vector<std::size_t> weights;
        weights.reserve(parts.size());
        for (const CRecordPart& part : parts) weights.push_back(part.weight);
        std::vector<CRecordChunk> chunks = CutIntoChunks(weights, work, threads, firstPiece);
        std::size_t beforeChunks = 0;
        while (beforeChunks < chunks.size() && chunks[beforeChunks].firstPart < firstPiece) ++beforeChunks;
        std::atomic<std::size_t> numbered{0};
        // The digest of the records before the pieces goes through their
        // chunks in order on whichever thread finishes one that continues
        // it, beside the join: a chunk's bytes go once both are done with it.
        const std::unique_ptr<std::atomic<int>[]> users(new std::atomic<int>[chunks.size()]);
        const std::unique_ptr<std::atomic<bool>[]> written(new std::atomic<bool>[chunks.size()]);
        for (std::size_t c = 0; c < chunks.size(); ++c) {
            users[c].store(trailing && c < beforeChunks ? 2 : 1);
            written[c].store(false);
        }
        const auto release = [&](std::size_t c) {
            if (users[c].fetch_sub(1) == 1) std::vector<BYTE>().swap(chunks[c].bytes);
        };
        CStoredDigester beforeDigest(0);
        ULONGLONG beforeLength = 0;
        std::mutex digestLock;
        std::atomic<std::size_t> digested{0};  // before chunks digested
        const auto digestReady = [&] {
            for (;;) {
                {
                    std::unique_lock<std::mutex> lock(digestLock, std::try_to_lock);
                    if (!lock.owns_lock()) return;  // its holder looks again once done
                    std::size_t c = digested.load();
                    for (; c < beforeChunks && written[c].load(); ++c) {
                        beforeDigest.Add(chunks[c].bytes.data(), chunks[c].bytes.size());
                        beforeLength += chunks[c].bytes.size();
                        release(c);
                    }
                    digested.store(c);
                }
                const std::size_t c = digested.load();
                if (c >= beforeChunks || !written[c].load()) return;
            }
        };
        const std::size_t sizes = static_cast<std::size_t>(std::max(1, GetSizeCount()));
        KeptEachInOrder(
            numberings + chunks.size(), threads, kChunksAheadPerThread * static_cast<std::size_t>(threads),
            [&](std::size_t item) {
                if (item < numberings) {
                    number(item);
                    numbered.fetch_add(1);
                    numbered.notify_all();
                    return;
                }
                for (std::size_t n = numbered.load(); n < numberings; n = numbered.load()) numbered.wait(n);
                const std::size_t c = item - numberings;
                CRecordChunk& chunk = chunks[c];
                std::size_t expected = 0;
                for (std::size_t i = chunk.firstPart; i < chunk.endPart; ++i) expected += parts[i].weight;
                CMemFile file;
                // About what an element or primitive of every size takes.
                file.Reserve(expected * (32 + 8 * sizes) + 4096);
                {
                    CArchive out(&file, CArchive::store);
                    for (std::size_t i = chunk.firstPart; i < chunk.endPart; ++i) {
                        parts[i].begin = static_cast<std::size_t>(out.GetStorePosition());
                        writePart(parts[i], out);
                        parts[i].end = static_cast<std::size_t>(out.GetStorePosition());
                    }
                    if (c + 1 == beforeChunks) out << kMarkerAfterElements;
                    out.Close();
                }
                chunk.bytes = file.Detach();
                if (trailing)
                    for (std::size_t i = chunk.firstPart; i < chunk.endPart; ++i)
                        if (parts[i].kind == CRecordPart::pieceRecord)
                            parts[i].digest = DigestOfRecord(chunk.bytes, parts[i].begin, parts[i].end);
                written[c].store(true);
                if (trailing && c < beforeChunks) digestReady();
            },
            [&](std::size_t item) {
                if (item < numberings) return;
                const std::size_t c = item - numberings;
                CRecordChunk& chunk = chunks[c];
                if (!chunk.bytes.empty()) ar.Write(chunk.bytes.data(), static_cast<UINT>(chunk.bytes.size()));
                if (c >= beforeChunks)
                    for (std::size_t i = chunk.firstPart; i < chunk.endPart; ++i)
                        afterPiece(parts[i].end - parts[i].begin, parts[i].digest);
                if (c + 1 == beforeChunks) afterBefore();
                release(c);
            });
        m_elements.MarkNumbered();
        if (trailing) m_saved.before = {true, beforeLength, beforeDigest.Finish()};
    }
    bool keeping = trailing && m_keptBeforePieces.kept && m_saved.before.length == m_keptBeforePieces.length &&
                   m_saved.before.digest == m_keptBeforePieces.digest;
    std::unordered_set<const CGPattern*> kept;
    if (keeping) {
        std::size_t k = 0;
        for (CGPattern* piece : m_patterns) {
            const CSavedRecord& saved = m_saved.pieces[k++];
            const CGPattern::CKeptReducedRecord* record = piece->GetKeptReducedRecord();
            if (record && saved.storedLength == record->storedLength && saved.storedDigest == record->storedDigest)
                kept.insert(piece);
        }
    }
    if (!kept.empty() && kept.size() != static_cast<std::size_t>(m_patterns.GetCount())) {
        for (CGPattern* piece : m_patterns)
            if (FollowsOtherPiece(piece)) kept.erase(piece);
    }
    ar << m_dViewScale;
    WritePoint(ar, m_ptViewOrigin);
    WritePoint(ar, m_ptPick);
    for (int i = 0; i < kMemoryCount; ++i) {
        ar << static_cast<int>(m_memoryUsed[i]) << m_memoryScale[i];
        WritePoint(ar, m_memoryOrigin[i]);
        WritePoint(ar, m_memoryPick[i]);
    }
    if (m_heldAssistLines.held)
        ar << m_heldAssistLines.showTemp << m_heldAssistLines.show;
    else
        ar << static_cast<int>(g_ShowTempAssistLines) << static_cast<int>(g_ShowAssistLines);

    // Readers outside this program find the reduced pieces through this
    // offset, a position in the file, so the archive must start at offset 0.
    ar.Flush();
    const ULONGLONG trailingStart = ar.GetFile()->SeekToEnd();
    ar << kMarkerTrailing;
    if (trailing) {
        // What a read left unbuilt is built here on every core, not a curve
        // at a time by the records below; pieces writing their kept records
        // build nothing.
        COutlineBuildScope scope;
        if (!kept.empty()) scope.wanted = [&](const CGPattern* piece) { return !kept.count(piece); };
        BuildOutlines(*this, scope);
        ar << static_cast<int>(GetPatternCount());
        ULONGLONG at = trailingStart + 8;
        // A record held in a file is read back a slice at a time, each slice
        // digested and written while it is in the core's cache: read whole,
        // a large piece's record (megabytes) went through memory in the read,
        // the digest and the copy into the output, out of the caches. A
        // record that does not check is cut off the output again.
        std::unique_ptr<BYTE[]> slice;
        const auto sliceRoom = [&] {
            if (!slice) slice = std::make_unique_for_overwrite<BYTE[]>(kKeptRecordSlice);
            return slice.get();
        };
        // A slice digested and written on, past the archive's buffer. To
        // memory, the output's lines are asked for during the digest.
        const auto passOn = [&](const BYTE* bytes, std::size_t count, CStoredDigester& digest) {
            CFile* out = ar.GetFile();
            DigestAhead(digest, bytes, count, MemoryWriteTarget(dynamic_cast<const CMemFile*>(out), count));
            out->Write(bytes, static_cast<UINT>(count));
        };
        const auto streams = [&](const CGPattern::CKeptReducedRecord& record) {
            ar.Flush();
            CFile* out = ar.GetFile();
            const ULONGLONG start = out->GetPosition();
            CStoredDigester digest(0);
            ULONGLONG done = 0;
            while (done < record.reducedLength) {
                const auto count = static_cast<std::size_t>(std::min<ULONGLONG>(kKeptRecordSlice, record.reducedLength - done));
                if (!record.file->ReadAt(record.reducedAt + done, sliceRoom(), count)) break;
                passOn(slice.get(), count, digest);
                done += count;
            }
            if (done == record.reducedLength && digest.Finish() == record.reducedDigest) return true;
            out->SetLength(start);
            out->Seek(static_cast<LONGLONG>(start), CFile::begin);
            return false;
        };
        std::vector<CGPattern*> pieces;
        pieces.reserve(static_cast<std::size_t>(m_patterns.GetCount()));
        for (CGPattern* piece : m_patterns) pieces.push_back(piece);
        // A piece's reduced record: its kept one, or built (written: its
        // bytes, length and digest are there already).
        const auto trailPiece = [&](std::size_t i, bool written, const BYTE* bytes, std::size_t length,
                                    unsigned long long builtDigest) {
            CGPattern* piece = pieces[i];
            CSavedRecord& saved = m_saved.pieces[i];
            saved.reducedAt = at;
            const CGPattern::CKeptReducedRecord* record = kept.count(piece) ? piece->GetKeptReducedRecord() : nullptr;
            if (record && !record->file) {
                // A slice at a time, as a record held in a file goes.
                const std::vector<BYTE>& reduced = record->reduced;
                saved.reducedLength = reduced.size();
                ar.Flush();
                CStoredDigester digest(0);
                for (std::size_t done = 0; done < reduced.size(); done += kKeptRecordSlice)
                    passOn(reduced.data() + done, std::min(kKeptRecordSlice, reduced.size() - done), digest);
                saved.reducedDigest = digest.Finish();
            } else if (record && streams(*record)) {
                saved.reducedLength = record->reducedLength;
                saved.reducedDigest = record->reducedDigest;
            } else if (written) {
                if (length) ar.Write(bytes, static_cast<UINT>(length));
                saved.reducedLength = length;
                saved.reducedDigest = builtDigest;
            } else {
                // A kept record that does not read back as it was read (the
                // file changed or cut short since, a read error) is built
                // from the piece, never copied.
                if (record) piece->KeepReducedRecord(nullptr);
                std::tie(saved.reducedLength, saved.reducedDigest) =
                    writeDigested([&](CArchive& a) { piece->WriteCompatCode(a); });
            }
            at += saved.reducedLength;
        };
        // With several threads the records to build are built in runs of
        // pieces, each into bytes of its own, and joined in order; not where
        // a piece's seams follow another piece, whose items it reads.
        bool together = threads > 1;
        for (std::size_t i = 0; together && i < pieces.size(); ++i)
            if (FollowsOtherPiece(pieces[i])) together = false;
        if (!together) {
            for (std::size_t i = 0; i < pieces.size(); ++i) trailPiece(i, false, nullptr, 0, 0);
        } else {
            const auto builds = [&](std::size_t i) { return !kept.count(pieces[i]); };
            std::vector<std::size_t> weight(pieces.size(), 1);
            std::size_t total = 0;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                if (builds(i)) weight[i] += static_cast<std::size_t>(pieces[i]->GetPrimitiveCount());
                total += weight[i];
            }
            struct CBuilt {
                std::size_t begin = 0, end = 0;
                unsigned long long digest = 0;
            };
            std::vector<CBuilt> built(pieces.size());
            std::vector<CRecordChunk> chunks = CutIntoChunks(weight, total, threads);
            KeptEachInOrder(
                chunks.size(), threads, kChunksAheadPerThread * static_cast<std::size_t>(threads),
                [&](std::size_t c) {
                    CRecordChunk& chunk = chunks[c];
                    CMemFile file;
                    {
                        CArchive out(&file, CArchive::store);
                        for (std::size_t i = chunk.firstPart; i < chunk.endPart; ++i) {
                            if (!builds(i)) continue;
                            built[i].begin = static_cast<std::size_t>(out.GetStorePosition());
                            pieces[i]->WriteCompatCode(out);
                            built[i].end = static_cast<std::size_t>(out.GetStorePosition());
                        }
                        out.Close();
                    }
                    chunk.bytes = file.Detach();
                    for (std::size_t i = chunk.firstPart; i < chunk.endPart; ++i)
                        if (builds(i)) built[i].digest = DigestOfRecord(chunk.bytes, built[i].begin, built[i].end);
                },
                [&](std::size_t c) {
                    CRecordChunk& chunk = chunks[c];
                    for (std::size_t i = chunk.firstPart; i < chunk.endPart; ++i)
                        trailPiece(i, builds(i), chunk.bytes.data() + built[i].begin, built[i].end - built[i].begin,
                                   built[i].digest);
                    chunk.bytes = {};
                });
        }
        m_saved.fileLength = at + 8;
        m_saved.complete = true;
    } else {
        ar << 0;
    }
    ar << static_cast<int>(trailingStart) << kMarkerEnd;

    return 1;
}

void CGStyle::WriteRecordsBeforeElements(CArchive& ar) {
    ar << kStyleFileMagic << static_cast<int>(m_nVersion) << 0 << static_cast<int>(m_nUnitsPerMM);
    for (const std::string* text : {&m_strOrderNo, &m_strStyleName, &m_strCustomer, &m_strDescription,
                                    &m_strPictureFile})
        ar.WriteCString(*text);
    ar << static_cast<DWORD>(m_crPreviewBackground);
    ar << static_cast<int>(m_preview.GetCount());
    for (const CPreviewLine& line : m_preview) {
        ar << static_cast<DWORD>(line.m_crColor) << static_cast<int>(line.m_nKind)
           << static_cast<int>(line.m_nLineType) << static_cast<int>(line.m_points.GetCount());
        for (const CPoint& p : line.m_points) WritePoint(ar, p);
    }
    ar << static_cast<int>(m_materials.GetCount());
    for (const CMaterialColor& m : m_materials) {
        ar.WriteCString(m.m_strName);
        ar << static_cast<DWORD>(m.m_crColor);
    }
    ar << static_cast<int>(m_sizes.size());
    for (const auto& size : m_sizes) {
        ar.WriteCString(size->GetName());
        ar << static_cast<DWORD>(size->GetColor()) << static_cast<int>(size->IsShown());
        ar.WriteCString(size->GetGroupName());
        ar << static_cast<int>(size->IsGroupBase());
    }
    ar << static_cast<int>(m_nBaseSize) << kMarkerAfterBaseSize;
    ar << static_cast<int>(m_measures.GetCount());
    for (CGMeasure* row : m_measures) row->Store(ar);
    ar << static_cast<int>(m_lengthRecords.GetCount());
    for (CGLengthRecord* record : m_lengthRecords) record->Store(ar);
    ar << m_font;
    ar << kMarkerAfterFont;
    ar << static_cast<int>(m_elements.GetCount());
}

// ---- reading -------------------------------------------------------------------

namespace {

// Thrown by ChargeReadCells: ends the read wherever it stands, with the text.
struct CReadLimitExceeded {
    CReadResult result;
};

class CForgetLoadedKinds {
public:
    explicit CForgetLoadedKinds(const COwnedList<CGPattern>& pieces) : m_pieces(pieces) {}
    ~CForgetLoadedKinds() {
        for (CGPattern* piece : m_pieces) piece->ForgetLoadedKinds();
    }
    CForgetLoadedKinds(const CForgetLoadedKinds&) = delete;
    CForgetLoadedKinds& operator=(const CForgetLoadedKinds&) = delete;

private:
    const COwnedList<CGPattern>& m_pieces;
};

}  // namespace

unsigned long long StyleReadCells(const CGStyle& style) {
    unsigned long long cells = static_cast<unsigned long long>(style.GetCtrlPointCount());
    for (POSITION pos = style.GetFirstPatternPosition(); pos;) {
        const CGPattern* piece = style.GetNextPattern(pos);
        cells += static_cast<unsigned long long>(piece->GetCtrlPointCount()) +
                 static_cast<unsigned long long>(piece->GetPrimitiveCount());
        for (POSITION p = piece->GetFirstPrimitivePosition(); p;)
            if (OutlineCurve(piece->GetNextPrimitive(p))) cells += kReadCellsPerCurve - 1;
    }
    return cells;
}

bool ReadCellsFit(int sizes, unsigned long long cells) {
    const auto n = static_cast<unsigned long long>(std::max(sizes, 1));
    return cells <= kMaxReadCells / n;
}

UINT StyleReadLimitPassed(const CGStyle& style) {
    // The same integer steps as the reader's charge, so the two never disagree.
    return ReadCellsFit(style.GetSizeCount(), StyleReadCells(style)) ? 0 : IDS_READ_TOO_MANY_CELLS;
}

void CGStyle::ChargeReadCells(int count) {
    m_nReadCells += static_cast<unsigned long long>(std::max(count, 0));
    const auto sizes = static_cast<unsigned long long>(std::max(GetSizeCount(), 1));
    if (m_nReadCells > kMaxReadCells / sizes)
        throw CReadLimitExceeded{ReadFailure(kReadDamaged, IDS_READ_TOO_MANY_CELLS,
                                             {std::to_string(GetSizeCount()), std::to_string(kMaxReadCells)})};
    if (m_nReadCells > kReadCellsPerByte * m_nReadFileBytes / sizes)
        throw CReadLimitExceeded{ReadFailure(kReadDamaged, IDS_READ_CELLS_PER_BYTE,
                                             {std::to_string(GetSizeCount()), std::to_string(kReadCellsPerByte)})};
}

int CGStyle::ReadCode(CArchive& ar, CReadResult* result) {
    CStyleLoadingGuard loading;
    // Nodes of lines that name no point: told once when the file opens.
    CLostNodeTally lostNodes;
    CReadResult read;
    read.code = 1;
    m_nReadCells = 0;
    m_nReadFileBytes = ar.GetBytesLeft();
    try {
        ReadBody(ar, &read);
    } catch (const CReadLimitExceeded& e) {
        read = e.result;
    } catch (const CArchiveException& e) {
        // A short read, or a count beyond the bytes left: the file ends
        // before what it announces, which the user is told as such.
        read = e.m_cause == CArchiveException::endOfFile ? ReadFailure(kReadDamaged, IDS_READ_ENDS_EARLY)
                                                         : CReadResult{kReadDamaged};
    } catch (const CException&) {
        // Other archive and file errors: a damaged file. The caller drops
        // this style, so nothing here needs undoing beyond the index tables.
        read = CReadResult{kReadDamaged};
    }
    if (read.code == 1) {
        if (lostNodes.Count() > 0) read.repaired = 1;
        lostNodes.TellOnce();
        if (result && (read.HasMessage() || read.repaired)) *result = std::move(read);
        return 1;
    }
    ClearLoadIndexTable();
    for (CGPattern* piece : m_patterns) piece->ClearLoadIndexTable();
    if (result) *result = std::move(read);
    return 0;
}

void CGStyle::ReadBody(CArchive& ar, CReadResult* result) {
    const int magic = ReadInt32(ar);
    if (magic != kStyleFileMagic && magic != kStyleFileMagicAlt) {
        result->code = kReadWrongMagic;
        return;
    }
    m_nVersion = ReadInt32(ar);
    if (m_nVersion > kStyleFileVersion) {
        *result = ReadFailure(kReadNewerVersion, IDS_READ_NEWER_VERSION, {std::to_string(m_nVersion)});
        return;
    }
    ReadInt32(ar);  // reserved
    // Units per millimetre scale every length the model computes from
    // millimetres; a value no program writes would overflow those sums.
    m_nUnitsPerMM = ReadInt32(ar);
    if (m_nUnitsPerMM <= 0 || m_nUnitsPerMM > kMaxUnitsPerMM) {
        result->code = kReadDamaged;
        return;
    }
    for (std::string* text : {&m_strOrderNo, &m_strStyleName, &m_strCustomer, &m_strDescription,
                              &m_strPictureFile})
        *text = ar.ReadCString();

    // Preview: before version 102 a bare point list per record on white.
    const bool colouredPreview = m_nVersion >= 102;
    m_crPreviewBackground = colouredPreview ? ReadDword(ar) : 0xFFFFFF;
    m_preview.RemoveAll();
    const int previewCount = ReadInt32Count(ar, colouredPreview ? kMinPreviewBytes : kMinPreviewBytesOld);
    for (int i = 0; i < previewCount; ++i) {
        CPreviewLine line;
        if (colouredPreview) {
            line.m_crColor = ReadDword(ar);
            line.m_nKind = ReadInt32(ar);
            line.m_nLineType = ReadInt32(ar);
        }
        const int points = ReadInt32Count(ar, 8);
        for (int k = 0; k < points; ++k) line.m_points.AddTail(ReadPoint(ar));
        if (!line.m_points.IsEmpty()) m_preview.AddTail(line);
    }

    m_materials.RemoveAll();
    const int materials = ReadInt32Count(ar, kMinMaterialBytes);
    for (int i = 0; i < materials; ++i) {
        CMaterialColor m;
        m.m_strName = ar.ReadCString();
        m.m_crColor = ReadDword(ar);
        m_materials.AddTail(m);
    }

    while (GetSizeCount() > 0) RemoveSize(GetSizeCount() - 1);
    const int sizes = ReadInt32Count(ar, kMinSizeBytes);
    for (int i = 0; i < sizes; ++i) {
        std::string name = ar.ReadCString();
        const COLORREF colour = ReadDword(ar);
        const int shown = ReadInt32(ar);
        std::string group = ar.ReadCString();
        const int groupBase = ReadInt32(ar);
        m_sizes.push_back(std::make_unique<CGSize>(std::move(name), colour, shown, std::move(group), groupBase));
    }
    // Every size lookup of the model trusts the base index: one outside the
    // size list would be read as a size, so it is pinned to the list.
    m_nBaseSize = ReadInt32(ar);
    if (m_nBaseSize < 0 || m_nBaseSize >= sizes) m_nBaseSize = 0;
    if (ReadDword(ar) != kMarkerAfterBaseSize) {
        result->code = kReadNoSizeMarker;
        return;
    }

    const int rows = ReadInt32Count(ar, 1 + 4ULL * static_cast<ULONGLONG>(sizes));
    for (int i = 0; i < rows; ++i) {
        auto row = std::make_unique<CGMeasure>(this, "");
        row->Load(ar);
        AddMeasureRow(row.release());
    }
    const int records = ReadInt32Count(ar, kMinLengthRecordBytes);
    for (int i = 0; i < records; ++i) {
        auto record = std::make_unique<CGLengthRecord>(this);
        record->Load(ar);
        if (record->GetItemCount() > 0) AddLengthRecord(record.release());
    }
    ar >> m_font;
    if (m_nVersion >= 110 && ReadDword(ar) != kMarkerAfterFont) {
        result->code = kReadNoFontMarker;
        return;
    }

    const int elements = ReadInt32Count(ar, MinElementBytes(GetSizeCount()));
    ChargeReadCells(elements);
    std::vector<CGDPPrimitive*> table;
    table.reserve(static_cast<std::size_t>(elements));
    for (int i = 0; i < elements; ++i) {
        // No body length is stored, so an element of another kind cannot be
        // stepped over: the read stops here.
        std::unique_ptr<CGDPPrimitive> element(MakeStyleElement(this, ReadInt32(ar)));
        if (!element) {
            result->code = kReadBadElementKind;
            return;
        }
        element->Load(ar);
        table.push_back(element.get());
        AddCtrlPoint(element.release());
    }
    SetLoadIndexTable(table);
    for (CGDPPrimitive* element : m_elements) element->ResolveRefs();
    for (CGDPPrimitive* element : m_elements) element->MarkChanged(-1);
    if (m_nVersion >= 110 && ReadDword(ar) != kMarkerAfterElements) {
        result->code = kReadNoElementMarker;
        return;
    }

    // Where the records lie in the file, for the kept reduced records.
    const ULONGLONG fileLength = ar.GetFile() ? ar.GetFile()->GetLength() : 0;
    const auto position = [&] { return fileLength - ar.GetBytesLeft(); };
    const CStoredSpan beforePieces{0, position()};
    std::vector<CStoredSpan> pieceSpans;
    const int pieces = ReadInt32Count(ar, kMinPieceBytes + 4ULL * static_cast<ULONGLONG>(sizes));
    for (int i = 0; i < pieces; ++i) {
        auto piece = std::make_unique<CGPattern>(this);
        const ULONGLONG begin = position();
        if (!piece->ReadCode(ar, result)) {
            result->code = kReadBadPiece;
            return;
        }
        pieceSpans.push_back({begin, position()});
        AddPattern(piece.release());
    }
    // Items that name nothing they can stand on are dropped, and the reader
    // says so once.
    std::vector<std::vector<CGPPrimitive*>> unresolvedItems;
    // The kinds the binding walk notes serve the passes below and the search
    // for the reduced records; they are forgotten when the read ends, thrown
    // or not, since an edit may add any kind.
    const CForgetLoadedKinds forgetKinds(m_patterns);
    ResolvePieceReferences(&unresolvedItems);
    for (CGPattern* piece : m_patterns) piece->ClearLoadIndexTable();
    int unresolved = 0;
    std::size_t pieceIndex = 0;
    for (CGPattern* piece : m_patterns) unresolved += piece->DeletePrimitives(unresolvedItems[pieceIndex++]);

    // A damaged scale shows a millimetre a pixel, as a new style does.
    m_dViewScale = ReadViewScale(ar, GetUnitsPerMM());
    m_ptViewOrigin = ReadPoint(ar);
    m_ptPick = ReadPoint(ar);
    for (int i = 0; i < kMemoryCount; ++i) {
        m_memoryUsed[i] = ReadInt32(ar);
        m_memoryScale[i] = ReadViewScale(ar, GetUnitsPerMM());
        m_memoryOrigin[i] = ReadPoint(ar);
        m_memoryPick[i] = ReadPoint(ar);
    }
    // The view options belong to the program: they change only once the whole
    // file has been read.
    const int showTempAux = ReadInt32(ar);
    const int showAux = ReadInt32(ar);
    ClearLoadIndexTable();

    PrepareAfterLoad();
    m_nVersion = kStyleFileVersion;
    for (CGPattern* piece : m_patterns) piece->DeleteEmptyNotches();
    CleanUpAfterLoad();
    g_ShowTempAssistLines = showTempAux;
    g_ShowAssistLines = showAux;
    if (fileLength == m_nReadFileBytes) KeepReducedRecords(ar, beforePieces, pieceSpans);
    // The read succeeds; the caller tells the user once what was left out.
    if (unresolved > 0) {
        *result = unresolved == 1 ? ReadFailure(1, IDS_READ_ONE_UNRESOLVED)
                                  : ReadFailure(1, IDS_READ_UNRESOLVED, {std::to_string(unresolved)});
    }
}

namespace {
template <class T>
T StoredAt(const std::vector<BYTE>& bytes, std::size_t at) {
    T v{};
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}
}  // namespace

void CGStyle::KeepReducedRecords(CArchive& ar, CStoredSpan beforePieces, const std::vector<CStoredSpan>& spans) {
    CFile* file = ar.GetFile();
    if (!file || spans.size() != static_cast<std::size_t>(m_patterns.GetCount())) return;
    ULONGLONG resume = 0, length = 0;
    std::vector<BYTE> bytes;
    const auto readAt = [&](ULONGLONG at, ULONGLONG count) -> const std::vector<BYTE>& {
        bytes.resize(static_cast<std::size_t>(count));
        file->Seek(static_cast<LONGLONG>(at), CFile::begin);
        if (count > 0 && file->Read(bytes.data(), static_cast<UINT>(count)) != count)
            throw CArchiveException(CArchiveException::endOfFile, "");
        return bytes;
    };
    // Where head first stands in [from, end), or end: the block is searched a
    // window at a time, never held whole (it is most of a large file).
    const auto find = [&](ULONGLONG from, ULONGLONG end, const std::vector<BYTE>& head) {
        constexpr ULONGLONG kWindow = ULONGLONG{1} << 16;
        const ULONGLONG overlap = head.size() - 1;
        while (!head.empty() && end - from >= head.size()) {
            const ULONGLONG count = std::min(end - from, kWindow + overlap);
            const std::vector<BYTE>& window = readAt(from, count);
            const auto at = std::search(window.begin(), window.end(),
                                        std::boyer_moore_horspool_searcher(head.begin(), head.end()));
            if (at != window.end()) return from + static_cast<ULONGLONG>(at - window.begin());
            if (count < kWindow + overlap) break;
            from += count - overlap;
        }
        return end;
    };
    const auto keep = [&] {
        ar.Flush();
        resume = file->GetPosition();
        length = file->GetLength();
        // The frame: the trailing block lies after everything read, before
        // its offset and the end marker.
        if (length < resume + 16 || length > 0x7FFFFFFFULL) return;
        const std::vector<BYTE>& tail = readAt(length - 8, 8);
        const auto trailingStart = static_cast<ULONGLONG>(static_cast<unsigned>(StoredAt<int>(tail, 0)));
        if (StoredAt<DWORD>(tail, 4) != kMarkerEnd || trailingStart < resume || trailingStart + 8 > length - 8) return;
        const ULONGLONG blockEnd = length - 8;
        const std::vector<BYTE>& count = readAt(trailingStart, 8);
        if (StoredAt<DWORD>(count, 0) != kMarkerTrailing || StoredAt<int>(count, 4) != GetPatternCount()) return;
        // Each written piece's record starts with its head, the first right
        // after the count, the others in order after it.
        std::vector<ULONGLONG> starts;
        ULONGLONG from = trailingStart + 8;
        for (const CGPattern* piece : m_patterns) {
            if (piece->IsShadow()) continue;
            const std::vector<BYTE> head = piece->ReducedHeadBytes();
            ULONGLONG at = find(from, starts.empty() ? std::min(blockEnd, from + head.size()) : blockEnd, head);
            if (starts.empty() && at != from) at = blockEnd;
            if (blockEnd - at < head.size() || head.empty()) return;
            starts.push_back(at);
            from = at + head.size();
        }
        starts.push_back(blockEnd);
        // Read from a disk file, the style keeps where each record lies in
        // the file held open, not its bytes.
        const std::shared_ptr<const CHeldFile> held = file->Hold();
        // A record is digested a slice at a time as it is read: held whole, a
        // large piece's records (megabytes) would be zero-filled, read and
        // digested out of the caches.
        const auto digestOf = [&](ULONGLONG begin, ULONGLONG end, unsigned long long* size) {
            CStoredDigester digest(0);
            for (ULONGLONG at = begin; at < end;) {
                const ULONGLONG count = std::min<ULONGLONG>(end - at, kKeptRecordSlice);
                const std::vector<BYTE>& slice = readAt(at, count);
                digest.Add(slice.data(), slice.size());
                at += count;
            }
            *size = end - begin;
            return digest.Finish();
        };
        m_keptBeforePieces.kept = true;
        m_keptBeforePieces.digest = digestOf(beforePieces.begin, beforePieces.end, &m_keptBeforePieces.length);
        std::size_t k = 0, i = 0;
        for (CGPattern* piece : m_patterns) {
            const CStoredSpan span = spans[i++];
            if (piece->IsShadow()) continue;
            auto record = std::make_shared<CGPattern::CKeptReducedRecord>();
            record->storedDigest = digestOf(span.begin, span.end, &record->storedLength);
            if (held) {
                record->file = held;
                record->reducedAt = starts[k];
                record->reducedDigest = digestOf(starts[k], starts[k + 1], &record->reducedLength);
            } else {
                record->reduced = readAt(starts[k], starts[k + 1] - starts[k]);
            }
            ++k;
            piece->KeepReducedRecord(std::move(record));
        }
    };
    try {
        keep();
        file->Seek(static_cast<LONGLONG>(resume), CFile::begin);
    } catch (const CException&) {
        // Nothing kept: a save builds every record.
        m_keptBeforePieces = {};
        for (CGPattern* piece : m_patterns) piece->KeepReducedRecord(nullptr);
    }
}

void CGStyle::HoldSavedRecords(const std::string& path) {
    const CSavedRecords saved = std::move(m_saved);
    m_saved = {};
    if (!saved.complete || saved.pieces.size() != static_cast<std::size_t>(m_patterns.GetCount())) return;
    std::shared_ptr<const CHeldFile> held;
    try {
        CFile file(path, CFile::modeRead);
        if (file.GetLength() != saved.fileLength) return;
        held = file.Hold();
    } catch (const CFileException&) {
        return;
    }
    if (!held) return;
    m_keptBeforePieces = saved.before;
    std::size_t i = 0;
    for (CGPattern* piece : m_patterns) {
        const CSavedRecord& written = saved.pieces[i++];
        if (piece->IsShadow()) continue;
        auto record = std::make_shared<CGPattern::CKeptReducedRecord>();
        record->storedLength = written.storedLength;
        record->storedDigest = written.storedDigest;
        record->file = held;
        record->reducedAt = written.reducedAt;
        record->reducedLength = written.reducedLength;
        record->reducedDigest = written.reducedDigest;
        piece->KeepReducedRecord(std::move(record));
    }
}

// ---- entry points ----------------------------------------------------------------

std::unique_ptr<CGStyle> ReadStyleFile(CArchive& ar, CReadResult* result) {
    auto style = std::make_unique<CGStyle>();
    CReadResult read;
    if (!style->ReadCode(ar, &read)) {
        if (result) *result = std::move(read);
        return nullptr;
    }
    if (result) *result = read.HasMessage() ? std::move(read) : CReadResult{1};
    return style;
}

std::unique_ptr<CGStyle> ReadStyleBytes(const std::vector<BYTE>& bytes, CReadResult* result) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    return ReadStyleFile(ar, result);
}

std::vector<BYTE> WriteStyleBytes(CGStyle& style, int trailing, std::vector<std::size_t>* partEnds) {
    // A style is written again and again at much the same length (saves,
    // backups): room for the last length and an eighth lets a large file's
    // bytes go into memory once. Growing the buffer as it fills copied what
    // was written at each step and touched fresh pages each time, which made
    // the save of a ten times larger style take thirteen times as long.
    static std::atomic<std::size_t> lastLength{0};
    const std::size_t expected = lastLength.load(std::memory_order_relaxed);
    std::vector<BYTE> bytes =
        ArchiveBytes([&](CArchive& ar) { style.WriteCode(ar, trailing, partEnds); }, expected + expected / 8);
    lastLength.store(bytes.size(), std::memory_order_relaxed);
    // After a much larger style the room is given back.
    if (bytes.capacity() > 2 * bytes.size() + 4096) bytes.shrink_to_fit();
    return bytes;
}

std::vector<CGPattern*> PiecesPastSaveRange(CGStyle& style) {
    // Each piece's records are written as the save writes them, so that the
    // save's own check of every value decides, whatever kind holds it.
    struct CNumbersCleared {
        CGStyle& style;
        ~CNumbersCleared() {
            for (POSITION pos = style.GetFirstPatternPosition(); pos;)
                style.GetNextPattern(pos)->ClearCtrlPointNumbers();
            style.ClearCtrlPointNumbers();
        }
    } numbersCleared{style};
    style.NumberCtrlPoints();
    std::vector<CGPattern*> pieces;
    for (POSITION pos = style.GetFirstPatternPosition(); pos;) pieces.push_back(style.GetNextPattern(pos));
    for (CGPattern* piece : pieces) piece->NumberCtrlPoints();
    std::vector<CGPattern*> past;
    for (CGPattern* piece : pieces) {
        try {
            ArchiveBytes([&](CArchive& ar) {
                piece->WriteCode(ar);
                piece->WriteCompatCode(ar);
            });
        } catch (const CArchiveException& e) {
            if (e.m_cause != CArchiveException::outOfRange) throw;
            past.push_back(piece);
        }
    }
    return past;
}

std::string DescribeStyle(const CGStyle& style) {
    return "version " + std::to_string(style.GetVersion()) + ", " + std::to_string(style.GetSizeCount()) +
           " sizes, " + std::to_string(style.GetCtrlPointCount()) + " design elements, " +
           std::to_string(style.GetPatternListCount()) + " pieces";
}

int RoundTripStyleBytes(const std::vector<BYTE>& in, std::vector<BYTE>* out, std::string* summary) {
    CReadResult read;
    std::unique_ptr<CGStyle> style = ReadStyleBytes(in, &read);
    if (!style) return read.code;
    if (summary) *summary = DescribeStyle(*style);
    if (out) *out = WriteStyleBytes(*style, 1);
    return 1;
}
