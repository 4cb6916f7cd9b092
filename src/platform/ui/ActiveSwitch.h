#pragma once
// Shows and hides its own object from a UI event bound in scene data (a button that
// opens a panel), since event listeners call component methods.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace fen {

template <class T> class TypeBuilder;

class ActiveSwitch : public Component {
public:
    static void Reflect(TypeBuilder<ActiveSwitch>& t);

    void Show() { gameObject().SetActive(true); }
    void Hide() { gameObject().SetActive(false); }
    void Toggle() { gameObject().SetActive(!gameObject().activeSelf()); }
    void SetActive(bool active) { gameObject().SetActive(active); }
};

} // namespace fen
