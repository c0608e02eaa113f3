/*
 * Writes a number into a text component with a plus sign before it, so 5 reads "+5".
 */
#include "game/ui/hud/SellFxView.h"

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace game {

void SellFxView::DescribeFields(engine::FieldVisitor& f) { f("text", text); }

void SellFxView::SetupText(int32_t value) {
    if (text) text->text = fmt::format("+{}", value);
}

} // namespace game
