// The store wrapper's enumerations, user object, notice extras and its out-of-range error.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/sdk/store_sdk.h"

enum class LoginType { Guest = 0, Vexmora = 1, QQ = 2, WeChat = 3 };

enum class AntiAddictionCallbackType {
  CALLBACK_CODE_LOGIN_SUCCESS = 500,
  CALLBACK_CODE_LOGOUT = 1000,
  CALLBACK_CODE_SWITCH_ACCOUNT = 1001,
  CALLBACK_CODE_NIGHT_STRICT = 1030,
  CALLBACK_CODE_OPEN_ALERT_TIP = 1095,
  CALLBACK_CODE_REAL_NAME_STOP = 9002,
};

enum class AntiAddictionUserAgeLimit {
  NotCertified = -1,
  ZeroToSeven = 0,
  EightToFifteen = 8,
  SixteenToSeventeen = 16,
  Adult = 18,
};

enum class VexFlensoCallBackStatus {
  CALLBACK_CODE_PUBLISH_SUCCESS = 10000,
  CALLBACK_CODE_PUBLISH_FAIL = 10100,
  CALLBACK_CODE_PUBLISH_CANCEL = 10200,
  CALLBACK_CODE_GET_NOTICE_SUCCESS = 20000,
  CALLBACK_CODE_GET_NOTICE_FAIL = 20100,
  CALLBACK_CODE_FLENSO_APPEAR = 30000,
  CALLBACK_CODE_FLENSO_DISAPPEAR = 30100,
  CALLBACK_CODE_CLOSE_CANCEL = 50000,
  CALLBACK_CODE_CLOSE_CONFIRM = 50100,
  CALLBACK_CODE_LOGIN_SUCCESS = 60000,
  CALLBACK_CODE_SCENE_EVENT = 70000,
};

// The signed-in user: object id, and the properties "nickname" and "avatar" (an image address).
struct QVDUser : engine::StoreUser {
  QVDUser() = default;
  explicit QVDUser(engine::StoreUser user) : engine::StoreUser(std::move(user)) {}
};

// Extras of an age-check notice, as the SDK gives them.
struct MsgExtraParams {
  int userType = 0;
  std::string limit_tip_type;
  std::string strict_type;
  std::string description;
  std::string title;
};

// A notice code outside the ones a handler knows: names the parameter and the value.
class ArgumentOutOfRangeException : public std::out_of_range {
 public:
  ArgumentOutOfRangeException(std::string paramName, long long actualValue)
      : std::out_of_range(paramName + " is out of range: " + std::to_string(actualValue)),
        ParamName(std::move(paramName)),
        ActualValue(actualValue) {}
  const std::string ParamName;
  const long long ActualValue;
};
