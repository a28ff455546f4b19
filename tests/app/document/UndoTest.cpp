// Undo and redo snapshots: the trimming worker brings a burst of pushes down
// to 19, a push waits while 30 stand, redo at exactly 20, the redo list after
// a push, the piece list, the modified flag, per-step backups on push, a
// stopped worker that deletes nothing more, and the document installed for the
// model services.
#include "app/document/DesignDoc.h"

#include "TestCodec.h"
#include "app/document/Backups.h"
#include "app/document/DesignFileCodec.h"
#include "app/document/DocumentHost.h"
#include "model/CurrentUnits.h"
#include "model/ModelDocument.h"
#include "model/edit/NodeEditing.h"
#include "model/elements/GDPLine.h"
#include "model/elements/GDPPoint.h"
#include "model/elements/GDPText.h"
#include "model/elements/GStyle.h"
#include "model/file/StyleFile.h"
#include "model/piece/GBorder.h"
#include "model/piece/GGrainLine.h"
#include "model/piece/GPCtrlPoint.h"
#include "model/piece/GPCurve.h"
#include "model/piece/GPattern.h"
#include "model/pick/PatternSelection.h"
#include "platform/AppFolders.h"
#include "platform/RecordingReporter.h"
#include "platform/TempDir.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace {

using namespace std::chrono_literals;

class CSyncHost : public CDocumentHost {
public:
    void SyncPieceList(int oldCount, const CGStyle* style) override {
        m_syncs.push_back({oldCount, style->GetPatternCount()});
    }
    void ReactivateTool() override { ++m_nReactivate; }
    std::vector<std::pair<int, int>> m_syncs;
    int m_nReactivate = 0;
};

class UndoTest : public ::testing::Test {
protected:
    static constexpr auto kStep = 20ms;

    void SetUp() override {
        SetDefaultSettings();
        g_AutoBackup.m_nUse = 0;
        SetDataRootOverride(m_dir.Path("root"));
        m_doc.SetHost(&m_host);
        m_doc.New();
        m_doc.GetUndoList().SetStepInterval(kStep);
    }
    void TearDown() override {
        m_doc.StopUndoTrimming();
        SetDataRootOverride({});
    }

    // Pushes n steps; before step i the style is named "i".
    void PushSteps(int first, int n) {
        for (int i = first; i < first + n; ++i) {
            m_doc.GetStyle()->SetStyleName(std::to_string(i));
            m_doc.PushUndo();
        }
    }
    std::string UndoName(int i) {
        const CGStyle* s = m_doc.GetUndoList().PeekStyle(i);
        return s ? s->GetStyleName() : "<none>";
    }
    // Waits up to `limit` for the undo list to reach the count.
    bool WaitForCount(int count, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (m_doc.GetUndoList().GetCount() == count) return true;
            std::this_thread::sleep_for(2ms);
        }
        return m_doc.GetUndoList().GetCount() == count;
    }

    CTempDir m_dir;
    CRecordingReporter m_reporter;
    CTestCodec m_codec;
    CSyncHost m_host;
    CDesignDoc m_doc;
};

// A piece of the style: a closed border through six graded points, in every
// size, and a grain line between two of them.
void AddGradedPiece(CGStyle* style, int k) {
    auto* piece = new CGPattern(style);
    style->AddPattern(piece);
    auto* border = new CGBorder(piece);
    piece->AddPrimitive(border);
    piece->AddToSize(-1, border);
    std::vector<CGDPPoint*> points;
    for (int i = 0; i < 6; ++i) {
        auto* point = new CGDPPoint(piece, 0, 0);
        for (int s = 0; s < style->GetSizeCount(); ++s)
            point->SetPos(s, k * 50000 + (i % 3) * 10000 + s * 40, (i / 3) * 8000 + s * 25 + i * 7);
        piece->AddCtrlPoint(point);
        auto* c = new CGPCtrlPoint(border);
        c->m_nType = i % 3 == 0 ? CPT_CORNER : CPT_CURVE;
        c->m_pPoint = point;
        border->AddCtrlPointTail(c, 0);
        points.push_back(point);
    }
    auto* grain = new CGGrainLine(piece, points[1], points[4]);
    piece->AddPrimitive(grain);
    piece->AddToSize(-1, grain);
    border->SetModified(-1);
}

