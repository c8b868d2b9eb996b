// AssetRef<T>: a field that names a shared asset ("@settings/Level1", "@templates/Bottle1",
// "@materials/Belt", "@sprites/circle"). Shared and read-only at run time.
#pragma once

#include <memory>
#include <string>

#include "platform/core/missing_reference.h"

namespace platform::core {

// Pairs a shared, read-only asset with a name. Both dereferencing operators go through deref,
// which reports an empty reference with T::kAssetKind, while the bool test, get and shared let a
// caller look without that.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<const T> asset, std::string name) : m_asset(std::move(asset)), m_name(std::move(name)) {}

    explicit operator bool() const { return m_asset != nullptr; }
    const T* get() const { return m_asset.get(); }
    const T& operator*() const { return deref(); }
    const T* operator->() const { return &deref(); }
    const std::string& name() const { return m_name; }
    const std::shared_ptr<const T>& shared() const { return m_asset; }
    // Compares asset pointers, not names: two empty references are equal whatever names they
    // carry.
    bool operator==(const AssetRef& o) const { return m_asset == o.m_asset; }

private:
    const T& deref() const {
        if (!m_asset) throwMissingReference(nullptr, nullptr, T::kAssetKind);
        return *m_asset;
    }
    std::shared_ptr<const T> m_asset;
    std::string m_name;
};

} // namespace platform::core
