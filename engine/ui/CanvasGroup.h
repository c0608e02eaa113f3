#pragma once
// Fades and locks a whole UI subtree: alpha multiplies every graphic below,
// interactable=false makes the targets below refuse presses (they still block
// what lies underneath), blocksRaycasts=false lets presses fall through.
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void DescribeFields(FieldVisitor& f) override;
};

} // namespace engine
