// Build step: packs the content folder into the data folder beside the game.
//   pack-content CONTENT_DIR DATA_DIR
#include <iostream>
#include <string>

#include "engine/bundle/pack.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pack-content CONTENT_DIR DATA_DIR\n";
    return 2;
  }
  std::string error;
  auto plan = engine::PlanPacks(argv[1], error);
  if (!plan || !engine::WritePacks(argv[1], *plan, argv[2], error)) {
    std::cerr << "pack-content: " << error << "\n";
    return 1;
  }
  size_t files = 0;
  for (const auto& b : plan->bundles) files += b.files.size();
  std::cout << "pack-content: " << files << " files in " << plan->bundles.size() << " packs, " << argv[2]
            << "\n";
  return 0;
}
