// trackgen: generates assets/tracks/*.json from the course designs in world_design.cpp.
//   trackgen [--out DIR] [--map FILE.png]
// The game reads only the JSON files; this tool is run by hand when the designs change.
#include <cstdio>
#include <fstream>
#include <string>

#include "generator.h"
#include "map_image.h"
#include "scenes/track_json.h"

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "assets/tracks", map;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--map" && i + 1 < argc) map = argv[++i];
    else {
      std::fprintf(stderr, "usage: trackgen [--out DIR] [--map FILE.png]\n");
      return 2;
    }
  }
  trackgen::Generated g;
  try {
    g = trackgen::Generate();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "trackgen: %s\n", e.what());
    return 1;
  }
  std::fputs(g.report.c_str(), stdout);
  bool ok = WriteFile(out + "/world.json", game::WriteTrackWorld(g.set.world)) &&
            WriteFile(out + "/levels.json", game::WriteTrackLevels(g.set.levels));
  for (const auto& t : g.set.tracks) ok = ok && WriteFile(out + "/" + t.name + ".json", game::WriteTrackLayout(t));
  if (!ok) {
    std::fprintf(stderr, "trackgen: cannot write to %s\n", out.c_str());
    return 1;
  }
  if (!map.empty() && !trackgen::DrawMap(g, map)) {
    std::fprintf(stderr, "trackgen: cannot write %s\n", map.c_str());
    return 1;
  }
  return 0;
}
