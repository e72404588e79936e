/*
 * Finds operations and fields by name, walking from a class's own table up through its base_
 * chain. An entry in a derived class thus hides a base entry of the same name in the Find methods,
 * while the All lists hold both. The pointers returned lead into the tables themselves, so they
 * are valid only while those tables live and stay unchanged.
 */
#include "platform/core/class_info.h"

namespace engine {

const OperationInfo* ClassInfo::FindOperation(std::string_view op) const {
  for (const ClassInfo* c = this; c; c = c->base_)
    for (const auto& o : c->ops_)
      if (o.name == op) return &o;
  return nullptr;
}

const FieldInfo* ClassInfo::FindField(std::string_view field) const {
  for (const ClassInfo* c = this; c; c = c->base_)
    for (const auto& f : c->fields_)
      if (f.name == field) return &f;
  return nullptr;
}

std::vector<const FieldInfo*> ClassInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  for (const ClassInfo* c = this; c; c = c->base_)
    for (const auto& f : c->fields_) out.push_back(&f);
  return out;
}

std::vector<const OperationInfo*> ClassInfo::AllOperations() const {
  std::vector<const OperationInfo*> out;
  for (const ClassInfo* c = this; c; c = c->base_)
    for (const auto& o : c->ops_) out.push_back(&o);
  return out;
}

}  // namespace engine
