/*
 * Builds a fixed list of named ad behaviours and gives each sandbox its own editable copy of one.
 * SetProfile looks a name up and copies the profile into the current World's sandbox if a World
 * exists, otherwise into the launch profile, which the constructor of each later sandbox copies. A
 * choice made inside a World therefore stays with that World, while one made earlier lasts until
 * another such choice or ResetLaunchProfile.
 */
#include "platform/sdk/ad_sandbox.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/sdk/primary_network.h"

namespace engine {

namespace {

// The unedited default goes first, so it can be chosen by name and heads the help text.
std::vector<AdSandboxProfile> MakeProfiles() {
  std::vector<AdSandboxProfile> all;
  AdSandboxProfile base;
  all.push_back(base);

  // Each profile starts from a fresh copy of base, so an edit states only what differs from the
  // default and nothing carries over from the profile added before it.
  auto add = [&](const char* name, const char* description, auto edit) {
    AdSandboxProfile p = base;
    p.name = name;
    p.description = description;
    edit(p);
    all.push_back(p);
  };
  add("consent-given", "consent required; the player gives it on the form", [](AdSandboxProfile& p) {
    p.consentRequired = true;
  });
  add("consent-refused", "consent required; the player dismisses the form without consenting", [](AdSandboxProfile& p) {
    p.consentRequired = true;
    p.consentAnswer = ConsentAnswer::Refuse;
  });
  add("consent-error", "the consent update fails (no network on a fresh install)", [](AdSandboxProfile& p) {
    p.consentRequired = true;
    p.consentUpdateError = "Error making request: no network connection.";
  });
  add("consent-form-error", "consent required; the consent form fails to load", [](AdSandboxProfile& p) {
    p.consentRequired = true;
    p.consentFormError = "Consent form could not be loaded.";
  });
  add("consent-player", "consent required; the form waits for the player's answer", [](AdSandboxProfile& p) {
    p.consentRequired = true;
    p.consentAnswer = ConsentAnswer::Player;
  });
  add("returning", "a returning player whose consent is already stored", [](AdSandboxProfile& p) {
    p.storedConsent = ConsentStatus::Obtained;
    p.consentRequired = true;
  });
  // Clears the primary network's four fill flags and the secondary's single one; primary-no-fill
  // leaves the last set, so a fallback to the secondary network can be exercised.
  add("no-fill", "no ad of either network fills", [](AdSandboxProfile& p) {
    p.fillBanner = p.fillInterstitial = p.fillRewarded = p.fillAppOpen = false;
    p.fillSecondary = false;
  });
  add("primary-no-fill", "the primary network fills nothing; the secondary network fills", [](AdSandboxProfile& p) {
    p.fillBanner = p.fillInterstitial = p.fillRewarded = p.fillAppOpen = false;
  });
  add("slow-fill", "every ad fills after 8 s", [](AdSandboxProfile& p) { p.loadDelay = 8.0f; });
  add("skip", "the player skips every full-screen ad half-way", [](AdSandboxProfile& p) { p.viewer = ViewerAction::Skip; });
  add("close-early", "the player closes every full-screen ad after one second",
      [](AdSandboxProfile& p) { p.viewer = ViewerAction::CloseEarly; });
  add("show-fail", "every full-screen ad fails to open", [](AdSandboxProfile& p) { p.showFails = true; });
  add("secondary-unsupported", "the secondary network is not supported on this device",
      [](AdSandboxProfile& p) { p.secondarySupported = false; });
  add("secondary-init-fail", "the secondary network's initialisation fails",
      [](AdSandboxProfile& p) { p.secondaryInitError = "Initialization failed: internal error."; });
  add("player", "full-screen ads stay until the player closes them (window runs)",
      [](AdSandboxProfile& p) { p.viewer = ViewerAction::Player; });
  return all;
}

// Built on the first call and not changed afterwards, which keeps the pointers handed out by
// FindProfile valid.
const std::vector<AdSandboxProfile>& Profiles() {
  static const std::vector<AdSandboxProfile> all = MakeProfiles();
  return all;
}

AdSandboxProfile& LaunchProfile() {
  static AdSandboxProfile launch;
  return launch;
}

}  // namespace

const char* ConsentStatusName(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::Unknown: return "unknown";
    case ConsentStatus::NotRequired: return "not required";
    case ConsentStatus::Required: return "required";
    case ConsentStatus::Obtained: return "obtained";
  }
  return "unknown";
}

// Takes a copy, so later changes to the launch profile do not reach a sandbox that already exists.
AdSandbox::AdSandbox() : profile_(LaunchProfile()) {}

AdSandbox& AdSandbox::Instance() { return World::current().GetService<AdSandbox>(); }

const AdSandboxProfile* AdSandbox::FindProfile(const std::string& name) {
  for (const auto& p : Profiles())
    if (p.name == name) return &p;
  return nullptr;
}

// The lookup comes before any write, so an unknown name leaves both the World and the launch
// profile as they were. The error pointer may be null; the message is logged either way.
bool AdSandbox::SetProfile(const std::string& name, std::string* error) {
  const AdSandboxProfile* p = FindProfile(name);
  if (!p) {
    std::string names;
    for (const auto& n : ProfileNames()) names += (names.empty() ? "" : ", ") + n;
    std::string message = "Unknown ad profile '" + name + "'; known profiles: " + names;
    if (error) *error = message;
    Debug::LogError(message);
    return false;
  }
  // Only one of the two targets is written: with a World present the launch profile keeps its
  // value, and Worlds made later do not inherit this choice.
  if (World::exists()) {
    Instance().Use(*p);
    // What the device remembers is part of the profile, also once the network runs.
    if (auto* net = World::current().FindService<PrimaryAdNetwork>()) net->SetConsentStatus(p->storedConsent);
  } else
    LaunchProfile() = *p;
  return true;
}

std::vector<std::string> AdSandbox::ProfileNames() {
  std::vector<std::string> out;
  for (const auto& p : Profiles()) out.push_back(p.name);
  return out;
}

std::string AdSandbox::ProfileHelp() {
  std::string out;
  for (const auto& p : Profiles()) {
    std::string name = p.name;
    // Pads to at least 24 characters with two spaces after the longest names: "skip" grows from 4
    // to 24, and a name of 30 would become 32, so name and description never touch.
    name.resize(std::max<size_t>(name.size() + 2, 24), ' ');
    out += "  " + name + p.description + "\n";
  }
  return out;
}

// Sandboxes already made keep their own copies.
void AdSandbox::ResetLaunchProfile() { LaunchProfile() = AdSandboxProfile{}; }

}  // namespace engine