// One editing step on the live style: every point of one piece moves by its
// own amount in each size; some steps take the grain line out of a size, put
// the border last in a size, or add a size.
void EditStyle(CGStyle* style, int step) {
    CGPattern* piece = style->GetPatternAt(step % style->GetPatternCount());
    for (POSITION pos = piece->GetFirstCtrlPointPosition(); pos;) {
        auto* point = dynamic_cast<CGDPPoint*>(piece->GetNextCtrlPoint(pos));
        if (!point) continue;
        for (int s = 0; s < point->GetPosCount(); ++s) {
            const CPoint p = point->GetPos(s);
            point->SetPos(s, p.x + 11 * step + s, p.y - 3 * step - 2 * s);
        }
    }
    CGPPrimitive* border = piece->GetPrimitiveAt(0);
    CGPPrimitive* grain = piece->GetPrimitiveAt(1);
    if (step % 4 == 1) piece->RemoveFromSize(step % style->GetSizeCount(), grain);
    if (step % 4 == 2) {
        piece->RemoveFromSize(0, border);
        piece->AddToSize(0, border);
    }
    if (step == 6) style->InsertSize(1, "N", 0, 1, "", 0);
    piece->MarkChanged(-1);
}

// Snapshots are deep copies kept apart from the live style: after many pushes
// with edits between them, each Undo brings back the style exactly as it was
// before its push (every size's positions, each size's primitives in their
// order, the sizes themselves), with the per-step backup on and off; so does
// an Undo of a push made from a style an Undo brought back.
TEST_F(UndoTest, UndoAfterManyPushesRestoresEverySizeExactly) {
    CDesignFileCodec codec;
    CStyleCodec* previous = SetStyleCodec(&codec);
    for (const int backup : {0, 1}) {
        SCOPED_TRACE(backup ? "backup on" : "backup off");
        g_AutoBackup.m_nUse = backup;
        g_AutoBackup.m_nEveryStep = 1;
        m_doc.New();
        CGStyle* style = m_doc.GetStyle();
        for (int s = 1; s < 4; ++s) style->InsertSize(s, "S" + std::to_string(s), 0, 1, "", 0);
        for (int k = 0; k < 3; ++k) AddGradedPiece(style, k);
        std::vector<std::vector<BYTE>> before;
        constexpr int kSteps = 12;
        for (int step = 0; step < kSteps; ++step) {
            before.push_back(WriteStyleBytes(*m_doc.GetStyle(), 1));
            m_doc.PushUndo();
            EditStyle(m_doc.GetStyle(), step);
        }
        for (int step = kSteps - 1; step >= 5; --step) {
            SCOPED_TRACE("undo of push " + std::to_string(step));
            ASSERT_EQ(m_doc.Undo(), 1);
            EXPECT_EQ(WriteStyleBytes(*m_doc.GetStyle(), 1), before[static_cast<std::size_t>(step)]);
        }
        // A push from the style an Undo brought back, an edit, and its Undo.
        const std::vector<BYTE> restored = WriteStyleBytes(*m_doc.GetStyle(), 1);
        m_doc.PushUndo();
        EditStyle(m_doc.GetStyle(), 7);
        const std::vector<BYTE> edited = WriteStyleBytes(*m_doc.GetStyle(), 1);
        EXPECT_NE(edited, restored);
        ASSERT_EQ(m_doc.Undo(), 1);
        EXPECT_EQ(WriteStyleBytes(*m_doc.GetStyle(), 1), restored);
        ASSERT_EQ(m_doc.Redo(), 1);
        EXPECT_EQ(WriteStyleBytes(*m_doc.GetStyle(), 1), edited);
        m_doc.WaitForBackups();
    }
    g_AutoBackup.m_nUse = 0;
    SetStyleCodec(previous);
}

