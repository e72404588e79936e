/*
 * Reads and writes the three JSON documents that describe the tracks, and checks that a loaded set
 * fits together. Text goes through ParseDocument into a Read function, which builds its result
 * from small checked readers that are handed a Where, so a failure can name its place. Such
 * failures are thrown as FormatError, and Guard turns them into a false result and a message.
 * Names that refer to another document are left to ValidateTrackSet, to be called once the pieces
 * are in one TrackSet. The writers produce the keys the readers ask for, with measurements
 * rounded.
 */
#include "scenes/track_json.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace game {
namespace {

using nlohmann::json;

// Bounds that keep a damaged or hostile file from asking for absurd amounts of memory or
// producing coordinates the physics cannot hold.
constexpr float kMaxCoordinate = 1.0e6f;
constexpr size_t kMaxTerrainCells = 4'000'000;
// Heights are not held to this limit: a terrain of 500 by 500 already has 250,000 of them, so they
// have kMaxTerrainCells instead.
constexpr size_t kMaxListLength = 200'000;

// A type of its own lets Guard pass these messages on as they are and mark other exceptions as
// unreadable.
struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A position in the document, for messages: "courses[2].points[17]". The text is only put
// together for a message: a terrain has a hundred thousand heights, each with a position.
// A position below a named one refers to it (named positions are locals and arguments of
// the reading functions, which outlive what is read below them); one below a temporary
// position takes its text along instead.
class Where {
 public:
  explicit Where(std::string root) : name_(std::move(root)) {}
  Where operator[](const std::string& key) const& { return Where(this, key, 0); }
  Where operator[](size_t index) const& { return Where(this, {}, index + 1); }
  // An expression like zw[i]["speed"] lands here: zw[i] is a temporary that may be gone before the
  // new position is, so its text is copied and no pointer to it is kept.
  Where operator[](const std::string& key) const&& { return Where(Below(path(), key)); }
  Where operator[](size_t index) const&& { return Where(Below(path(), index)); }
  [[noreturn]] void Fail(const std::string& what) const {
    const std::string p = path();
    throw FormatError((p.empty() ? "" : p + ": ") + what);
  }
  // Builds the text from the root down by recursion: a position with index_ 18 below
  // "courses[2].points" gives "courses[2].points[17]".
  std::string path() const {
    if (!parent_) return name_;
    return index_ ? Below(parent_->path(), index_ - 1) : Below(parent_->path(), name_);
  }

