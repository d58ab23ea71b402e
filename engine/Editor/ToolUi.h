// The questions and choices the tools put to their user: ImGui popups over the game in the
// program, a script in tests. An answer reaches its callback on the main thread from the message
// loop, never inside a frame; a dismissed question calls nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

enum ToolUiAnswer
{
    TOOLUI_YES,
    TOOLUI_NO,
    TOOLUI_CANCEL,
};

// Every popup keeps inside the window, this many pixels from each of its edges.
constexpr float TOOL_UI_POPUP_MARGIN = 16;

struct ToolUiFilter
{
    std::string label;      // "Particle (*.particle)"
    std::string patterns;   // "*.particle", or several joined by ';'
};

class ToolUi
{
public:
    virtual ~ToolUi() = default;

    virtual void AskYesNoCancel(const char* title, const char* text, std::function<void(ToolUiAnswer)> onAnswer) = 0;
    virtual void ShowError(const char* title, const char* text) = 0;
    // What a tool did, with an OK.
    virtual void ShowMessage(const char* title, const char* text) = 0;
    // onChosen gets the chosen file's path; a cancelled pick calls nothing. The browser starts in
    // folder (empty: the working folder).
    virtual void PickOpenFile(const char* title, const std::vector<ToolUiFilter>& filters, const std::string& folder,
                              std::function<void(const std::string& path)> onChosen) = 0;
    // The file to write: currentPath's folder and name are offered; onChosen gets the path typed
    // or picked. A cancelled pick calls nothing.
    virtual void PickSaveFile(const char* title, const std::vector<ToolUiFilter>& filters, const std::string& currentPath,
                              std::function<void(const std::string& path)> onChosen) = 0;
    virtual void PickFromList(const char* title, const std::vector<std::string>& items,
                              std::function<void(int index)> onChosen) = 0;
    // A question, message or picker is open: another one now would replace it.
    virtual bool IsAsking() const = 0;
};

// The one the tools ask; the program's ImGui popups unless a test sets its own (null: those).
extern ToolUi* gpToolUi;

ToolUi* ToolUiGet();
// A failure shown with its reason: "<what>:", then "<why>." on a line of its own (a reason names a
// file too, and a popup as wide as both would not fit), where why is what a file write that failed
// said; or "<what>; the program's output says why." when none did (why empty).
void ToolUiShowFailure(const char* title, const char* what, const char* why);
// The ImGui popups' frame: inside the editor host's frame.
void ToolUiDrawPopups();
void ToolUiDispose();                         // forgets any open question
std::string ToolUiShownFolder();              // the folder the file browser shows; "" while none is open
// A file name against a filter's patterns: '*' any run, '?' one character, case ignored.
bool ToolUiNameMatches(const char* name, const std::string& patterns);
