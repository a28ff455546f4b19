// The text dialogs of the text tool. CStringDlg (117) writes a new text,
// CTextEditDlg (156) edits an existing one; both work on one design text or
// piece text live (every change is in the element at once and the view
// repaints) and Cancel gives the element back what it had when the dialog
// opened. Both offer the phrase list of dictionary ".d06", the font dialog
// CStringFontDialog with its two "every text" check boxes, and for piece
// texts the per-size dialog CSizeTextDlg (963).
#pragma once

#include "platform/FontDialog.h"
#include "tooldialogs/SizeGridDialog.h"
#include "widgets/grid/GridOwner.h"

#include <functional>
#include <string>
#include <vector>

class CGDPText;
class CGPatternText;
class CSizeValueGrid;

constexpr UINT IDD_STRING = 117;
constexpr UINT IDD_TEXT_EDIT = 156;
constexpr UINT IDD_SIZE_TEXT = 963;
constexpr UINT IDD_STRING_FONT = 49700;  // the view's name only
constexpr int IDC_TEXT_TEXT = 2269;
constexpr int IDC_TEXT_HEIGHT = 2270;
constexpr int IDC_TEXT_ANGLE = 2089;
constexpr int IDC_TEXT_FONT = 2268;
constexpr int IDC_TEXT_PER_SIZE = 2914;
constexpr int IDC_STRING_PHRASES = 2274;
constexpr int IDC_STRING_EDIT_PHRASES = 2417;
constexpr int IDC_STRING_UNIT = 2841;
constexpr int IDC_TEXT_EDIT_PHRASES = 2377;
constexpr int IDC_TEXT_EDIT_DICTIONARY = 2379;
constexpr int IDC_TEXT_EDIT_UNIT = 2272;
constexpr int IDC_SIZE_TEXT_PLACE = 2935;
constexpr int IDC_FONT_ALL_FONT = 20308;
constexpr int IDC_FONT_ALL_HEIGHT = 20309;
constexpr UINT IDS_FONT_ALL_FONT = 20308;
constexpr UINT IDS_FONT_ALL_HEIGHT = 20309;
constexpr UINT IDS_SIZE_TEXT_TEXTS = 20084;

// The phrase dictionary and the list of texts written.
constexpr char kPhraseExtension[] = ".d06";
constexpr char kTextListFile[] = "Text.lst";
constexpr int kTextListEntries = 1000;

// 1 when the array holds texts and every one equals the first.
int AllTextsEqual(const std::vector<std::string>& texts);
// 1 when nothing but white space is left of the text.
int IsBlankText(const std::string& text);
// The text list "Dict/Text.lst", newest first.
std::vector<std::string> ReadTextList();
// Every line of the text goes to the head of the list (the last line on
// top), its older copies dropped; at most 1000 entries are kept.
void AddToTextList(const std::string& text);
// The phrases of the current ".d06" category (the first one found when
// none is chosen), whole.
std::vector<std::string> LoadPhrases();

// Where a window goes so that it leaves a rectangle of the screen clear: as it
// is when it does not cover the rectangle, else just below, above, right or
// left of it, the nearest of these that lies within the area (when none does,
// the nearest of all moved back onto the area). Screen pixels; an empty area
// bounds nothing.
CRect PlaceWindowClearOf(const CRect& window, const CRect& keepClear, const CRect& area, int gap);

// The platform font dialog with two check boxes: the chosen font and the
// chosen height for every text of the style too; and, for a design text, its
// colour.
class CStringFontDialog : public CFontDialog {
public:
    explicit CStringFontDialog(const LOGFONT& initial, DWORD flags = kScreenFonts | kEffects)
        : CFontDialog(IDD_STRING_FONT, initial, flags) {}
    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_bAllFont = 0;
    int m_bAllHeight = 0;
    // The colour row is offered when set; the chosen colour is m_crColour.
    int m_bShowColour = 0;
    COLORREF m_crColour = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The per-size texts: one editable text per size in a grid of the style's
// size groups.
class CSizeTextDlg : public CSizeGridDialog, public IGridOwner {
public:
    CSizeTextDlg();
    ~CSizeTextDlg() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnGridTextChanged(CGridWnd* grid) override;
    void OnGridRangeInput(CGridWnd* grid, int row, int col, int line) override;
    // A key typed while a range of several cells is selected: Backspace
    // takes the last character back, a full stop starts the text anew.
    void OnRangeChar(char ch);
    // Text typed or given by an input method over such a range (UTF-8, any
    // characters): each character as a key of its own.
    void OnRangeText(const std::string& utf8);
    CSizeValueGrid* GetGrid() const { return m_pGrid; }

