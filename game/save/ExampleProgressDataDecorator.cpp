/*
 * Forwards both interfaces to the one document held by reference, which must outlive this
 * decorator.
 */
#include "game/save/ExampleProgressDataDecorator.h"

#include "game/save/ExampleProgressData.h"

namespace game {

int32_t ExampleProgressDataDecorator::ExampleIndex() const { return _data.ExampleIndex(); }
void ExampleProgressDataDecorator::UpdateIndex(int32_t newIndex) { _data.UpdateIndex(newIndex); }

} // namespace game