// The design codec's undo entry is the style's saved form. For every fixture
// style the style it reads back writes the very bytes the style itself
// writes, as a backup and as a save, and the saved form is the backup's
// bytes. (A whole copy, the entry before, lost unused view memories and a
// length item's positions of three of them.) An Undo leaves the program's
// assist-line options as they are now.
TEST_F(UndoTest, TheSavedFormComesBackAsTheStyleWasForEveryFixture) {
    CDesignFileCodec codec;
    const char* root = std::getenv("VL_TEST_DATA");
    const std::string folder = std::string(root ? root : "tests/fixtures") + "/gtz/";
    int styles = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(file.path().filename().string());
        std::ifstream in(file.path(), std::ios::binary);
        const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CReadResult read;
        std::unique_ptr<CGStyle> style = ReadStyleBytes(bytes, &read);
        ASSERT_TRUE(style);
        std::shared_ptr<const CSavedForm> saved = codec.SavedForm(style.get(), nullptr);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->Joined(), WriteStyleBytes(*style, 0));
        // One part for what comes before the pieces, one a piece, one after.
        EXPECT_EQ(saved->Parts().size(), static_cast<std::size_t>(style->GetPatternListCount()) + 2);
        std::unique_ptr<CGStyle> restored = StyleFromSavedForm(*saved);
        ASSERT_TRUE(restored);
        EXPECT_EQ(WriteStyleBytes(*restored, 0), saved->Joined());
        // A save writes the reduced records a read kept from its file as they
        // were; the style read back has none and builds them (a fixture's
        // older writer made some otherwise).
        for (POSITION pos = style->GetFirstPatternPosition(); pos;) style->GetNextPattern(pos)->KeepReducedRecord(nullptr);
        EXPECT_EQ(WriteStyleBytes(*restored, 1), WriteStyleBytes(*style, 1));
        ++styles;
    }
    EXPECT_GE(styles, 10);

    CStyleCodec* previous = SetStyleCodec(&codec);
    m_doc.New();
    for (int s = 1; s < 4; ++s) m_doc.GetStyle()->InsertSize(s, "S" + std::to_string(s), 0, 1, "", 0);
    for (int k = 0; k < 20; ++k) AddGradedPiece(m_doc.GetStyle(), k);
    g_ShowTempAssistLines = 1;
    g_ShowAssistLines = 1;
    const std::vector<BYTE> first = WriteStyleBytes(*m_doc.GetStyle(), 0);
    m_doc.PushUndo();
    const std::size_t one = m_doc.GetUndoList().GetSavedBytes();
    EXPECT_EQ(one, first.size());
    // A step that changed one piece of twenty holds that piece and the parts
    // around the pieces; the others are the first entry's.
    EditStyle(m_doc.GetStyle(), 0);
    const std::vector<BYTE> second = WriteStyleBytes(*m_doc.GetStyle(), 0);
    m_doc.PushUndo();
    EXPECT_LT(m_doc.GetUndoList().GetSavedBytes(), one + one / 8);
    EditStyle(m_doc.GetStyle(), 3);
    g_ShowTempAssistLines = 0;
    g_ShowAssistLines = 0;
    // Written with the options of the pushes.
    const auto asPushed = [&] {
        CGStyle* style = m_doc.GetStyle();
        style->HoldAssistLineOptions(1, 1);
        std::vector<BYTE> bytes = WriteStyleBytes(*style, 0);
        style->ReleaseAssistLineOptions();
        return bytes;
    };
    ASSERT_EQ(m_doc.Undo(), 1);
    EXPECT_EQ(asPushed(), second);
    ASSERT_EQ(m_doc.Undo(), 1);
    EXPECT_EQ(asPushed(), first);
    EXPECT_EQ(g_ShowTempAssistLines, 0);
    EXPECT_EQ(g_ShowAssistLines, 0);
    SetStyleCodec(previous);
}

