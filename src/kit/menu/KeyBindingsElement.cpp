/*
 * Lists the registry's actions as rows and lets the player give one of them a new key. BuildRows
 * makes the rows once, and ShowPage activates those of the current page. StartCapture marks an
 * action as waiting; OnFrame then looks for a press through PressedKey, holds it as the candidate
 * until it is released, and passes it to Finish, which binds it through KeyRebinding. An empty
 * m_Capturing means that nothing is waiting, and Refresh redraws the rows from that state and the
 * registry.
 */
#include "kit/menu/KeyBindingsElement.h"

#include "kit/input/InputSettings.h"
#include "kit/input/KVNInputManager.h"
#include "kit/input/PlayerKeys.h"
#include "kit/menu/KeyRebinding.h"
#include "kit/menu/MenuElements.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/KeyNames.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace Korvane {

namespace {

// Null when the row has no such child or the child has no text, so callers can skip a column that
// the template lacks.
fen::Text* ChildText(fen::GameObject& row, std::string_view child) {
    fen::Transform* t = row.transform().Find(child);
    return t ? t->gameObject().GetComponent<fen::Text>() : nullptr;
}

} // namespace

void KeyBindingsElement::Reflect(fen::TypeBuilder<KeyBindingsElement>& t) {
    t.Field("rowTemplate", &KeyBindingsElement::rowTemplate)
        .Field("rowsPanel", &KeyBindingsElement::rowsPanel)
        .Field("pageText", &KeyBindingsElement::pageText)
        .Field("noticeText", &KeyBindingsElement::noticeText)
        .Field("rowsPerPage", &KeyBindingsElement::rowsPerPage)
        .Field("rowGap", &KeyBindingsElement::rowGap)
        .Field("captureSeconds", &KeyBindingsElement::captureSeconds)
        .Field("waitingColor", &KeyBindingsElement::waitingColor);
    t.Method("StartCapture", &KeyBindingsElement::StartCapture)
        .Method("CancelCapture", &KeyBindingsElement::CancelCapture)
        .Method("PrevPage", &KeyBindingsElement::PrevPage)
        .Method("NextPage", &KeyBindingsElement::NextPage)
        .Method("ResetToDefaults", &KeyBindingsElement::ResetToDefaults);
}

void KeyBindingsElement::OnStart() { BuildRows(); }

void KeyBindingsElement::BuildRows() {
    if (m_Built)
        return;
    // Set before the setup check, so a missing row or panel is reported once and not tried again.
    m_Built = true;
    fen::GameObject* original = rowTemplate.Get();
    fen::GameObject* parent = rowsPanel.Get();
    if (!original || !parent) {
        fen::Log::Error("Key bindings row or panel is not setup in: " + name());
        return;
    }
    // The template's own colour is kept as the one a row returns to when it stops waiting.
    if (auto* image = original->GetComponent<fen::Image>())
        m_RowColor = image->color;
    fen::RectTransform* first = original->GetComponent<fen::RectTransform>();
    const float step = (first ? first->sizeDelta.y : 0.0f) + rowGap;
    // At least 1, because the value is used as a divisor and a modulus below.
    const int perPage = std::max(1, rowsPerPage);
    const fen::Handle<KeyBindingsElement> self(this);
    int index = 0;
    for (const ActionData& action : InputSettings::ActionDB()) {
        fen::GameObject* copy = engine().Instantiate(*original, &parent->transform());
        if (!copy)
            continue;
        copy->name(action.name);
        // Positions repeat on each page: with 5 rows a page, row 7 takes slot 7 % 5 = 2, the same
        // place as row 2. Rows of different pages overlap, which works because ShowPage keeps one
        // page active.
        if (fen::RectTransform* r = copy->GetComponent<fen::RectTransform>(); r && first)
            r->anchoredPosition = first->anchoredPosition - glm::vec2(0.0f, step * static_cast<float>(index % perPage));
        if (fen::Text* label = ChildText(*copy, "Action"))
            label->text = action.name;
        // The name is copied into the listener, so the click does not depend on the loop's
        // reference to the action.
        if (auto* b = copy->GetComponent<fen::Button>())
            b->onClick.AddListener([self, n = action.name] {
                if (KeyBindingsElement* k = self.Get())
                    k->StartCapture(n);
            });
        m_Rows.push_back({action.name, copy});
        ++index;
    }
    Refresh();
    ShowPage(m_Page);
}

