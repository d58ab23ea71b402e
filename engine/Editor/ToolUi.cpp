/*
 * Holds one pending question and shows it as a modal ImGui popup until the user answers or
 * dismisses it. Asking only fills in the shared question; the popup itself is opened and drawn by
 * Draw, which has to run inside an ImGui frame and hands over to the drawing method for the
 * question's kind. A choice goes through Answer, which posts the callback to the editor host,
 * clears the question and closes the popup. The free functions for drawing, disposal and the shown
 * folder use the ImGui object directly, while askers go through ToolUiGet and so may reach a
 * test's object instead.
 */
#include "ToolUi.h"

#include "EditorHost.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

ToolUi* gpToolUi = nullptr;   // set by tests only

namespace fs = std::filesystem;

// The kind selects the drawing method, and IMGUI_TOOLUI_NONE doubles as the state of having no
// question, which IsAsking and Draw test.
enum ImGuiToolUiKind
{
    IMGUI_TOOLUI_NONE,
    IMGUI_TOOLUI_ASK,
    IMGUI_TOOLUI_MESSAGE,
    IMGUI_TOOLUI_FILE,
    IMGUI_TOOLUI_SAVE,
    IMGUI_TOOLUI_LIST,
};

// One question at a time: a new one replaces what was open.
struct ImGuiToolUiQuestion
{
    ImGuiToolUiKind kind = IMGUI_TOOLUI_NONE;
    // Set by Ask and cleared by the first Draw after it, so that the popup is opened once for each
    // question.
    bool justAsked = false;
    std::string title;
    std::string text;
    std::vector<ToolUiFilter> filters;
    int filterIndex = 0;
    fs::path folder;
    // The folder's entries under the filter, read when either changes rather than each frame.
    std::vector<fs::directory_entry> entries;
    fs::path listedFolder;
    // Starts at -1, which no filterIndex equals, so the first frame of a file box reads the
    // folder.
    int listedFilter = -1;
    std::string saveName;                    // the name typed for a save
    std::vector<std::string> items;
    // At most one of the three callbacks is set, the one that fits the kind; a message sets none.
    std::function<void(ToolUiAnswer)> onAnswer;
    std::function<void(const std::string&)> onFile;
    std::function<void(int)> onIndex;
};

class ImGuiToolUi : public ToolUi
{
public:
    void AskYesNoCancel(const char* title, const char* text, std::function<void(ToolUiAnswer)> onAnswer) override
    {
        // Ask has to come first in each of these methods: it resets the whole question, so a
        // callback stored before it would be lost.
        Ask(IMGUI_TOOLUI_ASK, title)->text = text;
        mQuestion.onAnswer = std::move(onAnswer);
    }
    void ShowError(const char* title, const char* text) override { ShowMessage(title, text); }
    void ShowMessage(const char* title, const char* text) override { Ask(IMGUI_TOOLUI_MESSAGE, title)->text = text; }
    void PickOpenFile(const char* title, const std::vector<ToolUiFilter>& filters, const std::string& folder,
                      std::function<void(const std::string&)> onChosen) override
    {
        Ask(IMGUI_TOOLUI_FILE, title)->filters = filters;
        std::error_code error;
        mQuestion.folder = folder.empty() ? fs::current_path(error) : fs::path(folder);
        mQuestion.onFile = std::move(onChosen);
    }
    void PickSaveFile(const char* title, const std::vector<ToolUiFilter>& filters, const std::string& currentPath,
                      std::function<void(const std::string&)> onChosen) override
    {
        Ask(IMGUI_TOOLUI_SAVE, title)->filters = filters;
        fs::path current(currentPath);
        std::error_code error;
        // "fx/smoke.particle" offers the folder "fx" and the name "smoke.particle". A bare
        // "smoke.particle" has no parent path and starts in the working folder; an empty path does
        // too, with an empty name that keeps Save disabled until one is typed or picked.
        mQuestion.folder = current.has_parent_path() ? current.parent_path() : fs::current_path(error);
        mQuestion.saveName = current.filename().string();
        mQuestion.onFile = std::move(onChosen);
    }
    void PickFromList(const char* title, const std::vector<std::string>& items,
                      std::function<void(int)> onChosen) override
    {
        Ask(IMGUI_TOOLUI_LIST, title)->items = items;
        mQuestion.onIndex = std::move(onChosen);
    }

    bool IsAsking() const override { return mQuestion.kind != IMGUI_TOOLUI_NONE; }

