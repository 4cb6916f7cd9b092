/*
 * Records 2D drawing requests as commands appended to one list and draws nothing itself. Fields
 * that a call does not set keep their defaults, so turning, partial fills and text wrapping stay
 * off unless the caller edits the added command.
 */
#include "platform/render/UiDrawList.h"

namespace fen {

void UiDrawList::AddRect(glm::vec4 rect, glm::vec4 color) {
    UiCommand c;
    c.kind = EUiCommand::Rect;
    c.rect = rect;
    c.color = color;
    commands.push_back(std::move(c));
}

void UiDrawList::AddImage(glm::vec4 rect, TexturePtr texture, glm::vec4 color, glm::vec4 uv) {
    UiCommand c;
    c.kind = EUiCommand::Image;
    c.rect = rect;
    c.color = color;
    c.texture = std::move(texture);
    c.uv = uv;
    commands.push_back(std::move(c));
}

void UiDrawList::AddText(glm::vec4 rect, const std::string& text, float size, glm::vec4 color, ETextAlign align,
                         ETextVAlign valign, const std::string& font) {
    UiCommand c;
    c.kind = EUiCommand::Text;
    c.rect = rect;
    c.text = text;
    c.fontSize = size;
    c.color = color;
    c.align = align;
    c.valign = valign;
    c.font = font;
    commands.push_back(std::move(c));
}

} // namespace fen
