// The text tool and its dialogs: texts added by a click or a drag, carried,
// edited and removed, with Cancel, Esc and undo giving back the bytes of
// before; the dialogs' angles, heights and fonts; the text list and the
// phrase file; the per-size texts' range typing.
#include "DraftFixture.h"

#include "model/elements/GDPText.h"
#include "model/kinds/GPatternText.h"
#include "platform/Text.h"
#include "settings/FileSettings.h"
#include "sizes/Dictionary.h"
#include "sizes/SizeDataFiles.h"
#include "tooldialogs/editing/TextDialogs.h"
#include "tools/editing/TextTool.h"
#include "widgets/grid/SizeValueGrid.h"


namespace {

class TextToolTest : public DraftBytesTest {
protected:
    void SetUp() override {
        DraftBytesTest::SetUp();
        g_TextToolFont = LOGFONT();
        g_TextToolFont.lfHeight = -50000;  // 5 mm
        m_tool.Activate();
    }
    // The text dialog's answer: the text typed, then OK (or Cancel).
    void AnswerNew(const std::string& text, bool ok = true) {
        m_runner.ExpectDialog<CStringDlg>(IDD_STRING, [=](CStringDlg& dlg) {
            dlg.m_strText = text;
            dlg.OnTextChange();
            if (ok) dlg.OnOK();
            else dlg.OnCancel();
        });
    }
    std::vector<CGDPText*> Texts() { return StyleElements<CGDPText>(); }
    CGPatternText* PieceText(CGPattern* piece, CPoint at, const std::string& text, LONG escapement) {
        auto* anchor = new CGDPPoint(piece, 0, 1);
        anchor->SetPos(-1, at.x, at.y);
        piece->AddCtrlPoint(anchor);
        LOGFONT font;
        font.lfHeight = -500;
        font.lfEscapement = escapement;
        auto* t = CGPatternText::CGPatternTextFromParams(piece, anchor, font, text);
        piece->AddPrimitive(t);
        piece->AddToSize(-1, t);
        return t;
    }
    CScopedDataRoot m_root;
    CTString m_tool;
};

TEST_F(TextToolTest, AClickAddsALevelTextADragATurnedOne) {
    const std::vector<BYTE> before = Bytes();
    // Cancelled, and left blank: nothing stays, no entry is left.
    AnswerNew("A", false);
    Click(m_tool, {5000, 5000});
    AnswerNew(" \r\n ");
    Click(m_tool, {5000, 5000});
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(m_bytes.m_entries.empty());
    // A click: level, at the release.
    AnswerNew("领口");
    Click(m_tool, {5000, 5000});
    ASSERT_EQ(Texts().size(), 1u);
    CPoint at;
    std::string text;
    LOGFONT font;
    Texts()[0]->GetTextAttributes(&at, &text, &font);
    EXPECT_EQ(at, CPoint(5000, 5000));
    EXPECT_EQ(text, "领口");
    EXPECT_EQ(font.lfEscapement, 0);
    EXPECT_EQ(font.lfHeight, -500);
    EXPECT_EQ(m_bytes.m_entries.size(), 1u);
    // A drag along the direction angle 0 gives 3600, at the press.
    AnswerNew("B");
    DragPx(m_tool, Px({20000, 5000}), Px({24000, 5000}));
    ASSERT_EQ(Texts().size(), 2u);
    Texts()[1]->GetTextAttributes(&at, &text, &font);
    EXPECT_EQ(at, CPoint(20000, 5000));
    EXPECT_EQ(font.lfEscapement, 3600);
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(TextToolTest, APieceTextStandsOnAnAnchorInEverySize) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, {0, 0}, 0.0, 500);
    AnswerNew("前片");
    Click(m_tool, PieceAt(piece, {5000, 6000}));
    const std::vector<CGPatternText*> texts = Primitives<CGPatternText>(piece);
    ASSERT_EQ(texts.size(), 1u);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(texts[0]->GetAnchor()->GetPos(s), CPoint(5000, 6000)) << s;
        EXPECT_TRUE(piece->IsInSize(s, texts[0]));
    }
    CGDPPoint* anchor = nullptr;
    std::vector<std::string> perSize;
    LOGFONT font;
    texts[0]->GetTextAttributes(&anchor, &perSize, &font);
    EXPECT_EQ(perSize, std::vector<std::string>(3, "前片"));
}

