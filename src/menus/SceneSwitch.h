#pragma once
// A button's way to another scene by name: the training range from the main menu, and
// back to the menu from the range.
#include "platform/core/Component.h"

#include <string>

namespace fen {
template <class T> class TypeBuilder;
}

class SceneSwitch : public fen::Component {
public:
    std::string sceneName = "MainManue";

    void Load();
    static void Reflect(fen::TypeBuilder<SceneSwitch>& t);
};
