#pragma once
// Plays an AnimatorController on its node: named parameters, the current state,
// transitions, procedural clips and state behaviours. Advanced in Update with
// scaled time (or real time with `unscaledTime`), multiplied by Speed().
//
//   static const int kIsRunning = Animator::StringToHash("IsRunning");
//   animator->SetBool(kIsRunning, true);
//   animator->SetTrigger("ShowWindow");
//   for (auto* b : animator->GetBehaviours<WindowChangeStateMachineBehaviour>()) ...
//
// Parameters keep their values while the node is inactive and across re-enables;
// a re-enabled animator starts again from the default state.
//
// Two savings keep many animators cheap. One waiting in a state with nothing
// to play sleeps (out of the frame's updates) until something it reads
// changes; its clock is then read off the world's. And while nothing draws
// the world (World::IsDrawn), clips whose target subtree only draws are not
// posed; they catch up when drawing resumes or the state ends. A state whose
// clips all wait so sleeps too, until drawn again.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator : public Component {
public:
    // FNV-1a of the name: the id used by every parameter call.
    static constexpr int StringToHash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
        return int(h);
    }

    void DescribeFields(FieldVisitor& f) override;

    void SetController(const AnimatorController* controller);
    const AnimatorController* Controller() const { return _controllerRef.get() ? _controllerRef.get() : _controller; }

    void SetBool(int id, bool value);
    void SetFloat(int id, float value);
    void SetInteger(int id, int value);
    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool GetBool(int id) const;
    float GetFloat(int id) const;
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
    void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }

    // Playback speed of the whole animator (states have their own on top).
    float Speed() const { return _speed; }
    void SetSpeed(float speed) {
        Wake();
        _speed = speed;
    }

    // The current state; index -1 before the first update.
    const AnimatorStateInfo& CurrentState() const {
        if (_asleep) CatchUpClock();
        return _info;
    }
    bool IsInState(std::string_view name) const { return _current >= 0 && _info.name == name; }
    // Jumps to a state on the next update (no transition conditions checked).
    void Play(std::string_view state);

    // This animator's copies of the behaviours of every state.
    template <class T> std::vector<T*> GetBehaviours() {
        Build();
        std::vector<T*> out;
        for (auto& s : _states)
            for (auto& b : s.behaviours)
                if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }

    // Advances by `dt` seconds of animator time; Update calls it with the frame time.
    void Tick(float dt);

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Param {
        int id;
        EAnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct StateRuntime {
        std::vector<std::unique_ptr<AnimationClip>> clips;
        std::vector<Node*> targets; // null where the path was not found
        std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
        // Per clip, for this visit of the state: whether its target subtree only
        // draws (-1: not looked at yet), and whether its last pose was skipped.
        std::vector<int8_t> onlyDrawn;
        std::vector<uint8_t> skipped;
        float length = 1; // the state's EffectiveLength, fixed with the controller
        bool loop = true;
        // No behaviours and no transition waiting on time: while the parameters
        // stay as they were, only the clips have anything to do.
        bool calm = false;
        // No clips, no behaviours, no transition waiting on time: while the
        // parameters stay as they were, a tick only advances the clock.
        bool quiet = false;
    };

    // Builds the runtime states when the controller is new; every tick asks.
    void Build() {
        if (Controller() != _built) BuildStates();
    }
    void BuildStates();
    Param* FindParam(int id);
    const Param* FindParam(int id) const;
    Param& ParamForWrite(int id, EAnimatorParameterType type);
    bool Passes(const AnimatorTransition& t) const;
    void Consume(const AnimatorTransition& t);
    void Enter(int index);
    void ExitClips();
    void Exit();
    void Sample();
    bool OnlyDrawn(StateRuntime& rt, size_t k);
    void CatchUpSkipped();
    void RefreshInfo() const;
    bool Settled() const;
    bool WaitsForDrawing(const StateRuntime& rt) const;
    float StateSpeed() const;
    // The current state settled on the parameters as they are.
    bool SettledHere() const { return _settledState == _current && _settledVersion == _paramsVersion; }
    void FallAsleep(const World& world);
    void Wake();
    void CatchUpClock() const;
    double Clock(const World& world) const;

    AssetRef<AnimatorController> _controllerRef;
    const AnimatorController* _controller = nullptr;
    const AnimatorController* _built = nullptr;
    std::vector<StateRuntime> _states;
    std::vector<Param> _params;
    std::vector<int> _warnedIds;
    mutable AnimatorStateInfo _info;
    float _speed = 1;
    bool _unscaledTime = false;
    int _current = -1;
    int _pending = -1; // state asked for by Play
    mutable float _time = 0;
    int _paramsVersion = 0; // bumped by every parameter write
    // A quiet state whose transitions did not fire at this parameter version.
    int _settledState = -1;
    int _settledVersion = 0;
    // Asleep in a settled quiet state (see the top). The state's time is then
    // _sleepTime plus the world clock since _sleepClock at _sleepSpeed.
    bool _asleep = false;
    float _sleepTime = 0;
    float _sleepSpeed = 0;
    double _sleepClock = 0;
};

} // namespace engine
