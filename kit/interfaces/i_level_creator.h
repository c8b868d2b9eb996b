// A level manager's creation hook: the place for level-specific set-up work.
#pragma once

namespace Reusable::Interfaces {

class ILevelCreator {
public:
    virtual ~ILevelCreator() = default;
    virtual void CreateLevel() = 0;
};

} // namespace Reusable::Interfaces
