/*
 * Owns the objects of a scene and files the live ones by name and by tag, so that a lookup reads
 * one short list. Add and Take move ownership in and out, and keep the live count and both indexes
 * in step. The object list and the index lists run in serial order, so a search returns the lowest
 * serial that qualifies. Filing or unfiling an object raises the lookup stamp, which tells holders
 * of kept answers to ask again. SceneManager passes its calls to the current World.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {
  GameObject::NoteLookupChange();
}

Scene::~Scene() { GameObject::NoteLookupChange(); }

std::vector<GameObject*> Scene::objects() const {
  std::vector<GameObject*> out;
  // live_ only sizes the allocation; the destroyed() test decides what goes in.
  out.reserve(live_);
  for (const auto& o : objects_)
    if (!o->destroyed()) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->destroyed() && !o->transform().parent()) out.push_back(o.get());
  return out;
}

void Scene::Add(std::unique_ptr<GameObject> o) {
  o->scene_ = this;
  GameObject* raw = o.get();
  // Keep creation order even when an object moves in from another scene.
  auto pos = std::upper_bound(objects_.begin(), objects_.end(), raw->serial_,
                              [](uint64_t s, const std::unique_ptr<GameObject>& g) { return s < g->serial_; });
  // With serials 3, 7 and 9 present, 5 lands between 3 and 7. From here o is empty, so the rest
  // uses raw.
  objects_.insert(pos, std::move(o));
  if (!raw->destroyed_) {
    ++live_;
    IndexName(raw);
    IndexTag(raw);
  }
}

std::unique_ptr<GameObject> Scene::Take(GameObject* o) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
  // Null tells the caller that the object is not held by this scene; otherwise the caller now owns
  // it.
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<GameObject> out = std::move(*it);
  objects_.erase(it);
  // Mirrors Add, which counts and files only objects that are not destroyed.
  if (!o->destroyed_) Unindex(o);
  return out;
}

static void InsertBySerial(std::vector<GameObject*>& v, GameObject* o) {
  auto pos = std::upper_bound(v.begin(), v.end(), o->serial(), [](uint64_t s, GameObject* g) { return s < g->serial(); });
  v.insert(pos, o);
}

// The lists are in serial order (InsertBySerial): the object is found by its serial, not by
// a look at every object with the same name or tag ("Untagged" is most of a scene).
static void Erase(std::vector<GameObject*>& v, GameObject* o) {
  // The binary search relies on an object's serial staying the same while it is filed.
  auto first = std::lower_bound(v.begin(), v.end(), o->serial(), [](GameObject* g, uint64_t s) { return g->serial() < s; });
  for (auto it = first; it != v.end() && (*it)->serial() == o->serial(); ++it)
    if (*it == o) {
      v.erase(it);
      return;
    }
  v.erase(std::remove(v.begin(), v.end(), o), v.end());  // not where its serial says: look everywhere
}

void Scene::IndexName(GameObject* o) {
  InsertBySerial(byName_[o->name()], o);
  GameObject::NoteLookupChange();
}
void Scene::IndexTag(GameObject* o) {
  InsertBySerial(byTag_[o->tag()], o);
  GameObject::NoteLookupChange();
}

// oldName must be the name the object was filed under: once renamed, o->name() would lead to
// another list. No stamp is raised here; Unindex raises it itself.
void Scene::UnindexName(GameObject* o, const std::string& oldName) {
  auto it = byName_.find(oldName);
  if (it == byName_.end()) return;
  Erase(it->second, o);
  // Dropping empty lists keeps the map from growing with names no longer in use.
  if (it->second.empty()) byName_.erase(it);
}

void Scene::UnindexTag(GameObject* o, const std::string& oldTag) {
  auto it = byTag_.find(oldTag);
  if (it == byTag_.end()) return;
  Erase(it->second, o);
  if (it->second.empty()) byTag_.erase(it);
}

void Scene::Unindex(GameObject* o) {
  GameObject::NoteLookupChange();
  // Teardown skips the list searches for each object, while the stamp and the live count still
  // change.
  if (!tearingDown_) {
    UnindexName(o, o->name());
    UnindexTag(o, o->tag());
  }
  if (live_ > 0) --live_;
}

GameObject* Scene::FindByName(std::string_view name, bool activeOnly) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  // Inactive objects stay filed and are passed over here, so the index does not depend on the
  // active flag.
  for (GameObject* o : it->second)
    if (!o->destroyed() && (!activeOnly || o->activeInHierarchy())) return o;
  return nullptr;
}

GameObject* Scene::FindByTag(std::string_view tag, bool activeOnly) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return nullptr;
  for (GameObject* o : it->second)
    if (!o->destroyed() && (!activeOnly || o->activeInHierarchy())) return o;
  return nullptr;
}

// Appends without clearing out, so results from several scenes can be gathered in one list.
void Scene::CollectByTag(std::string_view tag, bool activeOnly, std::vector<GameObject*>& out) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return;
  for (GameObject* o : it->second)
    if (!o->destroyed() && (!activeOnly || o->activeInHierarchy())) out.push_back(o);
}

void SceneManager::LoadScene(const std::string& name) { World::current().LoadScene(name); }
void SceneManager::LoadScene(int buildIndex) { World::current().LoadScene(buildIndex); }
SceneInfo SceneManager::GetActiveScene() {
  Scene& s = World::current().activeScene();
  return {s.name(), s.buildIndex()};
}
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(World::current().buildList().size()); }

}  // namespace engine
