#include "menus/Instance.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

fen::Handle<Instance> Instance::instance;

void Instance::OnCreate() {
    fen::Engine& engine = this->engine();
    if (!instance.Get()) {
        instance = this;
        engine.DontDestroyOnLoad(&gameObject());
    } else if (instance.Get() != this) {
        // Switched off first, so the copy's other components (its music, say) never start
        // in the frame before it goes.
        gameObject().SetActive(false);
        engine.Destroy(&gameObject());
    }
}

void Instance::Reflect(fen::TypeBuilder<Instance>&) {}
