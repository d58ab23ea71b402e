// The particle dialog's ImGui window beside the "Game Editor": its lists, value editors, node
// graph and node fields over the dialog's state. Commands that change the effect's emitter list
// run from the message loop after the frame, as the menu's do.
#include "ParticleDialog.h"

#include "EditorHost.h"
#include "ToolLayout.h"

#include "Windows/WindowsApp.h"
#include "data/ParticleSchema.h"

#include "WinUser.h"

#include <imgui.h>

#include <cstdio>

// Shared by the graph's rectangle and the invisible button under it, so the drawn area and the
// clickable area keep the same height.
constexpr float PARTICLE_DIALOG_GRAPH_HEIGHT = 170.0f;

// One row of a combo box. The value is stored apart from the position in the table, because the
// two need not match.
struct ParticleDialogChoice
{
    const char* mLabel;
    int32_t mValue;
};

// Values are not indexes: FastInOut is the sixth row but stands for 6, and no row stands for 5.
// The row count is passed as a literal where the table is used, so a new row needs that number
// raised too.
static const ParticleDialogChoice kCurves[] = {{"Constant", 0}, {"Linear", 1},    {"EaseIn", 2},
                                               {"EaseOut", 3},  {"EaseInOut", 4}, {"FastInOut", 6}};
static const ParticleDialogChoice kDistributions[] = {
    {"Uniform", 0}, {"Low", 1}, {"Mid", 2}, {"High", 3}, {"Low And High", 4}};

// mRun is a plain function pointer, so a lambda put here must capture nothing.
struct ParticleDialogButton
{
    const char* mLabel;
    void (*mRun)();
};

// The posted lambda holds its own copy of the pointer, so nothing from the drawing frame has to
// outlive the call.
static void sPost(void (*pfnRun)())
{
    EditorHostPost([pfnRun] { pfnRun(); });
}

static void sButtonRow(const char* label, const ParticleDialogButton* pButtons, int count)
{
    ImGui::TextUnformatted(label);
    for (int i = 0; i < count; i++)
    {
        ImGui::SameLine();
        if (ImGui::Button(pButtons[i].mLabel))
            sPost(pButtons[i].mRun);
    }
}

// An ImGui id per row, so equal labels stay apart.
static bool sRow(int index, const std::string& text, bool selected)
{
    ImGui::PushID(index);
    bool clicked = ImGui::Selectable(text.c_str(), selected);
    ImGui::PopID();
    return clicked;
}

// Selecting a row acts at once, within the frame, while the buttons and the image picker go
// through sPost. Each list passes -1 in place of the other list's index.
static void sDrawLists(ParticleDialogState* pState)
{
    // Up and Down need an argument that mRun has no room for, so small lambdas bind it: -1 moves
    // towards the start, 1 towards the end.
    static const ParticleDialogButton kEmitterButtons[] = {
        {"Add", EditorAddEmitter},
        {"Remove", EditorRemoveEmitter},
        {"Dup", EditorDuplicateEmitter},
        {"Up", [] { EditorMoveEmitter(-1); }},
        {"Down", [] { EditorMoveEmitter(1); }},
    };
    static const ParticleDialogButton kParamButtons[] = {
        {"Add", EditorAddParam},
        {"Remove", EditorRemoveParam},
        {"Up", [] { EditorMoveParam(-1); }},
        {"Down", [] { EditorMoveParam(1); }},
    };
    sButtonRow("Emitters:", kEmitterButtons, 5);
    // ImGui wants EndListBox only when BeginListBox returned true, hence its place inside the
    // block. The width of -1 stretches the list to the window's right edge.
    if (ImGui::BeginListBox("##emitters", ImVec2(-1.0f, 120.0f)))
    {
        for (int i = 0; i < (int)pState->mEmitterLines.size(); i++)
        {
            if (sRow(i, pState->mEmitterLines[(size_t)i], i == pState->mEmitterSelection))
                EditorParticleSelect(i, -1);
        }
        ImGui::EndListBox();
    }
    sButtonRow("Params:", kParamButtons, 4);
    if (ImGui::BeginListBox("##params", ImVec2(-1.0f, 170.0f)))
    {
        for (int i = 0; i < (int)pState->mParamLines.size(); i++)
        {
            if (sRow(i, pState->mParamLines[(size_t)i].mText, i == pState->mParamSelection))
                EditorParticleSelect(-1, i);
            // IsItemHovered asks about the last item submitted, which is the row sRow just drew,
            // so this test has to stay right behind it. Double-clicking an image row runs the same
            // command as the "..." button.
            if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0) &&
                pState->mParamLines[(size_t)i].mTag == PARTICLE_ATTRIB_IMAGE)
                sPost(EditorPickImage);
        }
        ImGui::EndListBox();
    }
}

