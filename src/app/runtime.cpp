#include "app/runtime.h"

#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "scenes/build_list.h"

namespace app {

std::unique_ptr<Runtime> Runtime::Open(const RuntimeOptions& options, std::string& /*error*/) {
  std::unique_ptr<Runtime> rt(new Runtime());
  std::unique_ptr<engine::Clock> clock;
  if (options.headless) clock = std::make_unique<engine::SimulatedClock>();
  else clock = std::make_unique<engine::WallClock>();
  rt->world_ = std::make_unique<engine::World>(std::move(clock));
  rt->world_->SetBuildList(game::BuildList());
  engine::Random::InitState(options.seed);
  auto& log = engine::LogSink::Instance();
  log.SetEcho(options.echoLog);
  log.SetEchoStream(stdout);
  log.SetEchoPrefix([] {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%9.3f ", engine::Time::realtimeSinceStartup);
    return std::string(buf);
  });
  return rt;
}

Runtime::~Runtime() {
  world_.reset();
  engine::LogSink::Instance().SetEchoPrefix(nullptr);
}

}  // namespace app