// A style holding a value the writer refuses (beyond the model's range) has
// no saved form: its push keeps a whole copy, and neither throws nor loses
// the step.
TEST_F(UndoTest, AStyleTheWriterRefusesIsCopied) {
    CDesignFileCodec codec;
    CStyleCodec* previous = SetStyleCodec(&codec);
    m_doc.New();
    CGStyle* style = m_doc.GetStyle();
    auto* text = new CGDPText(style, 0, 1);
    LOGFONT font;
    font.lfHeight = 500;
    text->SetTextAttributes(CPoint(-(1 << 28) - 1, 0), "far", font);
    style->AddCtrlPoint(text);
    style->SetStyleName("before");
    m_doc.PushUndo();
    EXPECT_EQ(m_doc.CanUndo(), 1);
    EXPECT_EQ(m_doc.GetUndoList().GetSavedBytes(), 0u);
    style->SetStyleName("after");
    ASSERT_EQ(m_doc.Undo(), 1);
    EXPECT_EQ(m_doc.GetStyle()->GetStyleName(), "before");
    EXPECT_EQ(m_doc.GetStyle()->GetCtrlPointCount(), 1);
    SetStyleCodec(previous);
}

// The style an Undo or Redo replaces goes to the other list as its saved
// form (the style itself is deleted before the restored one's first frame
// builds its outlines beside it): every walk back and forth through the steps
// brings back each state's very bytes, with per-step backups on and off; a
// style the writer refuses goes as it is and comes back whole.
TEST_F(UndoTest, TheStyleAnUndoOrRedoReplacesComesBackFromItsSavedForm) {
    CDesignFileCodec codec;
    CStyleCodec* previous = SetStyleCodec(&codec);
    g_AutoBackup.m_nEveryStep = 1;
    struct Walk {
        const char* name;
        const char* moves;  // u an Undo, r a Redo, p a push and an edit
    } walks[] = {
        {"undo, redo", "ur"},
        {"two back, two forward", "uurr"},
        {"back, forward, back again", "urur"},
        {"to the first step and back to the last", "uuuurrrr"},
        {"a push after two undos drops the redo steps", "uurpu"},
        {"forward past the end does nothing", "urrr"},
    };
    for (const int backup : {0, 1}) {
        g_AutoBackup.m_nUse = backup;
        for (const Walk& walk : walks) {
            SCOPED_TRACE(std::string(walk.name) + (backup ? ", backups on" : ", backups off"));
            m_doc.New();
            // The frame's host empties the lists after a new style; this one does not.
            m_doc.ClearUndoList();
            m_doc.ClearRedoList();
            for (int s = 1; s < 3; ++s) m_doc.GetStyle()->InsertSize(s, "S" + std::to_string(s), 0, 1, "", 0);
            for (int k = 0; k < 4; ++k) AddGradedPiece(m_doc.GetStyle(), k);
            // states[i] the bytes before push i; the last the style as edited.
            std::vector<std::vector<BYTE>> states;
            for (int step = 0; step < 4; ++step) {
                states.push_back(WriteStyleBytes(*m_doc.GetStyle(), 1));
                m_doc.PushUndo();
                EditStyle(m_doc.GetStyle(), step);
            }
            states.push_back(WriteStyleBytes(*m_doc.GetStyle(), 1));
            std::size_t at = states.size() - 1;
            for (const char* move = walk.moves; *move; ++move) {
                SCOPED_TRACE(std::string("move ") + std::to_string(move - walk.moves) + " " + *move);
                if (*move == 'u') {
                    ASSERT_EQ(m_doc.Undo(), 1);
                    --at;
                } else if (*move == 'r') {
                    const CGStyle* before = m_doc.GetStyle();
                    const bool can = at + 1 < states.size();
                    EXPECT_EQ(m_doc.Redo(), can ? 1 : 0);
                    if (can) {
                        ++at;
                        // Read back from the form: another object than the one it replaced.
                        EXPECT_NE(m_doc.GetStyle(), before);
                    }
                } else {
                    m_doc.PushUndo();
                    EditStyle(m_doc.GetStyle(), 9);
                    states.resize(at + 1);
                    states.push_back(WriteStyleBytes(*m_doc.GetStyle(), 1));
                    ++at;
                    EXPECT_EQ(m_doc.CanRedo(), 0);
                }
                EXPECT_EQ(WriteStyleBytes(*m_doc.GetStyle(), 1), states[at]);
                EXPECT_EQ(m_doc.CanUndo(), at > 0 ? 1 : 0);
                EXPECT_EQ(m_doc.CanRedo(), at + 1 < states.size() ? 1 : 0);
            }
            m_doc.WaitForBackups();
        }
    }
    g_AutoBackup.m_nUse = 0;

    // A value the writer refuses: no saved form, the style itself goes to the
    // redo list and comes back as it was.
    m_doc.New();
    auto* text = new CGDPText(m_doc.GetStyle(), 0, 1);
    LOGFONT font;
    font.lfHeight = 500;
    text->SetTextAttributes(CPoint(-(1 << 28) - 1, 0), "far", font);
    m_doc.GetStyle()->AddCtrlPoint(text);
    m_doc.GetStyle()->SetStyleName("before");
    m_doc.PushUndo();
    m_doc.GetStyle()->SetStyleName("after");
    CGStyle* after = m_doc.GetStyle();
    ASSERT_EQ(m_doc.Undo(), 1);
    EXPECT_EQ(m_doc.GetStyle()->GetStyleName(), "before");
    ASSERT_EQ(m_doc.Redo(), 1);
    EXPECT_EQ(m_doc.GetStyle(), after);
    EXPECT_EQ(m_doc.GetStyle()->GetStyleName(), "after");
    EXPECT_EQ(m_doc.GetStyle()->GetCtrlPointCount(), 1);
    SetStyleCodec(previous);
}