// A text field of at most the dialog's limit; true when the user changed it. pLeft, when given,
// is set once the user leaves the field.
static bool sTextField(const char* label, std::string* pText, float width, bool* pLeft = nullptr)
{
    // The extra byte holds the terminator. Longer text is cut in this copy only; the caller's
    // string stays whole until the user edits the field, and then takes the cut version.
    char buffer[PARTICLE_DIALOG_TEXT_LIMIT + 1];
    snprintf(buffer, sizeof(buffer), "%s", pText->c_str());
    ImGui::SetNextItemWidth(width);
    bool changed = ImGui::InputText(label, buffer, sizeof(buffer));
    // This also asks about the last item, so it must directly follow InputText. The flag is set
    // but never cleared here, which lets several fields share one.
    if (pLeft != nullptr && ImGui::IsItemDeactivated())
        *pLeft = true;
    if (changed)
        *pText = buffer;
    return changed;
}

// Draws one editor at most, chosen by the selected parameter's kind. The image test comes first,
// so an image parameter gets the path and picker whatever the later tests would say.
static void sDrawValueEditor(ParticleDialogState* pState)
{
    if (EditorGetSelectedParamTag() == PARTICLE_ATTRIB_IMAGE)
    {
        // InputText takes a writable buffer even when read-only, so it gets a copy of the path;
        // the size adds one for the terminator.
        std::string path = pState->mImagePath;
        ImGui::SetNextItemWidth(320.0f);
        ImGui::InputText("##image", path.data(), path.size() + 1, ImGuiInputTextFlags_ReadOnly);
        ImGui::SameLine();
        if (ImGui::Button("..."))
            sPost(EditorPickImage);
    }
    else if (EditorHasSelectedStringParam())
    {
        if (sTextField("##string", &pState->mStringText, 320.0f))
            EditorSetString(pState->mStringText.c_str());
    }
    else if (EditorHasSelectedIntParam())
    {
        // The number travels as raw text on every edit, so EditorSetInt also receives half-typed
        // input such as a lone "-".
        if (sTextField("##int", &pState->mIntText, 320.0f))
            EditorSetInt(pState->mIntText.c_str());
    }
    else if (EditorHasSelectedBoolParam())
    {
        bool value = EditorGetSelectedBool();
        if (ImGui::BeginListBox("##bool", ImVec2(80.0f, 40.0f)))
        {
            if (ImGui::Selectable("True", value))
                EditorSetBool(true);
            if (ImGui::Selectable("False", !value))
                EditorSetBool(false);
            ImGui::EndListBox();
        }
    }
}

// Carries out the graph's request to put the pointer elsewhere. The position is relative to the
// main window's client area, so it is converted to screen coordinates for SetCursorPos.
static void sMoveCursor(const NodeGraphResponse& response)
{
    if (!response.mMoveCursor || gMainWindow == nullptr)
        return;
    POINT point = {response.mCursor.x, response.mCursor.y};
    ClientToScreen(gMainWindow, &point);
    SetCursorPos(point.x, point.y);
    // ImGui read the mouse before this frame began; overwriting its position lets the rest of the
    // frame work with the new one.
    ImGui::GetIO().MousePos = ImVec2((float)response.mCursor.x, (float)response.mCursor.y);
}

// The graph hears of the pointer only when it moves, as a window hears mouse moves: a node taken
// hold of stays where it is until then.
static bool sPointerMoved()
{
    ImVec2 delta = ImGui::GetIO().MouseDelta;
    return delta.x != 0.0f || delta.y != 0.0f;
}

