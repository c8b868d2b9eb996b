/*
 * Draws the inspector with ImGui on top of the finished game frame and turns the user's clicks
 * into calls on an InspectorModel. Window events reach takeEvent through a hook that create
 * installs, and the answer says whether the game loses the event. On a shown frame, draw refreshes
 * the model, builds the tree, field table and log from its rows, renders them, and only then
 * carries out the click kept in m_pending. ImGui's context and its two back ends start in create
 * and end in the destructor, so they live as long as the overlay.
 */
#include "tools/inspector/inspector_overlay.h"

#include <algorithm>
#include <cstdio>

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"
#include "platform/window/window.h"

namespace tools::inspector {

namespace {

// Log lines shown at the bottom. draw reserves room for two more, which covers the status line and
// the separator.
constexpr int kLogLines = 6;
const ImVec4 kInactive{0.6f, 0.6f, 0.6f, 1.0f};
const ImVec4 kFault{1.0f, 0.45f, 0.4f, 1.0f};
const ImVec4 kDone{0.55f, 0.9f, 0.55f, 1.0f};

bool isMouseEvent(Uint32 type) {
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP || type == SDL_MOUSEWHEEL;
}

bool isKeyEvent(Uint32 type) { return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT; }

// A text field editing a std::string, growing it as the user types. Written here rather than
// taken from the GUI library's string helpers, which are compiled against one C++ library only.
int growString(ImGuiInputTextCallbackData* data) {
    // BufTextLen leaves out the terminating null, for which std::string keeps its own room. The
    // resize may move the characters, so ImGui must be given the new address or it would go on
    // writing to the old one.
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        text->resize(static_cast<size_t>(data->BufTextLen));
        data->Buf = text->data();
    }
    return 0;
}

// The size handed to ImGui counts the terminating null, hence capacity plus one: a string with
// capacity 15 offers a buffer of 16. The address of the string travels as UserData, which
// growString casts back, so both must agree on the type.
bool inputString(const char* label, std::string& text, ImGuiInputTextFlags flags) {
    return ImGui::InputText(label, text.data(), text.capacity() + 1, flags | ImGuiInputTextFlags_CallbackResize,
                            growString, &text);
}

} // namespace

InspectorOverlay::InspectorOverlay(platform::core::Engine& engine, platform::window::Window& window)
    : m_engine(engine), m_window(window), m_model(engine) {}

// Each failure undoes just what has started by then, in reverse order, so a failed call leaves no
// ImGui context behind.
std::unique_ptr<InspectorOverlay> InspectorOverlay::create(platform::core::Engine& engine, platform::window::Window& window,
                                                           std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // the layout is not worth a file in the player's folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 4.0f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext())) {
        error = "ImGui's SDL back end did not start";
        ImGui::DestroyContext();
        return nullptr;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "ImGui's OpenGL back end did not start";
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return nullptr;
    }
    std::unique_ptr<InspectorOverlay> overlay(new InspectorOverlay(engine, window));
    // The hook holds a plain pointer. The overlay is on the heap, so its address stays the same
    // when the unique_ptr is moved, and the destructor clears the hook before the object goes.
    window.setEventHook([o = overlay.get()](const SDL_Event& e) { return o->takeEvent(e); });
    return overlay;
}

std::unique_ptr<app::WindowOverlay> InspectorOverlay::make(platform::core::Engine& engine, platform::window::Window& window,
                                                          const app::Options& options) {
    std::string error;
    auto overlay = create(engine, window, error);
    if (!overlay) {
        engine.log().warning("the inspector (F1) is off: " + error);
        return nullptr;
    }
    // Three cases: without the option the overlay starts hidden, with an empty path it opens with
    // nothing selected, and with a path it also selects that object. An unknown path leaves the
    // overlay open and logs a warning.
    if (options.inspect) {
        overlay->setVisible(true);
        // The scene is loaded before the window runner starts, so the path can be looked up now.
        if (!options.inspect->empty() && !overlay->selectPath(*options.inspect))
            engine.log().warning("--inspect: no object at \"" + *options.inspect + "\" in the scene");
    }
    return overlay;
}

// The hook goes first, so that no event can reach ImGui while it is being taken down. The context
// goes last, because both back ends still need it for their own shutdown.
InspectorOverlay::~InspectorOverlay() {
    m_window.setEventHook(nullptr);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool InspectorOverlay::selectPath(const std::string& path) {
    if (!m_model.selectPath(path)) return false;
    m_reveal = true;
    return true;
}

bool InspectorOverlay::takeEvent(const SDL_Event& e) {
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_F1) {
        // A held key sends repeated key-downs, which would make the overlay flicker, so only the
        // first one toggles. The release is swallowed as well, so the game does not see a key-up
        // without its key-down.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) m_visible = !m_visible;
        return true;
    }
    if (!m_visible) return false;
    // ImGui is fed before the capture question is asked, and also gets events that the game keeps.
    // Window events and other kinds fall through to false and so reach both.
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    // What ImGui wants is known from its last frame: the pointer over one of its windows, a drag
    // it started, an edit box with the focus.
    if (isMouseEvent(e.type)) return io.WantCaptureMouse;
    if (isKeyEvent(e.type)) return io.WantCaptureKeyboard || io.WantTextInput;
    return false;
}

