// What the settings sheets and pages ask of the main frame once they have
// changed a setting: one small interface, implemented by the frame (tests
// record its calls). Steps for windows the program does not have yet are
// still called; the frame does nothing for them.
#pragma once

class CSettingsFrame {
public:
    virtual ~CSettingsFrame() = default;
    // Both rulers recompute their tick spacing for the unit and redraw.
    virtual void RefreshRulers() = 0;
    // The point-grading table bar, the piece data dialog and the
    // length-comparison window show their lengths again.
    virtual void RefreshUnitDisplays() = 0;
    // The status bar's unit pane shows the unit of g_LengthUnit.
    virtual void UpdateUnitPane() = 0;
    // Everything drawn from the settings is drawn anew (the kept frame too).
    virtual void RedrawBars() = 0;
    // The language library of g_LanguageIndex with its menus and titles.
    virtual void LoadLanguageLibrary() = 0;
    // The piece list bar's list box draws anew (its colours changed).
    virtual void RedrawPieceList() = 0;
    // The piece list bar docks at the side of g_PieceListSide.
    virtual void ApplyPieceListSide() = 0;
    // The custom toolbars get the buttons of g_CustomCommandLists 1 to 5.
    virtual bool RebuildCustomToolBars() = 0;
    // The floating tool panel gets the buttons of list 0.
    virtual bool BuildToolPanel() = 0;
    // The View menu's items of the custom toolbars take their titles.
    virtual void RenameCustomBarMenuItems() = 0;
    // The rulers take the pen of the tick colour.
    virtual void RefreshRulerPens() = 0;
    // A tool's unfinished step is cancelled before the style changes.
    virtual void DropToolWorkingCopies() = 0;
    // What shows the style's sizes shows them anew.
    virtual void RefreshAfterStyleChange() = 0;
    // The autosave timer stops and starts again from g_AutoBackup.
    virtual void RestartAutosaveTimer() = 0;
    // Every grain line of the current style is rebuilt in all sizes (its texts
    // are laid out when it is built), then everything is drawn anew.
    virtual void RebuildGrainLines() = 0;
};
