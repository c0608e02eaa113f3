#pragma once
// Marker base of every window's data record. Virtual so a window can check
// that it got the record type it expects.
namespace game {

class IBaseWindowData {
public:
    virtual ~IBaseWindowData() = default;
};

} // namespace game