// A codec whose saved forms do not read back (a damaged step).
class CUnreadableFormCodec : public CDesignFileCodec {
public:
    std::shared_ptr<const CSavedForm> SavedForm(CGStyle*, const CSavedForm*) override {
        return CSavedForm::Cut(std::vector<BYTE>(64, 0xEE), {}, nullptr);
    }
};

// The style an Undo or Redo would replace lets its outlines go before the
// step's style is read; a step that does not read back then leaves the style
// as it was, and its outlines, built again when asked for, are the ones it had.
TEST_F(UndoTest, AStepThatDoesNotReadBackLeavesTheStyleAndItsOutlines) {
    CUnreadableFormCodec codec;
    CStyleCodec* previous = SetStyleCodec(&codec);
    for (int s = 1; s < 3; ++s) m_doc.GetStyle()->InsertSize(s, "S" + std::to_string(s), 0, 1, "", 0);
    for (int k = 0; k < 2; ++k) AddGradedPiece(m_doc.GetStyle(), k);
    auto* border = dynamic_cast<CGPCurve*>(m_doc.GetStyle()->GetPatternAt(1)->GetPrimitiveAt(0));
    ASSERT_NE(border, nullptr);
    std::vector<CPointList> outlines;
    for (int s = 0; s < 3; ++s) outlines.push_back(border->PolylineRef(s));
    ASSERT_GT(outlines[2].GetCount(), 3);
    m_doc.PushUndo();
    const std::vector<BYTE> bytes = WriteStyleBytes(*m_doc.GetStyle(), 1);
    const CGStyle* style = m_doc.GetStyle();
    EXPECT_EQ(m_doc.Undo(), 0);
    EXPECT_EQ(m_doc.GetStyle(), style);
    EXPECT_EQ(m_doc.CanUndo(), 1) << "the step stays where it was";
    EXPECT_EQ(m_doc.CanRedo(), 0);
    EXPECT_EQ(WriteStyleBytes(*m_doc.GetStyle(), 1), bytes);
    for (int s = 0; s < 3; ++s) {
        const CPointList& now = border->PolylineRef(s);
        ASSERT_EQ(now.GetCount(), outlines[static_cast<std::size_t>(s)].GetCount()) << "size " << s;
        POSITION a = now.GetHeadPosition();
        for (POSITION b = outlines[static_cast<std::size_t>(s)].GetHeadPosition(); a && b;) {
            EXPECT_EQ(now.GetNext(a), outlines[static_cast<std::size_t>(s)].GetNext(b)) << "size " << s;
        }
    }
    SetStyleCodec(previous);
}

