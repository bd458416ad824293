// SPDX-License-Identifier: MIT
#pragma once
// The objects of a class that are alive, in the order they were made: the class adds itself in
// its constructors and removes itself in its destructor. For finding the few instances of a
// class without a walk over the scene tree. Main thread only.
#include <vector>

namespace engine {

template <typename T>
class LiveList {
 public:
  static const std::vector<T*>& All() { return List(); }
  static void Add(T* object) { List().push_back(object); }
  static void Remove(T* object) { std::erase(List(), object); }

 private:
  static std::vector<T*>& List() {
    static std::vector<T*> list;
    return list;
  }
};

}  // namespace engine