TEST_F(TextToolTest, CarriedTextFollowsAndEscPutsItBack) {
    AnswerNew("X");
    Click(m_tool, {5000, 5000});
    const std::vector<BYTE> placed = Bytes();
    const std::size_t entries = m_bytes.m_entries.size();
    const CPoint inside = Texts()[0]->GetPosition() + CSize(20, 20);
    Click(m_tool, inside);
    ASSERT_EQ(m_tool.m_nState, 1);
    // It follows the cursor also after the release.
    Move(m_tool, inside + CSize(1000, 0));
    EXPECT_EQ(Texts()[0]->GetPosition(), CPoint(6000, 5000));
    m_tool.Cancel();
    EXPECT_EQ(Bytes(), placed);
    EXPECT_EQ(m_bytes.m_entries.size(), entries);
    // A switch to another tool while carrying does the same.
    Click(m_tool, inside);
    Move(m_tool, inside + CSize(3000, 0));
    m_tool.Deactivate();
    EXPECT_EQ(Bytes(), placed);
    EXPECT_EQ(m_bytes.m_entries.size(), entries);
    m_tool.Activate();
    // Put down by the next click, and undone to where it was.
    Click(m_tool, Texts()[0]->GetPosition() + CSize(20, 20));
    Move(m_tool, inside + CSize(0, 2000));
    Press(m_tool, inside + CSize(0, 2000));
    EXPECT_EQ(m_tool.m_nState, 0);
    EXPECT_EQ(Texts()[0]->GetPosition(), CPoint(5000, 7000));
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), placed);
}

TEST_F(TextToolTest, EnterEditsAndABlankTextIsRemovedUndoably) {
    AnswerNew("Y");
    Click(m_tool, {5000, 5000});
    const std::vector<BYTE> before = Bytes();
    const CPoint inside = Texts()[0]->GetPosition() + CSize(20, 20);
    // Cancel of the edit: nothing changed, no entry.
    const std::size_t entries = m_bytes.m_entries.size();
    m_runner.ExpectDialog<CTextEditDlg>(IDD_TEXT_EDIT, [](CTextEditDlg& dlg) {
        dlg.m_strText = "Z";
        dlg.OnTextChange();
        dlg.OnCancel();
    });
    Move(m_tool, inside);
    m_tool.OnEnterDown();
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(m_bytes.m_entries.size(), entries);
    // A right click over the text; the text cleared removes it.
    m_runner.ExpectDialog<CTextEditDlg>(IDD_TEXT_EDIT, [](CTextEditDlg& dlg) {
        EXPECT_EQ(dlg.m_strText, "Y");
        dlg.m_strText = "";
        dlg.OnTextChange();
        dlg.OnOK();
    });
    RightClick(m_tool, inside);
    EXPECT_TRUE(m_runner.Problems().empty());
    for (CGDPText* t : Texts()) EXPECT_FALSE(t->IsVisible() && t->GetText() == "Y");
    ASSERT_EQ(m_bytes.RollBack(), 1);
    EXPECT_EQ(Bytes(), before);
}

// A font chosen for a drafting text with blank lines around it in the box
// writes the text without them, as typing does.
TEST_F(TextToolTest, AFontChosenKeepsBlankLinesOutOfTheText) {
    AnswerNew("Y");
    Click(m_tool, {5000, 5000});
    ASSERT_EQ(Texts().size(), 1u);
    CGDPText* text = Texts()[0];
    std::string afterFont;
    m_runner.ExpectDialog<CTextEditDlg>(IDD_TEXT_EDIT, [&](CTextEditDlg& dlg) {
        dlg.m_strText = "\r\n\r\ncollar\r\n";
        dlg.OnFontButton();
        afterFont = text->GetText();
        dlg.OnOK();
    });
    m_runner.ExpectDialog<CStringFontDialog>(IDD_STRING_FONT, [](CStringFontDialog& dlg) {
        dlg.m_lf.lfHeight = -16;
        dlg.OnOK();
    });
    RightClick(m_tool, text->GetPosition() + CSize(20, 20));
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_EQ(afterFont, "collar");
}