TEST_F(UndoTest, WorkerTrimsABurstOfPushesToNineteen) {
    PushSteps(0, 25);
    EXPECT_EQ(m_doc.GetUndoList().GetCount(), 25);
    m_doc.StartUndoTrimming();
    ASSERT_TRUE(WaitForCount(19, 5s));
    // It stays there: the worker deletes only while 20 or more stand.
    std::this_thread::sleep_for(kStep * 4);
    EXPECT_EQ(m_doc.GetUndoList().GetCount(), 19);
    // The oldest went first.
    EXPECT_EQ(UndoName(0), "6");
    EXPECT_EQ(UndoName(18), "24");
}

TEST_F(UndoTest, StoppedWorkerDeletesNothingMore) {
    m_doc.StartUndoTrimming();
    m_doc.StopUndoTrimming();  // returns (a hang is the test's timeout)
    PushSteps(0, 25);
    std::this_thread::sleep_for(kStep * 4);
    EXPECT_EQ(m_doc.GetUndoList().GetCount(), 25);
}

TEST_F(UndoTest, PushWaitsWhileThirtyStand) {
    const auto step = 150ms;
    m_doc.GetUndoList().SetStepInterval(step);
    PushSteps(0, 30);
    ASSERT_EQ(m_doc.GetUndoList().GetCount(), 30);
    m_doc.StartUndoTrimming();
    const auto start = std::chrono::steady_clock::now();
    PushSteps(30, 1);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The worker deletes its first entry one step after it starts; the push
    // returns only after that.
    EXPECT_GE(waited, step - 10ms);
    m_doc.StopUndoTrimming();
    // At least the oldest went (more when the push looked just before a
    // deletion); the list never grew past 30.
    EXPECT_NE(UndoName(0), "0");
    EXPECT_LE(m_doc.GetUndoList().GetCount(), 30);
    EXPECT_EQ(UndoName(m_doc.GetUndoList().GetCount() - 1), "30");

    // With no worker running nothing would make room: the push goes on.
    const int count = m_doc.GetUndoList().GetCount();
    PushSteps(31, 1);
    EXPECT_EQ(m_doc.GetUndoList().GetCount(), count + 1);
}

TEST_F(UndoTest, RedoDeletesTheOldestOnlyAtExactlyTwenty) {
    struct Case { int pushes; int afterRedo; const char* oldest; } cases[] = {
        {21, 20, "1"},  // 21 pushed, undo leaves 20, redo drops the oldest and adds one
        {22, 22, "0"},  // undo leaves 21: redo drops nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pushes);
        m_doc.ClearUndoList();
        m_doc.ClearRedoList();
        PushSteps(0, c.pushes);
        m_doc.GetStyle()->SetStyleName("current");
        ASSERT_EQ(m_doc.Undo(), 1);
        ASSERT_EQ(m_doc.Redo(), 1);
        EXPECT_EQ(m_doc.GetUndoList().GetCount(), c.afterRedo);
        EXPECT_EQ(UndoName(0), c.oldest);
        EXPECT_EQ(m_doc.GetStyle()->GetStyleName(), "current");
    }
}

