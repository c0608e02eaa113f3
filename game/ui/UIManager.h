#pragma once
// The window manager: opens windows by type (loading their templates by key,
// asynchronously), keeps the table of windows that exist, forwards data
// updates, and destroys a window once its hide animation has ended. One
// instance for the whole process, so a window can outlive a scene change.
//
//   uiManager.Show(EWindowType::MapWindow, std::make_shared<MapWindowData>(...));
//   uiManager.Hide(EWindowType::MapWindow);
//
// A type counts as showing from the moment its template load starts, so a
// second Show while the first is still loading is refused like any other
// Show of a window that is already up (IsShow still reports only registered
// windows).
#include <map>
#include <memory>
#include <set>

#include "engine/scene/Component.h"
#include "engine/signals/Connection.h"
#include "game/common/IUIManager.h"
#include "game/common/EWindowType.h"

namespace engine {
class Camera;
class Container;
class Node;
class Prefab;
} // namespace engine

namespace game {

class BaseWindow;
class CustomTemplateFactory;
class IWindowTemplateLoader;

class UIManager : public engine::Component, public IUIManager {
public:
    engine::Node* windowContainer = nullptr; // parent of the window copies (this node when unset)
    engine::Camera* uiCamera = nullptr;

    void DescribeFields(engine::FieldVisitor& f) override;
    void Inject(engine::Resolver& r) override;
    void OnDestroy() override;

    void Show(EWindowType type, std::shared_ptr<IBaseWindowData> data = nullptr) override;
    void UpdateWindow(EWindowType type, std::shared_ptr<IBaseWindowData> data) override;
    void Hide(EWindowType type) override;
    bool IsShow(EWindowType type) const override;
    engine::Camera* UICamera() const { return uiCamera; }

    bool IsLoading(EWindowType type) const { return _loading.count(type) != 0; }
    BaseWindow* FindWindow(EWindowType type) const;
    size_t WindowCount() const { return showedWindows.size(); }

    // A window object destroyed by something else (a scene teardown) leaves the table.
    void ForgetWindow(BaseWindow& window);
    // For tests and tools: where templates come from.
    void SetTemplateLoader(IWindowTemplateLoader* loader) { _loader = loader; }

private:
    void OnTemplateLoaded(EWindowType type, std::shared_ptr<IBaseWindowData> data, const engine::Prefab* prefab);
    void ProcessWindowChangeShowState(EWindowType type, bool isShow);
    engine::Node* Instantiate(const engine::Prefab& prefab);

    std::map<EWindowType, BaseWindow*> showedWindows;
    // The hide-end listener of each window being hidden.
    std::map<EWindowType, engine::ScopedConnection> _hiding;
    std::set<EWindowType> _loading;
    IWindowTemplateLoader* _loader = nullptr;
    CustomTemplateFactory* customTemplateFactory = nullptr;
    engine::Container* _container = nullptr; // when no factory is bound
};

} // namespace game