    void Draw();
    void Forget() { mQuestion = ImGuiToolUiQuestion(); }
    std::string ShownFolder() const
    {
        bool browsing = mQuestion.kind == IMGUI_TOOLUI_FILE || mQuestion.kind == IMGUI_TOOLUI_SAVE;
        return browsing ? mQuestion.folder.string() : std::string();
    }

private:
    // Starts from a default question, so no filter, listing or callback of the previous one
    // carries over. A question replaced this way never calls its callback.
    ImGuiToolUiQuestion* Ask(ImGuiToolUiKind kind, const char* title)
    {
        mQuestion = ImGuiToolUiQuestion();
        mQuestion.kind = kind;
        mQuestion.justAsked = true;
        mQuestion.title = title;
        return &mQuestion;
    }
    // Needs the popup to be the current one, since CloseCurrentPopup acts on that. The action must
    // hold its own copies of what it uses, because Forget empties the question before the posted
    // action runs. As it runs later, a new question it asks is not wiped by this Forget. Callers
    // should not read the question's fields afterwards, except to see that its kind is now none.
    void Answer(std::function<void()> action)
    {
        EditorHostPost(std::move(action));
        Forget();
        ImGui::CloseCurrentPopup();
    }
    void DrawAsk();
    void DrawFile();
    void DrawSaveName();
    void DrawList();

    ImGuiToolUiQuestion mQuestion;
    // Worked out by Draw in each frame before the drawing methods use it; it belongs to the popup,
    // not to the question, so Forget leaves it.
    float mTextWidth = 0;                    // the widest text line the popup holds inside the window
};

static ImGuiToolUi gImGuiToolUi;   // the program's; its question lives until answered or dismissed

ToolUi* ToolUiGet()
{
    return gpToolUi != nullptr ? gpToolUi : &gImGuiToolUi;
}

// The first character of why is read without a null check, so a missing reason has to be passed as
// an empty string, not null.
void ToolUiShowFailure(const char* title, const char* what, const char* why)
{
    std::string text = what;
    text += why[0] != 0 ? std::string(":\n") + why + "." : std::string("; the program's output says why.");
    ToolUiGet()->ShowError(title, text.c_str());
}

void ToolUiDrawPopups()
{
    gImGuiToolUi.Draw();
}

void ToolUiDispose()
{
    gImGuiToolUi.Forget();
}

std::string ToolUiShownFolder()
{
    return gImGuiToolUi.ShownFolder();
}

// Matches the whole name against one pattern that ends at patternEnd rather than at a null, so a
// pattern can be a piece of a longer list. It recurses one pattern character at a time.
static bool sMatchFrom(const char* name, const char* pattern, const char* patternEnd)
{
    if (pattern == patternEnd)
        return *name == '\0';
    if (*pattern == '*')
    {
        // Tries the star against ever longer runs, beginning with none. For "a.tga" and "*.TGA"
        // the rest of the pattern fails at "a.tga" and matches at ".tga". The end of the name is
        // tried as well, so a trailing star matches an empty rest.
        for (const char* rest = name;; rest++)
        {
            if (sMatchFrom(rest, pattern + 1, patternEnd))
                return true;
            if (*rest == '\0')
                return false;
        }
    }
    if (*name == '\0')
        return false;
    if (*pattern != '?' && tolower((unsigned char)*pattern) != tolower((unsigned char)*name))
        return false;
    return sMatchFrom(name + 1, pattern + 1, patternEnd);
}

// For "*.png;*.tga", 11 characters long, the pieces are 0 to 5 and 6 to 11; start then becomes 12
// and the loop ends. Empty pieces are skipped, so an empty pattern string matches no name.
bool ToolUiNameMatches(const char* name, const std::string& patterns)
{
    size_t start = 0;
    while (start <= patterns.size())
    {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos)
            end = patterns.size();
        if (end > start && sMatchFrom(name, patterns.c_str() + start, patterns.c_str() + end))
            return true;
        start = end + 1;
    }
    return false;
}

// Text wrapped at a width, so that a long line (a file's path, a reason) is shown whole.
static void sToolUiText(const char* text, float width)
{
    // The wrap position is measured in the window's own coordinates, not from the cursor, so the
    // cursor's x is added to the width.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
}

// A row to choose, its text wrapped as the popups' text is; true when it was clicked. Its id is the
// text's, as a selectable row's is.
static bool sToolUiRow(const char* text, float width)
{
    ImVec2 at = ImGui::GetCursorScreenPos();
    ImVec2 textSize = ImGui::CalcTextSize(text, nullptr, false, width);
    // As wide as the popup once it has a width; never empty, which a button may not be.
    ImVec2 size(std::max({ImGui::GetContentRegionAvail().x, textSize.x, 1.0f}), textSize.y);
    // The button comes first to take the click, then the highlight is drawn, and the cursor goes
    // back so that the text lands on top of both. Drawing the highlight after the text would cover
    // it.
    bool chosen = ImGui::InvisibleButton(text, size);
    if (ImGui::IsItemHovered())
    {
        ImU32 colour = ImGui::GetColorU32(ImGui::IsItemActive() ? ImGuiCol_HeaderActive : ImGuiCol_HeaderHovered);
        ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), colour);
    }
    ImGui::SetCursorScreenPos(at);
    sToolUiText(text, width);
    return chosen;
}

