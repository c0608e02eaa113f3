/*
 * Exposes the authored alpha and the two input flags to field visitors.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/content/FieldVisitor.h"

namespace engine {

void CanvasGroup::DescribeFields(FieldVisitor& f) {
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
}

} // namespace engine
