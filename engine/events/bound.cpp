/*
 * Resolves calls described in JSON into a target, a method and typed arguments, runs them, and
 * writes them back. ReadBoundCall does the checking at load time, so Invoke only has to see that
 * the method was resolved and the target still exists.
 */
#include "engine/events/bound.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {

// The target is looked up at each call, since it can be destroyed between calls. An unresolved
// call, a missing target and a method that throws all give the empty Value.
Value BoundCall::Invoke() const {
  Entity* t = target.get();
  if (!info || !t) return Value();
  Value result;
  World::current().Guard(method.c_str(), t, [&] { result = info->call(*t, args); });
  return result;
}

bool BoundPredicate::Invoke() const {
  Value v = call.Invoke();
  // get_if gives null when the Value holds anything but a bool, so an empty result counts as
  // false.
  const bool* b = std::get_if<bool>(&v);
  return b && *b;
}

namespace detail {

BoundCall ReadBoundCall(Archive& a, const Json& j, std::string_view f, bool needBool) {
  if (!j.is_object()) a.Fail(f, "a call needs {\"target\": ..., \"method\": ..., \"args\": [...]}");
  BoundCall call;
  call.origin = a.where() + ", field '" + std::string(f) + "'";
  if (a.strict())
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "target" && it.key() != "method" && it.key() != "args")
        a.Fail(f, "a call has no member '" + it.key() + "' (only \"target\", \"method\" and \"args\")");
  if (!j.contains("target")) a.Fail(f, "a call needs a \"target\"");
  Entity* target = ReadRef(a, j["target"], TypeOf<Entity>(), std::string(f) + ".target");
  if (!target) a.Fail(f, "the call's target is empty");
  if (!j.contains("method") || !j["method"].is_string()) a.Fail(f, "a call needs a \"method\" name");
  call.method = j["method"].get<std::string>();
  // The target's own methods come first; components are searched only when an object has none of
  // that name.
  call.info = target->Type().FindMethod(call.method);
  // An object named without a component: the first of its components that has the method.
  if (!call.info)
    if (auto* o = Cast<Object>(target))
      for (auto& c : o->components())
        if ((call.info = c->Type().FindMethod(call.method))) {
          // The call now belongs to the component, so WriteBoundCall later saves a reference to it
          // and not to the object that the content named.
          target = c.get();
          break;
        }
  if (!call.info) {
    const Object* o = Cast<Object>(target);
    std::string who = o ? "object '" + o->name + "'" : target->Type().name;
    a.Fail(f, who + " has no method '" + call.method + "' that content may call");
  }
  // A named local, so that `args` can refer to it for the rest of the function when the member is
  // absent.
  const Json empty = Json::array();
  const Json& args = j.contains("args") ? j["args"] : empty;
  if (!args.is_array()) a.Fail(f, "\"args\" must be a list");
  // An overloaded name: the one taking as many arguments as given.
  if (const MethodInfo* m = call.info->WithArity(args.size())) {
    call.info = m;
  } else {
    // Lists the accepted counts for the message: parameter counts 2, 0 and 1 are sorted and joined
    // as "0, 1 or 2".
    std::vector<size_t> taken = {call.info->params.size()};
    for (const MethodInfo& o : call.info->overloads) taken.push_back(o.params.size());
    std::sort(taken.begin(), taken.end());
    std::string counts;
    for (size_t i = 0; i < taken.size(); ++i)
      counts += (i == 0 ? "" : i + 1 == taken.size() ? " or " : ", ") + std::to_string(taken[i]);
    a.Fail(f, "'" + call.method + "' takes " + counts + " argument(s), " + std::to_string(args.size()) +
                  " given");
  }
  // Tested after the overload is settled, since overloads of one name may differ in their result.
  if (needBool && call.info->result != ValueKind::Bool)
    a.Fail(f, "'" + call.method + "' does not answer true or false");
  for (size_t i = 0; i < args.size(); ++i) {
    const Json& v = args[i];
    std::string af = std::string(f) + ".args[" + std::to_string(i) + "]";
    switch (call.info->params[i]) {
      case ValueKind::Bool:
        if (!v.is_boolean()) a.Fail(af, "expected true or false");
        call.args.emplace_back(v.get<bool>());
        break;
      case ValueKind::Int:
        if (!v.is_number_integer()) a.Fail(af, "expected a whole number");
        call.args.emplace_back(WholeNumber<int>(a, v, af));
        break;
      case ValueKind::Float:
        call.args.emplace_back(RealNumber<float>(a, v, af));
        break;
      case ValueKind::String:
        if (!v.is_string()) a.Fail(af, "expected a text");
        call.args.emplace_back(v.get<std::string>());
        break;
      case ValueKind::Entity: {
        // Without a declared parameter type, a reference to any Entity is accepted.
        const TypeInfo* pt = call.info->paramTypes[i];
        call.args.emplace_back(Ref<Entity>(ReadRef(a, v, pt ? *pt : TypeOf<Entity>(), af)));
        break;
      }
      case ValueKind::None:
        a.Fail(af, "unsupported argument");
    }
  }
  // Set last, because the component search above may have replaced the target.
  call.target = Ref<Entity>(target);
  return call;
}

Json WriteBoundCall(Archive& a, const BoundCall& c) {
  Json j = Json::object();
  j["target"] = WriteRef(a, c.target.get());
  j["method"] = c.method;
  Json args = Json::array();
  for (const Value& v : c.args) {
    // The final branch takes the bool, int and string values, which Json stores directly;
    // references and floats need their own conversion.
    std::visit(
        [&](auto&& x) {
          using X = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<X, std::monostate>)
            args.push_back(nullptr);
          else if constexpr (std::is_same_v<X, Ref<Entity>>)
            args.push_back(WriteRef(a, x.get()));
          else if constexpr (std::is_same_v<X, float>)
            args.push_back(FloatJson(x));
          else
            args.push_back(x);
        },
        v);
  }
  j["args"] = std::move(args);
  return j;
}

}  // namespace detail
}  // namespace engine