void InspectorOverlay::draw(platform::core::Engine&, glm::ivec2 drawableSize) {
    if (!m_visible) {
        // ImGui may have left its text or resize cursor over the game.
        if (m_shownLastFrame) SDL_SetCursor(SDL_GetDefaultCursor());
        m_shownLastFrame = false;
        return;
    }
    m_shownLastFrame = true;
    // The rows are reread before anything is drawn and then stay unchanged until applyPending, so
    // the references and object pointers taken from them while drawing hold for the whole frame.
    m_model.refresh();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(std::min(display.x - 16.0f, 560.0f), display.y * 0.7f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.88f);
    if (ImGui::Begin("Inspector (F1)", &m_visible)) {
        const float avail = ImGui::GetContentRegionAvail().y;
        const float logHeight = ImGui::GetTextLineHeightWithSpacing() * (kLogLines + 2);
        // What the log leaves over is split 40 to 60 between tree and fields, the fields giving up
        // one row for the path above them. With 600 pixels available and 17-pixel lines, the log
        // takes 136 and the tree 185.6. The minimum of 80 keeps both usable in a small window,
        // which then scrolls.
        drawTree(std::max(80.0f, (avail - logHeight) * 0.4f));
        drawComponents(std::max(80.0f, (avail - logHeight) * 0.6f - ImGui::GetFrameHeightWithSpacing()));
        drawLog();
    }
    // ImGui wants End for every Begin, even when Begin returned false because the window is
    // collapsed.
    ImGui::End();
    ImGui::Render();
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    applyPending();
}

void InspectorOverlay::drawTree(float height) {
    ImGui::TextUnformatted("Objects");
    ImGui::BeginChild("tree", ImVec2(0.0f, height), true);
    drawRows(0, m_model.tree().size());
    ImGui::EndChild();
    // Opening and scrolling are forced for one drawn tree only, after which the user can fold it
    // again. A collapsed window does not get here, so the request waits until the tree is next
    // drawn.
    m_reveal = false;
}

// Draws the siblings in [from, end) by jumping from each row to its subtreeEnd, and recurses for
// the children of an open node. If row 0 ends at 4 and row 1 at 3, the top level goes from 0 to 4,
// and the call for row 0 visits rows 1 and 3.
void InspectorOverlay::drawRows(size_t from, size_t end) {
    const auto& rows = m_model.tree();
    const int selectedRow = m_model.rowOf(m_model.selected());
    for (size_t i = from; i < end; i = rows[i].subtreeEnd) {
        const TreeRow& row = rows[i];
        const bool leaf = row.subtreeEnd == i + 1;
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick |
                                   ImGuiTreeNodeFlags_SpanAvailWidth;
        // A leaf pushes nothing on ImGui's tree stack, so the TreePop below must leave leaves out
        // too.
        if (leaf) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
        if (static_cast<int>(i) == selectedRow) flags |= ImGuiTreeNodeFlags_Selected;
        // True for ancestors of the selection but not for the selected row itself. With nothing
        // selected selectedRow is -1, which fails the first test for every row.
        const bool holdsSelection = selectedRow > static_cast<int>(i) && selectedRow < static_cast<int>(row.subtreeEnd);
        if (m_reveal && holdsSelection) ImGui::SetNextItemOpen(true);
        if (!row.activeInHierarchy) ImGui::PushStyleColor(ImGuiCol_Text, kInactive);
        // The object's address serves as the node's id, so objects with equal names keep separate
        // open states. The name goes through "%s" so that a percent sign in it is printed as it
        // is.
        const bool open = ImGui::TreeNodeEx(row.object.get(), flags, "%s", row.name.c_str());
        if (!row.activeInHierarchy) ImGui::PopStyleColor();
        // A click that opened or closed the node, as on its arrow, does not also change the
        // selection.
        if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
            m_pending.kind = Pending::Kind::Select;
            m_pending.object = row.object.get();
        }
        if (m_reveal && static_cast<int>(i) == selectedRow) ImGui::SetScrollHereY();
        if (open && !leaf) {
            drawRows(i + 1, row.subtreeEnd);
            ImGui::TreePop();
        }
    }
}

