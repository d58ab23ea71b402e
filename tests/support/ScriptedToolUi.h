// The tools' questions answered from a script: each question is recorded and answered at once
// with the next scripted answer of its kind; a question with none left is dismissed.
#pragma once

#include "Editor/ToolUi.h"

#include <deque>
#include <string>
#include <vector>

class ScriptedToolUi : public ToolUi
{
public:
    ScriptedToolUi() { gpToolUi = this; }
    ~ScriptedToolUi() override { gpToolUi = nullptr; }

    void AskYesNoCancel(const char* title, const char* text, std::function<void(ToolUiAnswer)> onAnswer) override;
    void ShowError(const char* title, const char* text) override;
    void ShowMessage(const char* title, const char* text) override;
    void PickOpenFile(const char* title, const std::vector<ToolUiFilter>& filters, const std::string& folder,
                      std::function<void(const std::string& path)> onChosen) override;
    void PickSaveFile(const char* title, const std::vector<ToolUiFilter>& filters, const std::string& currentPath,
                      std::function<void(const std::string& path)> onChosen) override;
    void PickFromList(const char* title, const std::vector<std::string>& items,
                      std::function<void(int index)> onChosen) override;
    bool IsAsking() const override { return false; }   // each is answered at once

    std::deque<ToolUiAnswer> mAnswers;
    std::deque<std::string> mFiles;               // answers to open and save picks alike
    std::deque<int> mIndices;
    std::vector<std::string> mAsked;              // "title: text" of every question, in order
    std::vector<ToolUiFilter> mLastFilters;       // those of the latest file pick
    std::string mLastFolder;                      // the folder the latest open pick started in

private:
    void PickFile(const char* title, const char* kind, const std::vector<ToolUiFilter>& filters,
                  const std::function<void(const std::string& path)>& onChosen);
};