void ImGuiToolUi::DrawAsk()
{
    sToolUiText(mQuestion.text.c_str(), mTextWidth);
    if (mQuestion.kind == IMGUI_TOOLUI_MESSAGE)
    {
        if (ImGui::Button("OK"))
            Answer([] {});
        return;
    }
    static const struct
    {
        const char* mLabel;
        ToolUiAnswer mAnswer;
    } kButtons[] = {{"Yes", TOOLUI_YES}, {"No", TOOLUI_NO}, {"Cancel", TOOLUI_CANCEL}};
    for (const auto& button : kButtons)
    {
        if (button.mAnswer != TOOLUI_YES)
            ImGui::SameLine();
        if (ImGui::Button(button.mLabel))
        {
            // Copied out because Answer clears mQuestion before the posted action calls it.
            auto onAnswer = mQuestion.onAnswer;
            ToolUiAnswer answer = button.mAnswer;
            Answer([onAnswer, answer] { onAnswer(answer); });
            return;
        }
    }
}

// Folders first, then the files the chosen filter lets through, each sorted by name.
static void sListFolder(const fs::path& folder, const std::string& patterns, std::vector<fs::directory_entry>* pOut)
{
    // With an error code given, a folder that cannot be opened yields no entries instead of
    // throwing, and the box shows an empty list.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    {
        std::error_code typeError;
        bool isFolder = entry.is_directory(typeError);
        if (isFolder || ToolUiNameMatches(entry.path().filename().string().c_str(), patterns))
            pOut->push_back(entry);
    }
    std::sort(pOut->begin(), pOut->end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        std::error_code e;
        bool aFolder = a.is_directory(e), bFolder = b.is_directory(e);
        if (aFolder != bFolder)
            return aFolder;
        return a.path().filename() < b.path().filename();
    });
}

void ImGuiToolUi::DrawFile()
{
    sToolUiText(mQuestion.folder.string().c_str(), mTextWidth);
    if (!mQuestion.filters.empty())
    {
        const char* current = mQuestion.filters[(size_t)mQuestion.filterIndex].label.c_str();
        if (ImGui::BeginCombo("##filter", current))
        {
            for (size_t i = 0; i < mQuestion.filters.size(); i++)
            {
                if (ImGui::Selectable(mQuestion.filters[i].label.c_str(), (int)i == mQuestion.filterIndex))
                    mQuestion.filterIndex = (int)i;
            }
            ImGui::EndCombo();
        }
    }
    // The listing is reused until the folder or filter differs from the one it was read for. A
    // folder entered below is therefore listed in the next frame.
    if (mQuestion.listedFilter != mQuestion.filterIndex || mQuestion.listedFolder != mQuestion.folder)
    {
        std::string patterns =
            mQuestion.filters.empty() ? "*" : mQuestion.filters[(size_t)mQuestion.filterIndex].patterns;
        mQuestion.entries.clear();
        sListFolder(mQuestion.folder, patterns, &mQuestion.entries);
        mQuestion.listedFolder = mQuestion.folder;
        mQuestion.listedFilter = mQuestion.filterIndex;
    }
    const std::vector<fs::directory_entry>& entries = mQuestion.entries;
    ImGui::BeginChild("##files", ImVec2(520, 300), true);
    // One click opens a row, so a double click's second lands on whatever the first one showed
    // there: it acts no more.
    ImGuiIO& io = ImGui::GetIO();
    bool secondClick = io.MouseReleased[ImGuiMouseButton_Left] && io.MouseClickedLastCount[ImGuiMouseButton_Left] > 1;
    // The folder to enter is only noted here and applied after the loop, so the rows of this frame
    // all belong to one folder.
    fs::path enter;
    // The parent of a root folder is the root itself, so there this row changes nothing.
    if (mQuestion.folder.has_parent_path() && ImGui::Selectable("../") && !secondClick)
        enter = mQuestion.folder.parent_path();
    float nameWidth = ImGui::GetContentRegionAvail().x;
    for (const fs::directory_entry& entry : entries)
    {
        std::error_code error;
        bool isFolder = entry.is_directory(error);
        std::string name = entry.path().filename().string() + (isFolder ? "/" : "");
        // The row is called before secondClick is tested, so it is still drawn when its click is
        // ignored.
        if (!sToolUiRow(name.c_str(), nameWidth) || secondClick)
            continue;
        if (isFolder)
            enter = entry.path();
        else if (mQuestion.kind == IMGUI_TOOLUI_SAVE)
            mQuestion.saveName = entry.path().filename().string();
        else
        {
            auto onFile = mQuestion.onFile;
            // The path is copied as a string because entry lies in the question's own list, which
            // Answer empties.
            std::string path = entry.path().string();
            // This way out returns before the EndChild below, and each BeginChild needs its match,
            // so the child is ended here.
            ImGui::EndChild();
            Answer([onFile, path] { onFile(path); });
            return;
        }
    }
    ImGui::EndChild();
    if (!enter.empty())
        mQuestion.folder = enter;
    if (mQuestion.kind == IMGUI_TOOLUI_SAVE)
    {
        DrawSaveName();
        // The Save button may just have answered; the question is then empty and there is nothing
        // left to draw.
        if (mQuestion.kind == IMGUI_TOOLUI_NONE)
            return;
        ImGui::SameLine();
    }
    if (ImGui::Button("Cancel"))
        Answer([] {});
}

