#include "content/scenes/ButtonCaption.h"

#include <fmt/format.h>

#include <stdexcept>

eng::Text& CaptionOf(eng::Button& button) {
    eng::Transform* t = button.transform().Find("Caption");
    eng::Text* text = t ? t->gameObject().GetComponent<eng::Text>() : nullptr;
    if (!text) throw std::logic_error(fmt::format("the button \"{}\" has no caption label", button.gameObject().name));
    return *text;
}
