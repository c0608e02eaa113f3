#pragma once
// One pre-broken variant of a platform block: its pieces stay hidden until the
// platform breaks, then the animator's "Destructed" flag throws them apart.
#include <vector>

#include "engine/content/FieldVisitor.h"

namespace engine {
class Animator;
class MeshRenderer;
class Node;
} // namespace engine

namespace game {

struct PlatformFracturedData {
    // Animator id of the bool parameter "Destructed".
    static const int DESTRUCTED_ANIM;

    engine::Node* parent = nullptr;
    engine::Animator* animator = nullptr;
    // Recoloured together with the block.
    std::vector<engine::MeshRenderer*> pieceMeshRenderers;

    void Enable();
    void Disable();
    void DescribeFields(engine::FieldVisitor& f);
};

} // namespace game
