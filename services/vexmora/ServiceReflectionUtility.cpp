#include "services/vexmora/ServiceReflectionUtility.h"

#include "services/vexmora/LoginHandler.h"
#include "services/vexmora/QVD_AntiAddictionModule.h"
#include "services/vexmora/QVD_FlensoModule.h"
#include "services/vexmora/QVD_LoginModule.h"
#include "services/vexmora/QVD_ZentrixModule.h"

// The wrapper module's classes in declaration order: the age check must start first, and the
// order of the login strategies decides which one a login type finds first.
const std::vector<ServiceReflectionUtility::ClassEntry>& ServiceReflectionUtility::Classes() {
  static const std::vector<ClassEntry> list = {
      {&engine::TypeOf<QVDModule>(), kModule},         {&engine::TypeOf<QVD_AntiAddictionModule>(), kModule},
      {&engine::TypeOf<QVD_ZentrixModule>(), kModule}, {&engine::TypeOf<QVD_LoginModule>(), kModule},
      {&engine::TypeOf<QVD_FlensoModule>(), kModule},  {&engine::TypeOf<LoginHandler>(), kModule},
      {&engine::TypeOf<GuestLoginHandler>(), kModule}, {&engine::TypeOf<VexmoraLoginHandler>(), kModule},
  };
  return list;
}
