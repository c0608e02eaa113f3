#include "game/save/BaseSave.h"

#include <stdexcept>

#include "game/save/SaveFileWriter.h"

namespace game {

void BaseSave::Save() {
    if (!_writer) throw std::logic_error(std::string(TypeName()) + " is saved before it was registered with the save store");
    // Serialise before touching the file: a failure here leaves the old file intact.
    std::string text = SerializeData();
    _writer->Write(_filePath, text);
}

} // namespace game
