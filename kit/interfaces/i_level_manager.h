// What every level manager offers: choosing the level content of the scene.
#pragma once

namespace Reusable::Interfaces {

class ILevelManager {
public:
    virtual ~ILevelManager() = default;
    virtual void SetupLevelIndex() = 0;
};

} // namespace Reusable::Interfaces
