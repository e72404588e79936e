#pragma once
// A loaded scene: its objects in creation order, with name and tag indexes so lookups by
// name stay O(1) however large the scene grows.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  // Live objects in creation order (destroyed ones left out).
  std::vector<GameObject*> objects() const;
  std::vector<GameObject*> rootObjects() const;
  size_t objectCount() const { return live_; }

  // First object of that name in creation order (optionally active in the hierarchy only).
  GameObject* FindByName(std::string_view name, bool activeOnly) const;
  GameObject* FindByTag(std::string_view tag, bool activeOnly) const;
  void CollectByTag(std::string_view tag, bool activeOnly, std::vector<GameObject*>& out) const;

 private:
  friend class World;
  friend class GameObject;
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Index = std::unordered_map<std::string, std::vector<GameObject*>, Hash, std::equal_to<>>;
  void Add(std::unique_ptr<GameObject> o);
  std::unique_ptr<GameObject> Take(GameObject* o);  // moves an object to another scene
  void IndexName(GameObject* o);
  void UnindexName(GameObject* o, const std::string& oldName);
  void IndexTag(GameObject* o);
  void UnindexTag(GameObject* o, const std::string& oldTag);
  void Unindex(GameObject* o);
  // The whole scene is going: destroyed objects are left in the indexes (the lookups pass
  // over them) rather than erased one at a time, which would shift the long lists once per
  // object.
  void BeginTeardown() { tearingDown_ = true; }

  std::string name_;
  int buildIndex_;
  // Destroyed objects stay allocated until the scene unloads, so pointers kept by
  // components to them never dangle within the scene's lifetime.
  std::vector<std::unique_ptr<GameObject>> objects_;
  size_t live_ = 0;
  bool tearingDown_ = false;
  Index byName_;
  Index byTag_;
};

using SceneBuilder = std::function<void(Scene&)>;

struct SceneEntry {
  std::string name;
  SceneBuilder build;
};

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
};

// The calls game code makes to move between scenes; each takes effect at the start of the next frame.
struct SceneManager {
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static SceneInfo GetActiveScene();
  static int sceneCountInBuildSettings();
};

}  // namespace engine