// Rounds up, so a partly filled page counts: 11 rows at 5 a page give (11 + 4) / 5 = 3. With no
// rows the result is still 1, which keeps the clamp in ShowPage valid.
int KeyBindingsElement::pageCount() const {
    const int perPage = std::max(1, rowsPerPage);
    return std::max(1, (static_cast<int>(m_Rows.size()) + perPage - 1) / perPage);
}

void KeyBindingsElement::ShowPage(int page) {
    m_Page = std::clamp(page, 0, pageCount() - 1);
    const int perPage = std::max(1, rowsPerPage);
    // Integer division gives a row's page: at 5 a page, row 7 is on page 7 / 5 = 1, shown to the
    // player as 2.
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (fen::GameObject* row = m_Rows[i].object.Get())
            row->SetActive(static_cast<int>(i) / perPage == m_Page);
    if (fen::Text* t = pageText.Get())
        t->text = std::to_string(m_Page + 1) + " / " + std::to_string(pageCount());
}

// Looks each action up by name again, so the texts follow the registry's present keys. A row whose
// object or action is not found is left as it is.
void KeyBindingsElement::Refresh() {
    for (const Row& row : m_Rows) {
        fen::GameObject* go = row.object.Get();
        const ActionData* action = InputSettings::FindAction(row.action);
        if (!go || !action)
            continue;
        const bool waiting = row.action == m_Capturing;
        if (fen::Text* keys = ChildText(*go, "Keys"))
            keys->text = waiting ? "Press a key..." : KeyRebinding::KeysText(*action, EKeyKind::KeyboardMouse);
        if (fen::Text* pad = ChildText(*go, "Pad"))
            pad->text = waiting ? "or a pad button" : KeyRebinding::KeysText(*action, EKeyKind::Gamepad);
        if (auto* image = go->GetComponent<fen::Image>())
            image->color = waiting ? waitingColor : m_RowColor;
    }
}

void KeyBindingsElement::Notice(const std::string& text) {
    if (fen::Text* t = noticeText.Get())
        t->text = text;
}

void KeyBindingsElement::OnEnable() {
    // Keys may have changed elsewhere (the console's bind) while the page was hidden.
    Notice("");
    Refresh();
}

// Ends a pending wait, so a hidden page does not come back still listening for a key.
void KeyBindingsElement::OnDisable() { CancelCapture(); }

void KeyBindingsElement::StartCapture(const std::string& action) {
    // An action name that is already waiting counts as a cancel; a different one takes over the
    // wait directly.
    if (action == m_Capturing) {
        // A second press on the waiting row gives up.
        CancelCapture();
        return;
    }
    if (!InputSettings::FindAction(action)) {
        fen::Log::Error("Key bindings has no action " + action + " in: " + name());
        return;
    }
    m_Capturing = action;
    m_Candidate = fen::kKeyNone;
    // Remembered so that OnFrame takes no key in the frame of the press that started the wait.
    m_StartFrame = fen::Time::frameCount();
    m_Waited = 0.0f;
    Notice(action + ": press a key, a mouse button or a pad button");
    Refresh();
}

void KeyBindingsElement::CancelCapture() {
    // With nothing waiting this returns early and leaves the current notice standing.
    if (m_Capturing.empty())
        return;
    m_Capturing.clear();
    m_Candidate = fen::kKeyNone;
    Notice("");
    Refresh();
}

