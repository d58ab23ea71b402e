/*
 * Each question is logged in mAsked before its queue is looked at, so even a dismissed one leaves
 * a trace. The yes/no, file and list questions draw on separate queues, and the callback runs
 * inside the call itself, before it returns. Messages and errors are only logged.
 */
#include "ScriptedToolUi.h"

void ScriptedToolUi::AskYesNoCancel(const char* title, const char* text, std::function<void(ToolUiAnswer)> onAnswer)
{
    mAsked.push_back(std::string(title) + ": " + text);
    if (mAnswers.empty())
        return;
    // Copied and popped before the callback runs, since the callback may ask again and must then
    // meet the next answer.
    ToolUiAnswer answer = mAnswers.front();
    mAnswers.pop_front();
    onAnswer(answer);
}

void ScriptedToolUi::ShowError(const char* title, const char* text)
{
    ShowMessage(title, text);
}

void ScriptedToolUi::ShowMessage(const char* title, const char* text)
{
    mAsked.push_back(std::string(title) + ": " + text);
}

void ScriptedToolUi::PickFile(const char* title, const char* kind, const std::vector<ToolUiFilter>& filters,
                              const std::function<void(const std::string& path)>& onChosen)
{
    mAsked.push_back(std::string(title) + ": " + kind);
    // Kept before the queue is checked, so a dismissed pick still shows its filters.
    mLastFilters = filters;
    if (mFiles.empty())
        return;
    std::string path = mFiles.front();
    mFiles.pop_front();
    onChosen(path);
}

void ScriptedToolUi::PickOpenFile(const char* title, const std::vector<ToolUiFilter>& filters,
                                  const std::string& folder, std::function<void(const std::string& path)> onChosen)
{
    mLastFolder = folder;
    PickFile(title, "file", filters, onChosen);
}

void ScriptedToolUi::PickSaveFile(const char* title, const std::vector<ToolUiFilter>& filters, const std::string&,
                                  std::function<void(const std::string& path)> onChosen)
{
    // Takes from the same queue as an open pick: with "a" and "b" queued, an open then a save get
    // "a" and "b". mLastFolder stays as it was.
    PickFile(title, "save", filters, onChosen);
}

void ScriptedToolUi::PickFromList(const char* title, const std::vector<std::string>&,
                                  std::function<void(int index)> onChosen)
{
    mAsked.push_back(std::string(title) + ": list");
    if (mIndices.empty())
        return;
    int index = mIndices.front();
    mIndices.pop_front();
    onChosen(index);
}