// The font dialog's "every text" reaches the other texts only when the text
// dialog ends with OK: Cancel leaves the style as it was and no entry; OK
// gives the other text the font, keeping its angle, under one entry.
TEST_F(TextToolTest, TheEveryTextFontIsGivenOnlyOnOk) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
    PieceText(piece, {1000, 1000}, "old", 450);
    const std::vector<BYTE> before = Bytes();
    // The other text, in the style as it stands (a rollback reads it anew).
    const auto font = [&] {
        const auto texts = Primitives<CGPatternText>(m_style->GetPatternAt(0));
        CGDPPoint* anchor = nullptr;
        std::vector<std::string> lines;
        LOGFONT f{};
        if (!texts.empty()) texts.front()->GetTextAttributes(&anchor, &lines, &f);
        return f;
    };
    const LOGFONT was = font();
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        m_runner.ExpectDialog<CStringDlg>(IDD_STRING, [ok](CStringDlg& dlg) {
            dlg.OnFontButton();
            if (!ok) {
                dlg.OnCancel();
                return;
            }
            dlg.m_strText = "new";
            dlg.OnTextChange();
            dlg.OnOK();
        });
        m_runner.ExpectDialog<CStringFontDialog>(IDD_STRING_FONT, [](CStringFontDialog& dlg) {
            dlg.m_lf.lfHeight = -16;
            dlg.m_lf.lfWeight = FW_BOLD;
            dlg.m_bAllFont = dlg.m_bAllHeight = 1;
            dlg.OnOK();
        });
        Click(m_tool, {30000, 30000});
        EXPECT_TRUE(m_runner.Problems().empty());
        EXPECT_EQ(m_runner.PendingScripts(), 0u);
        if (!ok) {
            EXPECT_TRUE(Texts().empty());
            EXPECT_EQ(font().lfWeight, was.lfWeight);
            EXPECT_EQ(font().lfHeight, was.lfHeight);
            EXPECT_TRUE(m_bytes.m_entries.empty());
            EXPECT_EQ(Bytes(), before);
            continue;
        }
        EXPECT_EQ(font().lfWeight, FW_BOLD);
        EXPECT_EQ(font().lfHeight, -423);  // 16 pixels at 96 dots an inch, 100 units a mm
        EXPECT_EQ(font().lfEscapement, 450);
        ASSERT_EQ(m_bytes.m_entries.size(), 1u);
        ASSERT_EQ(m_bytes.RollBack(), 1);
        EXPECT_EQ(Bytes(), before);
    }
}

// A height typed after the font choice is part of the font every text
// takes: the other texts get the new text's font as it holds it.
TEST_F(TextToolTest, TheEveryTextFontTakesTheHeightTypedAfterTheChoice) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
    CGPatternText* other = PieceText(piece, {1000, 1000}, "old", 450);
    m_runner.ExpectDialog<CStringDlg>(IDD_STRING, [](CStringDlg& dlg) {
        dlg.OnFontButton();
        dlg.m_strHeight = "7";
        dlg.OnHeightChange();
        dlg.m_strText = "new";
        dlg.OnTextChange();
        dlg.OnOK();
    });
    m_runner.ExpectDialog<CStringFontDialog>(IDD_STRING_FONT, [](CStringFontDialog& dlg) {
        dlg.m_lf.lfHeight = -16;
        dlg.m_bAllHeight = 1;
        dlg.OnOK();
    });
    Click(m_tool, {30000, 30000});
    EXPECT_TRUE(m_runner.Problems().empty());
    ASSERT_EQ(Texts().size(), 1u);
    CPoint at;
    std::string text;
    LOGFONT made{};
    Texts()[0]->GetTextAttributes(&at, &text, &made);
    EXPECT_NE(made.lfHeight, -423) << "the typed height, not the font dialog's";
    CGDPPoint* anchor = nullptr;
    std::vector<std::string> lines;
    LOGFONT now{};
    other->GetTextAttributes(&anchor, &lines, &now);
    EXPECT_EQ(now.lfHeight, made.lfHeight);
    EXPECT_EQ(now.lfEscapement, 450);
}