 private:
  Where(const Where* parent, std::string key, size_t index) : parent_(parent), name_(std::move(key)), index_(index) {}
  static std::string Below(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
  static std::string Below(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }
  const Where* parent_ = nullptr;
  std::string name_;  // the key below the parent, or the root's own text
  size_t index_ = 0;  // one more than the list index; 0 for a key
};

const json& Member(const json& obj, const char* key, const Where& at) {
  if (!obj.is_object()) at.Fail("expected an object");
  auto it = obj.find(key);
  if (it == obj.end()) at.Fail(std::string("missing \"") + key + "\"");
  return *it;
}

// A key that is present with a null value does not count as absent: it is returned, and the type
// check of the reader it goes to refuses it.
const json* OptionalMember(const json& obj, const char* key, const Where& at) {
  if (!obj.is_object()) at.Fail("expected an object");
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// The finite test comes before the range test because NaN would pass both comparisons. The range
// is checked as a double, before narrowing to float.
float Number(const json& v, const Where& at, float lo = -kMaxCoordinate, float hi = kMaxCoordinate) {
  if (!v.is_number()) at.Fail("expected a number");
  double d = v.get<double>();
  if (!std::isfinite(d)) at.Fail("expected a finite number");
  if (d < lo || d > hi) at.Fail("number out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
  return static_cast<float>(d);
}

// 3.0 is refused, since the library holds it as a floating-point number. The range is tested on
// the long long: cut to int first, 4294967298 would pass as 2.
int Integer(const json& v, const Where& at, int lo, int hi) {
  if (!v.is_number_integer()) at.Fail("expected a whole number");
  auto i = v.get<long long>();
  if (i < lo || i > hi) at.Fail("whole number out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
  return static_cast<int>(i);
}

std::string Text(const json& v, const Where& at, bool allowEmpty = false) {
  if (!v.is_string()) at.Fail("expected a text");
  std::string s = v.get<std::string>();
  if (!allowEmpty && s.empty()) at.Fail("expected a non-empty text");
  return s;
}

const json& Array(const json& v, const Where& at, size_t minLength = 0) {
  if (!v.is_array()) at.Fail("expected a list");
  if (v.size() > kMaxListLength) at.Fail("list too long");
  if (v.size() < minLength) at.Fail("expected at least " + std::to_string(minLength) + " entries");
  return v;
}

engine::Vector3 Vec3(const json& v, const Where& at, float lo = -kMaxCoordinate) {
  if (!v.is_array() || v.size() != 3) at.Fail("expected [x, y, z]");
  return {Number(v[0], at[0], lo), Number(v[1], at[1], lo), Number(v[2], at[2], lo)};
}

float Yaw(const json& v, const Where& at) { return Number(v, at, -720.0f, 720.0f); }

// Other keys in the object are ignored, which lets ReadBrakeZones keep a speed in the same object
// as the box.
TrackBox Box(const json& v, const Where& at) {
  TrackBox b;
  if (const json* k = OptionalMember(v, "kind", at)) b.kind = Text(*k, at["kind"], true);
  b.position = Vec3(Member(v, "position", at), at["position"]);
  b.yaw = Yaw(Member(v, "yaw", at), at["yaw"]);
  b.size = Vec3(Member(v, "size", at), at["size"], 0.0f);
  // The lower limit given to Vec3 lets 0 through, and a tiny number can become 0 as a float, so
  // the stored sizes are tested once more.
  if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0) at["size"].Fail("sizes must be above 0");
  return b;
}

// When the list is not required, a missing key gives an empty result. w is a named local because
// the positions made from it in the loop point back to it.
std::vector<TrackBox> Boxes(const json& obj, const char* key, const Where& at, bool required = true) {
  std::vector<TrackBox> out;
  const json* list = required ? &Member(obj, key, at) : OptionalMember(obj, key, at);
  if (!list) return out;
  Where w = at[key];
  Array(*list, w);
  out.reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) out.push_back(Box((*list)[i], w[i]));
  return out;
}

TrackPose Pose(const json& v, const Where& at) {
  return {Vec3(Member(v, "position", at), at["position"]), Yaw(Member(v, "yaw", at), at["yaw"])};
}

std::vector<TrackPose> Poses(const json& obj, const char* key, const Where& at) {
  Where w = at[key];
  const json& list = Array(Member(obj, key, at), w);
  std::vector<TrackPose> out;
  out.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) out.push_back(Pose(list[i], w[i]));
  return out;
}

// The format is looked at before the version, so a file of the wrong kind is reported as that and
// not as an unsupported version.
void Header(const json& doc, const char* format, const Where& at) {
  std::string f = Text(Member(doc, "format", at), at["format"]);
  if (f != format) at["format"].Fail(std::string("expected \"") + format + "\", found \"" + f + "\"");
  int version = Integer(Member(doc, "version", at), at["version"], 0, 1 << 30);
  if (version != 1) at["version"].Fail("unsupported version " + std::to_string(version) + " (this game reads 1)");
}

json ParseDocument(std::string_view text) {
  try {
    return json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    throw FormatError("not valid JSON (byte " + std::to_string(e.byte) + ")");
  }
}

TrackTerrain ReadTerrain(const json& v, const Where& at) {
  TrackTerrain t;
  t.originX = Number(Member(v, "originX", at), at["originX"]);
  t.originZ = Number(Member(v, "originZ", at), at["originZ"]);
  t.cell = Number(Member(v, "cell", at), at["cell"], 0.01f, 10000.0f);
  t.columns = Integer(Member(v, "columns", at), at["columns"], 2, 100000);
  t.rows = Integer(Member(v, "rows", at), at["rows"], 2, 100000);
  // Columns and rows may each reach 100,000, and a product of 10,000,000,000 does not fit an int.
  // The limit is tested before anything is reserved.
  size_t cells = static_cast<size_t>(t.columns) * static_cast<size_t>(t.rows);
  if (cells > kMaxTerrainCells) at.Fail("terrain too large");
  const json& h = Member(v, "heights", at);
  if (!h.is_array()) at["heights"].Fail("expected a list");
  // A 3 by 2 terrain needs exactly 6 heights; the loop below indexes the list up to cells and
  // relies on this.
  if (h.size() != cells)
    at["heights"].Fail("expected columns*rows = " + std::to_string(cells) + " heights, found " + std::to_string(h.size()));
  t.heights.reserve(cells);
  // Kept in a local so that the position of each height costs a pointer and an index, not a piece
  // of text.
  Where hw = at["heights"];
  for (size_t i = 0; i < cells; ++i) t.heights.push_back(Number(h[i], hw[i]));
  return t;
}

TrackCourse ReadCourse(const json& v, const Where& at) {
  TrackCourse c;
  c.name = Text(Member(v, "name", at), at["name"]);
  Where pw = at["points"];
  const json& pts = Array(Member(v, "points", at), pw, 3);
  c.points.reserve(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    const json& p = pts[i];
    Where w = pw[i];
    if (!p.is_array() || p.size() != 5) w.Fail("expected [x, y, z, width, bank]");
    CenterPoint cp;
    cp.position = {Number(p[0], w[0]), Number(p[1], w[1]), Number(p[2], w[2])};
    cp.width = Number(p[3], w[3], 0.5f, 200.0f);
    cp.bank = Number(p[4], w[4], -45.0f, 45.0f);
    c.points.push_back(cp);
  }
  // The last point is compared with the first because the course closes by itself. A file that
  // repeats its first point at the end is refused, with the last index in the message.
  for (size_t i = 0; i < c.points.size(); ++i) {
    const auto& a = c.points[i].position;
    const auto& b = c.points[(i + 1) % c.points.size()].position;
    if (engine::Vector3::Distance(a, b) < 0.01f) pw[i].Fail("two centre points at the same place");
  }
  c.positionCheckpoints = Boxes(v, "positionCheckpoints", at);
  c.roadVolumes = Boxes(v, "roadVolumes", at);
  return c;
}

TrackRoute ReadRoute(const json& v, const Where& at) {
  TrackRoute r;
  r.name = Text(Member(v, "name", at), at["name"]);
  r.course = Text(Member(v, "course", at), at["course"]);
  Where ww = at["waypoints"];
  const json& wps = Array(Member(v, "waypoints", at), ww, 3);
  r.waypoints.reserve(wps.size());
  for (size_t i = 0; i < wps.size(); ++i) {
    const json& p = wps[i];
    Where w = ww[i];
    if (!p.is_array() || p.size() != 4) w.Fail("expected [x, y, z, yaw]");
    r.waypoints.push_back({{Number(p[0], w[0]), Number(p[1], w[1]), Number(p[2], w[2])}, Yaw(p[3], w[3])});
  }
  return r;
}

TrackBrakeZoneSet ReadBrakeZones(const json& v, const Where& at) {
  TrackBrakeZoneSet s;
  s.name = Text(Member(v, "name", at), at["name"]);
  Where zw = at["zones"];
  const json& zones = Array(Member(v, "zones", at), zw);
  for (size_t i = 0; i < zones.size(); ++i) {
    TrackBrakeZone z;
    z.box = Box(zones[i], zw[i]);
    z.speed = Number(Member(zones[i], "speed", zw[i]), zw[i]["speed"], 1.0f, 1000.0f);
    s.zones.push_back(z);
  }
  return s;
}

// The later of two equal names is the one reported: with "A", "B", "A" the message points at index
// 2.
template <typename T>
void RequireUniqueNames(const std::vector<T>& items, const Where& at) {
  std::set<std::string> seen;
  for (size_t i = 0; i < items.size(); ++i)
    if (!seen.insert(items[i].name).second) at[i]["name"].Fail("duplicate name \"" + items[i].name + "\"");
}

// Courses must be read before routes, because each route's course is looked up among those already
// in w. The root position has an empty text, so paths start with "terrain" and not with a dot.
TrackWorld ReadWorld(const json& doc) {
  Where at("");
  Header(doc, "bikerace-world", at);
  TrackWorld w;
  w.terrain = ReadTerrain(Member(doc, "terrain", at), at["terrain"]);
  Where cw = at["courses"];
  const json& courses = Array(Member(doc, "courses", at), cw, 1);
  for (size_t i = 0; i < courses.size(); ++i) w.courses.push_back(ReadCourse(courses[i], cw[i]));
  RequireUniqueNames(w.courses, cw);
  Where rw = at["routes"];
  const json& routes = Array(Member(doc, "routes", at), rw);
  for (size_t i = 0; i < routes.size(); ++i) {
    w.routes.push_back(ReadRoute(routes[i], rw[i]));
    if (!w.FindCourse(w.routes.back().course))
      rw[i]["course"].Fail("no course named \"" + w.routes.back().course + "\"");
  }
  RequireUniqueNames(w.routes, rw);
  Where bw = at["brakeZones"];
  const json& sets = Array(Member(doc, "brakeZones", at), bw);
  for (size_t i = 0; i < sets.size(); ++i) w.brakeZones.push_back(ReadBrakeZones(sets[i], bw[i]));
  RequireUniqueNames(w.brakeZones, bw);
  w.playerStarts = Poses(doc, "playerStarts", at);
  w.aiStarts = Poses(doc, "aiStarts", at);
  return w;
}

// The course named here belongs to the world document, so whether it exists is left to
// ValidateTrackSet. Of name, course and theme, only the theme may be empty.
TrackLayout ReadLayout(const json& doc) {
  Where at("");
  Header(doc, "bikerace-track", at);
  TrackLayout t;
  t.name = Text(Member(doc, "name", at), at["name"]);
  t.course = Text(Member(doc, "course", at), at["course"]);
  t.theme = Text(Member(doc, "theme", at), at["theme"], true);
  const json& cam = Member(doc, "mapCamera", at);
  Where mw = at["mapCamera"];
  t.mapCamera.position = Vec3(Member(cam, "position", mw), mw["position"]);
  t.mapCamera.yaw = Yaw(Member(cam, "yaw", mw), mw["yaw"]);
  t.mapCamera.orthographicSize = Number(Member(cam, "orthographicSize", mw), mw["orthographicSize"], 1.0f, 100000.0f);
  t.obstacles = Boxes(doc, "obstacles", at);
  t.gameover = Boxes(doc, "gameover", at);
  t.scenery = Boxes(doc, "scenery", at);
  return t;
}

// Levels may come in any order and with gaps, and are returned in file order; only a repeated
// number is refused.
std::vector<TrackLevel> ReadLevels(const json& doc) {
  Where at("");
  Header(doc, "bikerace-levels", at);
  Where lw = at["levels"];
  const json& list = Array(Member(doc, "levels", at), lw);
  std::vector<TrackLevel> out;
  std::set<int> seen;
  for (size_t i = 0; i < list.size(); ++i) {
    const json& v = list[i];
    Where w = lw[i];
    TrackLevel l;
    l.level = Integer(Member(v, "level", w), w["level"], 0, 1000);
    if (!seen.insert(l.level).second) w["level"].Fail("level " + std::to_string(l.level) + " listed twice");
    l.track = Text(Member(v, "track", w), w["track"]);
    l.finish = Box(Member(v, "finish", w), w["finish"]);
    l.checkpoints = Boxes(v, "checkpoints", w);
    if (l.checkpoints.empty()) w["checkpoints"].Fail("a level needs at least one checkpoint (\"P1\")");
    l.hurdles = Boxes(v, "hurdles", w);
    l.camera = Pose(Member(v, "camera", w), w["camera"]);
    out.push_back(std::move(l));
  }
  return out;
}

// The parse functions assign out only after their Read function has returned, so a failed read
// leaves the caller's object as it was. FormatError is caught first because it is a std::exception
// too and would otherwise get the "unreadable" prefix.
template <typename Fn>
bool Guard(Fn&& fn, std::string& error) {
  try {
    fn();
    error.clear();
    return true;
  } catch (const FormatError& e) {
    error = e.what();
  } catch (const std::exception& e) {  // allocation failures and library surprises
    error = std::string("unreadable: ") + e.what();
  }
  return false;
}

// Writing.
// Dividing by the scale (not multiplying by the step) gives the double nearest the rounded
// decimal, so files read "1166.12" rather than "1166.1200000000001".
double Round(float v, double step = 0.01) {
  // The inverse of a step like 0.01 need not come out as exactly 100, hence the rounding. The
  // float nearest 1166.12 is about 1166.119995; times 100 and rounded it is 116612, and divided by
  // 100 it gives 1166.12.
  double scale = std::round(1.0 / step);
  return std::round(static_cast<double>(v) * scale) / scale;
}
json V3(const engine::Vector3& v) { return json::array({Round(v.x), Round(v.y), Round(v.z)}); }
// An empty kind is left out, which Box accepts because the key is optional.
json BoxJson(const TrackBox& b) {
  json j = json::object();
  if (!b.kind.empty()) j["kind"] = b.kind;
  j["position"] = V3(b.position);
  j["yaw"] = Round(b.yaw);
  j["size"] = V3(b.size);
  return j;
}
// No boxes gives an empty list, not a missing key, because Boxes asks for the key by default.
json BoxesJson(const std::vector<TrackBox>& boxes) {
  json a = json::array();
  for (const auto& b : boxes) a.push_back(BoxJson(b));
  return a;
}
// The library turns a braced list of pairs that each start with a text into an object; a list of
// bare numbers, as for waypoints, becomes an array.
json PoseJson(const TrackPose& p) { return {{"position", V3(p.position)}, {"yaw", Round(p.yaw)}}; }

}  // namespace

bool ParseTrackWorld(std::string_view text, TrackWorld& out, std::string& error) {
  return Guard([&] { out = ReadWorld(ParseDocument(text)); }, error);
}

// Success does not say that the course exists; that takes ValidateTrackSet with the world.
bool ParseTrackLayout(std::string_view text, TrackLayout& out, std::string& error) {
  return Guard([&] { out = ReadLayout(ParseDocument(text)); }, error);
}

bool ParseTrackLevels(std::string_view text, std::vector<TrackLevel>& out, std::string& error) {
  return Guard([&] { out = ReadLevels(ParseDocument(text)); }, error);
}

// Stops at the first problem; the comma in the returns assigns the message and then yields false.
// It works on the set as it stands, so repeated level numbers are caught here even when the list
// did not come from ReadLevels.
bool ValidateTrackSet(const TrackSet& set, std::string& error) {
  std::set<std::string> names;
  for (const auto& t : set.tracks) {
    if (!names.insert(t.name).second) return error = "track \"" + t.name + "\" defined twice", false;
    if (!set.world.FindCourse(t.course))
      return error = "track \"" + t.name + "\": no course named \"" + t.course + "\"", false;
  }
  std::set<int> levels;
  for (const auto& l : set.levels) {
    if (!levels.insert(l.level).second) return error = "level " + std::to_string(l.level) + " defined twice", false;
    if (!set.FindTrack(l.track))
      return error = "level " + std::to_string(l.level) + ": no track named \"" + l.track + "\"", false;
  }
  error.clear();
  return true;
}

// The world is dumped without an indent, all on one line, which keeps the long height list
// compact; the other two writers indent by one space.
std::string WriteTrackWorld(const TrackWorld& w) {
  json doc = {{"format", "bikerace-world"}, {"version", 1}};
  json heights = json::array();
  // Heights keep one decimal, so 12.34 becomes 12.3, while positions keep two.
  for (float h : w.terrain.heights) heights.push_back(Round(h, 0.1));
  // Columns and rows are written as integers and not through Round, because Integer would refuse
  // 3.0 when the file is read back.
  doc["terrain"] = {{"originX", Round(w.terrain.originX)}, {"originZ", Round(w.terrain.originZ)},
                    {"cell", Round(w.terrain.cell)},       {"columns", w.terrain.columns},
                    {"rows", w.terrain.rows},              {"heights", std::move(heights)}};
  json courses = json::array();
  for (const auto& c : w.courses) {
    // ReadCourse takes the five numbers of a point apart by index, so their order here must match
    // it.
    json pts = json::array();
    for (const auto& p : c.points)
      pts.push_back({Round(p.position.x), Round(p.position.y), Round(p.position.z), Round(p.width), Round(p.bank)});
    courses.push_back({{"name", c.name},
                       {"points", std::move(pts)},
                       {"positionCheckpoints", BoxesJson(c.positionCheckpoints)},
                       {"roadVolumes", BoxesJson(c.roadVolumes)}});
  }
  doc["courses"] = std::move(courses);
  json routes = json::array();
  for (const auto& r : w.routes) {
    json wps = json::array();
    for (const auto& p : r.waypoints)
      wps.push_back({Round(p.position.x), Round(p.position.y), Round(p.position.z), Round(p.yaw)});
    routes.push_back({{"name", r.name}, {"course", r.course}, {"waypoints", std::move(wps)}});
  }
  doc["routes"] = std::move(routes);
  json sets = json::array();
  for (const auto& s : w.brakeZones) {
    json zones = json::array();
    for (const auto& z : s.zones) {
      // The speed joins the box's own keys in one object, as ReadBrakeZones expects, and is
      // rounded to a whole number: 83.4 becomes 83.
      json j = BoxJson(z.box);
      j["speed"] = Round(z.speed, 1);
      zones.push_back(std::move(j));
    }
    sets.push_back({{"name", s.name}, {"zones", std::move(zones)}});
  }
  doc["brakeZones"] = std::move(sets);
  json ps = json::array(), as = json::array();
  for (const auto& p : w.playerStarts) ps.push_back(PoseJson(p));
  for (const auto& p : w.aiStarts) as.push_back(PoseJson(p));
  doc["playerStarts"] = std::move(ps);
  doc["aiStarts"] = std::move(as);
  return doc.dump() + "\n";
}

// The keys come out in alphabetical order whatever the order here, because the library's default
// object type is sorted.
std::string WriteTrackLayout(const TrackLayout& t) {
  json doc = {{"format", "bikerace-track"},
              {"version", 1},
              {"name", t.name},
              {"course", t.course},
              {"theme", t.theme},
              {"mapCamera",
               {{"position", V3(t.mapCamera.position)},
                {"yaw", Round(t.mapCamera.yaw)},
                {"orthographicSize", Round(t.mapCamera.orthographicSize)}}},
              {"obstacles", BoxesJson(t.obstacles)},
              {"gameover", BoxesJson(t.gameover)},
              {"scenery", BoxesJson(t.scenery)}};
  return doc.dump(1) + "\n";
}

// A level without checkpoints would be written with an empty list, which ReadLevels refuses, so
// each level needs at least one to be read back.
std::string WriteTrackLevels(const std::vector<TrackLevel>& levels) {
  json list = json::array();
  for (const auto& l : levels)
    list.push_back({{"level", l.level},
                    {"track", l.track},
                    {"finish", BoxJson(l.finish)},
                    {"checkpoints", BoxesJson(l.checkpoints)},
                    {"hurdles", BoxesJson(l.hurdles)},
                    {"camera", PoseJson(l.camera)}});
  json doc = {{"format", "bikerace-levels"}, {"version", 1}, {"levels", std::move(list)}};
  return doc.dump(1) + "\n";
}

}  // namespace game
