#pragma once
// The rule by which the input manager gets its HUD and pause menu: the first active
// instance found in the scene is used and any others are destroyed; with none, a copy of
// the template is made; with no template either, an error is logged and nothing is used.
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"

namespace Korvane::Utils {

template <class T> T* UseSingleInstance(fen::Engine& engine, const fen::TemplateRef& uiTemplate) {
    const std::vector<T*> found = engine.FindObjectsOfType<T>(false);
    for (size_t i = 1; i < found.size(); ++i)
        engine.Destroy(&found[i]->gameObject());
    if (!found.empty())
        return found.front();
    if (const fen::Template* t = uiTemplate.get()) {
        fen::GameObject* copy = engine.Instantiate(*t);
        if (T* element = copy ? copy->GetComponentInChildren<T>(true) : nullptr)
            return element;
    }
    fen::Log::Error("Error: UI Template is not setup.");
    return nullptr;
}

} // namespace Korvane::Utils