// A new text inside a piece gives every text the font the dialog worked
// with: the font dialog's choice and the height typed after it, each text
// keeping its angle.
TEST_F(TextToolTest, ANewPieceTextGivesEveryTextTheDialogsFont) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}});
    CGPatternText* other = PieceText(piece, {1000, 1000}, "old", 450);
    m_runner.ExpectDialog<CStringDlg>(IDD_STRING, [](CStringDlg& dlg) {
        dlg.OnFontButton();
        dlg.m_strHeight = "7";
        dlg.OnHeightChange();
        dlg.m_strText = "new";
        dlg.OnTextChange();
        dlg.OnOK();
    });
    m_runner.ExpectDialog<CStringFontDialog>(IDD_STRING_FONT, [](CStringFontDialog& dlg) {
        dlg.m_lf.lfHeight = -16;
        dlg.m_lf.lfWeight = FW_BOLD;
        dlg.m_bAllFont = dlg.m_bAllHeight = 1;
        dlg.OnOK();
    });
    Click(m_tool, PieceAt(piece, {10000, 10000}));
    EXPECT_TRUE(m_runner.Problems().empty());
    EXPECT_TRUE(Texts().empty());
    const std::vector<CGPatternText*> texts = Primitives<CGPatternText>(piece);
    ASSERT_EQ(texts.size(), 2u);
    CGPatternText* made = texts[0] == other ? texts[1] : texts[0];
    CGDPPoint* anchor = nullptr;
    std::vector<std::string> lines;
    LOGFONT font{}, now{};
    made->GetTextAttributes(&anchor, &lines, &font);
    EXPECT_EQ(lines, std::vector<std::string>(3, "new"));
    EXPECT_NE(font.lfHeight, -423) << "the typed height, not the font dialog's";
    other->GetTextAttributes(&anchor, &lines, &now);
    EXPECT_EQ(now.lfWeight, FW_BOLD);
    EXPECT_EQ(now.lfHeight, font.lfHeight);
    EXPECT_EQ(now.lfEscapement, 450);
}

TEST_F(TextToolTest, TheDialogsShowAndWriteAnglesAndHeights) {
    g_LengthUnit = 3;
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, {0, 0}, 3.14159265358979 / 6);
    CGPatternText* text = PieceText(piece, {1000, 1000}, "T", 900);
    CStringDlg string;
    string.m_pPieceText = text;
    string.m_bPieceText = 1;
    m_runner.ExpectDialog<CStringDlg>(IDD_STRING, [&](CStringDlg& dlg) {
        EXPECT_EQ(dlg.m_strAngle, "60.00");
        dlg.m_strAngle = "0";
        dlg.OnAngleChange();
        EXPECT_EQ(dlg.ElementFont().lfEscapement, 300);
        dlg.m_strAngle = "60";
        dlg.OnAngleChange();
        dlg.OnOK();
    });
    EXPECT_EQ(string.DoModal(), IDOK);
    EXPECT_EQ(string.ElementFont().lfEscapement, 900);
    m_runner.ExpectDialog<CTextEditDlg>(IDD_TEXT_EDIT, [](CTextEditDlg& dlg) {
        EXPECT_EQ(dlg.m_strAngle, "60");
        dlg.OnCancel();
    });
    CTextEditDlg edit;
    edit.m_pPieceText = text;
    edit.DoModal();
    // A drafting text: 400 degrees fold once to 40; a -16 pixel font is
    // -423 units, shown as 4.23 mm.
    auto* design = new CGDPText(m_style, 0, 1);
    design->SetTextAttributes({0, 0}, "D", LOGFONT());
    m_style->AddCtrlPoint(design);
    m_runner.ExpectDialog<CStringDlg>(IDD_STRING, [](CStringDlg& dlg) {
        dlg.m_strAngle = "400";
        dlg.OnAngleChange();
        EXPECT_EQ(dlg.m_WorkingFont.lfEscapement, 400);
        dlg.OnFontButton();
        EXPECT_EQ(dlg.m_WorkingFont.lfHeight, -423);
        EXPECT_EQ(dlg.m_strHeight, "4.23");
        dlg.OnOK();
    });
    m_runner.ExpectDialog<CStringFontDialog>(IDD_STRING_FONT, [](CStringFontDialog& dlg) {
        dlg.m_lf.lfHeight = -16;
        dlg.OnOK();
    });
    CStringDlg drafting;
    drafting.m_pDesignText = design;
    EXPECT_EQ(drafting.DoModal(), IDOK);
    EXPECT_TRUE(m_runner.Problems().empty());
}

