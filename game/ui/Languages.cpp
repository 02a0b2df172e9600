#include "game/ui/Languages.h"

#include <string>

#include "engine/services/Localization.h"

void UseNumberWritings(std::span<const Language> languages) {
    for (const Language& l : languages)
        eng::Localization::SetNumberWriting(l.name, {std::string(l.digitSeparator), l.groupFrom, l.indianGroups});
}
