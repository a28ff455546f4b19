// The catalog of tool commands: for every command that makes a tool current,
// the tool it selects, the command remembered for the check marks, the cursor,
// whether choosing the tool again resets it ("always"), whether the view is
// redrawn after the switch, and the factory of the tool object. The design
// view asks the catalog and keeps only the tool objects it made.
//
// Every command has its row from the start; a tool family gives its rows a
// factory when it registers (SetFactory, with MakeTool<CTMyTool>), and the
// application registers the families before the view is made. A command
// whose tool has no factory yet is disabled.
//
// Tools without a command of their own (the sub-tools another tool hands its
// input to) have rows under their class name: no command, button or key.
// A tool that hands over looks its sub-tool up by class (FindToolByClass);
// a look-up that finds nothing tells the user the tool is not available yet.
//
// The catalog owns every tool object: the view has them made when it is
// created (MakeTools) and released when it goes (ReleaseTools).
#pragma once

#include "platform/Types.h"
#include "settings/CommandIds.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CTKSTool;

using ToolFactory = std::unique_ptr<CTKSTool> (*)();
// Runs after the switch of its command (also when the tool was already
// current); the view redraws after it.
using ToolAfterSwitch = void (*)(CTKSTool& tool);

template <class T>
std::unique_ptr<CTKSTool> MakeTool() {
    return std::make_unique<T>();
}

enum : unsigned {
    kToolGuarded = 0,    // choosing the current tool again changes nothing
    kToolAlways = 0x1,   // choosing it again deactivates and activates it: a reset
    kToolRedraw = 0x2,   // the whole view is redrawn after the switch
};

// One tool command.
struct CToolCommand {
    UINT m_nId = 0;
    const char* m_pszTool = "";  // the tool's class, for the reader of the table
    int m_nCursor = 0;
    unsigned m_nFlags = kToolGuarded;
    // A menu twin of a toolbar command: that command, whose tool it selects
    // and which is remembered for the check marks. 0: the command itself.
    UINT m_nStoredId = 0;
    // A command that runs another one's switch (its tool, stored id and
    // flags) and only sets its own cursor and after-switch step. 0: none.
    UINT m_nSwitchOf = 0;
    // Chooses the cursor at switch time, in place of m_nCursor.
    int (*m_pCursorOf)() = nullptr;
    ToolAfterSwitch m_pAfterSwitch = nullptr;
    // Only on rows that own a tool object (OwnsTool); null until the tool exists.
    ToolFactory m_pMake = nullptr;

    UINT StoredId() const { return m_nStoredId ? m_nStoredId : m_nId; }
    bool OwnsTool() const { return !m_nStoredId && !m_nSwitchOf; }
};

// What the view does for a tool command: make the tool of m_nToolCmd current
// and remember m_nToolCmd, guarded unless m_bAlways, then set the cursor,
// redraw when m_bRedraw, and run the after-switch step.
struct CToolSwitch {
    UINT m_nToolCmd = 0;
    int m_nCursor = 0;
    bool m_bAlways = false;
    bool m_bRedraw = false;
    ToolAfterSwitch m_pAfterSwitch = nullptr;
};

// One tool without a command, by its class name.
struct CClassTool {
    std::string m_strClass;
    ToolFactory m_pMake = nullptr;
};

class CToolCatalog {
public:
    // Every tool command of the program, none with a factory.
    CToolCatalog();

    // The rows, ordered by command id.
    const std::vector<CToolCommand>& Commands() const { return m_commands; }
    // Null for an id that is no tool command.
    const CToolCommand* Find(UINT id) const;
    bool IsToolCommand(UINT id) const { return Find(id) != nullptr; }
    // The switch the command runs; none for an id that is no tool command.
    std::optional<CToolSwitch> SwitchFor(UINT id) const;
    // Whether the command's button or menu item shows checked while
    // curToolCmd is the remembered tool command.
    bool IsChecked(UINT id, UINT curToolCmd) const;

    // Registration. False (and nothing changes) for an id that is no tool
    // command, and for a factory on a command that selects another's tool.
    bool SetFactory(UINT id, ToolFactory make);
    bool SetAfterSwitch(UINT id, ToolAfterSwitch after);

    // Class-name rows: adds the row or gives it a new factory (null takes the
    // factory away and leaves the row). False for an empty name and for the
    // class of a command row: such a tool is reached through its command.
    bool RegisterClassTool(std::string_view className, ToolFactory make);
    const std::vector<CClassTool>& ClassTools() const { return m_classTools; }

    // ---- the tool objects.
    // Makes one object for every command row that owns a tool and every
    // class row that has a factory. The objects live until as many
    // ReleaseTools as MakeTools have run; a second view shares them.
    void MakeTools();
    void ReleaseTools();
    // Adds or replaces the object of a command (its stored id) or of a class
    // row; AdoptTool keeps an object reached only through its pointer.
    void InstallTool(UINT storedId, std::unique_ptr<CTKSTool> tool);
    void InstallClassTool(std::string_view className, std::unique_ptr<CTKSTool> tool);
    CTKSTool* AdoptTool(std::unique_ptr<CTKSTool> tool);
    // The object a command makes current (its menu twin's too); null without one.
    CTKSTool* ToolForCommand(UINT id) const;
    // The object of a class row, else of the command row of that class;
    // null when none is made.
    CTKSTool* ToolForClass(std::string_view className) const;

private:
    CToolCommand* FindRow(UINT id);

    std::vector<CToolCommand> m_commands;
    std::vector<CClassTool> m_classTools;
    std::vector<std::unique_ptr<CTKSTool>> m_objects;
    std::map<UINT, CTKSTool*> m_byCommand;
    std::map<std::string, CTKSTool*, std::less<>> m_byClass;
    int m_nUsers = 0;
};

// The program's catalog, used by the design view and the main frame.
CToolCatalog& GetToolCatalog();
