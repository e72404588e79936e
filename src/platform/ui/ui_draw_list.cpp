// The interface's draw list: every visible element of every canvas, in screen pixels and in
// draw order, with the colours the drawer shows.
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"

namespace engine {

namespace {
constexpr Color kFocusRing{1.0f, 0.85f, 0.2f, 0.95f};
// In the graphic's local units and added on each side, so the ring scales along with the element.
constexpr float kFocusRingWidth = 5.0f;
}  // namespace

// Layout runs first, so that the positions read afterwards are up to date. Each canvas is then
// walked depth first, and an item appended later belongs on top of the earlier ones.
std::vector<UIDrawItem> EventSystem::CollectDrawList() {
  Layout();
  std::vector<UIDrawItem> out;
  for (Canvas* root : CanvasesInDrawOrder()) {
    struct Walker {
      Canvas* root;
      std::vector<UIDrawItem>& out;
      void Visit(Transform& t, float parentAlpha) {
        GameObject& o = t.gameObject();
        // Leaving here drops the whole subtree, not just this object.
        if (!o.activeInHierarchy()) return;
        // A nested canvas with its own sorting does not follow this root's order, so its subtree
        // is left out of this walk.
        if (&t != &root->transform())
          if (auto* c = o.GetComponent<Canvas>(); c && c->overrideSorting && c->isActiveAndEnabled()) return;
        float alpha = parentAlpha;
        // Alphas multiply on the way down: 0.5 under 0.5 gives 0.25. A group that ignores its
        // parents starts afresh from its own alpha.
        for (CanvasGroup* g : o.GetComponents<CanvasGroup>())
          if (g->enabled()) alpha = g->ignoreParentGroups ? Mathf::Clamp01(g->alpha) : alpha * Mathf::Clamp01(g->alpha);
        // An object's own graphics come before its children, so the children cover it.
        for (Graphic* g : o.GetComponents<Graphic>())
          if (g->isActiveAndEnabled()) Emit(*g, alpha);
        for (Transform* k : t.children()) Visit(*k, alpha);
      }
      void Emit(Graphic& g, float alpha) {
        const RectTransform* rt = g.rectTransform();
        if (!rt) return;
        Color c = g.color;
        // Only a Selectable whose target is this very graphic tints it; another graphic on the
        // same object keeps its colour.
        for (Selectable* s : g.gameObject().GetComponents<Selectable>())
          if (s->isActiveAndEnabled() && s->tintTarget() == &g) {
            Color t = s->currentTint();
            c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
          }
        c.a *= alpha;
        // Nothing is emitted for a fully transparent graphic, and that includes its shadow and
        // focus ring.
        if (c.a <= 0) return;
        UIDrawItem item;
        item.object = &g.gameObject();
        item.color = c;
        item.canvasSortingOrder = root->sortingOrder;
        rt->GetWorldCorners(item.corners, false);
        const Transform& tr = g.transform();
        if (auto* text = dynamic_cast<Text*>(&g)) {
          if (text->text.empty()) return;
          item.kind = UIDrawItem::Kind::Text;
          item.text = text->text;
          item.font = text->font;
          item.fontSize = text->fontSize;
          item.lineSpacing = text->lineSpacing;
          item.alignment = text->alignment;
          item.fontStyle = text->fontStyle;
          item.horizontalOverflow = text->horizontalOverflow;
          item.verticalOverflow = text->verticalOverflow;
          // The length of one local unit after the transform. Subtracting the transformed origin
          // cancels the position and leaves scale and rotation; a uniform scale of 2 gives 2.
          item.pixelScale = (tr.TransformPoint({0, 1, 0}) - tr.TransformPoint({0, 0, 0})).magnitude();
          if (text->shadowColor.a > 0) {
            // The same text moved by the offset, drawn first so the glyphs cover it; it fades
            // with the text (its own colour, its group's alpha, its button's tint), so a text
            // faded out leaves no dark ghost behind.
            UIDrawItem shadow = item;
            shadow.color = text->shadowColor;
            shadow.color.a *= c.a;
            // The offset is also taken as a difference of two points, so it turns and scales with
            // the text without adding its position.
            Vector3 shift = tr.TransformPoint({text->shadowOffset.x, text->shadowOffset.y, 0}) - tr.TransformPoint({0, 0, 0});
            for (Vector3& corner : shadow.corners) corner = corner + shift;
            out.push_back(std::move(shadow));
          }
        } else {
          // Triangles in the graphic's local space. They stay local until the shadow and the ring
          // have been built from them.
          std::vector<Image::Vertex> local;
          if (auto* image = dynamic_cast<Image*>(&g)) {
            local = image->BuildGeometry();
            if (image->sprite) item.texture = image->sprite->texture();
          } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
            Rect r = rt->rect();
            Rect uv = raw->uvRect;
            // The corners run from bottom left up and round to bottom right; the two triangles
            // share the diagonal from a to cc.
            Vector2 a{r.xMin(), r.yMin()}, b{r.xMin(), r.yMax()}, cc{r.xMax(), r.yMax()}, d{r.xMax(), r.yMin()};
            Vector2 ua{uv.xMin(), uv.yMin()}, ub{uv.xMin(), uv.yMax()}, uc{uv.xMax(), uv.yMax()}, ud{uv.xMax(), uv.yMin()};
            local = {{a, ua}, {b, ub}, {cc, uc}, {a, ua}, {cc, uc}, {d, ud}};
            item.texture = raw->texture;
          } else {
            // A graphic that is not Text, Image or RawImage adds nothing to the list.
            return;
          }
          if (local.empty()) return;
          auto* image = dynamic_cast<Image*>(&g);
          if (image && image->shadowColor.a > 0) {
            // The shadow first, so the image covers it: the same shape moved by the offset.
            UIDrawItem shadow = item;
            // Dividing c.a by the image's own alpha leaves tint times group alpha. Own 0.5, tint
            // 0.5 and group 0.8 make c.a 0.2, and 0.2 / 0.5 = 0.4 is what the shadow's alpha is
            // multiplied by.
            shadow.color = image->shadowColor;
            // It fades with the image: its group's alpha and its button's tint.
            shadow.color.a *= std::min(1.0f, g.color.a > 0 ? c.a / g.color.a : alpha);
            // The shadow keeps the image's shape but not its picture.
            shadow.texture = {};
            for (const Image::Vertex& v : local) {
              Vector3 w = tr.TransformPoint({v.position.x + image->shadowOffset.x, v.position.y + image->shadowOffset.y, 0});
              shadow.triangles.push_back({{w.x, w.y}, v.uv});
            }
            out.push_back(std::move(shadow));
          }
          // Appended after the shadow and before the graphic, so the ring covers the one and lies
          // under the other.
          if (Selectable* s = g.gameObject().GetComponent<Selectable>(); s && s->focused() && s->tintTarget() == &g) {
            // The focus ring: the same shape grown by a few units on every side, under it.
            UIDrawItem ring = item;
            ring.color = kFocusRing;
            // The ring follows the group's alpha only; the graphic's colour and tint do not dim
            // it.
            ring.color.a *= alpha;
            ring.texture = {};
            Rect r = rt->rect();
            Vector2 mid{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
            // Growing about the middle by a factor adds the same width on both sides: 100 units
            // become 110, factor 1.1, and an edge 50 from the middle moves to 55. A side of zero
            // keeps factor 1 to avoid the division.
            float sx = r.width > 0 ? (r.width + 2 * kFocusRingWidth) / r.width : 1;
            float sy = r.height > 0 ? (r.height + 2 * kFocusRingWidth) / r.height : 1;
            for (const Image::Vertex& v : local) {
              Vector2 p{mid.x + (v.position.x - mid.x) * sx, mid.y + (v.position.y - mid.y) * sy};
              Vector3 w = tr.TransformPoint({p.x, p.y, 0});
              ring.triangles.push_back({{w.x, w.y}, v.uv});
            }
            out.push_back(std::move(ring));
          }
          // Converted in place as the last step, since the shadow and the ring above needed the
          // local positions.
          for (Image::Vertex& v : local) {
            Vector3 w = tr.TransformPoint({v.position.x, v.position.y, 0});
            v.position = {w.x, w.y};
          }
          item.triangles = std::move(local);
        }
        out.push_back(std::move(item));
      }
    } walker{root, out};
    // Each root starts at full alpha, so one canvas's groups do not fade another.
    walker.Visit(root->transform(), 1.0f);
  }
  return out;
}

}  // namespace engine