// Feeds the pointer to the graph and then paints it. The invisible button reserves the space and
// supplies the hover test.
static void sDrawGraph(ParticleDialogState* pState)
{
    NodeGraph& graph = pState->mGraph;
    // Read before the button is submitted, since that moves ImGui's cursor below it. With an
    // origin of (10, 40) and a width of 300, the rectangle runs to (310, 210).
    ImVec2 origin = ImGui::GetCursorScreenPos();
    float width = ImGui::GetContentRegionAvail().x;
    graph.mOuter = RectI{(int)origin.x, (int)origin.y, (int)(origin.x + width), (int)(origin.y + PARTICLE_DIALOG_GRAPH_HEIGHT)};
    ImGui::InvisibleButton("##graph", ImVec2(width, PARTICLE_DIALOG_GRAPH_HEIGHT),
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    ImVec2 mouse = ImGui::GetIO().MousePos;
    int x = (int)mouse.x, y = (int)mouse.y;
    // At most one left-button event goes out per frame. A drag carries on outside the rectangle
    // because mDragging stands in for hovering, and its end is read from the button being up, so a
    // release elsewhere still counts.
    if (ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left))
        sMoveCursor(EditorParticleGraphLeftDown(x, y));
    else if (graph.mDragging && !ImGui::IsMouseDown(ImGuiMouseButton_Left))
        EditorParticleGraphLeftUp();
    else if ((graph.mDragging || ImGui::IsItemHovered()) && sPointerMoved())
        sMoveCursor(EditorParticleGraphMouseMove(x, y));
    if (ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Right))
        EditorParticleGraphRightDown(x, y);
    // Painted after the input is handled, so the frame already shows what the events changed.
    NodeGraphPaint(graph, ImGui::GetWindowDrawList());
}

static bool sChoiceCombo(const char* label, const ParticleDialogChoice* pChoices, int count, int32_t* pValue)
{
    // Stays empty when the value matches no row, and the combo then shows no text.
    const char* current = "";
    for (int i = 0; i < count; i++)
    {
        if (pChoices[i].mValue == *pValue)
            current = pChoices[i].mLabel;
    }
    bool changed = false;
    ImGui::SetNextItemWidth(110.0f);
    if (ImGui::BeginCombo(label, current))
    {
        for (int i = 0; i < count; i++)
        {
            if (ImGui::Selectable(pChoices[i].mLabel, pChoices[i].mValue == *pValue))
            {
                *pValue = pChoices[i].mValue;
                // Set for a click on the row already chosen as well, so true means picked, not
                // necessarily different.
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    return changed;
}

static void sDrawNodeFields(ParticleDialogState* pState)
{
    ParticleNodeFields& fields = pState->mFields;
    if (!fields.mShown)
        return;
    // Gathered with |= because it evaluates every call; a short-circuiting || would leave out the
    // widgets after the first changed one for that frame.
    bool changed = false;
    bool left = false;
    ImGui::TextUnformatted("min:");
    ImGui::SameLine();
    changed |= sTextField("##min", &fields.mLow, 70.0f, &left);
    ImGui::SameLine();
    ImGui::TextUnformatted("range:");
    ImGui::SameLine();
    changed |= sTextField("##range", &fields.mRange, 60.0f, &left);
    ImGui::SameLine();
    changed |= sChoiceCombo("##distribution", kDistributions, 5, &fields.mDistribution);
    ImGui::TextUnformatted("time:");
    ImGui::SameLine();
    changed |= sTextField("##time", &fields.mTime, 70.0f, &left);
    ImGui::SameLine();
    changed |= sChoiceCombo("##curve", kCurves, 6, &fields.mCurve);
    ImGui::SameLine();
    changed |= ImGui::Checkbox("Inherit", &fields.mInherit);
    ImGui::TextUnformatted("wobble:");
    ImGui::SameLine();
    changed |= sTextField("##wobble", &fields.mWobble, 60.0f, &left);
    ImGui::SameLine();
    changed |= ImGui::Checkbox("Play Once Hold", &fields.mPlayOnceHold);
    // One notification covers all the fields edited this frame. It comes before the refresh, so an
    // edit made in the frame the field is left is passed on first.
    if (changed)
        EditorNodeDataChanged();
    // Leaving a field shows the node as it now is.
    if (left)
        EditorParticleDialogRefresh(-1, -1);
}

void EditorParticleDialogDraw()
{
    ParticleDialogState* pState = EditorParticleDialogGetState();
    if (!pState->mOpen || EditorGetParticleDef() == nullptr)
        return;
    ToolLayoutPlaceNextWindow(TOOL_LAYOUT_PARTICLE);
    if (ImGui::Begin("Particle"))
    {
        sDrawLists(pState);
        sDrawValueEditor(pState);
        // The graph is drawn only with a track to show; the node fields below have their own test
        // in mShown.
        if (pState->mGraph.mpTrack != nullptr)
            sDrawGraph(pState);
        sDrawNodeFields(pState);
        ImGui::BeginDisabled(!pState->mModified);
        if (ImGui::Button("Save"))
            sPost([] { EditorSaveParticle(); });
        ImGui::EndDisabled();
        ImGui::SameLine();
        if (ImGui::Button("Save As"))
            sPost(EditorSaveParticleAs);
    }
    // Unlike the list boxes and combos, a window needs its End even when Begin returned false, so
    // this stands outside the block.
    ImGui::End();
}