void KeyBindingsElement::PrevPage() {
    CancelCapture();
    // Wraps round: back from the first page goes to the last one, and NextPage does the reverse.
    ShowPage(m_Page == 0 ? pageCount() - 1 : m_Page - 1);
}

void KeyBindingsElement::NextPage() {
    CancelCapture();
    ShowPage(m_Page + 1 >= pageCount() ? 0 : m_Page + 1);
}

void KeyBindingsElement::ResetToDefaults() {
    CancelCapture();
    PlayerKeys::ResetAll();
    Refresh();
    // Comes last because CancelCapture blanks the notice when a wait was pending.
    Notice("Every action has its default keys");
}

// Takes the pause action's name from the input manager of the menu above this page, and falls back
// to "Pause" when either is not found. If the registry has no such action, no key counts as a
// pause key.
bool KeyBindingsElement::IsPauseKey(int code) const {
    std::string pause = "Pause";
    if (auto* menu = gameObject().GetComponentInParent<MenuElements>())
        if (KVNInputManager* input = menu->input())
            pause = input->actions.pause;
    const ActionData* action = InputSettings::FindAction(pause);
    if (!action)
        return false;
    const std::vector<int>& keys = action->activeKeys();
    return std::find(keys.begin(), keys.end(), code) != keys.end();
}

int KeyBindingsElement::PressedKey() const {
    // Scans in code order, so of several keys that go down in one frame the lowest usable code
    // wins.
    for (int code = fen::kKeyNone + 1; code < fen::kKeyCodeCount; ++code) {
        if (!fen::Input::GetKeyDown(code))
            continue;
        // The pause keys resume the game (and so end the wait) as they always do.
        if (IsPauseKey(code))
            continue;
        // A finger's tap is a press on the menu, not a key for the action. (A click on one
        // of the menu's controls is the control's: the input layer does not report it.)
        if (code == fen::kMouseKeyBase && fen::Input::touchCount() > 0)
            continue;
        return code;
    }
    return fen::kKeyNone;
}

void KeyBindingsElement::OnFrame() {
    if (m_Capturing.empty())
        return;
    // Unscaled time keeps the wait running while the game's time scale is zero.
    m_Waited += fen::Time::unscaledDeltaTime();
    // Once a key is held the timeout below is no longer checked, so a long press is still bound on
    // release.
    if (m_Candidate != fen::kKeyNone) {
        // Bound when let go: a key bound while still down would count as pressed for its
        // new action in this very frame.
        if (!fen::Input::GetKey(m_Candidate))
            Finish(m_Candidate);
        return;
    }
    if (m_Waited > captureSeconds) {
        CancelCapture();
        // Must follow CancelCapture, which would otherwise blank this message.
        Notice("No key pressed; nothing changed");
        return;
    }
    if (fen::Time::frameCount() <= m_StartFrame)
        return;
    m_Candidate = PressedKey();
}

void KeyBindingsElement::Finish(int code) {
    // A refused key leaves m_Capturing set and restarts the full waiting time.
    if (std::string why = KeyRebinding::Refusal(code); !why.empty()) {
        // Still waiting: the notice asks for another key.
        m_Candidate = fen::kKeyNone;
        m_Waited = 0.0f;
        Notice(why);
        return;
    }
    // Copied before the clear, since the name is still needed for the binding and the notice. The
    // wait ends before Refresh so that the row is drawn with its keys and normal colour.
    const std::string action = m_Capturing;
    m_Capturing.clear();
    m_Candidate = fen::kKeyNone;
    const KeyRebinding::Result r = KeyRebinding::Bind(action, code);
    Refresh();
    // A notice from Bind, such as a refusal or a swap, takes precedence; an empty one with no
    // change means that the keys were already as asked.
    if (!r.notice.empty())
        Notice(r.notice);
    else if (r.changed)
        Notice(action + ": " + KeyRebinding::DisplayName(code));
    else
        Notice(action + " already has " + KeyRebinding::DisplayName(code));
}

} // namespace Korvane
