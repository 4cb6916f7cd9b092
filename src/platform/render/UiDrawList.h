#pragma once
// The 2D layer drawn over the 3D scene: rectangles, images and texts in target
// pixels (origin top-left, y down), drawn in the order they were added.
#include "platform/render/Font.h"
#include "platform/render/Texture.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace fen {

enum class EUiCommand { Rect, Image, Text };
enum class EUiFill { None, Horizontal, Vertical, Radial };

struct UiCommand {
    EUiCommand kind = EUiCommand::Rect;
    glm::vec4 rect{0.0f}; // x, y, width, height
    // A turned (or mirrored) element: rect is its own size at (0, 0), and every point p of
    // it lands at origin + p.x * axisX + p.y * axisY in target pixels.
    bool turned = false;
    glm::vec2 origin{0.0f}, axisX{1.0f, 0.0f}, axisY{0.0f, 1.0f};
    glm::vec4 color{1.0f};
    // Image: texture (null draws a flat rectangle) and its sub-rectangle (u0, v0, u1, v1), v from the top.
    TexturePtr texture;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    EUiFill fill = EUiFill::None;
    float fillAmount = 1.0f;
    // Fill from the right (horizontal) or from the top (vertical) instead.
    bool fillReverse = false;
    // Text.
    std::string text;
    std::string font;
    float fontSize = 14.0f;
    ETextAlign align = ETextAlign::Left;
    ETextVAlign valign = ETextVAlign::Top;
    bool wrap = false;
};

class UiDrawList {
public:
    std::vector<UiCommand> commands;

    void AddRect(glm::vec4 rect, glm::vec4 color);
    void AddImage(glm::vec4 rect, TexturePtr texture, glm::vec4 color = glm::vec4(1.0f), glm::vec4 uv = {0, 0, 1, 1});
    void AddText(glm::vec4 rect, const std::string& text, float size, glm::vec4 color,
                 ETextAlign align = ETextAlign::Left, ETextVAlign valign = ETextVAlign::Top,
                 const std::string& font = "DejaVuSans");
    void Clear() { commands.clear(); }
    bool empty() const { return commands.empty(); }
};

} // namespace fen
