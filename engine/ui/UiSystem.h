#pragma once
// The UI service of one world: knows the canvases, the window size and safe
// area, routes pointers and builds the frame's draw list.
//
// Pointer routing: a press goes to the top-most node under the pointer that
// catches it (a pointer target or a raycast graphic), and from there to the
// nearest pointer target on it or above it. A catching node with no target
// above it swallows the press. Nothing under the pointer: nothing happens, so
// a full-screen joystick on the lowest canvas gets every press no window or
// button takes. Drags past a small threshold move from a press target that
// does not drag (a button) to the nearest dragging ancestor (a scroll view).
//
// Keyboard and game-controller steering arrive as an axis (SetAxisInput) that
// the on-screen joystick reads like a finger.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/render/DrawList.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class Node;
class UiOverlayPainter;

class UiSystem : public WorldSystem {
public:
    UiSystem();
    ~UiSystem() override;
    // The world's UI system, added on first call.
    static UiSystem& Install(World& world);

    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    const std::vector<Canvas*>& Canvases() const { return _canvases; }

    // Window size in pixels and the safe area inside it (pixels, origin top-left).
    void SetScreen(Vec2 sizePixels, const UiRect& safeAreaPixels);
    void SetScreen(Vec2 sizePixels) { SetScreen(sizePixels, {{0, 0}, sizePixels}); }
    Vec2 ScreenSize() const { return _screen; }
    const UiRect& SafeAreaPixels() const { return _safeArea; }

    // Pointer input in window pixels; ids tell fingers apart (mouse: 0).
    void PointerDown(int pointerId, Vec2 pixels);
    void PointerMove(int pointerId, Vec2 pixels);
    void PointerUp(int pointerId, Vec2 pixels);
    // Focus lost: every captured pointer ends without clicks.
    void CancelPointers();
    bool IsPointerCaptured(int pointerId) const;
    // Forgets `target` in every captured pointer (it went inactive).
    void ReleaseTarget(PointerTarget& target);

    // Arrow keys / WASD / left stick, components in [-1, 1], +y up; stays until changed.
    void SetAxisInput(Vec2 axis) { _axis = axis; }
    Vec2 AxisInput() const { return _axis; }

    // The target a press at `pixels` would go to (null when nothing takes it).
    PointerTarget* TargetAt(Vec2 pixels) const;
    // The top-most node catching presses at `pixels`, target or not.
    Node* NodeAt(Vec2 pixels) const;

    // Lays out every active layout group, parents before children.
    void RebuildLayouts();
    // Back-to-front draw commands of every canvas.
    void BuildDrawList(UiDrawList& out);
    const UiDrawList& LastDrawList() const { return _drawList; }
    // Called with the draw list during the world's render phase.
    void SetDrawSink(std::function<void(const UiDrawList&)> sink) { _sink = std::move(sink); }

    float dragThreshold = 10; // canvas units before a press becomes a drag

    // Sprite textures for Image components of shape Sprite.
    void RegisterSprite(std::string key, TextureId texture);

    void PostUpdate(World&) override;
    // Fills the renderer's overlay (after the camera brain, before rendering).
    void PostLateUpdate(World&) override;
    void Render(World&) override;
    void OnNodeDestroyed(Node& node) override;

private:
    struct Entry {
        Node* node;
        Canvas* canvas;
        UiRect clip;
        bool clipped;
        bool blocks;
        float alpha;
    };
    struct Pointer {
        int id;
        PointerTarget* press;
        PointerTarget* drag;
        Canvas* canvas;
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool dragging;
        bool eligibleForClick;
    };

    void CollectEntries(std::vector<Entry>& out) const;
    // The shown nodes in the order CollectEntries gives, without the alpha and
    // clip it works out for drawing and hit tests.
    void CollectShown(Node& node, std::vector<Node*>& out) const;
    void Collect(Node& node, Canvas& canvas, Entry parent, std::vector<Entry>& out) const;
    const Entry* HitEntry(Vec2 pixels, const std::vector<Entry>& entries) const;
    static PointerTarget* ResolveTarget(Node& node);
    static PointerTarget* DragTargetFor(PointerTarget& press);
    Pointer* FindPointer(int id);
    PointerEvent MakeEvent(Pointer& p, Vec2 position) const;
    void SortCanvases() const;

    mutable std::vector<Canvas*> _canvases; // kept sorted by sortingOrder
    std::vector<Pointer> _pointers;
    Vec2 _screen{1080, 1920};
    UiRect _safeArea{{0, 0}, {1080, 1920}};
    Vec2 _axis{0, 0};
    UiDrawList _drawList;
    mutable std::vector<Entry> _scratch;
    std::vector<Node*> _layoutScratch;
    std::function<void(const UiDrawList&)> _sink;
    std::unique_ptr<UiOverlayPainter> _painter; // made with the world's renderer on first use
};

} // namespace engine
