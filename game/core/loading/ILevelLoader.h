#pragma once
// Brings an island in and hands back its level data. A failed load ends the
// task with an exception whose message says what is missing; callers run it
// fire-and-forget, so the failure lands in the log as an unhandled error.
#include "engine/tasks/Task.h"

namespace engine {
class Node;
}

namespace game {

class ILevelData;
class ILevelLoadData;

class ILevelLoader {
public:
    virtual ~ILevelLoader() = default;
    virtual engine::Task<ILevelData*> LoadLevel(const ILevelLoadData& levelLoadData) = 0;
    // Where object-template levels are created.
    virtual void SetRoot(engine::Node* root) = 0;
    virtual void TryUnloadActiveLevel() = 0;
};

} // namespace game
