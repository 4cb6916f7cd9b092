#pragma once
// The pause menu's key-rebinding page. At first activation it lists every action of the
// input registry as a copy of its row (children "Action", "Keys" and "Pad": the name, the
// keyboard and mouse keys, the pad buttons), a page of rows at a time. A press on a row
// waits for the next key, mouse button or pad button and gives it to that action when it
// is let go (KeyRebinding has the rules); the pause keys still resume the game, and a
// press on the page's own buttons stays a press on them. Reset goes back to the
// designers' keys.
#include "platform/core/Component.h"
#include "platform/math/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace fen {
template <class T> class TypeBuilder;
class Text;
} // namespace fen

namespace Korvane {

class KeyBindingsElement : public fen::Behaviour {
public:
    // Copied once per action; kept inactive in the template, its place is the first row's.
    fen::Handle<fen::GameObject> rowTemplate;
    fen::Handle<fen::GameObject> rowsPanel;
    fen::Handle<fen::Text> pageText;
    fen::Handle<fen::Text> noticeText;
    int rowsPerPage = 5;
    float rowGap = 4.0f;
    // Real seconds a row waits for a key before it gives up.
    float captureSeconds = 8.0f;
    fen::Color waitingColor = fen::Color::FromBytes(0x9C, 0x55, 0x2A, 0xFF);

    static void Reflect(fen::TypeBuilder<KeyBindingsElement>& t);

    void StartCapture(const std::string& action);
    void CancelCapture();
    void PrevPage();
    void NextPage();
    void ResetToDefaults();

    // The action waiting for a key, or "".
    const std::string& capturing() const { return m_Capturing; }
    int page() const { return m_Page; }
    int pageCount() const;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    struct Row {
        std::string action;
        fen::Handle<fen::GameObject> object;
    };
    void BuildRows();
    void ShowPage(int page);
    void Refresh();
    void Notice(const std::string& text);
    // The key that went down this frame and may be bound, or 0.
    int PressedKey() const;
    bool IsPauseKey(int code) const;
    void Finish(int code);

    std::vector<Row> m_Rows;
    bool m_Built = false;
    int m_Page = 0;
    std::string m_Capturing;
    int m_Candidate = 0;
    int m_StartFrame = 0;
    float m_Waited = 0.0f;
    fen::Color m_RowColor = fen::Color::white;
};

} // namespace Korvane
