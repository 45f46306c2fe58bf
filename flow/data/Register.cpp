/*
 * Registers the DataUtility asset type and binds its six methods to the text names by which
 * content reaches them.
 */
#include "flow/data/Register.h"

#include "engine/core/type.h"
#include "flow/data/DataUtility.h"

void RegisterDataUtilityTypes() {
  using engine::Types;
  Types::Register<DataUtility>();
  // Condition links call the predicates, designer events the actions.
  Types::Method<DataUtility>("EndingCountMoreOrEqualThan", &DataUtility::EndingCountMoreOrEqualThan);
  // The text is the lookup name and is separate from the C++ identifier, so renaming the method
  // alone does not rename it for content.
  Types::Method<DataUtility>("ArchiveCountMoreOrEqualThan", &DataUtility::ArchiveCountMoreOrEqualThan);
  Types::Method<DataUtility>("WatchAdsCountMoreOrEqualThan", &DataUtility::WatchAdsCountMoreOrEqualThan);
  Types::Method<DataUtility>("IsAbilityUnlocked", &DataUtility::IsAbilityUnlocked);
  Types::Method<DataUtility>("SaveMainGameScene", &DataUtility::SaveMainGameScene);
  Types::Method<DataUtility>("AddMaxProgressCount", &DataUtility::AddMaxProgressCount);
}
