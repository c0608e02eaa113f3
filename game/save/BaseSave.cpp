#include "game/save/BaseSave.h"

#include <stdexcept>

#include "game/save/SaveDataModel.h"

namespace game {

bool BaseSave::Save() {
    if (!_store) throw std::logic_error(std::string(TypeName()) + " is saved before it was registered with the save store");
    // Serialise before touching the file: a failure here leaves the old file intact.
    SerializeInto(_text);
    return _store->Write(*this, _text);
}

bool BaseSave::LooksEmpty(const SaveJsonReader&) const { return false; }

} // namespace game