TEST_F(UndoTest, UndoRedoSwapStylesAndKeepTheModifiedFlag) {
    EXPECT_EQ(m_doc.Undo(), 0);
    EXPECT_EQ(m_doc.Redo(), 0);
    AddTestPiece(m_doc.GetStyle(), "A");
    m_doc.PushUndo();  // before adding two more pieces
    AddTestPiece(m_doc.GetStyle(), "B");
    AddTestPiece(m_doc.GetStyle(), "C");
    m_doc.SetModifiedFlag(0);
    CGStyle* changed = m_doc.GetStyle();

    ASSERT_EQ(m_doc.Undo(), 1);
    EXPECT_EQ(m_doc.GetStyle()->GetPatternCount(), 1);
    EXPECT_EQ(m_doc.IsModified(), 0);
    EXPECT_EQ(m_doc.CanUndo(), 0);
    EXPECT_EQ(m_doc.CanRedo(), 1);
    // The piece list follows: three entries before, one after.
    ASSERT_EQ(m_host.m_syncs.size(), 1u);
    EXPECT_EQ(m_host.m_syncs[0], std::make_pair(3, 1));
    EXPECT_GE(m_host.m_nReactivate, 1);

    ASSERT_EQ(m_doc.Redo(), 1);
    EXPECT_EQ(m_doc.GetStyle(), changed);  // the very style, not a copy
    EXPECT_EQ(m_doc.CanUndo(), 1);
    EXPECT_EQ(m_doc.CanRedo(), 0);

    // After an undo, a new step empties the redo list.
    ASSERT_EQ(m_doc.Undo(), 1);
    m_doc.PushUndo();
    EXPECT_EQ(m_doc.CanRedo(), 0);

    // Dropping the newest entries (a tool abandons its step).
    m_doc.Undo();
    EXPECT_EQ(m_doc.CanRedo(), 1);
    m_doc.DropNewestRedo();
    EXPECT_EQ(m_doc.CanRedo(), 0);
    m_doc.PushUndo();
    const int count = m_doc.GetUndoList().GetCount();
    m_doc.DropNewestUndo();
    EXPECT_EQ(m_doc.GetUndoList().GetCount(), count - 1);
}

// The step backup is written once the edit is finished and holds it: the
// push writes nothing (the style before it is the last backup's), the call
// the shell makes after the edit writes the style with the change.
TEST_F(UndoTest, TheStepBackupHoldsTheChangeOnceTheEditIsFinished) {
    g_AutoBackup = CAutoBackup();  // on, every step
    std::filesystem::create_directories(m_dir.Path("root/Backup"));
    // Unnamed: slot files; named: beside the design file.
    m_doc.GetStyle()->SetStyleName("before");
    m_doc.PushUndo();
    m_doc.GetStyle()->SetStyleName("after");
    m_doc.WaitForBackups();
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("root/Backup/0.bak")));
    EXPECT_TRUE(m_doc.IsStepBackupDue());
    m_doc.BackupAfterChange();
    m_doc.WaitForBackups();
    CDesignDoc reader;
    ASSERT_EQ(reader.Open(m_dir.Path("root/Backup/0.bak")), 1);
    EXPECT_EQ(reader.GetStyle()->GetStyleName(), "after");

    m_doc.SetPathName(m_dir.Path("shirt.gtz"));
    m_doc.PushUndo();
    m_doc.GetStyle()->SetStyleName("named");
    m_doc.BackupAfterChange();
    m_doc.WaitForBackups();
    ASSERT_EQ(reader.Open(m_dir.Path("shirt.bak")), 1);
    EXPECT_EQ(reader.GetStyle()->GetStyleName(), "named");
    CRestoreIndex index;
    index.Read(GetRestoreIndexPath());
    ASSERT_EQ(index.m_entries.size(), 2u);
    EXPECT_EQ(index.m_entries[0].m_strPath, m_dir.Path("shirt.bak"));
    EXPECT_EQ(index.m_entries[1].m_strPath, m_dir.Path("root/Backup/0.bak"));

    // Interval backups instead of every step: no backup after an edit.
    g_AutoBackup.m_nEveryStep = 0;
    std::filesystem::remove(m_dir.Path("shirt.bak"));
    m_doc.PushUndo();
    EXPECT_FALSE(m_doc.IsStepBackupDue());
    m_doc.BackupAfterChange();
    m_doc.WaitForBackups();
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path("shirt.bak")));
    EXPECT_EQ(m_reporter.Count(), 0u);
}