void ImGuiToolUi::DrawSaveName()
{
    char name[256];
    // The buffer is filled from saveName in each frame, which is how a file row clicked above
    // shows up in the field.
    snprintf(name, sizeof(name), "%s", mQuestion.saveName.c_str());
    if (ImGui::InputText("Name", name, sizeof(name)))
        mQuestion.saveName = name;
    // A name is a name: no folder of its own, nothing climbing out of the one shown.
    bool plain = !mQuestion.saveName.empty() && mQuestion.saveName.find('/') == std::string::npos &&
                 mQuestion.saveName != "." && mQuestion.saveName != "..";
    // plain is settled before the button and nothing returns before EndDisabled, so the pair stays
    // matched even when Save clears the question.
    ImGui::BeginDisabled(!plain);
    if (ImGui::Button("Save"))
    {
        auto onFile = mQuestion.onFile;
        std::string path = (mQuestion.folder / mQuestion.saveName).string();
        Answer([onFile, path] { onFile(path); });
    }
    ImGui::EndDisabled();
}

void ImGuiToolUi::DrawList()
{
    for (size_t i = 0; i < mQuestion.items.size(); i++)
    {
        if (sToolUiRow(mQuestion.items[i].c_str(), mTextWidth))
        {
            auto onIndex = mQuestion.onIndex;
            int index = (int)i;
            Answer([onIndex, index] { onIndex(index); });
            return;
        }
    }
    if (ImGui::Button("Cancel"))
        Answer([] {});
}

void ImGuiToolUi::Draw()
{
    if (mQuestion.kind == IMGUI_TOOLUI_NONE)
        return;
    if (mQuestion.justAsked)
    {
        // Opening waits for Draw because OpenPopup needs a running frame, while a question may be
        // asked outside one. The title is the popup's id, so BeginPopupModal below must get the
        // same string.
        ImGui::OpenPopup(mQuestion.title.c_str());
        mQuestion.justAsked = false;
    }
    // Centred in every frame, not only as it opens: one that grows after it opened (a file box
    // entering a folder of a long path) grows about the window's centre, and held to the window's
    // size less the margins it stays inside it. Its text is wrapped to what it can hold, beside a
    // scroll bar when it holds more lines or rows than the window.
    const ImGuiViewport* pViewport = ImGui::GetMainViewport();
    // A window of 1280 by 720 with a margin of 16 leaves the popup at most 1248 by 688.
    ImVec2 most(pViewport->Size.x - 2 * TOOL_UI_POPUP_MARGIN, pViewport->Size.y - 2 * TOOL_UI_POPUP_MARGIN);
    ImGui::SetNextWindowPos(pViewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), most);
    bool open = true;
    // When this returns false there is no popup to end, so EndPopup must not be called on that
    // path.
    if (!ImGui::BeginPopupModal(mQuestion.title.c_str(), &open,
                                ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove))
    {
        // Closed by its own close box: dismissed.
        Forget();
        return;
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    // At a largest width of 1248, a padding of 8 and a scroll bar of 14, text gets 1232, or 1218
    // while the popup scrolls.
    mTextWidth = most.x - 2 * style.WindowPadding.x - (ImGui::GetScrollMaxY() > 0 ? style.ScrollbarSize : 0);
    switch (mQuestion.kind)
    {
    case IMGUI_TOOLUI_ASK:
    case IMGUI_TOOLUI_MESSAGE:
        DrawAsk();
        break;
    case IMGUI_TOOLUI_FILE:
    case IMGUI_TOOLUI_SAVE:
        DrawFile();
        break;
    case IMGUI_TOOLUI_LIST:
        DrawList();
        break;
    case IMGUI_TOOLUI_NONE:
        break;
    }
    // Reached after an answer as well: the drawing methods return here instead of ending the popup
    // themselves.
    ImGui::EndPopup();
}
