#pragma once
#include <algorithm>
#include <vector>

namespace engine
{
/// The enabled components of one kind, for look-ups that run every frame: a scan of the scene's objects grows
/// with every part of every model on the map. A component joins in OnEnable and leaves in OnDisable, which
/// the scene runs on every deactivation, removal and unload; the list is in the order they were enabled.
template <class T> class EnabledList
{
  public:
    static const std::vector<T*>& All() { return Items(); }
    static void Join(T* c) { Items().push_back(c); }
    static void Leave(T* c) { std::erase(Items(), c); }

  private:
    static std::vector<T*>& Items()
    {
        static std::vector<T*> items;
        return items;
    }
};
} // namespace engine
