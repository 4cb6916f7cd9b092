/*
 * Ties the UI component classes to the names by which the type registry knows them, after
 * registering the input layer's types.
 */
#include "platform/core/Reflect.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/ActiveSwitch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TouchControls.h"
#include "platform/ui/UiSystem.h"

namespace fen {

void RegisterUiTypes() {
    RegisterInputTypes();
    // The string is the key and is independent of the class name: a class can be renamed freely,
    // but a changed string is no longer found under the old name. A new UI component needs its own
    // line here.
    Types::Register<RectTransform>("RectTransform");
    Types::Register<Canvas>("Canvas");
    Types::Register<Image>("Image");
    Types::Register<Text>("Text");
    Types::Register<Selectable>("Selectable");
    Types::Register<Button>("Button");
    Types::Register<Slider>("Slider");
    Types::Register<Toggle>("Toggle");
    Types::Register<Dropdown>("Dropdown");
    Types::Register<EventSystem>("EventSystem");
    Types::Register<StandaloneInputModule>("StandaloneInputModule");
    Types::Register<TouchControls>("TouchControls");
    Types::Register<ActiveSwitch>("ActiveSwitch");
}

} // namespace fen
