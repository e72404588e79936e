#include "platform/ui/flow_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/render_settings.h"
#include "platform/ui/free_space.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/screen_cover.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slide_rail.h"

namespace engine {

const ClassInfo& FlowLayout::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<FlowLayout>("FlowLayout")
                                              .Field("columns", &FlowLayout::columns)
                                              .Field("maxColumns", &FlowLayout::maxColumns)
                                              .Field("padding", &FlowLayout::padding)
                                              .Field("avoidCovers", &FlowLayout::avoidCovers)
                                              .Property("chosenArea", [](const FlowLayout& f) { return f.chosenArea().ToString(); }));
  return info;
}

namespace {

using Item = FlowLayout::Item;
using Row = FlowLayout::Row;

bool JoinsRun(const Item& previous, const Item& it) {
  return it.interactive && previous.interactive && it.size == previous.size;
}

// How many of a run's `left` items go on its next row. A run that would end on one button
// alone under full rows of three or more moves one down, so its last two rows hold two each
// and the odd one out does not sit on its own (ten buttons in threes: 3, 3, 2, 2).
size_t NextRowCount(size_t left, int columns) {
  const size_t cols = static_cast<size_t>(columns);
  if (cols >= 3 && left == cols + 1) return cols - 1;
  return std::min(left, cols);
}

// Rows are runs of consecutive items: each keeps where its run starts and how long it is.
void BuildRows(const std::vector<Item>& items, int columns, const Vector2& spacing, std::vector<Row>& rows) {
  rows.clear();
  for (size_t start = 0; start < items.size();) {
    size_t end = start + 1;
    while (end < items.size() && JoinsRun(items[end - 1], items[end])) ++end;
    for (size_t first = start; first < end;) {
      const size_t count = NextRowCount(end - first, columns);
      Row r{first, count, 0, 0, false};
      for (size_t i = first; i < first + count; ++i) {
        r.width += (i == first ? 0 : spacing.x) + items[i].size.x;
        r.height = std::max(r.height, items[i].size.y);
        r.interactive = r.interactive || items[i].interactive;
      }
      rows.push_back(r);
      first += count;
    }
    start = end;
  }
}

// A caption's rectangle is often wider than its words: only rows with something to press set
// the block's width, unless there are none.
Vector2 BlockSize(const std::vector<Row>& rows, const Vector2& spacing) {
  Vector2 s{0, 0};
  bool anyInteractive = false;
  for (const Row& r : rows) anyInteractive = anyInteractive || r.interactive;
  for (const Row& r : rows) {
    if (!anyInteractive || r.interactive) s.x = std::max(s.x, r.width);
    s.y += r.height;
  }
  if (!rows.empty()) s.y += spacing.y * static_cast<float>(rows.size() - 1);
  return s;
}

}  // namespace