// A piece turned by any finite angle, as a file may hold: the text dialog
// shows the text's angle in one turn at once (1e15 radians are about 5.7e16
// degrees, which steps of 360 would take years to walk down).
TEST_F(TextToolTest, APieceTurnedFarBeyondATurnShowsAnAngleInOneTurn) {
    CGPattern* piece = Piece({{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, {0, 0}, 1e15);
    CGPatternText* text = PieceText(piece, {1000, 1000}, "T", 900);
    m_runner.ExpectDialog<CStringDlg>(IDD_STRING, [](CStringDlg& dlg) {
        const double shown = std::stod(dlg.m_strAngle);
        EXPECT_GE(shown, 0.0);
        EXPECT_LE(shown, 360.0);
        dlg.OnCancel();
    });
    CStringDlg string;
    string.m_pPieceText = text;
    string.m_bPieceText = 1;
    EXPECT_EQ(string.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_runner.Problems().empty());
}

TEST_F(TextToolTest, TheTextListKeepsTheNewestFirst) {
    const struct {
        std::vector<std::string> added;
        std::vector<std::string> expected;
    } cases[] = {
        {{"A", "B", "A"}, {"A", "B"}},
        {{"X\r\nY"}, {"Y", "X", "A", "B"}},
    };
    for (const auto& c : cases) {
        for (const std::string& t : c.added) AddToTextList(t);
        EXPECT_EQ(ReadTextList(), c.expected);
    }
    // A 1001st entry drops the oldest; a 1200-byte entry keeps 998 bytes on
    // a character boundary.
    for (int i = 0; i < 1001; ++i) AddToTextList("t" + std::to_string(i));
    std::vector<std::string> list = ReadTextList();
    ASSERT_EQ(list.size(), 1000u);
    EXPECT_EQ(list.front(), "t1000");
    EXPECT_EQ(list.back(), "t1");
    std::string wide;
    for (int i = 0; i < 600; ++i) wide += "中";
    AddToTextList(wide);
    list = ReadTextList();
    EXPECT_EQ(Utf8ToGbk(list.front()).size(), 998u);
}

TEST_F(TextToolTest, ThePhraseFileIsKeptWholeAndPrefixesAreNotAdded) {
    const int n = DictExtensionIndex(kPhraseExtension);
    g_DictionaryNames[n] = "phr";
    std::vector<std::string> phrases;
    for (int i = 0; i < 450; ++i) phrases.push_back("Phrase " + std::to_string(i));
    ASSERT_TRUE(WriteDictCategory(kPhraseExtension, "phr", phrases));
    const struct {
        const char* typed;
        std::size_t count;
    } cases[] = {{"phrase 1", 450}, {"Neck", 451}};
    for (const auto& c : cases) {
        auto* design = new CGDPText(m_style, 0, 1);
        m_style->AddCtrlPoint(design);
        m_runner.ExpectDialog<CStringDlg>(IDD_STRING, [&](CStringDlg& dlg) {
            EXPECT_GE(dlg.m_Phrases.size(), 450u);
            dlg.m_strText = c.typed;
            dlg.OnOK();
        });
        CStringDlg dlg;
        dlg.m_pDesignText = design;
        dlg.DoModal();
        EXPECT_EQ(ReadDictCategory(kPhraseExtension, "phr").size(), c.count) << c.typed;
    }
    // Written in the list's order: the new text on top, the others sorted.
    EXPECT_EQ(ReadDictCategory(kPhraseExtension, "phr").front(), "Neck");
    EXPECT_EQ(ReadDictCategory(kPhraseExtension, "phr").back(), "Phrase 99");
}

TEST_F(TextToolTest, PerSizeTextsTakeRangeTyping) {
    m_runner.ExpectDialog<CSizeTextDlg>(IDD_SIZE_TEXT, [](CSizeTextDlg& dlg) {
        CSizeValueGrid* grid = dlg.GetGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetCellText(1, 2, 0), "A1");
        grid->SelectRange(1, 2, 0, 1, 2, 2);
        const struct {
            char key;
            const char* cells;
        } keys[] = {{'S', "S"}, {'M', "SM"}, {'\b', "S"}, {'.', "."}};
        for (const auto& k : keys) {
            dlg.OnRangeChar(k.key);
            for (int line = 0; line < 3; ++line) EXPECT_EQ(grid->GetCellText(1, 2, line), k.cells) << k.key;
        }
        dlg.OnOK();
    });
    CSizeTextDlg dlg;
    dlg.m_Texts = {" A1 ", "B", "C"};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_Texts, std::vector<std::string>(3, "."));
    EXPECT_TRUE(m_runner.Problems().empty());
}