// Installed for the model services, the document takes their undo steps and
// gives the unit helpers its style.
TEST_F(UndoTest, ModelServicesPushIntoTheInstalledDocument) {
    CGStyle* style = m_doc.GetStyle();
    // Only an inner node of an open line turns: the line gets a third node.
    CGDPLine* line = AddTestLine(style, CPoint(0, 0), CPoint(2000, 1000), RGB(0, 0, 0));
    auto* point = new CGDPPoint(style, 0, 1);
    point->SetPos(-1, 1000, 500);
    style->AddCtrlPoint(point);
    auto* middle = new CGDCtrlPoint();
    middle->m_pPoint = point;
    CGDCtrlPointList nodes;
    line->GetNodes(&nodes);
    nodes.InsertAfter(nodes.GetHeadPosition(), middle);
    line->SetNodes(nodes);
    style->UpdateCtrlPoint(line);

    // Not installed: the change is made, no undo step is taken.
    style->SetStyleName("before");
    ASSERT_EQ(ToggleNodeCorner(middle, line, 1), 1);
    EXPECT_EQ(m_doc.CanUndo(), 0);

    SetModelDocument(&m_doc);
    EXPECT_EQ(GetCurrentStyle(), style);
    style->SetUnitsPerMMValue(40);
    EXPECT_EQ(SettingToUnits(10000), 40);
    style->SetUnitsPerMMValue(CGStyle::kDefaultUnitsPerMM);
    ASSERT_EQ(ToggleNodeCorner(middle, line, 1), 1);
    EXPECT_EQ(m_doc.CanUndo(), 1);
    EXPECT_EQ(UndoName(0), "before");
    EXPECT_EQ(m_doc.IsModified(), 1);
    SetModelDocument(nullptr);
    EXPECT_EQ(GetCurrentStyle(), nullptr);
}

}  // namespace

namespace {

// A tool's Cancel takes back its own entry without being reset from inside
// it, and leaves no redo step behind; the selection never outlives the style
// it points into.
TEST_F(UndoTest, ToolRollBackAndSelectionAcrossStyleChanges) {
    AddTestPiece(m_doc.GetStyle(), "A");
    CToolDocument& tools = m_doc;
    ASSERT_EQ(tools.SaveUndo(), 1);
    AddTestPiece(m_doc.GetStyle(), "B");
    const int reactivated = m_host.m_nReactivate;
    ASSERT_EQ(tools.RollBack(), 1);
    EXPECT_EQ(m_host.m_nReactivate, reactivated);
    EXPECT_EQ(m_doc.GetStyle()->GetPatternCount(), 1);
    EXPECT_EQ(m_doc.CanRedo(), 0);
    EXPECT_EQ(m_doc.CanUndo(), 0);

    struct Step {
        const char* name;
        std::function<void()> run;
    } steps[] = {
        {"undo", [&] { m_doc.Undo(); }},
        {"redo", [&] { m_doc.Redo(); }},
        {"new", [&] { m_doc.New(); }},
    };
    m_doc.PushUndo();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        g_PatternSelection.SelectOnly(m_doc.GetStyle()->GetFirstPattern());
        g_PatternSelection.SetSecondOnly(m_doc.GetStyle()->GetFirstPattern());
        s.run();
        EXPECT_TRUE(g_PatternSelection.GetSelected().empty());
        EXPECT_TRUE(g_PatternSelection.GetSecond().empty());
    }
}

}  // namespace