void InspectorOverlay::drawComponents(float height) {
    if (m_model.selected()) ImGui::Text("%s", m_model.selectedPath().c_str());
    else ImGui::TextDisabled("Select an object to see its fields");
    ImGui::BeginChild("fields", ImVec2(0.0f, height), true);
    if (m_model.selected()) {
        const ObjectInfo& o = m_model.selectedInfo();
        ImGui::TextDisabled("tag %s  %s", o.tag.empty() ? "-" : o.tag.c_str(),
                            o.activeInHierarchy ? "active" : (o.active ? "inactive (a parent is off)" : "inactive"));
        ImGui::TextDisabled("position %.2f %.2f %.2f", o.position.x, o.position.y, o.position.z);
        ImGui::TextDisabled("rotation %.1f %.1f %.1f  scale %.2f %.2f %.2f", o.rotation.x, o.rotation.y, o.rotation.z,
                            o.scale.x, o.scale.y, o.scale.z);
    }
    const auto& components = m_model.components();
    for (size_t ci = 0; ci < components.size(); ++ci) {
        const ComponentRow& c = components[ci];
        // The ids of component and field keep the many "##value" widgets apart, also when an
        // object has two components of one type. The same component index is what the model's edit
        // calls expect.
        ImGui::PushID(static_cast<int>(ci));
        const std::string header = c.type + (c.enabled ? "" : "  (disabled)");
        // The table is begun only under an open header, and EndTable may be called only when
        // BeginTable returned true, so it stays inside this branch.
        if (ImGui::CollapsingHeader(header.c_str(), ImGuiTreeNodeFlags_DefaultOpen) &&
            ImGui::BeginTable("fields", 2, ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg)) {
            ImGui::TableSetupColumn("name", ImGuiTableColumnFlags_WidthStretch, 0.4f);
            ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch, 0.6f);
            for (size_t fi = 0; fi < c.fields.size(); ++fi) {
                const FieldRow& f = c.fields[fi];
                ImGui::PushID(static_cast<int>(fi));
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(f.name.c_str());
                if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", f.kind.c_str());
                ImGui::TableNextColumn();
                ImGui::SetNextItemWidth(-FLT_MIN);
                // Switches are tested before booleans: press sets a switch to true, so its value
                // may be a boolean too, and it would otherwise be drawn as a checkbox.
                if (f.editorSwitch) {
                    if (ImGui::Button("Run", ImVec2(-FLT_MIN, 0.0f)))
                        m_pending = {Pending::Kind::Press, nullptr, ci, f.name, {}, {}};
                } else if (f.value.is_boolean()) {
                    // The checkbox changes a copy. The next frame draws the model's value again,
                    // so a refused edit springs back by itself.
                    bool on = f.value.get<bool>();
                    if (ImGui::Checkbox("##value", &on)) m_pending = {Pending::Kind::Value, nullptr, ci, f.name, on, {}};
                } else {
                    const ImGuiID id = ImGui::GetID("##value");
                    const bool typing = m_editing == id;
                    // Boxes not being typed in share m_scratch, refilled here for each one, so
                    // they follow the live value. The active box keeps its text in m_editText,
                    // which the refresh on each frame does not overwrite.
                    if (!typing) m_scratch = f.text;
                    std::string& text = typing ? m_editText : m_scratch;
                    const bool entered = inputString("##value", text, ImGuiInputTextFlags_EnterReturnsTrue);
                    // On the frame it gains the focus the box was still drawn from m_scratch. From
                    // the next frame on m_editText takes over, starting from the same value.
                    if (ImGui::IsItemActivated()) {
                        m_editing = id;
                        m_editText = f.text;
                    }
                    if (entered) {
                        m_pending = {Pending::Kind::Text, nullptr, ci, f.name, {}, text};
                        m_editing = 0;
                    } else if (ImGui::IsItemDeactivated() && m_editing == id) {
                        m_editing = 0; // left without Enter: nothing is set
                    }
                }
                ImGui::PopID();
            }
            ImGui::EndTable();
        }
        ImGui::PopID();
    }
    ImGui::EndChild();
}

void InspectorOverlay::drawLog() {
    const EditResult& last = m_model.lastResult();
    if (!last.message.empty()) ImGui::TextColored(last.ok ? kDone : kFault, "%s", last.message.c_str());
    else ImGui::TextDisabled("Enter sets a field; a switch's button fires it");
    const auto& lines = m_engine.log().lines();
    // Tested before subtracting, since the sizes are unsigned and would wrap around: 10 lines
    // start at index 4, and 4 lines start at 0.
    const size_t first = lines.size() > kLogLines ? lines.size() - kLogLines : 0;
    ImGui::Separator();
    for (size_t i = first; i < lines.size(); ++i) ImGui::TextWrapped("%s", lines[i].text.c_str());
}

// Emptied before the action runs, so each click is carried out once. An edit's outcome is kept in
// the model, and drawLog shows it on the next frame.
void InspectorOverlay::applyPending() {
    Pending p = std::move(m_pending);
    m_pending = {};
    switch (p.kind) {
    case Pending::Kind::None: break;
    case Pending::Kind::Select: m_model.select(p.object); break;
    case Pending::Kind::Value: m_model.edit(p.component, p.field, p.value); break;
    case Pending::Kind::Text: m_model.editText(p.component, p.field, p.text); break;
    case Pending::Kind::Press: m_model.press(p.component, p.field); break;
    }
}

} // namespace tools::inspector