    // One text per size, in size order: in before, out after OK.
    std::vector<std::string> m_Texts;
    std::string m_strTyped;

private:
    void FillGrid();
    void ReadTexts();

    CSizeValueGrid* m_pGrid = nullptr;
};

// What the two text dialogs share: the element, its texts and font, the
// preview, the font and per-size buttons and the phrase list.
class CTextDlgBase : public CDialog {
public:
    // The font dialog's answers at the last font choice, and its font (model
    // units): what every text takes when a box was ticked.
    LOGFONT m_ChosenFont;
    int m_bAllFont = 0;
    int m_bAllHeight = 0;
    CGDPText* m_pDesignText = nullptr;
    CGPatternText* m_pPieceText = nullptr;
    std::string m_strText;
    std::string m_strHeight;
    std::string m_strAngle;
    std::string m_strUnit;
    // The per-size texts being edited (piece text).
    std::vector<std::string> m_SizeTexts;
    std::vector<std::string> m_Phrases;
    // Minus the piece's turn in the work area, degrees; 0 for a design text.
    double m_dAngleOffset = 0.0;
    int m_bTextEnabled = 1;
    // Repaints the design view after the element changed.
    std::function<void()> m_fnRepaint;

    void OnSizeTexts();
    // A phrase of the list replaces the text box's selection.
    void OnPhraseDblClk(int index);
    void OnCancel() override;

    // The element's font now.
    LOGFONT ElementFont() const;

    // The screen rectangle around the text that the dialog leaves in sight,
    // so that the live preview shows, and the screen area (the design view)
    // it opens in; empty: the dialog opens where the platform puts it.
    CRect m_rcKeepClear;
    CRect m_rcArea;
    // Opens the window centred in the area, moved off the text when it would
    // cover it.
    void PlaceClearOfText();

protected:
    CTextDlgBase(UINT id, int unitId, int phraseListId) : CDialog(id), m_nUnitId(unitId), m_nPhraseListId(phraseListId) {}
    // The phrases into the list box.
    void ShowPhrases();
    void DoDataExchange(CDataExchange* pDX) override;
    // Reads the element: the originals kept, the angle (degrees) returned.
    double ReadElement();
    // Writes the texts and the font into the element and repaints.
    void WriteElement(const std::vector<std::string>& sizeTexts, const std::string& text, const LOGFONT& font);
    // The text as the element's texts: once per size.
    std::vector<std::string> FillPerSize(const std::string& text) const;
    int SizeCount() const;
    int UnitsPerMM() const;
    // The font chosen in the font dialog, in model units; false on Cancel.
    bool ChooseFont(LOGFONT* font);
    // The text or texts the element shows after the dialog's last change.
    virtual void ApplyPreview() = 0;
    // The text box's text as the element takes it.
    virtual std::string ElementText(const std::string& typed) const { return typed; }

    LOGFONT m_OriginalFont;
    std::vector<std::string> m_OriginalTexts;
    std::string m_strOriginalText;
    COLORREF m_crOriginal = 0;
    int m_nUnitId;
    int m_nPhraseListId;
    // Set while the members and the controls exchange: the text box's change
    // notice is then the dialog's own write.
    int m_bExchanging = 0;
};

class CStringDlg : public CTextDlgBase {
public:
    CStringDlg() : CTextDlgBase(IDD_STRING, IDC_STRING_UNIT, IDC_STRING_PHRASES) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTextChange();
    void OnHeightChange();
    void OnAngleChange();
    void OnFontButton();
    void OnSizeTextsButton();
    void OnEditPhrases();

    int m_bPieceText = 0;
    LOGFONT m_WorkingFont;

protected:
    void ApplyPreview() override;
};

class CTextEditDlg : public CTextDlgBase {
public:
    CTextEditDlg() : CTextDlgBase(IDD_TEXT_EDIT, IDC_TEXT_EDIT_UNIT, IDC_TEXT_EDIT_PHRASES) {}
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnTextChange();
    void OnHeightAngleChange();
    void OnFontButton();
    void OnSizeTextsButton();
    void OnEditDictionary();

protected:
    void ApplyPreview() override;
    // Without the blank lines around it.
    std::string ElementText(const std::string& typed) const override;
};
