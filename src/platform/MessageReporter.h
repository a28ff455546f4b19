// Message boxes raised by model, tool and document code go through one
// reporter: the program shows a Qt message box (QtMessageReporter.cpp), tests
// install a CRecordingReporter that records each box and answers from a script.
#pragma once

#include "platform/Types.h"

#include <string>

// Buttons (low four bits), icon (next four) and default button of a box.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONHAND = MB_ICONERROR;
constexpr UINT MB_ICONSTOP = MB_ICONERROR;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONWARNING = 0x0030;
constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;

// Answers of a box (and results of a modal dialog).
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a box with the text and caption and returns the button chosen
// (IDOK, IDYES, IDNO, IDCANCEL, ...). Implementations must not throw.
class CMessageReporter {
public:
    virtual ~CMessageReporter() = default;
    virtual int MessageBox(const std::string& text, const std::string& caption, UINT flags) = 0;
};

// The program-wide reporter. Without one installed, boxes go to standard
// error and answer their default button.
CMessageReporter& GetMessageReporter();
// Installs a reporter (null restores the standard-error one) and returns the
// previous one. The caller keeps ownership.
CMessageReporter* SetMessageReporter(CMessageReporter* reporter);

// The box as a line on standard error, answered with its default button:
// for runs without a window system.
int StderrMessageBox(const std::string& text, const std::string& caption, UINT flags);

// The button that a box's flags make the default (MB_DEFBUTTON1 to 3).
int DefaultButtonOf(UINT flags);

// The caption of boxes that give none: the product title.
std::string GetDefaultMessageCaption();
void SetDefaultMessageCaption(std::string caption);

// A box through the program-wide reporter; an empty caption takes the
// product title.
int VLMessageBox(const std::string& text, UINT flags = MB_OK, const std::string& caption = {});