void FlowLayout::ArrangeChildren(RectTransform& self, const Rect& own) {
  std::vector<Item>& items = items_;
  std::vector<Row>& rows = rows_;
  items.clear();
  std::vector<Rect> anchored;  // siblings that place themselves in a corner: kept clear
  for (Transform* child : transform().children()) {
    GameObject& o = child->gameObject();
    if (!o.activeSelf()) continue;
    auto* rt = o.GetComponent<RectTransform>();
    if (!rt || !(rt->anchorMin() == rt->anchorMax())) continue;
    if (auto* corner = o.GetComponent<SafeAnchor>()) {
      corner->FitSelf(*rt, own);  // where the pass will put it, now
      rt->SyncWithin(own);
      anchored.push_back(rt->screenRect());
      continue;
    }
    bool interactive = o.GetComponent<Selectable>() != nullptr;
    items.push_back({rt, rt->sizeDelta(), interactive});
  }
  if (items.empty()) return;

  // A panel on a slide rail is laid out where it comes to rest (local 0), not where it is
  // on its way, so its buttons do not move about while it slides.
  Vector2 shift{0, 0};
  if (const Transform* holder = transform().parent())
    if (const auto* rail = holder->gameObject().GetComponent<SlideRail>())
      shift = Vector2{transform().localPosition().x, transform().localPosition().y} * rail->unit();
  auto local = [&](const Rect& screen) {
    Rect r = ScreenToLocalRect(transform(), screen);
    return Rect{r.x + shift.x, r.y + shift.y, r.width, r.height};
  };
  // The free part: inside the safe area, outside the reserved ad placements.
  Rect area = Intersection(own, local(SafeAreaRect(ScreenSize::width(), ScreenSize::height())));
  std::vector<Rect> taken;
  if (avoidCovers)
    for (const Rect& r : ScreenCover::Instance().Reserved()) taken.push_back(local(r));
  for (const Rect& r : anchored) taken.push_back(local(r));
  std::vector<Rect> candidates = FreeRects(area, taken);
  if (candidates.empty()) candidates.push_back(area);

  const int preferred = std::max(1, columns);
  const int most = std::max(preferred, maxColumns);
  struct Plan {
    Rect area;
    int cols = 0;
    float scale = -1;
  } best;
  for (const Rect& c : candidates) {
    Rect inner{c.x + padding, c.y + padding, c.width - 2 * padding, c.height - 2 * padding};
    if (inner.width <= 0 || inner.height <= 0) continue;
    for (int cols = 1; cols <= most; ++cols) {
      BuildRows(items, cols, spacing, rows);
      Vector2 block = BlockSize(rows, spacing);
      float s = std::min({1.0f, inner.width / std::max(1.0f, block.x), inner.height / std::max(1.0f, block.y)});
      bool better = s > best.scale + 1e-3f;
      if (!better && std::fabs(s - best.scale) <= 1e-3f) {
        int d = std::abs(cols - preferred), bd = std::abs(best.cols - preferred);
        better = d < bd || (d == bd && inner.width * inner.height > best.area.width * best.area.height);
      }
      if (better) best = {inner, cols, s};
    }
  }
  if (best.scale <= 0) return;  // no room at all: leave the elements where they are
  chosen_ = best.area;
  scale_ = best.scale;

  const float s = best.scale;
  BuildRows(items, best.cols, spacing, rows);
  Vector2 block = BlockSize(rows, spacing);
  float y = best.area.center().y + block.y * s * 0.5f;
  const Vector2 centre = own.center();
  for (const Row& row : rows) {
    // The block's scale is set by the buttons; a title or caption wider than the free part
    // shrinks on its own row, so it is never cut off at a screen edge or hidden by an ad.
    const float rowScale =
        !row.interactive && row.width * s > best.area.width ? best.area.width / std::max(1.0f, row.width) : s;
    float x = best.area.center().x - row.width * rowScale * 0.5f;
    for (size_t i = row.first; i < row.first + row.count; ++i) {
      const Item* it = &items[i];
      RectTransform& rt = *it->rt;
      Transform& t = rt.transform();
      // A scale someone else drives (a tween) is theirs; otherwise the fit's scale.
      auto written = writtenScale_.find(&t);
      float current = t.localScale().x;
      bool ours = written == writtenScale_.end() ? current == 1.0f : current == written->second;
      float k = ours ? rowScale : current;
      if (ours && current != rowScale) t.SetLocalScale({rowScale, rowScale, t.localScale().z});
      if (ours) writtenScale_[&t] = rowScale;
      Vector2 mid{x + it->size.x * rowScale * 0.5f, y - row.height * rowScale * 0.5f};
      Vector2 pivotOffset{(rt.pivot().x - 0.5f) * it->size.x * k, (rt.pivot().y - 0.5f) * it->size.y * k};
      Vector2 pos = mid + pivotOffset - centre;
      if (!(rt.anchorMin() == Vector2{0.5f, 0.5f}) || !(rt.anchoredPosition() == pos))
        rt.Set({0.5f, 0.5f}, {0.5f, 0.5f}, pos, it->size, rt.pivot());
      x += (it->size.x + spacing.x) * rowScale;
    }
    y -= row.height * rowScale + spacing.y * s;
  }
  (void)self;
}

}  // namespace engine