// A window over the rectangle to keep clear goes to the nearest side that
// lies within the area; one clear of it, or with nothing to keep clear, stays.
TEST(TextDialogPlaceTest, TheWindowLeavesTheTextInSight) {
    const CRect area(0, 0, 1000, 800);
    const CRect window(350, 250, 650, 550);  // 300 x 300, centred
    const struct {
        CRect keep;
        CRect area;
        CRect placed;
    } cases[] = {
        {CRect(), area, window},
        {CRect(0, 0, 100, 100), area, window},
        {CRect(450, 200, 550, 320), area, CRect(350, 332, 650, 632)},  // below the text
        {CRect(450, 480, 550, 600), area, CRect(350, 168, 650, 468)},  // above it
        {CRect(300, 100, 400, 700), area, CRect(412, 250, 712, 550)},  // tall: to its right
        {CRect(620, 100, 700, 700), area, CRect(308, 250, 608, 550)},  // tall near the right: to its left
        {CRect(100, 100, 900, 700), area, CRect(350, 500, 650, 800)},  // no room: the nearest, on the area
        {CRect(450, 200, 550, 320), CRect(), CRect(350, 332, 650, 632)},  // no area bounds it
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceWindowClearOf(window, c.keep, c.area, 12), c.placed)
            << c.keep.left << "," << c.keep.top << " " << c.keep.right << "," << c.keep.bottom;
}

// The text dialogs open off the text they work on, so that what is typed
// shows in the view: centred in the view unless that covers the text.
TEST_F(TextToolTest, TheDialogsOpenBesideTheText) {
    m_draft.m_rcViewScreen = CRect(100, 50, 1100, 850);
    CRect keep, placed;
    auto answer = [&](UINT id) {
        m_runner.Expect(id, [&](CDialog& dialog, CScriptDialogSite& site) {
            auto& dlg = dynamic_cast<CTextDlgBase&>(dialog);
            keep = dlg.m_rcKeepClear;
            EXPECT_EQ(dlg.m_rcArea, m_draft.m_rcViewScreen);
            site.SetWindowScreenRect(CRect(0, 0, 300, 200));
            dlg.PlaceClearOfText();
            site.GetWindowScreenRect(&placed);
            if (auto* added = dynamic_cast<CStringDlg*>(&dlg)) {
                added->m_strText = "袖口";
                added->OnTextChange();
            }
            dlg.OnOK();
        });
    };
    // A new text in the middle of the view: the dialog goes below it.
    const CPoint middle = m_style->ScreenToModel(CPoint(500, 400));
    answer(IDD_STRING);
    Click(m_tool, middle);
    const CPoint at = Px(middle) + CSize(100, 50);
    EXPECT_TRUE(keep.PtInRect(at)) << keep.left << "," << keep.top;
    EXPECT_FALSE(CRect().IntersectRect(keep, placed));
    EXPECT_EQ(placed.Width(), 300);
    // No side has room for it: below, moved up onto the view, off the text.
    EXPECT_EQ(placed, CRect(450, 650, 750, 850));
    // Editing it: the box of the text is kept clear too.
    CPointList corners;
    Texts()[0]->GetBoxCorners(&corners);
    Move(m_tool, Texts()[0]->GetPosition() + CSize(20, 20));
    answer(IDD_TEXT_EDIT);
    m_tool.OnEnterDown();
    for (const CPoint& corner : corners) EXPECT_TRUE(keep.PtInRect(Px(corner) + CSize(100, 50)));
    EXPECT_FALSE(CRect().IntersectRect(keep, placed));
    EXPECT_TRUE(m_runner.Problems().empty());
}

}  // namespace
