#pragma once
// Base of everything the catalogue holds by key: configuration assets,
// prefabs, materials, sprites, animator controllers, windows.
#include <string>

namespace engine {

class FieldVisitor;

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Key() const { return _key; }
    // Authored fields, read from the asset's JSON file.
    virtual void DescribeFields(FieldVisitor&) {}

private:
    friend class AssetCatalogue;
    std::string _key;
};

} // namespace engine
