/*
 * Chooses the feed address and, as the last choice, serves the bundled feed itself. The override
 * is returned as given, whereas the stored setting must pass a check and falls through to the
 * bundled feed when it does not. The server is started by the first call that needs it, and a
 * failed start is remembered.
 */
#include "services/promo/promo_feed_address.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/web_request_service.h"
#include "platform/prefs/player_prefs.h"

namespace game {
namespace {
std::string& Override() {
  static std::string url;
  return url;
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not expanded again. The searched text must not be empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}
}  // namespace

void SetPromoFeedOverride(std::string url) { Override() = std::move(url); }

std::string PromoFeedAddress() {
  if (!Override().empty()) return Override();
  if (std::string setting = engine::PlayerPrefs::GetString(kPromoFeedKey); !setting.empty()) {
    std::string error;
    if (engine::IsFetchableAddress(setting, error)) return setting;
    engine::Debug::LogError(std::string("The ") + kPromoFeedKey + " setting is not a feed address (" + error +
                            "); showing the bundled feed");
  }
  return BundledPromoServer::Instance().FeedUrl();
}

BundledPromoServer& BundledPromoServer::Instance() { return engine::World::current().GetService<BundledPromoServer>(); }

std::string BundledPromoServer::FeedUrl() {
  // After one failed start, later calls return empty at once instead of trying and logging again.
  if (failed_) return "";
  if (!server_.running()) {
    const std::string root = engine::WebRequestService::Instance().settings().bundledRoot + "/promo";
    server_.Route("/feed.json", [this, root](const std::string&) {
      engine::LoopbackReply reply = engine::ServeFile(root, "feed.json");
      // The origin is read when a request arrives, not when the route is registered, because the
      // server has not been started at that point.
      if (reply.status == 200) ReplaceAll(reply.body, "{origin}", server_.origin());
      return reply;
    });
    // Dropping the leading slash turns "/icons/a.png" into "icons/a.png", a path relative to root.
    server_.RoutePrefix("/icons/", [root](const std::string& path) { return engine::ServeFile(root, path.substr(1)); });
    std::string error;
    if (!server_.Start(error)) {
      failed_ = true;
      engine::Debug::LogError("The bundled promotion feed cannot be served: " + error);
      return "";
    }
  }
  return server_.Url("/feed.json");
}

}  // namespace game
