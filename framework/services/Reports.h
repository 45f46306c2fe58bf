// What the screens below the services report to the store platform. The services' store wrapper answers;
// the screens find it here, so they never name it.
#pragma once

#include <optional>
#include <string>

class Reports {
 public:
  // Sends one report event; `properties` is JSON text. Nothing when the platform has no reporting.
  virtual void TrackEvent(const std::string& eventName, const std::string& properties) = 0;
  // The signed-in player's nickname; nothing when no one is signed in.
  virtual std::optional<std::string> UserNickname() = 0;

  // How the reports are found (made on first use); set where the services' types are registered.
  using Finder = Reports* (*)();
  static void SetFinder(Finder find);
  // The game's reports; nothing when the game has no services.
  static Reports* Instance();

 protected:
  ~Reports() = default;
};
