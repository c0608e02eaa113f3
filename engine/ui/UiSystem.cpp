/*
 * Runs the UI of a world: it keeps the registered canvases sorted, rebuilds their layout groups,
 * and walks their node trees to produce a back-to-front draw list for the overlay or a sink. Input
 * uses the same trees flattened into entries, searched from last to first so the topmost hit wins.
 * A press is then tracked per pointer id until release or cancellation. Tracked targets are raw
 * pointers, so they are cleared when a target is released, switched off or its node destroyed.
 * Event handlers may change the pointer list, so entries are looked up again after calling one.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/render/RenderSystem.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiOverlayPainter.h"

namespace engine {

namespace {

UiRect Intersect(const UiRect& a, const UiRect& b) {
    const Vec2 lo = glm::max(a.min, b.min);
    // Keeping hi at or above lo gives disjoint rects a zero size instead of a negative one: 0..10
    // and 20..30 yield 20 with size 0.
    const Vec2 hi = glm::max(lo, glm::min(a.Max(), b.Max()));
    return {lo, hi - lo};
}

// One enabled, non-interactable group anywhere above vetoes the node; a nearer interactable group
// cannot lift that.
bool GroupAllowsInteraction(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent())
        if (auto* g = n->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->interactable) return false;
    return true;
}

} // namespace

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Install(World& world) {
    // Repeated installs return the system already in the world.
    if (auto* existing = world.FindSystem<UiSystem>()) return *existing;
    return world.AddSystem(std::make_unique<UiSystem>(), system_order::Ui);
}

void UiSystem::RegisterCanvas(Canvas& canvas) {
    // Registering twice keeps a single entry, but still hands the canvas the current screen.
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.push_back(&canvas);
    canvas.SetScreen(_screen, _safeArea);
    SortCanvases();
}

void UiSystem::UnregisterCanvas(Canvas& canvas) {
    std::erase(_canvases, &canvas);
    // The pointer entry stays, but without a canvas PointerMove and PointerUp return early instead
    // of using the removed one.
    for (auto& p : _pointers)
        if (p.canvas == &canvas) p.canvas = nullptr;
}

// Higher sorting orders end up later, which means painted on top and hit first. The strict
// comparison below leaves equal orders as they were registered.
void UiSystem::SortCanvases() const {
    // Insertion sort: stable, allocation-free, and the list is short and nearly always sorted.
    for (size_t i = 1; i < _canvases.size(); ++i)
        for (size_t j = i; j > 0 && _canvases[j - 1]->sortingOrder > _canvases[j]->sortingOrder; --j)
            std::swap(_canvases[j - 1], _canvases[j]);
}

void UiSystem::SetScreen(Vec2 size, const UiRect& safeArea) {
    // Each axis is at least one pixel, so a zero-sized window does not reach the canvases as zero.
    _screen = glm::max(size, Vec2{1, 1});
    _safeArea = safeArea;
    for (Canvas* c : _canvases) c->SetScreen(_screen, _safeArea);
}

// ---- Traversal --------------------------------------------------------------

void UiSystem::Collect(Node& node, Canvas& canvas, Entry e, std::vector<Entry>& out) const {
    // An inactive node prunes its whole subtree. The entry is passed by value, so alpha, blocking
    // and clip flow down to children without leaking between siblings.
    if (!node.ActiveInHierarchy()) return;
    e.node = &node;
    if (auto* g = node.GetComponent<CanvasGroup>(); g && g->Enabled()) {
        e.alpha *= g->EffectiveAlpha();
        e.blocks = e.blocks && g->blocksRaycasts;
    }
    // Stored before the mask is applied: a mask clips its node's children, not the node itself.
    // PaintTree follows the same order, so what is hit matches what is shown.
    out.push_back(e);
    if (auto* mask = node.GetComponent<RectMask>(); mask && mask->Enabled())
        if (auto* rt = node.GetComponent<RectTransform>()) {
            e.clip = e.clipped ? Intersect(e.clip, rt->CanvasRect()) : rt->CanvasRect();
            e.clipped = true;
        }
    for (auto& child : node.Children()) Collect(*child, canvas, e, out);
}

void UiSystem::CollectEntries(std::vector<Entry>& out) const {
    out.clear();
    SortCanvases(); // sorting orders may change at run time
    for (Canvas* c : _canvases)
        if (c->IsActiveAndEnabled()) Collect(c->GetNode(), *c, {nullptr, c, {}, false, true, 1.0f}, out);
}

// ---- Hit testing ------------------------------------------------------------

const UiSystem::Entry* UiSystem::HitEntry(Vec2 pixels, const std::vector<Entry>& entries) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const Entry& e = *it;
        if (!e.blocks) continue;
        // Converted per entry, as each canvas has its own mapping. Clips and hit rects are in
        // canvas units too.
        const Vec2 p = e.canvas->ScreenToCanvas(pixels);
        if (e.clipped && !e.clip.Contains(p)) continue;
        for (auto& comp : e.node->Components()) {
            if (comp->IsDestroyed() || !comp->Enabled()) continue;
            // Pointer targets supply their own hit area; other graphics use their rect, and only
            // if they are raycast targets. A plain graphic therefore still covers whatever lies
            // behind it.
            if (auto* t = ComponentCast<PointerTarget>(comp.get())) {
                if (t->HitRect().Contains(p)) return &e;
            } else if (auto* g = ComponentCast<Graphic>(comp.get()); g && g->raycastTarget) {
                if (auto* rt = g->GetRect(); rt && rt->CanvasRect().Contains(p)) return &e;
            }
        }
    }
    return nullptr;
}

PointerTarget* UiSystem::ResolveTarget(Node& node) {
    // The check covers every ancestor of the hit node, so the climb below need not repeat it.
    if (!GroupAllowsInteraction(node)) return nullptr;
    // The nearest accepting target wins, so pressing a label inside a button reaches the button.
    // The canvas node itself is searched before the climb stops.
    for (Node* n = &node; n; n = n->Parent()) {
        for (auto& comp : n->Components())
            if (auto* t = ComponentCast<PointerTarget>(comp.get()); t && !comp->IsDestroyed() && t->AcceptsPointer())
                return t;
        if (n->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

PointerTarget* UiSystem::DragTargetFor(PointerTarget& press) {
    // The pressed target keeps the drag if it can handle one; otherwise the nearest accepting
    // ancestor up to the canvas takes it.
    if (press.HandlesDrag()) return &press;
    for (Node* n = press.GetNode().Parent(); n; n = n->Parent()) {
        for (auto& comp : n->Components())
            if (auto* t = ComponentCast<PointerTarget>(comp.get());
                t && !comp->IsDestroyed() && t->AcceptsPointer() && t->HandlesDrag())
                return t;
        if (n->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

Node* UiSystem::NodeAt(Vec2 pixels) const {
    // Refilling _scratch invalidates entry pointers from earlier searches. Layouts are not rebuilt
    // here, so the answer reflects the current rects.
    CollectEntries(_scratch);
    const Entry* e = HitEntry(pixels, _scratch);
    return e ? e->node : nullptr;
}

PointerTarget* UiSystem::TargetAt(Vec2 pixels) const {
    Node* n = NodeAt(pixels);
    return n ? ResolveTarget(*n) : nullptr;
}

// ---- Pointers ---------------------------------------------------------------

UiSystem::Pointer* UiSystem::FindPointer(int id) {
    for (auto& p : _pointers)
        if (p.id == id) return &p;
    return nullptr;
}

bool UiSystem::IsPointerCaptured(int id) const {
    // An entry whose targets were both cleared counts as not captured, though it remains until
    // release.
    for (auto& p : _pointers)
        if (p.id == id) return p.press || p.drag;
    return false;
}

PointerEvent UiSystem::MakeEvent(Pointer& p, Vec2 position) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = position;
    e.pressPosition = p.pressPosition;
    // Relative to the last handled move, in canvas units.
    e.delta = position - p.lastPosition;
    e.canvas = p.canvas;
    e.dragging = p.dragging;
    return e;
}

void UiSystem::PointerDown(int id, Vec2 pixels) {
    if (FindPointer(id)) PointerUp(id, pixels); // a lost release: end the old press first
    // Hit testing needs rects that reflect changes made since the last frame.
    RebuildLayouts();
    CollectEntries(_scratch);
    const Entry* hit = HitEntry(pixels, _scratch);
    PointerTarget* target = hit ? ResolveTarget(*hit->node) : nullptr;
    // A press on nothing is not tracked, so its later moves and release are ignored.
    if (!target) return;
    // Copied out of the scratch entry before handlers run, as a handler asking for NodeAt would
    // overwrite it.
    Canvas* canvas = hit->canvas;
    const Vec2 pos = canvas->ScreenToCanvas(pixels);
    // Added before the handler runs, so IsPointerCaptured already holds inside OnPointerDown.
    _pointers.push_back({id, target, nullptr, canvas, pos, pos, false, true});
    PointerEvent e = MakeEvent(_pointers.back(), pos);
    // The handler may add or remove presses or release this target, so the entry is found afresh
    // below.
    target->OnPointerDown(e);
    // Immediate trackers drag from the first movement on.
    if (Pointer* p = FindPointer(id); p && p->press && !p->press->UsesDragThreshold() && p->press->HandlesDrag()) {
        p->drag = p->press;
        p->dragging = true;
        PointerEvent be = MakeEvent(*p, pos);
        p->drag->OnBeginDrag(be);
    }
}

void UiSystem::PointerMove(int id, Vec2 pixels) {
    Pointer* p = FindPointer(id);
    if (!p || !p->canvas) return;
    // A target switched off mid-press loses the pointer for good: it must not
    // hear about a finger it no longer shows under.
    if (p->press && !p->press->IsActiveAndEnabled()) p->press = nullptr;
    if (p->drag && !p->drag->IsActiveAndEnabled()) p->drag = nullptr;
    const Vec2 pos = p->canvas->ScreenToCanvas(pixels);
    // Distance counts from the press, not the last move: with a threshold of 10, two moves of 6 in
    // one direction start the drag on the second.
    if (!p->dragging && p->press && glm::length(pos - p->pressPosition) >= dragThreshold) {
        // Set even if no drag target turns up, which keeps the search from running again on each
        // move.
        p->dragging = true;
        p->drag = DragTargetFor(*p->press);
        // When an ancestor takes over the drag, the release no longer clicks the pressed target. A
        // target dragging itself stays eligible.
        if (p->drag && p->drag != p->press) p->eligibleForClick = false;
        if (p->drag) {
            PointerEvent be = MakeEvent(*p, pos);
            p->drag->OnBeginDrag(be);
            // OnBeginDrag may have reshaped the list or ended this press. If it survives, the same
            // move goes on to OnDrag.
            p = FindPointer(id);
            if (!p) return;
        }
    }
    if (p->dragging && p->drag) {
        PointerEvent e = MakeEvent(*p, pos);
        p->drag->OnDrag(e);
        p = FindPointer(id);
        if (!p) return;
    }
    // Updated last, so both events above carry the full delta of this move.
    p->lastPosition = pos;
}

void UiSystem::PointerUp(int id, Vec2 pixels) {
    auto it = std::find_if(_pointers.begin(), _pointers.end(), [id](const Pointer& p) { return p.id == id; });
    if (it == _pointers.end()) return;
    // A copy, since the erase destroys the entry while its data is still needed.
    Pointer p = *it;
    _pointers.erase(it); // handlers may start new presses
    if (!p.canvas) return;
    if (p.press && !p.press->IsActiveAndEnabled()) p.press = nullptr;
    if (p.drag && !p.drag->IsActiveAndEnabled()) p.drag = nullptr;
    const Vec2 pos = p.canvas->ScreenToCanvas(pixels);
    PointerEvent e = MakeEvent(p, pos);
    if (p.press) {
        p.press->OnPointerUp(e);
        // Checked again after OnPointerUp, which may have switched the target off. A click also
        // needs the release to resolve to the pressed target.
        if (p.eligibleForClick && p.press->IsActiveAndEnabled() && p.press->AcceptsPointer() && TargetAt(pixels) == p.press)
            p.press->OnPointerClick(e);
    }
    if (p.dragging && p.drag && p.drag->IsActiveAndEnabled()) p.drag->OnEndDrag(e);
}

void UiSystem::CancelPointers() {
    std::vector<Pointer> pointers;
    // Swapping first empties the live list, so handlers can start presses without disturbing this
    // loop. Presses and drags are ended, but no click is sent.
    pointers.swap(_pointers);
    for (Pointer& p : pointers) {
        PointerEvent e = MakeEvent(p, p.lastPosition);
        if (p.press && p.press->IsActiveAndEnabled()) p.press->OnPointerUp(e);
        if (p.dragging && p.drag && p.drag->IsActiveAndEnabled()) p.drag->OnEndDrag(e);
    }
}

void UiSystem::ReleaseTarget(PointerTarget& target) {
    // Only addresses are compared; the target itself is not called. The pointer entry stays until
    // its release.
    for (auto& p : _pointers) {
        if (p.press == &target) p.press = nullptr;
        if (p.drag == &target) p.drag = nullptr;
    }
}

void UiSystem::OnNodeDestroyed(Node& node) {
    for (auto& p : _pointers) {
        // Matches targets on the node or anywhere below it. This reads the target's node and its
        // ancestry, so it must run while those still exist.
        if (p.press && (&p.press->GetNode() == &node || p.press->GetNode().IsDescendantOf(&node))) p.press = nullptr;
        if (p.drag && (&p.drag->GetNode() == &node || p.drag->GetNode().IsDescendantOf(&node))) p.drag = nullptr;
    }
}

// ---- Layout and drawing -----------------------------------------------------

void UiSystem::CollectShown(Node& node, std::vector<Node*>& out) const {
    if (!node.ActiveInHierarchy()) return;
    out.push_back(&node);
    for (auto& child : node.Children()) CollectShown(*child, out);
}

void UiSystem::RebuildLayouts() {
    // Every frame: only the nodes are needed, not what drawing needs of them.
    _layoutScratch.clear();
    SortCanvases();
    for (Canvas* c : _canvases)
        if (c->IsActiveAndEnabled()) CollectShown(c->GetNode(), _layoutScratch);
    // Nodes were collected parents first, so an outer group rebuilds before the groups nested in
    // it.
    for (Node* node : _layoutScratch)
        for (auto& comp : node->Components())
            if (auto* g = ComponentCast<LayoutGroup>(comp.get()); g && g->IsActiveAndEnabled()) g->Rebuild();
}

namespace {

void PaintTree(Node& node, UiDrawList& list, const Canvas& canvas, float alpha) {
    if (!node.ActiveInHierarchy()) return;
    // Group alphas multiply down the tree: 0.5 inside 0.5 paints at 0.25.
    if (auto* g = node.GetComponent<CanvasGroup>(); g && g->Enabled()) alpha *= g->EffectiveAlpha();
    // Returns before any clip is pushed, so pushes and pops stay paired. Collect has no such cut,
    // so fully transparent nodes can still be hit.
    if (alpha <= 0) return;
    UiPaintContext ctx{list, canvas, alpha};
    for (auto& comp : node.Components())
        if (auto* gr = ComponentCast<Graphic>(comp.get()); gr && !comp->IsDestroyed() && comp->Enabled()) gr->Paint(ctx);
    bool clip = false;
    if (auto* mask = node.GetComponent<RectMask>(); mask && mask->Enabled())
        if (auto* rt = node.GetComponent<RectTransform>()) {
            // Opened after the node's own graphics and closed after its children, so nested masks
            // nest in the list as well.
            list.Add(EUiDrawKind::PushClip).rect = canvas.CanvasToScreen(rt->CanvasRect());
            clip = true;
        }
    for (auto& child : node.Children()) PaintTree(*child, list, canvas, alpha);
    if (clip) list.Add(EUiDrawKind::PopClip);
}

} // namespace

void UiSystem::BuildDrawList(UiDrawList& out) {
    out.Clear();
    // Comes first because painting reads the resulting rects, and because it also sorts the
    // canvases for the loop below.
    RebuildLayouts();
    const RectTransform::PaintPass pass;
    for (Canvas* c : _canvases)
        if (c->IsActiveAndEnabled()) PaintTree(c->GetNode(), out, *c, 1.0f);
}

void UiSystem::PostUpdate(World&) {
    RebuildLayouts();
    // Catches targets switched off while the pointer is still, so one switched back on before the
    // next move does not resume the old press.
    for (auto& p : _pointers) {
        if (p.press && !p.press->IsActiveAndEnabled()) p.press = nullptr;
        if (p.drag && !p.drag->IsActiveAndEnabled()) p.drag = nullptr;
    }
}

void UiSystem::RegisterSprite(std::string key, TextureId texture) {
    // Sprites can be registered before a renderer is known; PostLateUpdate supplies it later.
    if (!_painter) _painter = std::make_unique<UiOverlayPainter>(nullptr);
    _painter->RegisterSprite(std::move(key), texture);
}

void UiSystem::PostLateUpdate(World& world) {
    RenderSystem* rs = world.FindSystem<RenderSystem>();
    // A renderer that does not draw (headless runs) takes no overlay.
    if (!rs || !rs->IsDrawing()) return;
    if (!_painter) _painter = std::make_unique<UiOverlayPainter>(rs);
    // Needed each time, as the painter may have been created by RegisterSprite without a renderer.
    _painter->SetRenderer(rs);
    BuildDrawList(_drawList);
    _painter->Paint(_drawList, rs->Overlay());
}

void UiSystem::Render(World& world) {
    // Without a renderer, or with one that does not draw while a sink listens,
    // the list is still built, for tests and tools.
    const RenderSystem* rs = world.FindSystem<RenderSystem>();
    // A drawing renderer already had the list built in PostLateUpdate, so the sink receives that
    // one.
    if (!rs || (!rs->IsDrawing() && _sink)) BuildDrawList(_drawList);
    if (_sink) _sink(_drawList);
}

} // namespace engine
