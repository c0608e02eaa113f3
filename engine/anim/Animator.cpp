/*
 * Runs a controller's state machine on one node. Each Tick rebuilds the runtime states if the
 * controller changed, then does one of three things: enters a state asked for by Play, enters the
 * default state, or advances the clock, poses the clips and fires at most one transition.
 * Parameter writes bump _paramsVersion, which tells a tick whether transitions that failed before
 * need testing again. When nothing can change, Update puts the animator to sleep and its time is
 * computed from the world clock instead. Anything that alters what a tick reads therefore calls
 * Wake first.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {

void Animator::DescribeFields(FieldVisitor& f) {
    f("controller", _controllerRef);
    f("speed", _speed);
    f("unscaledTime", _unscaledTime);
}

// Ends the running clips while the old runtime states still exist, then builds the new ones; with
// _current at -1 the next Tick enters a state afresh. Values already in _params are kept, and
// behaviours get no OnStateExit here.
void Animator::SetController(const AnimatorController* controller) {
    Wake();
    ExitClips();
    _controllerRef = {};
    _controller = controller;
    _current = -1;
    Build();
}

// ---- Parameters -------------------------------------------------------------

Animator::Param* Animator::FindParam(int id) {
    for (auto& p : _params)
        if (p.id == id) return &p;
    return nullptr;
}
const Animator::Param* Animator::FindParam(int id) const {
    for (auto& p : _params)
        if (p.id == id) return &p;
    return nullptr;
}

// Build comes before the lookup so the controller's own parameters, with their types and defaults,
// are listed first. The version goes up even if the value written is the same, so a settled state
// tests its transitions again. The returned reference lasts only until another parameter is added.
Animator::Param& Animator::ParamForWrite(int id, EAnimatorParameterType type) {
    Wake();
    Build();
    ++_paramsVersion;
    if (Param* p = FindParam(id)) return *p;
    // Without a controller anything may be set (read back later); with one, an
    // unknown id is an authoring mistake worth one warning.
    if (Controller() && std::find(_warnedIds.begin(), _warnedIds.end(), id) == _warnedIds.end()) {
        _warnedIds.push_back(id);
        Log::Warning("Animator on '" + GetNode().Path() + "' has no parameter with id " + std::to_string(id) +
                         " in controller '" + Controller()->Key() + "'",
                     this);
    }
    _params.push_back({id, type});
    return _params.back();
}

void Animator::SetBool(int id, bool v) { ParamForWrite(id, EAnimatorParameterType::Bool).b = v; }
void Animator::SetFloat(int id, float v) { ParamForWrite(id, EAnimatorParameterType::Float).f = v; }
void Animator::SetInteger(int id, int v) { ParamForWrite(id, EAnimatorParameterType::Int).i = v; }
void Animator::SetTrigger(int id) { ParamForWrite(id, EAnimatorParameterType::Trigger).b = true; }
// Adds nothing for an unknown id: a missing trigger already reads as unset.
void Animator::ResetTrigger(int id) {
    Wake();
    ++_paramsVersion;
    if (Param* p = FindParam(id)) p->b = false;
}
bool Animator::GetBool(int id) const {
    const Param* p = FindParam(id);
    return p && p->b;
}
float Animator::GetFloat(int id) const {
    const Param* p = FindParam(id);
    return p ? p->f : 0.0f;
}
int Animator::GetInteger(int id) const {
    const Param* p = FindParam(id);
    return p ? p->i : 0;
}

// ---- Building -----------------------------------------------------------------

void Animator::BuildStates() {
    const AnimatorController* c = Controller();
    _built = c;
    _states.clear();
    _current = -1;
    if (!c) return;
    if (!c->IsResolved()) {
        Log::Error("Animator on '" + GetNode().Path() + "': controller '" + c->Key() +
                       "' was not resolved; call AnimatorController::Resolve after building it",
                   this);
        // Forgetting the controller makes the next Build try again, so a later Resolve still takes
        // effect.
        _built = nullptr;
        return;
    }
    for (const auto& p : c->parameters) {
        if (FindParam(p.id)) continue; // set before the controller arrived: keep it
        Param param{p.id, p.type};
        param.f = p.defaultFloat;
        param.i = p.defaultInt;
        // A trigger starts unset whatever its authored default, so it can't fire a transition
        // before someone sets it.
        param.b = p.type == EAnimatorParameterType::Trigger ? false : p.defaultBool;
        _params.push_back(param);
    }
    _states.resize(c->states.size());
    for (size_t s = 0; s < c->states.size(); ++s) {
        const AnimatorState& state = c->states[s];
        StateRuntime& rt = _states[s];
        for (const auto& slot : state.clips) {
            Node* target = slot.target.empty() ? &GetNode() : GetNode().Find(slot.target);
            if (!target)
                Log::Warning("Animator on '" + GetNode().Path() + "': clip target '" + slot.target +
                                 "' of state '" + state.name + "' not found",
                             this);
            // A clip without a target is stored too, beside a null, so that clips, targets,
            // onlyDrawn and skipped share one index.
            rt.clips.push_back(slot.clip.Copy());
            rt.targets.push_back(target);
        }
        for (const auto& slot : state.behaviours) rt.behaviours.push_back(slot.behaviour.Copy());
        // Sized here so entering a state allocates nothing.
        rt.onlyDrawn.assign(rt.clips.size(), -1);
        rt.skipped.assign(rt.clips.size(), 0);
        rt.length = state.EffectiveLength();
        const auto waitsOnTime = [](const AnimatorTransition& t) { return t.hasExitTime; };
        rt.loop = state.loop;
        // Any-state transitions are tested in every state, so a single one with an exit time keeps
        // all states of this controller from being calm.
        rt.calm = state.behaviours.empty() &&
                  std::none_of(state.transitions.begin(), state.transitions.end(), waitsOnTime) &&
                  std::none_of(c->anyStateTransitions.begin(), c->anyStateTransitions.end(), waitsOnTime);
        rt.quiet = rt.calm && state.clips.empty();
    }
}

// ---- Playback -----------------------------------------------------------------

void Animator::Play(std::string_view state) {
    Wake();
    Build();
    const AnimatorController* c = Controller();
    const int index = c ? c->FindState(state) : -1;
    if (index < 0) {
        Log::Warning("Animator on '" + GetNode().Path() + "' has no state '" + std::string(state) + "'", this);
        return;
    }
    // Only noted here; Tick makes the jump. A second Play before that tick replaces the first, and
    // playing the current state restarts it.
    _pending = index;
}

// The exit time and every condition must hold together. A condition on a missing parameter fails,
// even with IfNot.
bool Animator::Passes(const AnimatorTransition& t) const {
    // Normalised time isn't wrapped: in a looping state of 0.5 s, an exit time of 2 passes after 1
    // s. A non-looping state stops at 1, so a larger exit time never passes there. The small
    // margin absorbs float rounding.
    if (t.hasExitTime && _info.normalizedTime + 1e-5f < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        const Param* p = FindParam(c.id);
        if (!p) return false;
        // For the comparing modes a bool or trigger counts as 1 or 0, so Greater with threshold
        // 0.5 passes once it is set.
        const float value = p->type == EAnimatorParameterType::Float ? p->f
                            : p->type == EAnimatorParameterType::Int ? float(p->i)
                                                                     : (p->b ? 1.0f : 0.0f);
        bool ok = false;
        switch (c.mode) {
        case EConditionMode::If: ok = p->b; break;
        case EConditionMode::IfNot: ok = !p->b; break;
        case EConditionMode::Greater: ok = value > c.threshold; break;
        case EConditionMode::Less: ok = value < c.threshold; break;
        case EConditionMode::Equals: ok = value == c.threshold; break;
        case EConditionMode::NotEqual: ok = value != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears only the triggers that the fired transition names; other triggers stay set until a
// transition uses them or ResetTrigger is called.
void Animator::Consume(const AnimatorTransition& t) {
    ++_paramsVersion;
    for (const auto& c : t.conditions)
        if (Param* p = FindParam(c.id); p && p->type == EAnimatorParameterType::Trigger) p->b = false;
}

void Animator::RefreshInfo() const {
    const AnimatorController* c = _built;
    if (!c || _current < 0) {
        _info = {};
        return;
    }
    const AnimatorState& s = c->states[size_t(_current)];
    _info.name = s.name;
    _info.nameHash = s.nameHash;
    _info.index = _current;
    _info.length = _states[size_t(_current)].length;
    _info.loop = s.loop;
    // Holds the end of a non-looping state: with length 0.3, a time of 0.31 becomes 0.3 and the
    // normalised time exactly 1. The division below needs no check because EffectiveLength is
    // above zero.
    if (!s.loop) _time = std::min(_time, _info.length);
    _info.time = _time;
    _info.normalizedTime = _time / _info.length;
}

// Time and info are reset first because the clips and behaviours called below are handed them.
// Every clip gets Enter before any is sampled, so a clip capturing its base pose doesn't pick up
// another's first pose. Sampling at once shows the new state in the same tick.
void Animator::Enter(int index) {
    _current = index;
    _settledState = -1;
    _time = 0;
    RefreshInfo();
    StateRuntime& rt = _states[size_t(index)];
    std::fill(rt.onlyDrawn.begin(), rt.onlyDrawn.end(), int8_t(-1));
    std::fill(rt.skipped.begin(), rt.skipped.end(), uint8_t(0));
    for (size_t k = 0; k < rt.clips.size(); ++k)
        if (rt.clips[k] && rt.targets[k]) rt.clips[k]->Enter({*this, *rt.targets[k], 0, 0});
    Sample();
    // Behaviours may run game code that changes this animator; take a copy of the info.
    const AnimatorStateInfo info = _info;
    for (size_t k = 0; k < rt.behaviours.size(); ++k)
        if (rt.behaviours[k]) rt.behaviours[k]->OnStateEnter(*this, info);
}

// Skipped poses are made up before any clip gets Exit, so each clip leaves from the pose it would
// have had when drawn. Leaves _current alone, which the callers then change.
void Animator::ExitClips() {
    if (_current < 0 || size_t(_current) >= _states.size()) return;
    CatchUpSkipped();
    StateRuntime& rt = _states[size_t(_current)];
    for (size_t k = 0; k < rt.clips.size(); ++k)
        if (rt.clips[k] && rt.targets[k]) rt.clips[k]->Exit({*this, *rt.targets[k], _time, _info.normalizedTime});
}

// A state left with skipped poses ends where it would have ended drawn, so
// whatever the clips leave behind (or capture next) is the same either way.
void Animator::CatchUpSkipped() {
    StateRuntime& rt = _states[size_t(_current)];
    for (size_t k = 0; k < rt.skipped.size(); ++k)
        if (rt.skipped[k]) {
            // The flag is set only where both clip and target exist, so neither needs a null check
            // here.
            rt.skipped[k] = 0;
            rt.clips[k]->Sample({*this, *rt.targets[k], _time, _info.normalizedTime});
        }
}

// Behaviours are told after the clips have ended, while _current still names the state being left.
void Animator::Exit() {
    if (_current < 0) return;
    ExitClips();
    const AnimatorStateInfo info = _info;
    StateRuntime& rt = _states[size_t(_current)];
    for (size_t k = 0; k < rt.behaviours.size(); ++k)
        if (rt.behaviours[k]) rt.behaviours[k]->OnStateExit(*this, info);
}

namespace {
// Whether every component under `node` (inactive ones included) only draws,
// leaving out the animator that asks.
bool SubtreeOnlyDraws(const Node& node, const Component& asking) {
    for (const auto& c : node.Components())
        if (c.get() != &asking && !c->OnlyDraws()) return false;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (!SubtreeOnlyDraws(*node.Child(i), asking)) return false;
    return true;
}
} // namespace

bool Animator::OnlyDrawn(StateRuntime& rt, size_t k) {
    // Walks the subtree at most once per visit, and only when nothing is drawn; Enter resets the
    // answer to -1.
    if (rt.onlyDrawn[k] < 0) rt.onlyDrawn[k] = SubtreeOnlyDraws(*rt.targets[k], *this) ? 1 : 0;
    return rt.onlyDrawn[k] == 1;
}

void Animator::Sample() {
    StateRuntime& rt = _states[size_t(_current)];
    if (rt.clips.empty()) return;
    const World* world = TryGetWorld();
    // Without a world the animator counts as drawn, so a Tick called directly still poses its
    // clips.
    const bool drawn = !world || world->IsDrawn();
    for (size_t k = 0; k < rt.clips.size(); ++k) {
        if (!rt.clips[k] || !rt.targets[k]) continue;
        const ClipContext ctx{*this, *rt.targets[k], _time, _info.normalizedTime};
        if (!drawn && OnlyDrawn(rt, k)) {
            rt.clips[k]->Skip(ctx);
            rt.skipped[k] = 1;
        } else {
            rt.clips[k]->Sample(ctx);
            rt.skipped[k] = 0;
        }
    }
}

void Animator::Tick(float dt) {
    Wake();
    Build();
    const AnimatorController* c = _built;
    if (!c || _states.empty()) return;
    if (_pending >= 0) {
        // Cleared before Exit and Enter, so a Play made by a behaviour during either is kept for
        // the next tick. The new state starts at time 0; this tick's dt isn't added to it.
        const int target = std::exchange(_pending, -1);
        Exit();
        Enter(target);
        return;
    }
    if (_current < 0) {
        Enter(c->DefaultStateIndex());
        return;
    }
    const AnimatorState& state = c->states[size_t(_current)];
    // With dt 0.02, a state speed of 2 and an animator speed of 0.5, the state advances by 0.02 s.
    _time += dt * StateSpeed();
    RefreshInfo();
    const bool quiet = _states[size_t(_current)].quiet;
    // Nothing to pose, nobody to tell, and no transition can fire on the same parameters.
    if (quiet && SettledHere()) return;
    // The pose of this frame first, so a clip's last frame is shown before an
    // exit-time transition leaves it.
    Sample();

    // One transition per update, any-state ones first; an any-state transition
    // into the current state would restart it every frame, so it is skipped.
    const AnimatorTransition* fire = nullptr;
    // The first passing transition in authored order wins.
    for (const auto& t : c->anyStateTransitions)
        if (t.toIndex != _current && Passes(t)) {
            fire = &t;
            break;
        }
    // Unlike any-state transitions, a state's own may lead back to itself, which restarts it.
    if (!fire)
        for (const auto& t : state.transitions)
            if (Passes(t)) {
                fire = &t;
                break;
            }
    if (fire) {
        Consume(*fire);
        Exit();
        Enter(fire->toIndex);
        return;
    }
    StateRuntime& rt = _states[size_t(_current)];
    // Reached only when every transition has just failed, so the result holds until the parameter
    // version changes. States that wait on time are left out, as theirs could pass later with no
    // write.
    if (rt.calm) {
        _settledState = _current;
        _settledVersion = _paramsVersion;
    }
    const AnimatorStateInfo info = _info;
    for (size_t k = 0; k < rt.behaviours.size(); ++k)
        if (rt.behaviours[k]) rt.behaviours[k]->OnStateUpdate(*this, info);
}

void Animator::Update() {
    World* w = TryGetWorld();
    if (!w) return;
    const Time& t = w->GetTime();
    Tick(_unscaledTime ? t.UnscaledDeltaTime() : t.DeltaTime());
    if (Settled()) FallAsleep(*w);
}

// ---- Sleeping -------------------------------------------------------------------

bool Animator::Settled() const {
    // A pending Play or a changed controller is work for the next tick, so it rules out sleep.
    if (_asleep || _current < 0 || _pending >= 0 || _built != Controller() || size_t(_current) >= _states.size())
        return false;
    const StateRuntime& rt = _states[size_t(_current)];
    if (!rt.calm || !SettledHere()) return false;
    // A quiet state may sleep even while drawn; one with clips only while their poses are being
    // skipped.
    return rt.quiet || WaitsForDrawing(rt);
}

// Every clip waited this tick for a picture and has nothing of its own to keep up.
bool Animator::WaitsForDrawing(const StateRuntime& rt) const {
    for (size_t k = 0; k < rt.clips.size(); ++k)
        if (rt.clips[k] && rt.targets[k] && (!rt.skipped[k] || rt.clips[k]->Integrates())) return false;
    return true;
}

float Animator::StateSpeed() const {
    const AnimatorState& state = _built->states[size_t(_current)];
    float speed = state.speed * _speed;
    // Id 0 means the state has no speed parameter.
    if (state.speedParameterId) speed *= GetFloat(state.speedParameterId);
    return speed;
}

// The world's clock as far as this animator would have ticked by now: this
// frame's tick still lies ahead until the frame's updates pass its place.
double Animator::Clock(const World& world) const {
    const Time& t = world.GetTime();
    double clock = _unscaledTime ? t.UnscaledTime() : t.GameTime();
    // A wake before this frame's tick must not count the frame twice: at clock 10.00 with a delta
    // of 0.02 this gives 9.98, and the tick adds the rest.
    if (!world.UpdatedThisFrame(*this)) clock -= _unscaledTime ? t.UnscaledDeltaTime() : t.FrameDeltaTime();
    return clock;
}

// The speed can be frozen because SetSpeed and every parameter write wake the animator first.
void Animator::FallAsleep(const World& world) {
    _asleep = true;
    _sleepTime = _time;
    _sleepSpeed = StateSpeed();
    // Called right after this frame's tick: the clock as it stands.
    _sleepClock = _unscaledTime ? world.GetTime().UnscaledTime() : world.GetTime().GameTime();
    // The second argument is true when clips are waiting to be drawn, false for a quiet state.
    SetSleeping(true, !_states[size_t(_current)].quiet);
}

// Reads only this animator's own state (not the controller, which may be gone
// when the world is torn down).
void Animator::CatchUpClock() const {
    const World* w = TryGetWorld();
    if (!w || _current < 0 || size_t(_current) >= _states.size()) return;
    const StateRuntime& rt = _states[size_t(_current)];
    // Asleep at time 1.5 and clock 10 with speed 0.5, clock 14 gives 3.5. Counting from the moment
    // of falling asleep lets this run repeatedly without adding time twice. The clocks are
    // subtracted as doubles to keep precision when they are large.
    _time = _sleepTime + float(Clock(*w) - _sleepClock) * _sleepSpeed;
    if (!rt.loop) _time = std::min(_time, rt.length);
    _info.time = _time;
    _info.normalizedTime = _time / rt.length;
}

// Brings the time up to date at the old speed before the caller changes anything. Costs nothing
// when awake.
void Animator::Wake() {
    if (!_asleep) return;
    CatchUpClock();
    _asleep = false;
    SetSleeping(false);
}

void Animator::OnEnable() {
    _asleep = false; // the state starts again anyway
    Build();
    // Makes the next Tick enter the default state, unless a Play is pending, which goes first.
    // Parameters are left as they were.
    _current = -1;
}

void Animator::OnDisable() {
    // Wakes first so the clips end at the caught-up time.
    Wake();
    // Poses go back to their authored values so pooled objects come back clean.
    ExitClips();
    _current = -1;
}

// Frees this animator's clip and behaviour copies. _current may still hold an index, which is why
// other methods check it against the size of _states.
void Animator::OnDestroy() { _states.clear(); }

} // namespace engine
