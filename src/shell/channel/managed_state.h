// State shared between commands for the life of the process, kept by type.
// Every type is registered once, before the application is built; after that
// the registry is only read, so lookups need no lock (the objects guard their
// own content).
#pragma once

#include <any>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace tavrun::shell {

class StateRegistry {
 public:
  // Registers a `T` made from `args`. Answers false, and keeps the first one,
  // when a `T` is already registered.
  template <class T, class... Args>
  bool manage(Args&&... args) {
    auto [it, inserted] = states_.try_emplace(std::type_index(typeid(T)));
    if (!inserted) return false;
    it->second = std::make_shared<T>(std::forward<Args>(args)...);
    return true;
  }

  // The registered `T`, or nullptr when none was registered.
  template <class T>
  T* get() const {
    auto it = states_.find(std::type_index(typeid(T)));
    return it == states_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  bool contains(std::type_index type) const { return states_.count(type) != 0; }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace tavrun::shell
